#!/usr/bin/env python3
"""Draws the category pictograms of the template as 16x16 Windows bitmaps (24 bits per pixel).

Usage: scripts/make_pictograms.py [output folder]   (default: data/ICO beside this script's folder)

Each picture is a grid of letters, one per pixel, top row first; the letters name the colours
below. The background is a light button face colour, and the bottom-left pixel is always
background, so a loader that takes that pixel as the transparent colour gets a clean outline.
Only the standard library is used; the bitmap bytes are written here.
"""
import os
import struct
import sys

SIZE = 16

COLOURS = {
    ".": (240, 240, 240),  # background (button face)
    "k": (32, 32, 32),  # outline, black parts
    "s": (110, 110, 110),  # dark grey
    "l": (190, 190, 190),  # light grey
    "w": (255, 255, 255),
    "r": (200, 30, 30),
    "d": (130, 20, 20),  # dark red
    "g": (30, 130, 50),
    "G": (90, 190, 70),  # light green
    "b": (40, 80, 200),
    "c": (150, 200, 240),  # glass
    "y": (250, 205, 20),
    "o": (240, 140, 20),
    "n": (135, 85, 40),  # brown
    "t": (190, 150, 100),  # light wood
}

PICTURES = {
    # A steam locomotive: chimney, boiler, cab with window, red wheels.
    "lok": [
        "................",
        "................",
        "..kk............",
        "..kk.......kkkkk",
        ".kkkk......kcckk",
        "kkkkkkkkkkkkcckk",
        "kssssssssssskkkk",
        "kssssssssssskkkk",
        "kkkkkkkkkkkkkkkk",
        ".kkkkkkkkkkkkkk.",
        ".rrr.rrr.rrr.rr.",
        ".rkrlrkrlrkr.rr.",
        ".rrr.rrr.rrr.rr.",
        "................",
        "llllllllllllllll",
        "................",
    ],
    # A red railcar with a pantograph, windows and two bogies.
    "triebwagen": [
        "................",
        "....k.....k.....",
        ".....k...k......",
        "......kkk.......",
        "..kkkkkkkkkkkkk.",
        ".krrrrrrrrrrrrrk",
        "krccrccrccrccrck",
        "krccrccrccrccrck",
        "krrrrrrrrrrrrrrk",
        "kyyyyyyyyyyyyyyk",
        "krrrrrrrrrrrrrrk",
        ".kkkkkkkkkkkkkk.",
        "..kk.kk....kk.kk",
        "..kk.kk....kk.kk",
        "llllllllllllllll",
        "................",
    ],
    # A green coach with a grey roof, a row of windows and two bogies.
    "personenwagen": [
        "................",
        "................",
        "................",
        "..llllllllllll..",
        ".kkkkkkkkkkkkkk.",
        ".kggggggggggggk.",
        ".kgccgccgccgccgk",
        ".kgccgccgccgccgk",
        ".kggggggggggggk.",
        ".kggggggggggggk.",
        ".kkkkkkkkkkkkkk.",
        "...kk.kk..kk.kk.",
        "...kk.kk..kk.kk.",
        "................",
        "llllllllllllllll",
        "................",
    ],
    # A brown box car with a braced sliding door.
    "gueterwagen": [
        "................",
        "................",
        ".kkkkkkkkkkkkkk.",
        ".knnnnnnnnnnnnk.",
        ".knnnnkkkkknnnk.",
        ".knnnnktttknnnk.",
        ".knnnnkktkknnnk.",
        ".knnnnktktknnnk.",
        ".knnnnkkkkknnnk.",
        ".knnnnnnnnnnnnk.",
        ".kkkkkkkkkkkkkk.",
        "..kk.kk..kk.kk..",
        "..kk.kk..kk.kk..",
        "................",
        "llllllllllllllll",
        "................",
    ],
    # A crane car: a yellow boom with its hook over a flat wagon.
    "sonderfahrzeug": [
        "................",
        "............kk..",
        "..........kkyk..",
        "........kkyyk...",
        "......kkyyk.k...",
        "....kkyyk...k...",
        "...kyyk.....k...",
        "..kyyyk....kkk..",
        ".kkyyykk...k.k..",
        ".kyyyyyk........",
        "kkkkkkkkkkkkk...",
        "kssssssssssssk..",
        ".kk.kk...kk.kk..",
        ".kk.kk...kk.kk..",
        "llllllllllllllll",
        "................",
    ],
    # A piece of track seen from above: two rails on wooden sleepers.
    "gleis": [
        "................",
        "................",
        "................",
        ".n..n..n..n..n..",
        ".n..n..n..n..n..",
        "kkkkkkkkkkkkkkkk",
        "slslslslslslslsl",
        ".n..n..n..n..n..",
        ".n..n..n..n..n..",
        "kkkkkkkkkkkkkkkk",
        "slslslslslslslsl",
        ".n..n..n..n..n..",
        ".n..n..n..n..n..",
        "................",
        "................",
        "................",
    ],
    # A catenary mast with its arm and the contact wire, a pantograph touching it.
    "oberleitung": [
        "................",
        "kk..............",
        "kkkkkkkkkkkkkk..",
        "kk...k.....k....",
        "kk....k...k.....",
        "kk.....k.k......",
        "kkbbbbbbbbbbbbbb",
        "kk.......k......",
        "kk......k.k.....",
        "kk.....k...k....",
        "kk......k.k.....",
        "kk.......k......",
        "kk.....kkkkk....",
        "kk...rrrrrrrrr..",
        "ssss............",
        "................",
    ],
    # A light signal: black head with a red and a green lamp on a mast.
    "signal": [
        "................",
        ".....kkkkkk.....",
        "....kkkkkkkk....",
        "....kkrrrrkk....",
        "....kkrrrrkk....",
        "....kkkkkkkk....",
        "....kkggggkk....",
        "....kkggggkk....",
        "....kkkkkkkk....",
        ".....kkkkkk.....",
        ".......ss.......",
        ".......ss.......",
        ".......ss.......",
        ".......ss.......",
        ".....ssssss.....",
        "................",
    ],
    # A street lamp: a curved post with a shining lamp.
    "laterne": [
        "................",
        "......kkkk......",
        ".....kkkkkk.....",
        "....kyyyyyyk....",
        "....kyyyyyyk....",
        ".....kyyyyk.....",
        "......kkkk......",
        ".......kk.......",
        ".......kk.......",
        ".......kk.......",
        ".......kk.......",
        ".......kk.......",
        ".......kk.......",
        "......kkkk......",
        ".....kkkkkk.....",
        "................",
    ],
    # A house with a red roof, a window and a door.
    "gebaeude": [
        "................",
        ".......dd.......",
        "......drrd......",
        ".....drrrrd.....",
        "....drrrrrrd....",
        "...drrrrrrrrd...",
        "..drrrrrrrrrrd..",
        ".dddddddddddddd.",
        "..kttttttttttk..",
        "..ktkkkktkkkkk..",
        "..ktkccktknnkk..",
        "..ktkccktknnkk..",
        "..ktkkkktknnkk..",
        "..kttttttknnkk..",
        "..kkkkkkkkkkkk..",
        "................",
    ],
    # A blue lorry with its cab, a box and two wheels.
    "strassenfahrzeug": [
        "................",
        "................",
        "................",
        "...kkkkkkkkk....",
        "...kbbbbbbbk....",
        "...kbbbbbbbkkkk.",
        "...kbbbbbbbkcckk",
        "...kbbbbbbbkccbk",
        "...kbbbbbbbkbbbk",
        "...kkkkkkkkkkkkk",
        "...kkkkkkkkkkkkk",
        "....kkk.....kkk.",
        "...kslsk...kslsk",
        "....kkk.....kkk.",
        "ssssssssssssssss",
        "................",
    ],
    # A chip: a black body with silver legs.
    "elektronik": [
        "................",
        "................",
        "...l.l.l.l.l....",
        "...l.l.l.l.l....",
        "..kkkkkkkkkkk...",
        "..kkkkkkkkkkk...",
        "..klkkkkkkkkk...",
        "..kkkkkkkkkkk...",
        "..kkkkkkkkkkk...",
        "..kkkkkkkkkkk...",
        "..kkkkkkkkkkk...",
        "...l.l.l.l.l....",
        "...l.l.l.l.l....",
        "................",
        "................",
        "................",
    ],
    # A tree, the most common piece of scenery.
    "zubehoer": [
        "................",
        "......gggg......",
        ".....gGGGgg.....",
        "....gGGGggggg...",
        "...gGGGggggggg..",
        "...gGGgggggggg..",
        "..ggGggggggggg..",
        "..gggggggggggg..",
        "..ggggggggggggg.",
        "...ggggggggggg..",
        "....ggggggggg...",
        "......gnng......",
        ".......nn.......",
        ".......nn.......",
        ".....nnnnnn.....",
        "................",
    ],
}


def bitmap(rows):
    """The bytes of a 24-bit BMP file of the grid `rows`."""
    if len(rows) != SIZE or any(len(r) != SIZE for r in rows):
        raise ValueError("every picture must be %d rows of %d pixels" % (SIZE, SIZE))
    row_bytes = (SIZE * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):  # the file stores the bottom row first
        line = bytearray()
        for ch in row:
            r, g, b = COLOURS[ch]
            line += bytes((b, g, r))
        line += bytes(row_bytes - len(line))
        pixels += line
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "ICO")
    os.makedirs(out, exist_ok=True)
    for name, rows in PICTURES.items():
        if rows[-1][0] != ".":
            raise ValueError("%s: the bottom-left pixel must be background" % name)
        with open(os.path.join(out, name + ".bmp"), "wb") as f:
            f.write(bitmap(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
