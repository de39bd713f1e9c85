#!/usr/bin/env python3
# Builds the course's 3D coil machine from boxes and cylinders and writes it into the
# current folder: run it in assets/packages/orv_canvas_ui/assets/scuola.
#   macchinetta_bobine.glb   binary glTF: one mesh with UVs, a painted texture, and in its
#                            extras "nomiPezzi" (the twelve part names) and "pezzi" (base64,
#                            one part number per vertex, in the reader's vertex order)
# The machine stands with y up and its needle pointing down; it is laid out along z as the
# flat drawing is along x: the back spring at the rear, the armature hinged on it at
# (y 0.2, z -0.3) and reaching forward to the needle bar 0.96 beyond, the front spring on
# the armature from z 0.05 to 0.68 under the contact screw. Every box face and cylinder
# band has its own UVs inside its part's cell of the texture. Standard library only; the
# output is the same bytes at every run.
import base64, math, struct

import glb_writer

TEX = 256
CELLE = 4  # the texture holds CELLE x CELLE cells, one per part
SEGMENTI = 20
PEZZO = 0.04  # the longest edge of a box's piece of face

NOMI = ['viteContatto', 'mollaDavanti', 'mollaDietro', 'condensatore', 'attaccoCavo', 'elastico',
        'armatura', 'bobine', 'morsa', 'barraAgo', 'impugnatura', 'telaio']
P = {nome: i for i, nome in enumerate(NOMI)}

# The metal of each part: a base colour, darker towards one edge of its cell.
COLORI = {
    'viteContatto': (196, 170, 112), 'mollaDavanti': (178, 184, 192), 'mollaDietro': (178, 184, 192),
    'condensatore': (64, 110, 170), 'attaccoCavo': (70, 74, 82), 'elastico': (196, 72, 60),
    'armatura': (120, 126, 136), 'bobine': (176, 104, 58), 'morsa': (150, 156, 166),
    'barraAgo': (200, 204, 210), 'impugnatura': (92, 98, 110), 'telaio': (82, 88, 100),
}


class Maglia:
    def __init__(self):
        self.pos, self.nor, self.uv, self.pezzi, self.indici = [], [], [], [], []

    def vertice(self, p, n, uv, pezzo):
        self.pos.append(p)
        self.nor.append(n)
        self.uv.append(uv)
        self.pezzi.append(pezzo)
        return len(self.pos) - 1

    def quad(self, angoli, n, pezzo):
        # Four corners counter-clockwise seen from outside, cut into pieces no longer than
        # PEZZO so that the far-to-near order of small triangles draws nearer faces over
        # farther ones; their UVs span the part's cell.
        u0, v0, u1, v1 = cella(pezzo)
        a, b, c, d = angoli
        lato = lambda p, q: math.sqrt(sum((p[k] - q[k]) ** 2 for k in range(3)))
        nu = max(1, int(math.ceil(lato(a, b) / PEZZO)))
        nv = max(1, int(math.ceil(lato(a, d) / PEZZO)))
        punto = lambda s, t: tuple(a[k] + (b[k] - a[k]) * s + (d[k] - a[k]) * t for k in range(3))
        griglia = [[self.vertice(punto(i / nu, j / nv), n, (u0 + (u1 - u0) * i / nu, v1 - (v1 - v0) * j / nv), pezzo)
                    for i in range(nu + 1)] for j in range(nv + 1)]
        for j in range(nv):
            for i in range(nu):
                p, q, r, t = griglia[j][i], griglia[j][i + 1], griglia[j + 1][i + 1], griglia[j + 1][i]
                self.indici += [p, q, r, p, r, t]

    def scatola(self, nome, x0, x1, y0, y1, z0, z1):
        pezzo = P[nome]
        a = lambda x, y, z: (x, y, z)
        self.quad([a(x0, y0, z1), a(x1, y0, z1), a(x1, y1, z1), a(x0, y1, z1)], (0, 0, 1), pezzo)
        self.quad([a(x1, y0, z0), a(x0, y0, z0), a(x0, y1, z0), a(x1, y1, z0)], (0, 0, -1), pezzo)
        self.quad([a(x1, y0, z1), a(x1, y0, z0), a(x1, y1, z0), a(x1, y1, z1)], (1, 0, 0), pezzo)
        self.quad([a(x0, y0, z0), a(x0, y0, z1), a(x0, y1, z1), a(x0, y1, z0)], (-1, 0, 0), pezzo)
        self.quad([a(x0, y1, z1), a(x1, y1, z1), a(x1, y1, z0), a(x0, y1, z0)], (0, 1, 0), pezzo)
        self.quad([a(x0, y0, z0), a(x1, y0, z0), a(x1, y0, z1), a(x0, y0, z1)], (0, -1, 0), pezzo)

    def cilindro(self, nome, cx, cz, r, y0, y1):
        # Upright, with both caps.
        pezzo = P[nome]
        u0, v0, u1, v1 = cella(pezzo)
        fascia = []
        for k in range(SEGMENTI + 1):
            a = 2 * math.pi * k / SEGMENTI
            c, s = math.cos(a), math.sin(a)
            u = u0 + (u1 - u0) * k / SEGMENTI
            fascia.append((self.vertice((cx + r * c, y0, cz + r * s), (c, 0, s), (u, v1), pezzo),
                           self.vertice((cx + r * c, y1, cz + r * s), (c, 0, s), (u, v0), pezzo)))
        for k in range(SEGMENTI):
            (a, b), (c, d) = fascia[k], fascia[k + 1]
            self.indici += [a, b, d, a, d, c]
        for y, ny in ((y1, 1), (y0, -1)):
            centro = self.vertice((cx, y, cz), (0, ny, 0), ((u0 + u1) / 2, (v0 + v1) / 2), pezzo)
            giro = []
            for k in range(SEGMENTI):
                a = 2 * math.pi * k / SEGMENTI
                c, s = math.cos(a), math.sin(a)
                giro.append(self.vertice((cx + r * c, y, cz + r * s), (0, ny, 0),
                                         ((u0 + u1) / 2 + (u1 - u0) * 0.45 * c, (v0 + v1) / 2 + (v1 - v0) * 0.45 * s),
                                         pezzo))
            for k in range(SEGMENTI):
                a, b = giro[k], giro[(k + 1) % SEGMENTI]
                self.indici += [centro, b, a] if ny > 0 else [centro, a, b]


def cella(pezzo):
    lato = 1.0 / CELLE
    cx, cy = pezzo % CELLE, pezzo // CELLE
    m = 0.1 * lato
    return (cx * lato + m, cy * lato + m, (cx + 1) * lato - m, (cy + 1) * lato - m)


def costruisci():
    m = Maglia()
    # Frame: base plate, rear upright, front upright and the arm over the contact screw.
    m.scatola('telaio', -0.08, 0.08, -0.56, -0.46, -0.52, 0.62)
    m.scatola('telaio', -0.08, 0.08, -0.56, 0.16, -0.52, -0.42)
    m.scatola('telaio', -0.07, 0.07, -0.46, 0.46, 0.42, 0.5)
    m.scatola('telaio', -0.07, 0.07, 0.4, 0.46, 0.42, 0.7)
    # Coils on the base, under the armature.
    for z in (-0.08, 0.2):
        m.cilindro('bobine', 0.0, z, 0.1, -0.46, 0.12)
        m.cilindro('bobine', 0.0, z, 0.115, 0.12, 0.15)
    # Capacitor between the front coil and the front upright.
    m.cilindro('condensatore', 0.0, 0.36, 0.035, -0.3, 0.0)
    # Clip-cord connector behind the rear upright.
    m.scatola('attaccoCavo', -0.05, 0.05, -0.3, -0.08, -0.68, -0.52)
    # Back spring from the rear upright to the armature's hinge.
    m.scatola('mollaDietro', -0.05, 0.05, 0.16, 0.175, -0.46, -0.29)
    m.scatola('mollaDietro', -0.05, 0.05, 0.175, 0.22, -0.32, -0.29)
    # Armature, hinged at (y 0.2, z -0.3).
    m.scatola('armatura', -0.06, 0.06, 0.18, 0.22, -0.3, 0.7)
    # Front spring standing just off the armature, its tip under the contact screw.
    m.scatola('mollaDavanti', -0.045, 0.045, 0.235, 0.25, 0.05, 0.68)
    # Contact screw through the arm, its tip just above the spring.
    m.cilindro('viteContatto', 0.0, 0.6, 0.018, 0.255, 0.5)
    m.cilindro('viteContatto', 0.0, 0.6, 0.04, 0.5, 0.54)
    # Needle bar hanging from the armature's front, 0.96 beyond the hinge.
    m.cilindro('barraAgo', 0.0, 0.66, 0.014, -1.28, 0.18)
    # Rubber band holding the bar against the frame.
    m.scatola('elastico', -0.035, 0.035, -0.06, 0.0, 0.5, 0.68)
    # Vice on the base's front, holding the tube.
    m.scatola('morsa', -0.09, 0.09, -0.66, -0.5, 0.56, 0.76)
    # Grip and tube round the needle bar.
    m.cilindro('impugnatura', 0.0, 0.66, 0.05, -0.9, -0.5)
    m.cilindro('impugnatura', 0.0, 0.66, 0.07, -1.22, -0.9)
    return m


def png(w, h):
    lato = w // CELLE
    righe = []
    for y in range(h):
        riga = bytearray(b'\x00')
        for x in range(w):
            pezzo = (y // lato) * CELLE + x // lato
            base = COLORI[NOMI[pezzo]] if pezzo < len(NOMI) else (90, 90, 90)
            # Brushed metal: lighter at the cell's top, fine stripes along it.
            t = (y % lato) / lato
            k = 1.12 - 0.3 * t + (0.04 if (x * 7 + y * 3) % 11 < 2 else 0)
            riga += bytes(max(0, min(255, int(round(c * k)))) for c in base)
        righe.append(bytes(riga))
    raw = b''.join(righe)
    return glb_writer.png_rgb(w, h, raw)


def glb(m, immagine):
    buffer = glb_writer.Buffer()
    vista, accessore = buffer.vista, buffer.accessore

    n = len(m.pos)
    arrot = lambda v: struct.unpack('<f', struct.pack('<f', v))[0]
    minimo = [arrot(min(p[k] for p in m.pos)) for k in range(3)]
    massimo = [arrot(max(p[k] for p in m.pos)) for k in range(3)]
    a_pos = accessore(struct.pack('<%df' % (3 * n), *[c for p in m.pos for c in p]), 'VEC3', 5126, n, 34962,
                      {'min': minimo, 'max': massimo})
    a_nor = accessore(struct.pack('<%df' % (3 * n), *[c for v in m.nor for c in v]), 'VEC3', 5126, n, 34962)
    a_uv = accessore(struct.pack('<%df' % (2 * n), *[c for v in m.uv for c in v]), 'VEC2', 5126, n, 34962)
    a_idx = accessore(struct.pack('<%dH' % len(m.indici), *m.indici), 'SCALAR', 5123, len(m.indici), 34963)
    v_img = vista(immagine)
    gltf = {
        'asset': {'version': '2.0', 'generator': 'Velmora Design make_coil_machine'},
        'scene': 0,
        'scenes': [{'name': 'macchinetta', 'nodes': [0]}],
        'nodes': [{'name': 'macchinetta_bobine', 'mesh': 0}],
        'meshes': [{'name': 'macchinetta_bobine', 'primitives': [{
            'attributes': {'POSITION': a_pos, 'NORMAL': a_nor, 'TEXCOORD_0': a_uv},
            'indices': a_idx, 'material': 0, 'mode': 4}],
            'extras': {'nomiPezzi': NOMI, 'pezzi': base64.b64encode(bytes(m.pezzi)).decode('ascii')}}],
        'materials': [{'name': 'metallo', 'pbrMetallicRoughness': {
            'baseColorTexture': {'index': 0}, 'metallicFactor': 0.6, 'roughnessFactor': 0.5}}],
        'textures': [{'sampler': 0, 'source': 0}],
        'samplers': [{'magFilter': 9729, 'minFilter': 9987, 'wrapS': 33071, 'wrapT': 33071}],
        'images': [{'name': 'metallo', 'bufferView': v_img, 'mimeType': 'image/png'}],
        **buffer.voci(),
    }
    return glb_writer.file_glb(gltf, buffer.dati)


def main():
    m = costruisci()
    with open('macchinetta_bobine.glb', 'wb') as out:
        out.write(glb(m, png(TEX, TEX)))


if __name__ == '__main__':
    main()
