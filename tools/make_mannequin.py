#!/usr/bin/env python3
# Builds the studio's built-in mannequin body from simple shapes and writes its two files
# into the current folder: run it in assets/packages/orv_canvas_ui/assets/mannequin.
#   meshy_human_body_neutral.glb   binary glTF: one skinned mesh, 17 bones, the skin inside
#   meshy_human_body_neutral.usdz  an uncompressed zip of a USDA layer and the skin
# With --scan it writes instead what the back end's stand-in answers for a 3D scan: a
# client's forearm as a scanner gives it, open at the wrist and the elbow, with no bones.
#   scan_forearm.glb, scan_forearm.usdz   (run it in tools/backend_standin)
# The body stands with y up, faces +z, has its feet at y 0 and is about 1.7 units tall.
# Each part is a closed tube with one UV island of its own and a seam along it; every
# vertex carries four bone weights summing to 1. Standard library only; the output is the
# same bytes at every run.
import math, struct, sys, zlib

import glb_writer

SEGMENTI = 24
TEX = 2048
CELLE = 4  # the skin holds CELLE x CELLE cells, one island per cell
MARGINE = 0.012  # of the texture, between an island and its cell's edge
PELLE = (224, 186, 160)
FONDO = (120, 96, 84)

# Bones: name, parent, head (the joint's rest position).
OSSA = [
    ('hips', None, (0.0, 0.95, 0.0)),
    ('spine', 'hips', (0.0, 1.08, 0.0)),
    ('chest', 'spine', (0.0, 1.25, 0.0)),
    ('neck', 'chest', (0.0, 1.45, 0.0)),
    ('head', 'neck', (0.0, 1.55, 0.0)),
]
for lato, s in (('l', 1.0), ('r', -1.0)):
    OSSA += [
        (lato + '_shoulder', 'chest', (0.19 * s, 1.42, 0.0)),
        (lato + '_elbow', lato + '_shoulder', (0.27 * s, 1.14, 0.01)),
        (lato + '_wrist', lato + '_elbow', (0.33 * s, 0.88, 0.03)),
        (lato + '_hip', 'hips', (0.10 * s, 0.92, 0.0)),
        (lato + '_knee', lato + '_hip', (0.11 * s, 0.50, 0.01)),
        (lato + '_ankle', lato + '_knee', (0.12 * s, 0.09, -0.01)),
    ]
INDICE = {nome: i for i, (nome, _, _) in enumerate(OSSA)}
TESTA = {nome: testa for nome, _, testa in OSSA}


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def mul(a, k):
    return tuple(x * k for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    l = math.sqrt(dot(a, a))
    return mul(a, 1.0 / l) if l > 0 else a


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


# Parts: a tube from a to b, its radii across (rx) and front to back (rz) along t in 0..1,
# and the bones its vertices follow: (t, bone) keys, blended smoothly between two keys.
def parte(nome, a, b, raggio, ossa, rings):
    return {'nome': nome, 'a': a, 'b': b, 'raggio': raggio, 'ossa': ossa, 'rings': rings}


def profilo(r0, r1, ventre=0.0):
    # Closed at both ends: the radius goes to 0 like a capsule's.
    def f(t):
        base = r0 + (r1 - r0) * t + ventre * math.sin(math.pi * t)
        return base * math.sqrt(max(0.0, math.sin(math.pi * t))) ** 0.6
    return f


PARTI = [
    parte('torso', (0.0, 0.84, 0.0), (0.0, 1.50, 0.0),
          (profilo(0.16, 0.17, 0.02), profilo(0.11, 0.11, 0.015)), [(0.3, 'hips'), (0.55, 'spine'), (0.8, 'chest')], 24),
    parte('neck', (0.0, 1.41, 0.0), (0.0, 1.58, 0.0), (profilo(0.055, 0.05), profilo(0.055, 0.05)),
          [(0.6, 'neck'), (1.0, 'head')], 10),
    parte('head', (0.0, 1.50, 0.01), (0.0, 1.70, 0.01), (profilo(0.08, 0.07, 0.02), profilo(0.09, 0.08, 0.02)),
          [(0.0, 'head')], 16),
]
for lato, s in (('l', 1.0), ('r', -1.0)):
    sh, el, wr = TESTA[lato + '_shoulder'], TESTA[lato + '_elbow'], TESTA[lato + '_wrist']
    hp, kn, an = TESTA[lato + '_hip'], TESTA[lato + '_knee'], TESTA[lato + '_ankle']
    mano = add(wr, (0.03 * s, -0.17, 0.02))
    punta = (0.12 * s, 0.02, 0.19)
    PARTI += [
        parte(lato + '_upper_arm', add(sh, (0.0, 0.05, 0.0)), add(el, (0.0, -0.03, 0.0)),
              (profilo(0.05, 0.04), profilo(0.05, 0.04)), [(0.8, lato + '_shoulder'), (1.0, lato + '_elbow')], 16),
        parte(lato + '_forearm', add(el, (0.0, 0.03, 0.0)), add(wr, (0.0, -0.02, 0.0)),
              (profilo(0.042, 0.03), profilo(0.042, 0.03)), [(0.85, lato + '_elbow'), (1.0, lato + '_wrist')], 16),
        parte(lato + '_hand', add(wr, (0.0, 0.02, 0.0)), mano, (profilo(0.035, 0.03, 0.01), profilo(0.018, 0.015)),
              [(0.0, lato + '_wrist')], 10),
        parte(lato + '_thigh', add(hp, (0.0, 0.06, 0.0)), add(kn, (0.0, -0.03, 0.0)),
              (profilo(0.085, 0.055), profilo(0.085, 0.055)), [(0.8, lato + '_hip'), (1.0, lato + '_knee')], 18),
        parte(lato + '_shin', add(kn, (0.0, 0.03, 0.0)), add(an, (0.0, -0.03, 0.0)),
              (profilo(0.055, 0.035), profilo(0.055, 0.035)), [(0.88, lato + '_knee'), (1.0, lato + '_ankle')], 18),
        parte(lato + '_foot', (an[0], 0.07, an[2] - 0.07), punta, (profilo(0.045, 0.035), profilo(0.04, 0.02)),
              [(0.0, lato + '_ankle')], 12),
    ]


def cornice(a, b):
    asse = unit(sub(b, a))
    su = (0.0, 0.0, 1.0) if abs(asse[2]) < 0.9 else (0.0, 1.0, 0.0)
    x = unit(cross(su, asse))
    if abs(asse[1]) > 0.5:
        x = (1.0, 0.0, 0.0) if asse[1] > 0 else (-1.0, 0.0, 0.0)
        x = unit(sub(x, mul(asse, dot(x, asse))))
    z = cross(x, asse)
    return asse, x, z


def normali_condivise(pos, indici):
    # Normals from the faces, shared by every vertex at one position, so seams and poles
    # shade as one surface.
    somme = {}
    for k in range(0, len(indici), 3):
        a, b, c = (pos[indici[k + j]] for j in range(3))
        n = cross(sub(b, a), sub(c, a))
        for j in range(3):
            chiave = struct.pack('<3f', *pos[indici[k + j]])
            somme[chiave] = add(somme.get(chiave, (0.0, 0.0, 0.0)), n)
    return [unit(somme[struct.pack('<3f', *p)]) for p in pos]


def costruisci():
    pos, uv, giunti, pesi, indici = [], [], [], [], []
    for numero, p in enumerate(PARTI):
        cella = (numero % CELLE, numero // CELLE)
        u0 = cella[0] / CELLE + MARGINE
        v0 = cella[1] / CELLE + MARGINE
        du = 1.0 / CELLE - 2 * MARGINE
        dv = 1.0 / CELLE - 2 * MARGINE
        asse, ex, ez = cornice(p['a'], p['b'])
        lunghezza = math.sqrt(dot(sub(p['b'], p['a']), sub(p['b'], p['a'])))
        rx, rz = p['raggio']
        chiavi = p['ossa']
        R = p['rings']
        base = len(pos)

        def peso(t):
            # The two bones around t and the share of the second.
            if t <= chiavi[0][0] or len(chiavi) == 1:
                return chiavi[0][1], chiavi[0][1], 0.0
            for (ta, ba), (tb, bb) in zip(chiavi, chiavi[1:]):
                if t <= tb:
                    return ba, bb, smooth((t - ta) / (tb - ta))
            return chiavi[-1][1], chiavi[-1][1], 0.0

        def vertice(t, angolo, u, v):
            c = add(p['a'], mul(asse, lunghezza * t))
            off = add(mul(ex, math.cos(angolo) * rx(t)), mul(ez, math.sin(angolo) * rz(t)))
            pos.append(add(c, off))
            uv.append((u0 + du * u, v0 + dv * v))
            b0, b1, w = peso(t)
            w1 = struct.unpack('<f', struct.pack('<f', w))[0]
            w0 = struct.unpack('<f', struct.pack('<f', 1.0 - w1))[0]
            if w1 == 0.0 or b0 == b1:
                giunti.append((INDICE[b0], 0, 0, 0))
                pesi.append((1.0, 0.0, 0.0, 0.0))
            elif w0 == 0.0:
                giunti.append((INDICE[b1], 0, 0, 0))
                pesi.append((1.0, 0.0, 0.0, 0.0))
            else:
                giunti.append((INDICE[b0], INDICE[b1], 0, 0))
                pesi.append((w0, w1, 0.0, 0.0))

        # The two poles: one vertex per segment, so each keeps a texture coordinate of its own.
        for i in range(SEGMENTI):
            vertice(0.0, 0.0, (i + 0.5) / SEGMENTI, 0.0)
        for r in range(1, R):
            t = r / R
            for i in range(SEGMENTI + 1):
                vertice(t, 2 * math.pi * i / SEGMENTI, i / SEGMENTI, t)
        for i in range(SEGMENTI):
            vertice(1.0, 0.0, (i + 0.5) / SEGMENTI, 1.0)
        anello = lambda r, i: base + SEGMENTI + (r - 1) * (SEGMENTI + 1) + i
        polo_b = base + SEGMENTI + (R - 1) * (SEGMENTI + 1)
        for i in range(SEGMENTI):
            indici += [base + i, anello(1, i), anello(1, i + 1)]
        for r in range(1, R - 1):
            for i in range(SEGMENTI):
                a, b, c, d = anello(r, i), anello(r, i + 1), anello(r + 1, i), anello(r + 1, i + 1)
                indici += [a, d, b, a, c, d]
        for i in range(SEGMENTI):
            indici += [anello(R - 1, i), polo_b + i, anello(R - 1, i + 1)]
    # Feet on the floor.
    fondo = min(p[1] for p in pos)
    pos = [(x, y - fondo, z) for x, y, z in pos]
    teste = {nome: (t[0], t[1] - fondo, t[2]) for nome, t in TESTA.items()}
    normali = normali_condivise(pos, indici)
    return pos, normali, uv, giunti, pesi, indici, teste


def png(w, h):
    pelle = bytes(PELLE)
    fondo = bytes(FONDO)
    cella = TEX // CELLE
    m = int(round(MARGINE * TEX)) - 2
    riga_dentro = b''
    for c in range(CELLE):
        riga_dentro += fondo * m + pelle * (cella - 2 * m) + fondo * m
    riga_fuori = fondo * w
    righe = []
    for y in range(h):
        dentro = m <= y % cella < cella - m
        righe.append(b'\x00' + (riga_dentro if dentro else riga_fuori))
    raw = b''.join(righe)
    return glb_writer.png_rgb(w, h, raw)


def glb(pos, normali, uv, giunti, pesi, indici, teste, immagine, nome='mannequin'):
    # Without bones (giunti None) the mesh is one plain node.
    buffer = glb_writer.Buffer()
    vista, accessore = buffer.vista, buffer.accessore

    n = len(pos)
    piatte = [c for p in pos for c in p]
    minimo = [min(p[k] for p in pos) for k in range(3)]
    massimo = [max(p[k] for p in pos) for k in range(3)]
    # Bounds as the 32-bit floats stored.
    arrot = lambda v: struct.unpack('<f', struct.pack('<f', v))[0]
    a_pos = accessore(struct.pack('<%df' % (3 * n), *piatte), 'VEC3', 5126, n, 34962,
                      {'min': [arrot(v) for v in minimo], 'max': [arrot(v) for v in massimo]})
    a_nor = accessore(struct.pack('<%df' % (3 * n), *[c for v in normali for c in v]), 'VEC3', 5126, n, 34962)
    a_uv = accessore(struct.pack('<%df' % (2 * n), *[c for v in uv for c in v]), 'VEC2', 5126, n, 34962)
    attributi = {'POSITION': a_pos, 'NORMAL': a_nor, 'TEXCOORD_0': a_uv}
    if giunti is not None:
        attributi['JOINTS_0'] = accessore(struct.pack('<%dB' % (4 * n), *[c for v in giunti for c in v]), 'VEC4',
                                          5121, n, 34962)
        attributi['WEIGHTS_0'] = accessore(struct.pack('<%df' % (4 * n), *[c for v in pesi for c in v]), 'VEC4',
                                           5126, n, 34962)
    formato = ('<%dH', 5123) if n < 65536 else ('<%dI', 5125)
    a_idx = accessore(struct.pack(formato[0] % len(indici), *indici), 'SCALAR', formato[1], len(indici), 34963)
    if giunti is not None:
        inverse = []
        for osso, _, _ in OSSA:
            t = teste[osso]
            inverse += [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -t[0], -t[1], -t[2], 1]
        a_inv = accessore(struct.pack('<%df' % len(inverse), *inverse), 'MAT4', 5126, len(OSSA))
    v_img = vista(immagine)

    gltf = {
        'asset': {'version': '2.0', 'generator': 'Velmora Design make_mannequin'},
        'scene': 0,
    }
    if giunti is not None:
        nodi = [{'name': 'body', 'mesh': 0, 'skin': 0}]
        for osso, genitore, _ in OSSA:
            t = teste[osso]
            g = teste[genitore] if genitore else (0.0, 0.0, 0.0)
            nodo = {'name': osso, 'translation': [arrot(t[k] - g[k]) for k in range(3)]}
            figli = [1 + j for j, (_, gg, _) in enumerate(OSSA) if gg == osso]
            if figli:
                nodo['children'] = figli
            nodi.append(nodo)
        gltf['scenes'] = [{'name': nome, 'nodes': [0, 1]}]
    else:
        nodi = [{'name': 'body', 'mesh': 0}]
        gltf['scenes'] = [{'name': nome, 'nodes': [0]}]
    gltf['nodes'] = nodi
    gltf['meshes'] = [{'name': 'body', 'primitives': [{
        'attributes': attributi, 'indices': a_idx, 'material': 0, 'mode': 4}]}]
    if giunti is not None:
        gltf['skins'] = [{'name': 'rig', 'inverseBindMatrices': a_inv, 'skeleton': 1,
                          'joints': [1 + j for j in range(len(OSSA))]}]
    gltf.update({
        'materials': [{'name': 'skin', 'pbrMetallicRoughness': {
            'baseColorTexture': {'index': 0}, 'metallicFactor': 0, 'roughnessFactor': 0.9}}],
        'textures': [{'sampler': 0, 'source': 0}],
        'samplers': [{'magFilter': 9729, 'minFilter': 9987, 'wrapS': 33071, 'wrapT': 33071}],
        'images': [{'name': 'skin', 'bufferView': v_img, 'mimeType': 'image/png'}],
        **buffer.voci(),
    })
    return glb_writer.file_glb(gltf, buffer.dati)


def usda(pos, normali, uv, indici, nome='mannequin'):
    f = lambda v: '%.6g' % v
    punti = ', '.join('(%s, %s, %s)' % tuple(map(f, p)) for p in pos)
    norm = ', '.join('(%s, %s, %s)' % tuple(map(f, p)) for p in normali)
    st = ', '.join('(%s, %s)' % (f(u), f(1 - v)) for u, v in uv)
    conti = ', '.join(['3'] * (len(indici) // 3))
    facce = ', '.join(str(i) for i in indici)
    return '''#usda 1.0
(
    defaultPrim = "%s"
    metersPerUnit = 1
    upAxis = "Y"
)

def Xform "%s" (
    kind = "component"
)
{
    def Mesh "body" (
        prepend apiSchemas = ["MaterialBindingAPI"]
    )
    {
        uniform bool doubleSided = 0
        int[] faceVertexCounts = [%s]
        int[] faceVertexIndices = [%s]
        rel material:binding = </%s/skin>
        normal3f[] normals = [%s] (
            interpolation = "vertex"
        )
        point3f[] points = [%s]
        texCoord2f[] primvars:st = [%s] (
            interpolation = "vertex"
        )
        uniform token subdivisionScheme = "none"
    }

    def Material "skin"
    {
        token outputs:surface.connect = </%s/skin/surface.outputs:surface>

        def Shader "surface"
        {
            uniform token info:id = "UsdPreviewSurface"
            color3f inputs:diffuseColor.connect = </%s/skin/texture.outputs:rgb>
            float inputs:metallic = 0
            float inputs:roughness = 0.9
            token outputs:surface
        }

        def Shader "coordinate"
        {
            uniform token info:id = "UsdPrimvarReader_float2"
            token inputs:varname = "st"
            float2 outputs:result
        }

        def Shader "texture"
        {
            uniform token info:id = "UsdUVTexture"
            asset inputs:file = @skin.png@
            float2 inputs:st.connect = </%s/skin/coordinate.outputs:result>
            token inputs:wrapS = "clamp"
            token inputs:wrapT = "clamp"
            float3 outputs:rgb
        }
    }
}
''' % (nome, nome, conti, facce, nome, norm, punti, st, nome, nome, nome)


def zip_allineato(voci):
    # Stored entries whose data start on 64-byte boundaries, as USDZ asks; a fixed date.
    corpo = b''
    centrale = b''
    for nome, dati in voci:
        nome = nome.encode()
        crc = zlib.crc32(dati) & 0xffffffff
        inizio = len(corpo)
        extra_len = (64 - (inizio + 30 + len(nome) + 4) % 64) % 64
        extra = struct.pack('<HH', 0x1986, extra_len) + b'\x00' * extra_len
        locale = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0x21, crc, len(dati), len(dati),
                             len(nome), len(extra))
        corpo += locale + nome + extra + dati
        centrale += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 0, 0, 0x21, crc, len(dati),
                                len(dati), len(nome), 0, 0, 0, 0, 0, inizio) + nome
    fine = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(voci), len(voci), len(centrale), len(corpo), 0)
    return corpo + centrale + fine


# The scanned forearm: wrist at y 0, elbow at y 0.26, flatter at the wrist, with the flexors'
# belly below the elbow; one UV island, u round the arm from its inner side, v along it.
AVAMBRACCIO_GIRI = 64
AVAMBRACCIO_FILE = 41
AVAMBRACCIO_LUNGO = 0.26


def avambraccio():
    pos, uv, indici = [], [], []
    for f in range(AVAMBRACCIO_FILE):
        t = f / (AVAMBRACCIO_FILE - 1)
        ventre = 0.006 * math.sin(math.pi * min(1.0, t / 0.8))
        rx = 0.029 + 0.015 * t + ventre
        rz = 0.021 + 0.019 * t + ventre
        for k in range(AVAMBRACCIO_GIRI + 1):
            a = 2 * math.pi * k / AVAMBRACCIO_GIRI
            pos.append((rx * math.cos(a), AVAMBRACCIO_LUNGO * t, rz * math.sin(a)))
            uv.append((MARGINE + (1 - 2 * MARGINE) * k / AVAMBRACCIO_GIRI, MARGINE + (1 - 2 * MARGINE) * (1 - t)))
    riga = AVAMBRACCIO_GIRI + 1
    for f in range(AVAMBRACCIO_FILE - 1):
        for k in range(AVAMBRACCIO_GIRI):
            a, b = f * riga + k, f * riga + k + 1
            c, d = a + riga, b + riga
            indici += [a, d, b, a, c, d]
    return pos, normali_condivise(pos, indici), uv, indici


def png_pelle(w, h):
    raw = (b'\x00' + bytes(PELLE) * w) * h
    return glb_writer.png_rgb(w, h, raw)


def main_scan():
    pos, normali, uv, indici = avambraccio()
    immagine = png_pelle(512, 512)
    with open('scan_forearm.glb', 'wb') as out:
        out.write(glb(pos, normali, uv, None, None, indici, None, immagine, 'forearm'))
    layer = usda(pos, normali, uv, indici, 'forearm').encode()
    with open('scan_forearm.usdz', 'wb') as out:
        out.write(zip_allineato([('forearm.usda', layer), ('skin.png', immagine)]))


def main():
    pos, normali, uv, giunti, pesi, indici, teste = costruisci()
    immagine = png(TEX, TEX)
    with open('meshy_human_body_neutral.glb', 'wb') as out:
        out.write(glb(pos, normali, uv, giunti, pesi, indici, teste, immagine))
    layer = usda(pos, normali, uv, indici).encode()
    with open('meshy_human_body_neutral.usdz', 'wb') as out:
        out.write(zip_allineato([('mannequin.usda', layer), ('skin.png', immagine)]))


if __name__ == '__main__':
    main_scan() if sys.argv[1:] == ['--scan'] else main()
