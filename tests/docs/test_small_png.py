"""The docs' screenshot shrinker: it must read back what a PNG writer wrote with
any row filter, scale by the mean of each square, and keep colours close in its
palette of at most 256."""
import os
import random
import struct
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts", "qa"))

import small_png  # noqa: E402


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filtered(kind, row, previous, bpp):
    """The row as a PNG writer filters it with filter `kind`."""
    out = bytearray()
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = previous[i]
        c = previous[i - bpp] if i >= bpp else 0
        predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((x - predictor) & 255)
    return out


def write_png(path, width, height, channels, pixels, kinds):
    """A PNG of `pixels` whose row y uses filter kinds[y % len(kinds)]."""
    stride = width * channels
    raw, previous = bytearray(), bytearray(stride)
    for y in range(height):
        row = pixels[y * stride:(y + 1) * stride]
        kind = kinds[y % len(kinds)]
        raw += bytes([kind]) + filtered(kind, row, previous, channels)
        previous = row
    colour = {3: 2, 4: 6}[channels]
    with open(path, "wb") as f:
        f.write(small_png.SIGNATURE + small_png.chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0))
                + small_png.chunk(b"IDAT", zlib.compress(bytes(raw))) + small_png.chunk(b"IEND", b""))


def read_palette_png(path):
    """(width, height, RGB bytes) of the 8-bit palette PNG that small_png writes (filter 0)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (depth, colour) == (8, 3)
    palette, raw = chunks[b"PLTE"], zlib.decompress(chunks[b"IDAT"])
    rgb = bytearray()
    for y in range(height):
        row = raw[y * (width + 1):(y + 1) * (width + 1)]
        assert row[0] == 0
        for index in row[1:]:
            rgb += palette[index * 3:index * 3 + 3]
    return width, height, bytes(rgb), len(palette) // 3


class SmallPngTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def test_reads_every_row_filter(self):
        rng = random.Random(7)
        for channels in (3, 4):
            for kinds, name in [([0], "none"), ([1], "sub"), ([2], "up"), ([3], "average"), ([4], "paeth"),
                                ([4, 1, 3, 2, 0], "mixed")]:
                with self.subTest(channels=channels, filter=name):
                    width, height = 9, 6
                    pixels = bytearray(rng.randrange(256) for _ in range(width * height * channels))
                    write_png(self.path("in.png"), width, height, channels, pixels, kinds)
                    self.assertEqual(small_png.read_png(self.path("in.png")), (width, height, channels, pixels))

    def test_refuses_what_it_cannot_read(self):
        with open(self.path("grey.png"), "wb") as f:
            f.write(small_png.SIGNATURE + small_png.chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0))
                    + small_png.chunk(b"IDAT", zlib.compress(b"\0\0")) + small_png.chunk(b"IEND", b""))
        with open(self.path("text.png"), "wb") as f:
            f.write(b"not a picture")
        for name, words in [("grey.png", "colour type 0"), ("text.png", "not a PNG")]:
            with self.subTest(name):
                with self.assertRaisesRegex(ValueError, words):
                    small_png.read_png(self.path(name))

    def test_scales_to_the_mean_of_each_square_leaving_alpha_out(self):
        # 4x2 RGBA: two 2x2 squares, the right one with an odd sum that rounds.
        pixels = bytes([0, 0, 0, 255, 10, 20, 30, 0, 100, 100, 100, 9, 101, 100, 100, 9,
                        20, 40, 60, 255, 30, 60, 90, 7, 100, 100, 100, 9, 100, 101, 103, 9])
        self.assertEqual(small_png.scale_down(4, 2, 4, pixels, 2),
                         (2, 1, bytearray([15, 30, 45, 100, 100, 101])))

    def test_shrunk_picture_keeps_its_colours(self):
        # A smooth gradient with more than 256 colours and a few flat patches of pure colour.
        width, height = 64, 48
        pixels = bytearray()
        for y in range(height):
            for x in range(width):
                if x < 8 and y < 8:
                    pixels += bytes([255, 0, 0])
                elif x >= 56 and y >= 40:
                    pixels += bytes([0, 0, 255])
                else:
                    pixels += bytes([x * 4, y * 5, (x + y) * 2])
        write_png(self.path("in.png"), width, height, 3, pixels, [4])
        small_png.shrink(self.path("in.png"), self.path("out.png"))
        w, h, rgb, colours = read_palette_png(self.path("out.png"))
        self.assertEqual((w, h), (32, 24))
        self.assertLessEqual(colours, 256)
        _, _, expected = small_png.scale_down(width, height, 3, pixels, 2)
        worst = max(abs(a - b) for a, b in zip(rgb, expected))
        self.assertLessEqual(worst, 16, "each channel within two of the counting steps")
        self.assertLessEqual(max(abs(a - b) for a, b in zip(rgb[:3], (255, 0, 0))), 4, "a flat patch stays its colour")
        self.assertLessEqual(max(abs(a - b) for a, b in zip(rgb[-3:], (0, 0, 255))), 4)


if __name__ == "__main__":
    unittest.main()
