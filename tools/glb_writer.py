# What the asset scripts share to write their files: PNG chunks, the binary buffer of a
# glTF with its views and accessors, and the GLB container round the JSON and that buffer.
# Standard library only.
import json, struct, zlib


def pad4(b, fill=b'\x00'):
    return b + fill * ((4 - len(b) % 4) % 4)


def chunk_png(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)


def png_rgb(w, h, raw):
    # raw: the h rows of 8-bit RGB, each after its filter byte.
    ihdr = struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk_png(b'IHDR', ihdr) + chunk_png(b'IDAT', zlib.compress(raw, 9)) +
            chunk_png(b'IEND', b''))


class Buffer:
    """The one binary buffer of a glTF, laid out view after view on 4-byte bounds."""

    def __init__(self):
        self.dati = b''
        self.viste = []
        self.accessori = []

    def vista(self, dati, target=None):
        v = {'buffer': 0, 'byteOffset': len(self.dati), 'byteLength': len(dati)}
        if target:
            v['target'] = target
        self.dati = pad4(self.dati + dati)
        self.viste.append(v)
        return len(self.viste) - 1

    def accessore(self, dati, tipo, componente, conteggio, target=None, extra=None):
        a = {'bufferView': self.vista(dati, target), 'componentType': componente, 'count': conteggio,
             'type': tipo}
        if extra:
            a.update(extra)
        self.accessori.append(a)
        return len(self.accessori) - 1

    def voci(self):
        # The glTF entries that describe the buffer, its views and its accessors.
        return {'bufferViews': self.viste, 'accessors': self.accessori, 'buffers': [{'byteLength': len(self.dati)}]}


def file_glb(gltf, dati):
    testo = pad4(json.dumps(gltf, separators=(',', ':')).encode(), b' ')
    totale = 12 + 8 + len(testo) + 8 + len(dati)
    return (struct.pack('<III', 0x46546C67, 2, totale) + struct.pack('<II', len(testo), 0x4E4F534A) + testo +
            struct.pack('<II', len(dati), 0x004E4942) + dati)
