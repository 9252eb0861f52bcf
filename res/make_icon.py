#!/usr/bin/env python3
"""Draws the window icon (a window half behind a curtain) and writes Kestrovane.ico."""
import struct


def pixel(x, y, n):
    s = n / 32.0
    u, v = x / s, y / s
    if u < 1 or v < 1 or u >= 31 or v >= 31:
        return (0, 0, 0, 0)
    if 4 <= u < 28 and 6 <= v < 26:            # the window
        if v < 10:
            color = (40, 90, 200)               # its title bar
        else:
            color = (250, 250, 250)
        if u + v > 36:                          # the curtain drawn over it
            color = (90, 60, 40) if int(u + v) % 4 else (120, 85, 55)
        if u < 5 or u >= 27 or v >= 25:
            color = (30, 30, 30)
        return color + (255,)
    return (0, 0, 0, 0)


def image(n):
    rows = []
    for y in range(n - 1, -1, -1):              # bottom-up
        for x in range(n):
            r, g, b, a = pixel(x, y, n)
            rows.append(struct.pack('<BBBB', b, g, r, a))
    xor = b''.join(rows)
    mask_row = ((n + 31) // 32) * 4
    andmask = b'\0' * (mask_row * n)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
    return header + xor + andmask


sizes = [32, 16]
images = [image(n) for n in sizes]
out = struct.pack('<HHH', 0, 1, len(sizes))
offset = 6 + 16 * len(sizes)
for n, data in zip(sizes, images):
    out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
out += b''.join(images)
open('Kestrovane.ico', 'wb').write(out)
