"""Makes a screenshot small enough to keep in the repository: the picture is
scaled down by a whole factor (each pixel the mean of a square of the original),
reduced to at most 256 colours (boxes of colours split where the error is
largest), and written as a palette PNG. Plain Python, so that making the docs'
pictures needs nothing but the game.

  small_png.py IN.png OUT.png [--factor 2]
"""
import argparse
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}  # colour types read: RGB and RGBA, 8 bits a sample
LEVELS = 32  # the colours are counted at 5 bits a channel
STEP = 256 // LEVELS


def read_png(path):
    """(width, height, channels, pixel bytes top row first) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = len(SIGNATURE), [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read "
                         f"(this one has depth {depth}, colour type {colour}, interlace {interlace})")
    channels = CHANNELS[colour]
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) != (stride + 1) * height:
        raise ValueError(f"{path}: the image data is {len(raw)} bytes, not {(stride + 1) * height}")
    pixels = bytearray(stride * height)
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        row = unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), previous, channels)
        pixels[y * stride:(y + 1) * stride] = row
        previous = row
    return width, height, channels, pixels


def unfilter(kind, row, previous, bpp):
    """Undoes one row's PNG filter in place and returns the row."""
    n = len(row)
    if kind == 0:
        return row
    if kind == 1:  # Sub
        for i in range(bpp, n):
            row[i] = (row[i] + row[i - bpp]) & 255
    elif kind == 2:  # Up
        row = bytearray((a + b) & 255 for a, b in zip(row, previous))
    elif kind == 3:  # Average
        for i in range(bpp):
            row[i] = (row[i] + (previous[i] >> 1)) & 255
        for i in range(bpp, n):
            row[i] = (row[i] + ((row[i - bpp] + previous[i]) >> 1)) & 255
    elif kind == 4:  # Paeth
        for i in range(bpp):
            row[i] = (row[i] + previous[i]) & 255
        for i in range(bpp, n):
            a, b, c = row[i - bpp], previous[i], previous[i - bpp]
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
            row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    else:
        raise ValueError(f"unknown PNG filter {kind}")
    return row


def scale_down(width, height, channels, pixels, factor):
    """The picture 1/factor the size as RGB bytes: each pixel the mean of a factor x factor square."""
    w, h = width // factor, height // factor
    stride, area, half = width * channels, factor * factor, factor * factor // 2
    out = bytearray(w * h * 3)
    o = 0
    for y in range(h):
        rows = [y * factor * stride + k * stride for k in range(factor)]
        for x in range(w):
            base = x * factor * channels
            for c in range(3):
                total = 0
                for r in rows:
                    p = r + base + c
                    for _ in range(factor):
                        total += pixels[p]
                        p += channels
                out[o] = (total + half) // area
                o += 1
    return w, h, out


def split_boxes(counts, colours):
    """Up to `colours` boxes of the counted colours (keys r*LEVELS*LEVELS + g*LEVELS + b):
    the box with the largest squared error about its mean is split at its mean along the
    channel it varies most in, so that a small patch of a colour far from the rest (light
    text on a button) gets its own box rather than being averaged into a large one."""
    boxes = [list(counts)]
    errors = [box_error(boxes[0], counts)]
    while len(boxes) < colours:
        best = max(range(len(boxes)), key=lambda i: errors[i][0])
        error, channel, mean = errors[best]
        if error <= 0:
            break
        box = boxes.pop(best)
        errors.pop(best)
        box.sort(key=lambda k: component(k, channel))
        cut = next(i for i, k in enumerate(box) if component(k, channel) > mean)
        for part in (box[:cut], box[cut:]):
            boxes.append(part)
            errors.append(box_error(part, counts))
    return boxes


def box_error(box, counts):
    """(squared error of the box's pixels about their mean, the channel with the most of it,
    the mean in that channel); no error for a box of one colour."""
    if len(box) < 2:
        return 0, 0, 0
    weight = sum(counts[k] for k in box)
    best = (0, 0, 0)
    total = 0
    for channel in range(3):
        first = sum(counts[k] * component(k, channel) for k in box)
        second = sum(counts[k] * component(k, channel) ** 2 for k in box)
        mean = first / weight
        error = second - first * mean
        total += error
        if error > best[0]:
            best = (error, channel, mean)
    return total, best[1], best[2]


def component(key, channel):
    return (key // (LEVELS ** (2 - channel))) % LEVELS


def quantize(width, height, rgb, colours=256):
    """(palette bytes, one index a pixel) for RGB bytes; each palette colour is the mean of
    the pixels it stands for."""
    keys = [(rgb[i] // STEP) * LEVELS * LEVELS + (rgb[i + 1] // STEP) * LEVELS + rgb[i + 2] // STEP
            for i in range(0, len(rgb), 3)]
    counts, sums = {}, {}
    for n, k in enumerate(keys):
        counts[k] = counts.get(k, 0) + 1
        total = sums.setdefault(k, [0, 0, 0])
        total[0] += rgb[3 * n]
        total[1] += rgb[3 * n + 1]
        total[2] += rgb[3 * n + 2]
    palette, index_of = bytearray(), {}
    for n, box in enumerate(split_boxes(counts, colours)):
        weight = sum(counts[k] for k in box)
        for c in range(3):
            palette.append(round(sum(sums[k][c] for k in box) / weight))
        for k in box:
            index_of[k] = n
    return bytes(palette), bytes(index_of[k] for k in keys)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_palette_png(path, width, height, palette, indices):
    rows = b"".join(b"\0" + indices[y * width:(y + 1) * width] for y in range(height))
    png = (SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
           + chunk(b"PLTE", palette) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def shrink(source, target, factor=2):
    """Writes `source` (the game's screenshot) to `target` scaled down by `factor` in 256 colours."""
    width, height, rgb = scale_down(*read_png(source), factor)
    write_palette_png(target, width, height, *quantize(width, height, rgb))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--factor", type=int, default=2, help="how many times smaller (default 2)")
    args = parser.parse_args()
    shrink(args.source, args.target, args.factor)
    return 0


if __name__ == "__main__":
    sys.exit(main())
