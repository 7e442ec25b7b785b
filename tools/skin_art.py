#!/usr/bin/env python3
"""Writes the fifteen characters into the skeletons under content/Skin.

Each skin is a whole character: body shape and colour, eyes, mouth, cheeks and its hat or accessory. The
bones, slots and animations of each file are kept; the "default" skin and s0 ... s14 are written anew.
Hero wears every skin's own colours; Red, Green and Blue (the containers of the puzzle levels, whose
colour tells the player which liquid they want) wear the liquid's colour on the same shapes and faces.

    tools/skin_art.py [CONTENT_DIR]
"""
import json
import math
import re
import sys
from pathlib import Path

INK = [0.12, 0.08, 0.14, 1.0]
WHITE = [1, 1, 1, 1.0]

HAND_PIVOT = (0.72, 1.0)
# Bone origins in body space (no bone has a setup rotation, so a bone's space is a translated body space).
BONE_ORIGIN = {"body": (0, 0), "eyes": (0, 1.05), "pupilL": (-0.35, 1.05), "pupilR": (0.35, 1.05),
               "tear": (-0.42, 0.85), "mouth": (0, 0.7), "hat": (0, 1.75), "root": (0, 0),
               "hand": HAND_PIVOT}
SLOT_BONE = {"shadow": "root", "back": "body", "back2": "body", "body": "body", "highlight": "body",
             "cheekL": "body", "cheekR": "body", "eyeL": "pupilL", "eyeR": "pupilR", "irisL": "pupilL",
             "irisR": "pupilR", "browL": "eyes", "browR": "eyes", "tear": "tear", "mouth": "mouth",
             "face": "eyes", "ears": "body", "hat": "hat", "hand": "hand"}


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [a]


def shade(c, f):
    return [round(max(0.0, min(1.0, v * f)), 3) for v in c[:3]] + [c[3]]


def mix(c, d, t):
    return [round(a + (b - a) * t, 3) for a, b in zip(c[:3], d[:3])] + [c[3]]


def r3(p):
    return [round(p[0], 3), round(p[1], 3)]


def arc(cx, cy, rx, ry, a0, a1, n):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def ellipse_pts(cx, cy, rx, ry, n=28, rot=0):
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out


def rounded_rect(w, h, r, y0=0, n=6):
    pts = []
    for cx, cy, a0 in ((w - r, h - r, 0), (-w + r, h - r, 90), (-w + r, y0 + r, 180), (w - r, y0 + r, 270)):
        pts += arc(cx, cy, r, r, a0, a0 + 90, n)
    return pts


# --- Bodies: feet at (0, 0); each returns (outline points, top y, half width at the eyes). -------------

def body_dome():
    pts = arc(0, 0.8, 1.0, 1.05, 0, 180, 24)
    pts += [(-1.01, 0.69), (-0.94, 0.47), (-0.81, 0.28), (-0.62, 0.12), (-0.39, 0.005), (0, 0), (0.39, 0.005),
            (0.62, 0.12), (0.81, 0.28), (0.94, 0.47), (1.01, 0.69)]
    return pts, 1.85


def body_round():
    return arc(0, 0.9, 0.92, 0.9, -62, 242, 40) + [(-0.35, 0.02), (0.35, 0.02)], 1.8


def body_tall():
    return rounded_rect(0.74, 2.1, 0.62, 0, 10), 2.1


def body_square():
    return rounded_rect(0.98, 1.7, 0.34, 0, 6), 1.7


def body_drop():
    pts = arc(0, 0.86, 0.95, 0.86, -90, 20, 16)
    pts += [(0.72, 1.45), (0.46, 1.85), (0.2, 2.18), (0.0, 2.36), (-0.2, 2.18), (-0.46, 1.85), (-0.72, 1.45)]
    pts += arc(0, 0.86, 0.95, 0.86, 160, 270, 16)[:-1]
    return pts, 2.36


def body_egg():
    pts = []
    for i in range(40):
        a = 2 * math.pi * i / 40
        ry = 1.12 if math.sin(a) > 0 else 0.95
        pts.append((0.84 * math.cos(a) * (1 - 0.08 * math.sin(a)), 0.95 + ry * math.sin(a)))
    return pts, 2.07


def body_bell():
    pts = [(1.08, 0.0), (1.08, 0.16), (0.95, 0.45), (0.86, 0.85)]
    pts += arc(0, 1.05, 0.82, 0.82, -10, 190, 22)
    pts += [(-0.86, 0.85), (-0.95, 0.45), (-1.08, 0.16), (-1.08, 0.0)]
    return pts, 1.87


def body_wide():
    pts = arc(0, 0.55, 1.22, 0.8, 0, 180, 26)
    pts += [(-1.22, 0.55), (-1.2, 0.3), (-1.1, 0.1), (-0.9, 0), (0.9, 0), (1.1, 0.1), (1.2, 0.3)]
    return pts, 1.35


def body_ghost():
    pts = arc(0, 1.1, 0.9, 0.85, 0, 180, 22)
    pts += [(-0.9, 0.3)]
    for i in range(8):  # the scalloped hem, left to right
        x0 = -0.9 + 1.8 * i / 8
        pts += [(x0 + 0.1125, 0.02), (x0 + 0.225, 0.16)]
    pts[-1] = (0.9, 0.3)
    return pts, 1.95


def body_cloud():
    pts = arc(0.8, 0.22, 0.22, 0.22, -90, 0, 5)[:-1] + [(1.03, 0.36)]
    pts += arc(0.62, 0.85, 0.48, 0.52, -40, 95, 10)
    pts += arc(0.0, 1.3, 0.58, 0.55, 20, 160, 12)
    pts += arc(-0.62, 0.85, 0.48, 0.52, 85, 220, 10)
    pts += [(-1.03, 0.36)] + arc(-0.8, 0.22, 0.22, 0.22, 180, 270, 5)[1:]
    return pts, 1.85


BODIES = {"dome": body_dome, "round": body_round, "tall": body_tall, "square": body_square, "drop": body_drop,
          "egg": body_egg, "bell": body_bell, "wide": body_wide, "ghost": body_ghost, "cloud": body_cloud}


# --- The fifteen characters. ---------------------------------------------------------------------------
# body: shape; colour: own body colour; eyes: kind, size, spacing (half), height; mouth: kind, height.
CHARACTERS = [
    dict(name="Plain", body="dome", colour="#4FA8F8", eyes="round", eye=0.2, gap=0.35, eyeY=1.05, mouth="smile",
         mouthY=0.7, cheeks=True),
    dict(name="Party Hat", body="round", colour="#FF9333", eyes="sparkle", eye=0.2, gap=0.36, eyeY=1.05,
         mouth="grin", mouthY=0.62, cheeks=True),
    dict(name="Crown", body="tall", colour="#9A6AF0", eyes="oval", eye=0.17, gap=0.3, eyeY=1.3, mouth="small",
         mouthY=0.92, cheeks=True),
    dict(name="Shades", body="square", colour="#2EC4A6", eyes="dot", eye=0.11, gap=0.36, eyeY=1.08,
         mouth="smirk", mouthY=0.66, cheeks=False),
    dict(name="Specs", body="egg", colour="#B5DB3A", eyes="goggle", eye=0.2, gap=0.33, eyeY=1.22, mouth="o",
         mouthY=0.78, cheeks=False),
    dict(name="Pink Bow", body="bell", colour="#FFB38F", eyes="bean", eye=0.16, gap=0.32, eyeY=1.12, mouth="cat",
         mouthY=0.8, cheeks=True),
    dict(name="Devil Horns", body="drop", colour="#F4483F", eyes="slant", eye=0.2, gap=0.34, eyeY=1.05,
         mouth="fang", mouthY=0.62, cheeks=False),
    dict(name="Headphones", body="wide", colour="#4CC35A", eyes="happy", eye=0.19, gap=0.45, eyeY=0.82,
         mouth="wide", mouthY=0.5, cheeks=True),
    dict(name="Top Hat", body="tall", colour="#8E9BB0", eyes="round", eye=0.15, gap=0.28, eyeY=1.35, mouth="small",
         mouthY=0.86, cheeks=False, moustache=True),
    dict(name="Star", body="cloud", colour="#FFD23F", eyes="sparkle", eye=0.23, gap=0.36, eyeY=1.08, mouth="grin",
         mouthY=0.66, cheeks=True),
    dict(name="Kitty Ears", body="round", colour="#F3EDE0", eyes="cat", eye=0.19, gap=0.36, eyeY=1.02,
         mouth="cat", mouthY=0.68, cheeks=False, whiskers=True),
    dict(name="Wizard", body="bell", colour="#D94FC0", eyes="sleepy", eye=0.18, gap=0.3, eyeY=1.2, mouth="smile",
         mouthY=0.9, cheeks=False, beard=True),
    dict(name="Angel", body="ghost", colour="#CFE6FF", eyes="round", eye=0.19, gap=0.32, eyeY=1.25, mouth="o",
         mouthY=0.86, cheeks=True),
    dict(name="Beanie", body="dome", colour="#B07A4F", eyes="dot", eye=0.14, gap=0.38, eyeY=0.98, mouth="teeth",
         mouthY=0.62, cheeks=True),
    dict(name="Pirate", body="square", colour="#3E5D9E", eyes="slant", eye=0.18, gap=0.36, eyeY=1.1, mouth="grin",
         mouthY=0.66, cheeks=False),
]

# The liquid colours of the containers' characters: body top, bottom and outline.
LIQUID = {"Red": ([0.951, 0.482, 0.482, 1.0], [0.763, 0.213, 0.213, 1.0], [0.465, 0.13, 0.13, 1.0]),
          "Green": ([0.51, 0.86, 0.545, 1.0], [0.246, 0.656, 0.287, 1.0], [0.15, 0.4, 0.175, 1.0]),
          "Blue": ([0.454, 0.685, 0.972, 1.0], [0.18, 0.451, 0.787, 1.0], [0.11, 0.275, 0.48, 1.0])}


def own_palette(colour):
    return mix(colour, WHITE, 0.18), shade(colour, 0.8), shade(colour, 0.5)


def place(att, slot):
    """Moves an attachment drawn in body space into its slot's bone space."""
    ox, oy = BONE_ORIGIN[SLOT_BONE[slot]]
    att = dict(att)
    att["points"] = [r3((x - ox, y - oy)) for x, y in att["points"]]
    return att


def poly(pts, fill=None, outline=INK, width=0.045, gradient=None):
    a = {"type": "polygon", "points": pts}
    if gradient:
        a["gradient"] = gradient
    else:
        a["fill"] = fill
    if outline is not None and width:
        a["outline"], a["outlineWidth"] = outline, width
    return a


def line(pts, colour=INK, width=0.06):
    return {"type": "line", "points": pts, "color": colour, "width": width}


def eyes_for(c, side):
    """The eye's attachments (eye, pupil, happy, closed) of one side, in body space."""
    s = -1 if side == "L" else 1
    x, y, r = s * c["gap"], c["eyeY"], c["eye"]
    kind = c["eyes"]
    clear = [0, 0, 0, 0.0]
    happy = line(arc(x, y - 0.35 * r, 0.85 * r, 0.6 * r, 15, 165, 10), INK, 0.07)
    closed = line([(x - 0.8 * r, y), (x + 0.8 * r, y)], INK, 0.06)
    look = 0.1 * r * s * -1  # both pupils look a little towards the middle
    if kind == "round":
        eye = poly(ellipse_pts(x, y, r, r, 24), WHITE, INK, 0.04)
        pupil = poly(ellipse_pts(x - look, y - 0.12 * r, 0.55 * r, 0.62 * r, 18), INK, None)
    elif kind == "oval":
        eye = poly(ellipse_pts(x, y, 0.8 * r, 1.25 * r, 24), WHITE, INK, 0.04)
        pupil = poly(ellipse_pts(x - look, y - 0.3 * r, 0.5 * r, 0.75 * r, 18), INK, None)
    elif kind == "goggle":
        eye = poly(ellipse_pts(x, y, 1.25 * r, 1.25 * r, 28), WHITE, INK, 0.05)
        pupil = poly(ellipse_pts(x - 2 * look, y, 0.35 * r, 0.35 * r, 14), INK, None)
    elif kind == "sparkle":
        eye = poly(ellipse_pts(x, y, 0.82 * r, 1.0 * r, 24), INK, None)
        pupil = poly(ellipse_pts(x - 0.3 * r, y + 0.38 * r, 0.3 * r, 0.3 * r, 12), WHITE, None)
    elif kind == "dot":
        eye = poly(ellipse_pts(x, y, r, r, 18), INK, None)
        pupil = poly(ellipse_pts(x - 0.35 * r, y + 0.35 * r, 0.28 * r, 0.28 * r, 10), WHITE, None)
    elif kind == "bean":
        eye = poly(ellipse_pts(x, y, 0.62 * r, 1.3 * r, 22), INK, None)
        pupil = poly(ellipse_pts(x - 0.15 * r, y + 0.6 * r, 0.28 * r, 0.32 * r, 10), WHITE, None)
    elif kind == "cat":
        eye = poly(ellipse_pts(x, y, 1.05 * r, 0.95 * r, 24), hexc("#C8E65A"), INK, 0.04)
        pupil = poly([(x, y + 0.8 * r), (x + 0.22 * r, y), (x, y - 0.8 * r), (x - 0.22 * r, y)], INK, None)
    elif kind == "slant":  # a determined look: the top of the eye cut on a slope down to the middle
        top_out, top_in = y + 0.75 * r, y + 0.15 * r
        pts = [(x + s * r, top_out), (x - s * r, top_in)] + \
            [(x + (-s) * r * math.cos(math.radians(a)), y - r * math.sin(math.radians(a))) for a in range(0, 181, 15)]
        eye = poly(pts, WHITE, INK, 0.04)
        pupil = poly(ellipse_pts(x - look, y - 0.25 * r, 0.45 * r, 0.48 * r, 16), INK, None)
    elif kind == "sleepy":  # heavy lids: a half eye under a straight lid line
        pts = [(x - r, y + 0.1 * r), (x + r, y + 0.1 * r)] + arc(x, y + 0.1 * r, r, r, 0, -180, 14)[1:-1]
        eye = poly(pts, WHITE, INK, 0.045)
        pupil = poly(ellipse_pts(x, y - 0.35 * r, 0.45 * r, 0.42 * r, 16), INK, None)
    elif kind == "happy":  # always smiling closed eyes
        eye = line(arc(x, y - 0.35 * r, 0.9 * r, 0.75 * r, 15, 165, 12), INK, 0.075)
        pupil = poly(ellipse_pts(x, y, 0.01, 0.01, 6), clear, None)
    else:
        raise ValueError(kind)
    return {"eye": eye, "pupil": pupil, "happy": happy, "closed": closed}


def mouths_for(c):
    x, y = 0, c["mouthY"]
    k = c["mouth"]
    open_ = poly([(x - 0.22, y + 0.06), (x + 0.22, y + 0.06)] + arc(x, y + 0.06, 0.22, 0.24, 0, -180, 12)[1:-1],
                 hexc("#7A1030"), INK, 0.04)
    rest = {
        "smile": line(arc(x, y + 0.06, 0.19, 0.1, 200, 340, 10), INK, 0.06),
        "small": line(arc(x, y + 0.04, 0.12, 0.07, 200, 340, 8), INK, 0.055),
        "wide": line(arc(x, y + 0.1, 0.3, 0.14, 200, 340, 12), INK, 0.065),
        "grin": poly([(x - 0.24, y + 0.05), (x + 0.24, y + 0.05)] + arc(x, y + 0.05, 0.24, 0.2, 0, -180, 12)[1:-1],
                     hexc("#7A1030"), INK, 0.045),
        "smirk": line([(x - 0.16, y + 0.02), (x + 0.02, y - 0.02), (x + 0.14, y + 0.03), (x + 0.19, y + 0.08)], INK,
                      0.06),
        "o": poly(ellipse_pts(x, y, 0.09, 0.11, 16), hexc("#7A1030"), INK, 0.04),
        "cat": line(arc(x - 0.09, y + 0.03, 0.09, 0.08, 190, 350, 6) + arc(x + 0.09, y + 0.03, 0.09, 0.08, 190, 350, 6),
                    INK, 0.055),
        "fang": poly([(x - 0.26, y + 0.06), (x + 0.26, y + 0.06)] + arc(x, y + 0.06, 0.26, 0.16, 0, -180, 12)[1:-1],
                     hexc("#7A1030"), INK, 0.045),
        "teeth": line(arc(x, y + 0.08, 0.2, 0.1, 200, 340, 10), INK, 0.06),
    }[k]
    return {
        "smile": rest,
        "open": open_,
        "frown": line(arc(x, y - 0.12, 0.16, 0.08, 20, 160, 10), INK, 0.06),
        "flat": line([(x - 0.12, y), (x + 0.12, y - 0.01)], INK, 0.06),
        "worried": poly(ellipse_pts(x, y, 0.07, 0.09, 14), hexc("#591030"), INK, 0.03),
    }


def brows_for(c):
    y, g, r = c["eyeY"], c["gap"], c["eye"]
    top = y + 1.3 * r + 0.06
    return {
        "browL": {"sad": line([(-g - 0.18, top - 0.05), (-g + 0.16, top + 0.05)], INK, 0.06),
                  "worried": line([(-g - 0.18, top), (-g + 0.16, top + 0.1)], INK, 0.05)},
        "browR": {"sad": line([(g - 0.16, top + 0.05), (g + 0.18, top - 0.05)], INK, 0.06),
                  "worried": line([(g - 0.16, top + 0.1), (g + 0.18, top)], INK, 0.05)},
    }


def tear_for(c):
    x, y = -c["gap"] - 0.07, c["eyeY"] - c["eye"] - 0.05
    pts = [(x, y + 0.1), (x + 0.06, y - 0.02)] + arc(x, y - 0.045, 0.064, 0.06, -10, -170, 8) + [(x - 0.06, y - 0.02)]
    return poly(pts, [0.55, 0.85, 1.0, 0.9], [0.2, 0.5, 0.85, 1.0], 0.02)


# --- Accessories, drawn in body space on top of the body (top y given). --------------------------------

def accessory(name, c, top, half):
    """Slot -> attachment for the character's hat or accessory, in body space."""
    y, g = c["eyeY"], c["gap"]
    if name == "Plain":
        return {}
    if name == "Party Hat":
        b = top - 0.12
        return {"hat": poly([(-0.34, b), (0.34, b), (0.06, b + 0.82)],
                            gradient=[[1.0, 0.45, 0.75, 1.0], [0.65, 0.25, 0.95, 1.0]], outline=[0.5, 0.1, 0.4, 1.0],
                            width=0.045),
                "ears": poly(ellipse_pts(0.06, b + 0.86, 0.11, 0.11, 14), [1.0, 0.95, 0.4, 1.0], [0.7, 0.55, 0.1, 1.0],
                             0.03)}
    if name == "Crown":
        b = top - 0.1
        return {"hat": poly([(-0.44, b), (0.44, b), (0.5, b + 0.5), (0.24, b + 0.26), (0.0, b + 0.6), (-0.24, b + 0.26),
                             (-0.5, b + 0.5)], [1.0, 0.8, 0.2, 1.0], [0.72, 0.45, 0.05, 1.0], 0.045),
                "ears": poly(ellipse_pts(0, b + 0.16, 0.08, 0.08, 12), [0.9, 0.15, 0.3, 1.0], [0.72, 0.45, 0.05, 1.0],
                             0.02)}
    if name == "Shades":
        pts = [(-g - 0.3, y + 0.14), (g + 0.3, y + 0.14)]
        pts += [(g + 0.27 * math.cos(math.radians(a)), y + 0.06 - 0.22 * math.sin(math.radians(a))) for a in
                range(0, 181, 20)]
        pts += [(0.0, y + 0.04)]
        pts += [(-g + 0.27 * math.cos(math.radians(a)), y + 0.06 - 0.22 * math.sin(math.radians(a))) for a in
                range(0, 181, 20)]
        return {"face": poly(pts, [0.08, 0.06, 0.1, 1.0], [0.3, 0.3, 0.35, 1.0], 0.03),
                "ears": line([(-g - 0.3, y + 0.14), (-half, y + 0.2)], [0.08, 0.06, 0.1, 1.0], 0.06),
                "hat": line([(g + 0.3, y + 0.14), (half, y + 0.2)], [0.08, 0.06, 0.1, 1.0], 0.06)}
    if name == "Specs":
        r = 1.25 * c["eye"] + 0.06
        ring = lambda x, a0: [(x + r * math.cos(math.radians(a0 + a)), y + r * math.sin(math.radians(a0 + a))) for a in
                              range(0, 361, 15)]
        pts = ring(-g, 0) + ring(g, 180)
        return {"face": line(pts, [0.35, 0.2, 0.12, 1.0], 0.06)}
    if name == "Pink Bow":
        bx, by = 0.42, top - 0.16
        return {"hat": poly([(bx, by), (bx + 0.42, by + 0.3), (bx + 0.44, by - 0.28), (bx, by), (bx - 0.44, by - 0.28),
                             (bx - 0.42, by + 0.3)], [1.0, 0.4, 0.65, 1.0], [0.7, 0.15, 0.4, 1.0], 0.045),
                "ears": poly(ellipse_pts(bx, by, 0.11, 0.11, 12), [1.0, 0.6, 0.8, 1.0], [0.7, 0.15, 0.4, 1.0], 0.03)}
    if name == "Devil Horns":
        horn = lambda s: [(s * 0.2, 1.95), (s * 0.42, 1.62), (s * 0.62, 1.85), (s * 0.7, 2.12), (s * 0.66, 2.36),
                          (s * 0.5, 2.14)]
        red, dark = [0.55, 0.05, 0.1, 1.0], [0.3, 0.02, 0.05, 1.0]
        return {"ears": poly(horn(-1), red, dark, 0.04), "hat": poly(horn(1), red, dark, 0.04),
                "back": line([(0.85, 0.2), (1.12, 0.3), (1.2, 0.55)], dark, 0.06),
                "back2": poly([(1.2, 0.72), (1.08, 0.52), (1.32, 0.5)], red, dark, 0.035)}
    if name == "Headphones":
        band = arc(0, 0.55, 1.12, 0.92, 180, 0, 20)
        cup = rounded_rect(0.16, 0.3, 0.1, -0.3, 4)
        cupL = [(x - 1.14, yy + 0.62) for x, yy in cup]
        cupR = [(x + 1.14, yy + 0.62) for x, yy in cup]
        return {"ears": line(band, [0.2, 0.2, 0.25, 1.0], 0.11),
                "face": poly(cupL, [0.95, 0.3, 0.35, 1.0], [0.2, 0.2, 0.25, 1.0], 0.04),
                "hat": poly(cupR, [0.95, 0.3, 0.35, 1.0], [0.2, 0.2, 0.25, 1.0], 0.04)}
    if name == "Top Hat":
        b = top - 0.12
        hat = [(-0.56, b), (0.56, b), (0.56, b + 0.1), (0.34, b + 0.1), (0.36, b + 0.62), (-0.36, b + 0.62),
               (-0.34, b + 0.1), (-0.56, b + 0.1)]
        return {"hat": poly(hat, [0.12, 0.1, 0.14, 1.0], [0, 0, 0, 1.0], 0.035),
                "ears": poly([(-0.35, b + 0.14), (0.35, b + 0.14), (0.352, b + 0.26), (-0.352, b + 0.26)],
                             [0.85, 0.15, 0.2, 1.0], None)}
    if name == "Star":
        cx, cy = 0.42, top - 0.02
        pts = []
        for i in range(10):
            a = math.radians(90 + 36 * i)
            rr = 0.34 if i % 2 == 0 else 0.15
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        return {"hat": poly(pts, [1.0, 0.55, 0.8, 1.0], [0.8, 0.25, 0.5, 1.0], 0.045)}
    if name == "Kitty Ears":
        outer = lambda s: [(s * 0.22, 1.62), (s * 0.72, 2.12), (s * 0.82, 1.28)]
        inner = lambda s: [(s * 0.4, 1.62), (s * 0.68, 1.92), (s * 0.72, 1.46)]
        fur, ink = hexc("#F3EDE0"), [0.35, 0.3, 0.35, 1.0]
        return {"back": poly(outer(-1), fur, ink, 0.045), "back2": poly(outer(1), fur, ink, 0.045),
                "ears": poly(inner(-1), [1.0, 0.6, 0.7, 1.0], None), "hat": poly(inner(1), [1.0, 0.6, 0.7, 1.0], None)}
    if name == "Wizard":
        b = top - 0.18
        hat = [(-0.62, b), (0.62, b), (0.4, b + 0.14), (0.2, b + 0.56), (0.3, b + 0.9), (-0.02, b + 0.68),
               (-0.28, b + 0.16)]
        sx, sy = 0.05, b + 0.34
        star = []
        for i in range(10):
            a = math.radians(90 + 36 * i)
            rr = 0.12 if i % 2 == 0 else 0.05
            star.append((sx + rr * math.cos(a), sy + rr * math.sin(a)))
        return {"hat": poly(hat, [0.35, 0.2, 0.7, 1.0], [0.15, 0.05, 0.35, 1.0], 0.045),
                "ears": poly(star, [1.0, 0.9, 0.3, 1.0], None)}
    if name == "Angel":
        wing = lambda s: [(s * 0.82, 1.25), (s * 1.5, 1.7), (s * 1.62, 1.3), (s * 1.5, 0.95), (s * 1.2, 0.78),
                          (s * 0.86, 0.8)]
        return {"hat": poly(ellipse_pts(0, top + 0.22, 0.4, 0.11, 24), [1.0, 0.95, 0.5, 0.0], [1.0, 0.82, 0.2, 1.0],
                            0.08),
                "back": poly(wing(-1), WHITE, [0.62, 0.66, 0.82, 1.0], 0.045),
                "back2": poly(wing(1), WHITE, [0.62, 0.66, 0.82, 1.0], 0.045)}
    if name == "Beanie":
        b = 1.35
        cap = [(-0.98, b - 0.02), (0.98, b - 0.02)] + arc(0, b + 0.04, 0.86, 0.62, 5, 175, 16)
        return {"hat": poly(cap, [0.9, 0.25, 0.3, 1.0], [0.5, 0.08, 0.12, 1.0], 0.045),
                "face": poly(rounded_rect(0.98, b + 0.16, 0.06, b - 0.06, 2), [0.97, 0.95, 0.9, 1.0],
                             [0.5, 0.08, 0.12, 1.0], 0.035),
                "ears": poly(ellipse_pts(0, b + 0.7, 0.15, 0.15, 14), [0.97, 0.95, 0.9, 1.0], [0.6, 0.6, 0.6, 1.0],
                             0.03)}
    if name == "Pirate":
        b = top - 0.1
        hat = [(-0.86, b + 0.08), (-0.5, b), (0.5, b), (0.86, b + 0.08), (0.55, b + 0.2), (0.42, b + 0.6),
               (0.0, b + 0.7), (-0.42, b + 0.6), (-0.55, b + 0.2)]
        skull = ellipse_pts(0, b + 0.36, 0.1, 0.09, 12)
        return {"hat": poly(hat, [0.12, 0.1, 0.14, 1.0], [0, 0, 0, 1.0], 0.035),
                "ears": line([(-half, y + 0.4), (g + 0.26, y + 0.05)], [0.08, 0.06, 0.1, 1.0], 0.045),
                "face": poly(ellipse_pts(g, y, 0.24, 0.22, 18), [0.08, 0.06, 0.1, 1.0], [0, 0, 0, 1.0], 0.02),
                "back": poly(skull, WHITE, None)}
    raise ValueError(name)


def extras(c):
    """Cheeks, shine, whiskers, moustache, beard and teeth (slots no animation keys), in body space."""
    out = {}
    y, g, my = c["eyeY"], c["gap"], c["mouthY"]
    shine = ellipse_pts(-0.42, (y + 2 * (c["top"] - y) / 3), 0.12, 0.2, 16, -35)
    out["highlight"] = poly(shine, [1, 1, 1, 0.5], None)
    blush = [1.0, 0.45, 0.55, 0.55]
    if c["cheeks"]:
        out["cheekL"] = poly(ellipse_pts(-g - 0.24, my + 0.08, 0.14, 0.08, 14), blush, None)
        out["cheekR"] = poly(ellipse_pts(g + 0.24, my + 0.08, 0.14, 0.08, 14), blush, None)
    if c.get("whiskers"):
        w = [0.45, 0.4, 0.45, 1.0]
        out["cheekL"] = line([(-0.34, my + 0.12), (-0.8, my + 0.2), (-0.34, my + 0.06), (-0.82, my + 0.02)], w, 0.03)
        out["cheekR"] = line([(0.34, my + 0.12), (0.8, my + 0.2), (0.34, my + 0.06), (0.82, my + 0.02)], w, 0.03)
    if c.get("moustache"):
        hair = [0.3, 0.2, 0.15, 1.0]
        m = lambda s: [(0.0, my + 0.2), (s * 0.14, my + 0.26), (s * 0.34, my + 0.2), (s * 0.44, my + 0.28),
                       (s * 0.4, my + 0.12), (s * 0.2, my + 0.12)]
        out["cheekL"], out["cheekR"] = poly(m(-1), hair, INK, 0.03), poly(m(1), hair, INK, 0.03)
    if c.get("beard"):
        beard = [(-0.62, my + 0.12), (0.62, my + 0.12), (0.52, my - 0.25), (0.22, my - 0.62), (0.0, my - 0.78),
                 (-0.22, my - 0.62), (-0.52, my - 0.25)]
        out["highlight"] = poly(beard, [0.96, 0.96, 0.98, 1.0], [0.62, 0.64, 0.72, 1.0], 0.04)
    if c["mouth"] == "fang":
        out["cheekR"] = poly([(0.08, my + 0.06), (0.2, my + 0.06), (0.14, my - 0.08)], WHITE, INK, 0.025)
    if c["mouth"] == "teeth":  # in place of the shine, so that both cheeks stay
        out["highlight"] = poly([(-0.08, my - 0.02), (0.08, my - 0.02), (0.08, my - 0.14), (-0.08, my - 0.14)], WHITE,
                             INK, 0.025)
    return out


def half_width(shape, y):
    """The body's half width at height y: the farthest crossing of its outline with that line."""
    out = 0.0
    for (x0, y0), (x1, y1) in zip(shape, shape[1:] + shape[:1]):
        if (y0 - y) * (y1 - y) <= 0 and y0 != y1:
            out = max(out, abs(x0 + (x1 - x0) * (y - y0) / (y1 - y0)))
    return out


def character_skin(c, palette):
    shape, top = BODIES[c["body"]]()
    c = dict(c, top=top)
    half = half_width(shape, c["eyeY"])
    top_c, bottom_c, outline = palette
    skin = {"body": {"body": poly([r3(p) for p in shape], gradient=[top_c, bottom_c], outline=outline, width=0.06)}}
    width = max(abs(x) for x, _ in shape)
    skin["shadow"] = {"shadow": {"type": "polygon", "points": [r3(p) for p in ellipse_pts(0, 0, width, 0.13, 24)],
                                 "fill": [0, 0, 0, 0.22]}}
    for side in ("L", "R"):
        e = eyes_for(c, side)
        skin["eye" + side] = {"eye": e["eye"], "happy": e["happy"], "closed": e["closed"]}
        skin["iris" + side] = {"pupil": e["pupil"]}
    skin["mouth"] = mouths_for(c)
    skin.update(brows_for(c))
    skin["tear"] = {"tear": tear_for(c)}
    # The waving hand overlaps the body's side, wherever that is on this shape.
    hand = ellipse_pts(half_width(shape, HAND_PIVOT[1] + 0.25) + 0.06, HAND_PIVOT[1] + 0.25, 0.21, 0.19, 18)
    skin["hand"] = {"hand": poly(hand, gradient=[top_c, bottom_c], outline=outline, width=0.05)}
    for slot, att in extras(c).items():
        skin[slot] = {SLOT_ATTACHMENT[slot]: att}
    for slot, att in accessory(c["name"], c, top, half).items():
        skin[slot] = {SLOT_ATTACHMENT[slot]: att}
    return {slot: {name: place(a, slot) for name, a in atts.items()} for slot, atts in skin.items()}


SLOT_ATTACHMENT = {"back": "back", "back2": "back", "highlight": "highlight", "cheekL": "cheek", "cheekR": "cheek",
                   "face": "face", "ears": "ears", "hat": "hat"}


def write(content, asset):
    path = content / "Skin" / asset / f"DataAsset_{asset}.json"
    if not path.exists():  # the own-colour character starts from the mini-game's, which holds the gun
        template = json.loads((content / "Skin" / "Blue" / "DataAsset_Blue.json").read_text())
        template["name"] = asset
        path.parent.mkdir(exist_ok=True)
        path.write_text(json.dumps(template))
    data = json.loads(path.read_text())
    add_wave(data)
    default = data["skins"]["default"]
    skins = {"default": {k: v for k, v in default.items() if k == "gun"}}
    for i, c in enumerate(CHARACTERS):
        skins[f"s{i}"] = character_skin(c, LIQUID.get(asset) or own_palette(hexc(c["colour"])))
    # Skin 0's face and body double as the default, so a skeleton without a skin name still draws a
    # character; its extras stay out, or a skin without them would show skin 0's.
    skins["default"].update({k: v for k, v in skins["s0"].items() if k in CORE_SLOTS})
    data["skins"] = skins
    text = json.dumps(data, indent=1)
    # A point, a colour or a key per line would make the file ten times as long: keep number lists on one line.
    text = re.sub(r"\[\s+([-0-9.e, \n]+?)\s+\]", lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text)
    text = re.sub(r"\[\s+(\[[-0-9.e, ]+\](?:,\s+\[[-0-9.e, ]+\])*)\s+\]",
                  lambda m: "[" + re.sub(r"\],\s+\[", "], [", m.group(1)) + "]", text)
    path.write_text(text + "\n")


CORE_SLOTS = {"shadow", "body", "highlight", "eyeL", "eyeR", "irisL", "irisR", "browL", "browR", "tear", "mouth"}


def add_wave(data):
    """A hand bone and slot (shown only while waving) and the "wave" animation."""
    if not any(b["name"] == "hand" for b in data["bones"]):
        data["bones"].append({"name": "hand", "parent": "body", "x": HAND_PIVOT[0], "y": HAND_PIVOT[1],
                              "length": 0.4})
    if not any(s["name"] == "hand" for s in data["slots"]):
        data["slots"].append({"name": "hand", "bone": "hand"})
    swing = [{"time": t, "angle": a, "curve": "InOutSine"} for t, a in
             ((0, -15), (0.25, 45), (0.5, -15), (0.75, 45), (1.0, -15))]
    data["animations"]["wave"] = {
        "duration": 1.0,
        "bones": {"hand": {"rotate": swing},
                  "body": {"rotate": [{"time": t, "angle": a, "curve": "InOutSine"} for t, a in
                                      ((0, 0), (0.25, -4), (0.5, 0), (0.75, -4), (1.0, 0))],
                           "scale": [{"time": t, "x": x, "y": y, "curve": "InOutSine"} for t, x, y in
                                     ((0, 1, 1), (0.5, 1.03, 0.97), (1.0, 1, 1))]}},
        "slots": {"hand": {"attachment": [{"time": 0, "name": "hand"}]},
                  "eyeL": {"attachment": [{"time": 0, "name": "happy"}]},
                  "eyeR": {"attachment": [{"time": 0, "name": "happy"}]},
                  "irisL": {"attachment": [{"time": 0, "name": None}]},
                  "irisR": {"attachment": [{"time": 0, "name": None}]},
                  "mouth": {"attachment": [{"time": 0, "name": "open"}]}}}


def main():
    content = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content")
    for asset in ("Hero", "Blue", "Red", "Green"):
        write(content, asset)


if __name__ == "__main__":
    main()
