"""A minimal PNG encoder: 8-bit RGB or RGBA, no interlacing, every row unfiltered, deflated at level 9.

The encoding is fixed so that generated pictures are byte-for-byte reproducible."""
import struct
import zlib

_COLOUR_TYPES = {3: 2, 4: 6}  # channels -> PNG colour type (RGB, RGBA)


def _chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def encode(rows, width, height, channels=4):
    """PNG bytes of `height` rows, each `width * channels` bytes of pixels, top row first."""
    if channels not in _COLOUR_TYPES:
        raise ValueError(f"{channels} channels: only RGB (3) and RGBA (4) pictures are written")
    rows = list(rows)
    if len(rows) != height or any(len(row) != width * channels for row in rows):
        raise ValueError(f"the rows do not make a {width} x {height} picture of {channels} channels")
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, _COLOUR_TYPES[channels], 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")
