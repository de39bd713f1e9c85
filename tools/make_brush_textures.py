# Writes the textured brushes' shape and grain images (white = ink) into the current folder:
# run it in assets/packages/orv_canvas_ui/assets/brushes.
import math, random, struct, zlib

def png(path, w, h, pix, alpha):
    rows = b''
    for y in range(h):
        rows += b'\x00'
        for x in range(w):
            v = max(0, min(255, int(round(pix(x, y)))))
            rows += bytes([255, 255, 255, v]) if alpha else bytes([v])
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    ctype = 6 if alpha else 0
    ihdr = struct.pack('>IIBBBBB', w, h, 8, ctype, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))

def blob(seed, side, lobes, rough, core):
    r = random.Random(seed)
    ph = [r.uniform(0, 2 * math.pi) for _ in range(lobes)]
    amp = [r.uniform(0.02, rough) for _ in range(lobes)]
    noise = [[r.random() for _ in range(side)] for _ in range(side)]
    c = (side - 1) / 2
    def f(x, y):
        dx, dy = (x - c) / c, (y - c) / c
        d = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        edge = 0.82 + sum(amp[i] * math.sin((i + 2) * a + ph[i]) for i in range(lobes))
        t = max(0.0, min(1.0, (edge - d) / 0.18))
        return 255 * t * (core + (1 - core) * noise[y][x])
    return f

for i in range(5):
    png('watercolor_%d.png' % i, 64, 64, blob(10 + i, 64, 5, 0.09, 0.75), True)
for i in range(4):
    png('oldbrush_%d.png' % i, 64, 64, blob(40 + i, 64, 9, 0.05, 0.35), True)

def grain(seed, side, scale):
    r = random.Random(seed)
    base = [[r.random() for _ in range(side)] for _ in range(side)]
    def f(x, y):
        s = 0.0
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                s += base[(y + dy) % side][(x + dx) % side]
        return 255 * (0.5 + scale * (s / 9 - 0.5))
    return f

png('grain_paper.png', 128, 128, grain(7, 128, 1.6), False)
png('grain_canvas.png', 128, 128, lambda x, y: 255 * (0.55 + 0.25 * math.sin(x * 0.9) * math.sin(y * 0.9)), False)
