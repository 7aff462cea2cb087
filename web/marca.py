#!/usr/bin/env python3
"""Draws the brand mark (assets/marca.png, 128x128 RGB) and the icon
(assets/favicon.ico: 16-64 px as 32-bit bitmaps, 256 px as PNG).
Run by hand when the drawing changes; the outputs are committed."""
import math, struct, zlib, os

def dibujar(n, alfa):
    # An outlined cube in blue tones with a rising arrow, on white (or clear).
    px = [[(255, 255, 255, 0 if alfa else 255)] * n for _ in range(n)]
    def punto(x, y, c, r):
        for yy in range(int(y - r) - 1, int(y + r) + 2):
            for xx in range(int(x - r) - 1, int(x + r) + 2):
                if 0 <= xx < n and 0 <= yy < n and (xx + .5 - x) ** 2 + (yy + .5 - y) ** 2 <= r * r:
                    px[yy][xx] = c + (255,)
    def linea(a, b, c, w):
        (x0, y0), (x1, y1) = a, b
        pasos = int(max(abs(x1 - x0), abs(y1 - y0)) * n / 4) + 2
        for i in range(pasos + 1):
            t = i / pasos
            punto((x0 + (x1 - x0) * t) * n, (y0 + (y1 - y0) * t) * n, c, w * n)
    oscuro, medio, claro, acento = (19, 39, 90), (31, 79, 184), (95, 151, 243), (25, 176, 208)
    f = [(.18, .34), (.50, .20), (.82, .34), (.50, .48)]
    abajo = [(x, y + .40) for x, y in f]
    w = .035
    for i in range(4):
        linea(f[i], f[(i + 1) % 4], medio if i < 2 else claro, w)
    for i in (0, 2, 3):
        linea(f[i], abajo[i], oscuro, w)
    linea(abajo[0], abajo[3], oscuro, w)
    linea(abajo[3], abajo[2], oscuro, w)
    linea((.30, .72), (.50, .56), acento, w * 1.1)
    linea((.50, .56), (.60, .64), acento, w * 1.1)
    linea((.60, .64), (.80, .44), acento, w * 1.1)
    linea((.80, .44), (.70, .45), acento, w * 1.1)
    linea((.80, .44), (.79, .54), acento, w * 1.1)
    return px

def png(px, alfa):
    n = len(px)
    filas = b''.join(b'\x00' + b''.join(bytes(p if alfa else p[:3]) for p in fila) for fila in px)
    def trozo(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    ihdr = struct.pack('>IIBBBBB', n, n, 8, 6 if alfa else 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + trozo(b'IHDR', ihdr) + trozo(b'IDAT', zlib.compress(filas, 9)) + trozo(b'IEND', b'')

def bmp(px):
    n = len(px)
    cab = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    color = b''.join(bytes((p[2], p[1], p[0], p[3])) for fila in reversed(px) for p in fila)
    mascara = b'\x00' * (((n + 31) // 32) * 4 * n)
    return cab + color + mascara

aqui = os.path.dirname(os.path.abspath(__file__))
open(os.path.join(aqui, 'assets', 'marca.png'), 'wb').write(png(dibujar(128, False), False))
imgs = [(s, bmp(dibujar(s, True))) for s in (16, 20, 24, 32, 40, 48, 64)] + [(256, png(dibujar(256, True), True))]
ico = struct.pack('<HHH', 0, 1, len(imgs))
off = 6 + 16 * len(imgs)
datos = b''
for s, d in imgs:
    ico += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(d), off + len(datos))
    datos += d
open(os.path.join(aqui, 'assets', 'favicon.ico'), 'wb').write(ico + datos)
