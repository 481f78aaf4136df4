"""Screen captures from an X server through xwd, as rows of 0xRRGGBB pixels, and PNG output."""
import struct
import subprocess
import zlib


def capture(display, window="root", x=0, y=0, width=None, height=None):
    """Pixels of window (an X window id or "root") as a list of rows, cut to the given area."""
    args = ["xwd", "-silent", "-display", display]
    args += ["-root"] if window == "root" else ["-id", str(window)]
    data = subprocess.run(args, check=True, capture_output=True, timeout=60).stdout
    return parse(data, x, y, width, height)


def parse(data, x=0, y=0, width=None, height=None):
    header_size, version = struct.unpack(">II", data[:8])
    if version != 7:
        raise ValueError("not an XWD version 7 file")
    fields = struct.unpack(">25I", data[:100])
    pixmap_width, pixmap_height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if bits_per_pixel not in (24, 32):
        raise ValueError("only 24- and 32-bit captures are read, not %d" % bits_per_pixel)
    step = bits_per_pixel // 8
    offset = header_size + ncolors * 12
    width = pixmap_width - x if width is None else width
    height = pixmap_height - y if height is None else height
    big = byte_order != 0

    def channel(p, mask):
        shift = (mask & -mask).bit_length() - 1
        return ((p & mask) >> shift) & 0xFF

    rows = []
    for j in range(y, y + height):
        line = offset + j * bytes_per_line
        row = []
        for i in range(x, x + width):
            p = int.from_bytes(data[line + step * i:line + step * i + step], "big" if big else "little")
            row.append(channel(p, red_mask) << 16 | channel(p, green_mask) << 8 | channel(p, blue_mask))
        rows.append(row)
    return rows


def write_png(path, rows):
    height = len(rows)
    width = len(rows[0]) if rows else 0
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for p in row:
            raw += bytes(((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
        out.write(chunk(b"IEND", b""))
