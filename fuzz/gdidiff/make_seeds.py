#!/usr/bin/env python3
"""Writes the gdidiff target's seeds to fuzz/corpus/gdidiff/: one scene and
call sequence for each kind of drawing, in the byte encoding that
gdidiff_fuzz.cpp decodes.  Run it again after changing that encoding."""
import os

OPS = ["TextColor", "BkColor", "BkMode", "Select", "FillRect", "FrameRect",
       "InvertRect", "PatBlt", "BitBlt", "MoveTo", "LineTo", "Rectangle",
       "SetPixel", "GetPixel", "TextOut", "TextOutCell", "DrawText", "SaveDC",
       "RestoreDC", "SetClip", "DeleteObject", "BitmapBits", "Check", "Query"]
# Objects in the order the scene makes them.
OBJ = {name: i for i, name in enumerate(
    ["WHITE_BRUSH", "LTGRAY_BRUSH", "GRAY_BRUSH", "DKGRAY_BRUSH", "BLACK_BRUSH",
     "NULL_BRUSH", "WHITE_PEN", "BLACK_PEN", "NULL_PEN", "OEM_FIXED_FONT",
     "ANSI_FIXED_FONT", "ANSI_VAR_FONT", "SYSTEM_FONT", "DEVICE_DEFAULT_FONT",
     "SYSTEM_FIXED_FONT", "DEFAULT_BITMAP", "BRUSH0", "BRUSH1", "PEN0", "PEN1",
     "B0", "B1", "B2", "B3"])}
D0, D1, M0, M1 = range(4)
PEN_STYLES = {"solid": 0, "dash": 1, "dot": 2, "null": 3, "bad": 4}
ROPS = ["SRCCOPY", "SRCPAINT", "SRCAND", "SRCINVERT", "PATCOPY", "PATINVERT",
        "DSTINVERT", "BLACKNESS", "WHITENESS", "SRCERASE", "NOTSRCCOPY",
        "NOTSRCERASE", "MERGECOPY", "MERGEPAINT", "PATPAINT", "DSTCOPY"]


def c(v):  # a coordinate
    assert -64 <= v < 0xF8 - 64
    return [v + 64]


def rect(l, t, r, b):
    return c(l) + c(t) + c(r) + c(b)


def color(r, g, b):
    return [r, g, b]


def scene(cx=40, cy=32, pens=("solid", 1, "dot", 1), m0="B2", m1="B1",
          d0=(0, 0, -64, -64, 150, 150), d1=(4, 3, 2, 2, 30, 20)):
    out = [cx - 8, cy - 8]
    out += color(10, 20, 200) + color(250, 250, 0) + color(0, 128, 0) + color(255, 255, 255)
    out += [1]  # stripes every third column
    for ox, oy, l, t, r, b in (d0, d1):
        out += [ox + 8, oy + 8] + rect(l, t, r, b)
    out += color(200, 30, 30) + color(40, 40, 40)
    for style, width in (pens[0:2], pens[2:4]):
        out += [PEN_STYLES[style], width] + color(0, 0, 255)
    for cxb, cyb, seed in ((12, 10, 1), (17, 9, 2), (20, 13, 3), (9, 16, 4)):
        out += [cxb, cyb, seed]
    bitmaps = ["DEFAULT_BITMAP", "B0", "B1", "B2", "B3"]
    for dc in (D0, D1, M0, M1):
        out += [OBJ["SYSTEM_FONT"], OBJ["BLACK_PEN"]]
        if dc == M0:
            out += [bitmaps.index(m0)]
        if dc == M1:
            out += [bitmaps.index(m1)]
    return out


def op(dc, name, *args):
    out = [dc, OPS.index(name)]
    for a in args:
        out += a if isinstance(a, list) else [a]
    return out


def text(s):
    b = s.encode("latin-1")
    return [len(b)] + list(b)


def rop(name):
    return [ROPS.index(name)]


seeds = {}

# The terminal's drawing: cells one at a time in normal and reverse video.
t = scene()
for i, ch in enumerate(b"login: A&Z~\x7f\xe9"):
    if i == 6:
        t += op(D0, "TextColor", color(255, 255, 255)) + op(D0, "BkColor", color(0, 0, 0))
    t += op(D0, "TextOutCell", 4 << 5 | i % 8, 4 << 5 | i // 8, ch)
t += op(D0, "GetPixel", c(3), c(5))
t += op(D1, "BkMode", 1) + op(D1, "TextOut", c(-3), c(-5), text("Hello, world"))
seeds["text"] = t

# Fills and frames with every kind of brush, and inversions.
f = scene()
for k, br in enumerate(["WHITE_BRUSH", "GRAY_BRUSH", "NULL_BRUSH", "BRUSH0", "B1", "BRUSH1"]):
    f += op(k % 4, ["FrameRect", "FillRect"][k & 1], rect(k, k, 20 - k, 15 + k), OBJ[br])
f += op(D0, "InvertRect", rect(-5, 3, 10, 40)) + op(M0, "InvertRect", rect(1, 1, 5, 5))
f += op(D1, "SetClip", rect(5, 5, 12, 9)) + op(D1, "FillRect", rect(-10, -10, 40, 40), OBJ["BRUSH0"])
f += op(D0, "Check")
seeds["fills"] = f

# Blits between every pair of DCs, colour and monochrome, overlapping too.
b = scene()
pairs = [(D0, M0), (M0, D0), (D0, D0), (D1, D0), (M1, M0), (M0, M1), (D0, M1)]
for k, (dst, src) in enumerate(pairs):
    b += op(dst, "Select", OBJ["BRUSH0"])
    b += op(dst, "BitBlt", rect(k - 2, k, 11, 9), src, c(1 - k), c(k), rop(ROPS[k]))
b += op(D0, "PatBlt", rect(3, 3, -2, 5), rop("PATINVERT"))
b += op(M0, "PatBlt", rect(0, 0, 8, 8), 0x80, 0x1B)
b += op(M1, "BitmapBits", OBJ["B1"], 40) + op(M0, "BitmapBits", OBJ["B2"], 12)
seeds["blits"] = b

# Lines and rectangles with solid, dotted and wide pens.
l = scene(pens=("dot", 1, "solid", 3))
l += op(D0, "Select", OBJ["PEN0"]) + op(D0, "MoveTo", c(2), c(30)) + op(D0, "LineTo", c(37), c(1))
l += op(D0, "LineTo", c(5), c(5)) + op(D0, "BkMode", 1) + op(D0, "LineTo", c(30), c(9))
l += op(D1, "Select", OBJ["PEN1"]) + op(D1, "Select", OBJ["BRUSH1"]) + op(D1, "Rectangle", rect(1, 1, 14, 9))
l += op(M0, "Select", OBJ["PEN0"]) + op(M0, "Rectangle", rect(8, 9, 1, 2))
l += op(D0, "Select", OBJ["NULL_PEN"]) + op(D0, "Rectangle", rect(20, 20, 21, 23))
l += op(D0, "SetPixel", c(4), c(4), color(9, 8, 7)) + op(D0, "GetPixel", c(4), c(4))
seeds["lines"] = l

# DrawText in its formats, and states saved and restored.
d = scene()
d += op(D0, "DrawText", text("&File\tname"), rect(0, 0, 40, 20), 0x21, 0x00)
d += op(D1, "DrawText", text("one two three four"), rect(1, 1, 30, 40), 0x11, 0x00)
d += op(M1, "DrawText", text("a&&b&c"), rect(-3, 2, 17, 9), 0x25, 0x01)
d += op(D0, "DrawText", text("calc me"), rect(2, 2, 3, 3), 0x00, 0x04)
d += op(D0, "SaveDC") + op(D0, "TextColor", color(255, 0, 0)) + op(D0, "Select", OBJ["BRUSH1"])
d += op(D0, "SaveDC") + op(D0, "SetClip", rect(0, 0, 5, 5)) + op(D0, "RestoreDC", 5)
d += op(M0, "SaveDC") + op(M0, "Select", OBJ["B3"]) + op(M1, "Select", OBJ["B2"])
d += op(D0, "DeleteObject", OBJ["BRUSH1"]) + op(M0, "RestoreDC", 3) + op(M0, "DeleteObject", OBJ["B3"])
d += op(D0, "Query") + op(D0, "TextOut", c(0), c(0), text("restored"))
seeds["states"] = d

here = os.path.dirname(os.path.abspath(__file__))
dest = os.path.join(here, "..", "corpus", "gdidiff")
os.makedirs(dest, exist_ok=True)
for name, data in seeds.items():
    assert all(0 <= v < 256 for v in data), name
    with open(os.path.join(dest, name), "wb") as f:
        f.write(bytes(data))
