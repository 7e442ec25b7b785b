"""A layout grammar over the shipped prefabs: a row of tanks, each closed by a point pin, over a row of cups.

A level is a row of two or three tanks across the top (walls, a funnel and a blob of liquid, its neck closed
by a pin pulled outwards). Each tank pours either into its own cup below or, with its neighbour, into a
shared collector funnel over one cup. Every cup gets the colour of one tank that pours into it; the other
tanks of a shared collector carry a decoy (oil or another colour), so a player who pulls every pin loses.
A tank that pours into its own cup may have a laser across its fall, which the player has to time.
"""
import copy
import random

COLOURS = ["Red", "Blue", "Green"]
SOURCE_COLOUR = {"Red": "red", "Blue": "blue", "Green": "green", "Oil": "oild"}

# The level root's catch area: frames the picture's sides and bottom, as the shipped levels do.
CATCH_AREA = [
    {"type": "BoxCollider2D", "isTrigger": True, "offset": [0, -13], "size": [40, 2]},
    {"type": "BoxCollider2D", "isTrigger": True, "offset": [-7.2, 1], "size": [2.4, 30]},
    {"type": "BoxCollider2D", "isTrigger": True, "offset": [7.2, 1], "size": [2.4, 30]},
]

TANK_Y = 6.3      # the walls' centre
FUNNEL_Y = 3.8    # the tank's funnel, whose neck the pin closes
PIN_Y = 3.25
PIN_REACH = 2.45  # from a pin's origin (its knob) to the neck it closes
COLLECTOR_Y = -0.4
CUP_Y = -4.5


def _slab(name, x, y, sx, sy):
    return {"template": "Prefabs/GroundSlab", "name": name, "position": [x, y, 0], "rotation": [0, 0, 0],
            "scale": [sx, sy, 1]}


def _funnel(name, x, y, sx, sy):
    return {"template": "Prefabs/GroundFunnel", "name": name, "position": [x, y, 0], "scale": [sx, sy, 1]}


def _cup(name, x, colour, rng):
    return [
        _slab(name + "Shelf", x, CUP_Y - 0.25, 0.8, 1.0),
        {"template": "Prefabs/Container", "name": name, "position": [x, CUP_Y, 0],
         "components": [{"type": "Water_holder", "_Color": colour, "percent_config": rng.choice([1.4, 1.6]),
                         "poison_config": 20}]},
    ]


def compose(rng: random.Random, name: str):
    """A candidate level (the template's JSON) and a short description of its layout."""
    tanks = rng.choice([2, 3])
    centres = [-2.3, 2.3] if tanks == 2 else [-3.3, 0.0, 3.3]
    funnel_sx = 0.833 if tanks == 2 else 0.6
    # The outer pins' knobs stay on a 9:16 screen: a narrower row brings them in.
    reach = PIN_REACH if tanks == 2 else 2.2
    half = 2.4 * funnel_sx

    # Routes: which tanks share a collector; the rest pour into their own cup.
    shared = []
    if tanks == 2:
        shared = [(0, 1)] if rng.random() < 0.7 else []
    else:
        shared = [rng.choice([(0, 1), (1, 2)])] if rng.random() < 0.85 else []
    in_pair = {i for pair in shared for i in pair}
    colours = [None] * tanks
    cups = []  # (x, colour)
    for a, b in shared:
        good, decoy = (a, b) if rng.random() < 0.5 else (b, a)
        colours[good] = rng.choice(COLOURS)
        colours[decoy] = rng.choice(["Oil"] + [c for c in COLOURS if c != colours[good]])
        cups.append(((centres[a] + centres[b]) / 2, colours[good]))
    lasers = []
    for i in range(tanks):
        if i not in in_pair:
            colours[i] = rng.choice(COLOURS)
            cups.append((centres[i], colours[i]))
            if rng.random() < 0.3:
                lasers.append(i)

    children = [{"name": "Pins", "components": [{"type": "Pull_trigger_manager"}], "children": []}]
    sources = []
    for i, c in enumerate(centres):
        tank = "Tank%d" % (i + 1)
        children.append(_slab(tank + "WallL", c - half + 0.05, TANK_Y, 0.075, 5.2))
        children.append(_slab(tank + "WallR", c + half - 0.05, TANK_Y, 0.075, 5.2))
        children.append(_funnel(tank + "Funnel", c, FUNNEL_Y, funnel_sx, 0.85))
        blob = "Blob%d" % (i + 1)
        size = rng.choice(["M", "M", "S"]) if colours[i] != "Oil" else "S"
        children.append({"template": "Prefabs/Blob%s_%s" % (colours[i], size), "name": blob,
                         "position": [c, 5.5, 0]})
        sources.append(blob)
        left = c < 0 or (c == 0 and rng.random() < 0.5)
        pin = {"template": "Prefabs/PinLeft" if left else "Prefabs/Pin", "name": "Pin%d" % (i + 1),
               "position": [c - reach if left else c + reach, PIN_Y, 0]}
        children[0]["children"].append(pin)
    for k, (a, b) in enumerate(shared):
        mid = (centres[a] + centres[b]) / 2
        span = abs(centres[b] - centres[a]) / 2 + 0.45
        children.append(_funnel("Collector%d" % (k + 1), mid, COLLECTOR_Y, span / 2.4 + 0.05, 1.0))
    holders = []
    for k, (x, colour) in enumerate(sorted(cups)):
        cup = "Cup%d" % (k + 1)
        children.extend(_cup(cup, x, colour, rng))
        holders.append(cup)
    for i in lasers:
        # A laser from the picture's edge across the tank's fall, a wall beyond it ending the beam.
        c = centres[i]
        side = -1 if c < 0 else 1
        mount = c + side * (half + 0.1)
        children.append({"name": "Laser%dMount" % (i + 1), "position": [0, 0, 0],
                         "components": _polygon([[mount - 0.25, 1.2], [mount + 0.25, 1.2], [mount + 0.25, 0.0],
                                                 [mount - 0.25, 0.0]])})
        stop = c - side * (half * 0.6)
        children.append({"name": "Laser%dStop" % (i + 1), "position": [0, 0, 0],
                         "components": _polygon([[stop - 0.2, 1.6], [stop + 0.2, 1.6], [stop + 0.2, -0.6],
                                                 [stop - 0.2, -0.6]])})
        on = rng.choice([1.5, 2.0])
        children.append({"template": "Prefabs/Laser", "name": "Laser%d" % (i + 1),
                         "position": [mount - side * 0.4, 0.6, 0], "rotation": [0, 0, 0 if side < 0 else 180],
                         "components": [{"type": "Laser", "LifeOn": on, "LifeOff": rng.choice([2.5, 3.0]),
                                         "IsOn": True}]})
    level = {
        "name": name,
        "components": [{"type": "LevelManager", "_Cam_Size": 10,
                        "_water_Holder": [{"ref": h} for h in holders],
                        "_waterManager": [{"ref": s} for s in sources]}] + copy.deepcopy(CATCH_AREA),
        "children": children,
    }
    what = "%d tanks (%s), %s, %d cups%s" % (
        tanks, " ".join(colours), "shared " + ",".join("%d+%d" % (a + 1, b + 1) for a, b in shared) if shared
        else "no shared collector", len(cups), ", laser over tank " + ",".join(str(i + 1) for i in lasers)
        if lasers else "")
    return level, what


def _polygon(points):
    return [
        {"type": "ShapeRenderer", "shape": "Polygon", "points": points, "color": "#5B4636", "gradient": True,
         "colorBottom": "#46352A", "outlineColor": "#33271E", "outlineWidth": 0.07, "sortingOrder": 2},
        {"type": "PolygonCollider2D", "points": points, "friction": 0.3},
        {"type": "PipeGroundColorChange"},
    ]
