"""A layout grammar over the shipped prefabs: a row of tanks, each closed by a gate, over a row of cups.

A level is a row of two or three tanks across the top (walls, a funnel and a blob of liquid, its neck closed
by a point pin pulled outwards or by a slider dragged aside; in a row of three the middle tank's gate is a
slider, whose short bar leaves room for its neighbours' pins). Each tank pours either into its own cup below or,
with its neighbour, into a shared collector funnel over one cup. A shared collector is one of:
- a decoy: the other tank carries oil or another colour, so a player who pulls every pin loses;
- a toll: the same, but a fire under the collector's neck takes a toll larger than the decoy, which the decoy
  must spend before the good tank pours, or the fire eats so much of the good liquid that its cup stays short;
A tank that pours into its own cup may have a laser across its fall, which the player has to time; may hold
a heavy green under a layer of red or blue, whose cup fills before the layer leaves, so that it must pour
last; or stand over a second storey: a lower tank with its own gate over the cup, which the upper tank pours into. The lower
tank holds the cup's colour and the upper one the rest of it, or the lower one starts empty under all of it
(both gates are needed), or the upper one holds another colour, which mixes with the lower tank's liquid and
poisons the cup unless it stays shut.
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
COLLECTOR_Y = -2.0
CUP_Y = -6.1
# A second storey's tank, between the top row and the cups.
LOWER_TANK_Y = -0.1
LOWER_FUNNEL_Y = -1.5
LOWER_PIN_Y = -2.05
LOWER_BLOB_Y = 0.1
LASER_Y = -0.6    # the beam across a lone tank's fall
LAYER_Y = 6.5  # a small blob resting on a tank's medium one
FIRE_Y = -3.7     # under a toll collector's neck, above its cup's brim
SLIDER_SHARE = 0.25
SLIDER_HALF = 1.2  # half the slider's bar
NECK_CLEAR = 0.6   # how far past the neck a dragged slider's end comes to rest


def _slab(name, x, y, sx, sy):
    return {"template": "Prefabs/GroundSlab", "name": name, "position": [x, y, 0], "rotation": [0, 0, 0],
            "scale": [sx, sy, 1]}


def _funnel(name, x, y, sx, sy):
    return {"template": "Prefabs/GroundFunnel", "name": name, "position": [x, y, 0], "scale": [sx, sy, 1]}


def _cup(name, x, colour, percent):
    return [
        _slab(name + "Shelf", x, CUP_Y - 0.25, 0.8, 1.0),
        {"template": "Prefabs/Container", "name": name, "position": [x, CUP_Y, 0],
         "components": [{"type": "Water_holder", "_Color": colour, "percent_config": percent,
                         "poison_config": 20}]},
    ]


def _blob(name, colour, size, x, y):
    return {"template": "Prefabs/Blob%s_%s" % (colour, size), "name": name, "position": [x, y, 0]}


def _gate(name, x, y, left, reach, rng, sliders, slider=False):
    """What closes a neck at (x, y): a point pin whose knob sits `reach` to one side, or a slider there."""
    if slider or rng.random() < SLIDER_SHARE:
        sliders.append(name)
        travel = SLIDER_HALF + NECK_CLEAR
        return {"template": "Prefabs/Slider", "name": name, "position": [x, y, 0],
                "components": [{"type": "Pull_trigger_slide", "IsRotate": False},
                               {"type": "PathCreator",
                                "_List_Points": [[0, 0, 0], [-travel if left else travel, 0, 0]]}]}
    return {"template": "Prefabs/PinLeft" if left else "Prefabs/Pin", "name": name,
            "position": [x - reach if left else x + reach, y, 0]}


def compose(rng: random.Random, name: str):
    """A candidate level (the template's JSON) and a short description of its layout."""
    tanks = rng.choice([2, 3])
    centres = [-2.3, 2.3] if tanks == 2 else [-3.3, 0.0, 3.3]
    funnel_sx = 0.833 if tanks == 2 else 0.6
    # The outer pins' knobs stay on a 9:16 screen: a narrower row brings them in.
    reach = PIN_REACH if tanks == 2 else 1.8
    half = 2.4 * funnel_sx

    # Routes: which tanks share a collector (and of which kind); the rest pour into their own cup.
    shared = []
    if tanks == 2:
        shared = [(0, 1)] if rng.random() < 0.6 else []
    else:
        shared = [rng.choice([(0, 1), (1, 2)])] if rng.random() < 0.8 else []
    in_pair = {i for pair in shared for i in pair}
    contents = [None] * tanks  # per tank: (colour, blob size)
    cups = []  # (x, colour, fill per particle)
    kinds = []
    fires = []  # (x, toll)
    for a, b in shared:
        kind = rng.choice(["decoy", "toll"])
        kinds.append(kind)
        mid = (centres[a] + centres[b]) / 2
        good, bad = (a, b) if rng.random() < 0.5 else (b, a)
        colour = rng.choice(COLOURS)
        decoy = rng.choice(["Oil"] + [c for c in COLOURS if c != colour])
        if kind == "toll":
            # More than the decoy holds, and enough that the good blob alone comes out short of the cup.
            fires.append((mid, rng.choice([44, 46, 48])))
            contents[good], contents[bad] = (colour, "M"), (decoy, "S")
            cups.append((mid, colour, 1.4))
        else:
            contents[good] = (colour, "M")
            contents[bad] = (decoy, "S" if decoy == "Oil" else rng.choice(["M", "S"]))
            cups.append((mid, colour, rng.choice([1.4, 1.6])))
    lasers, storeys, layers = [], {}, {}
    for i in range(tanks):
        if i in in_pair:
            continue
        colour = rng.choice(COLOURS)
        roll = rng.random()
        if roll < 0.4:
            kind = rng.choice(["rest", "relay", "decoy"])
            if kind == "rest":  # each storey holds part of the cup's fill
                contents[i], lower = (colour, "S"), (colour, "S")
            elif kind == "relay":  # the lower tank starts empty: both pins open the way
                contents[i], lower = (colour, "M"), None
            else:  # the upper tank's other colour would mix with the lower tank's
                decoy = rng.choice([c for c in COLOURS if c != colour])
                contents[i], lower = (decoy, "S"), (colour, "M")
            storeys[i] = (kind, lower)
            cups.append((centres[i], colour, 1.4 if kind == "rest" else rng.choice([1.4, 1.6])))
        elif roll < 0.55:
            # Heavy green under a lighter colour: its cup fills before the layer leaves the tank, so it must
            # pour last, when its cup is the only one not yet full; any earlier, the layer that follows
            # poisons it. (Oil would do the same, but heavy green beside oil draws as dark as the oil.)
            layers[i] = rng.choice(["Red", "Blue"])
            contents[i] = ("GreenHeavy", "M")
            cups.append((centres[i], "Green", rng.choice([1.4, 1.6])))
        else:
            contents[i] = (colour, "M")
            cups.append((centres[i], colour, rng.choice([1.4, 1.6])))
            if roll > 0.75:
                lasers.append(i)

    children = [{"name": "Pins", "components": [{"type": "Pull_trigger_manager"}], "children": []}]
    pins = children[0]["children"]
    sources, sliders = [], []
    for i, c in enumerate(centres):
        tank = "Tank%d" % (i + 1)
        children.append(_slab(tank + "WallL", c - half + 0.05, TANK_Y, 0.075, 5.2))
        children.append(_slab(tank + "WallR", c + half - 0.05, TANK_Y, 0.075, 5.2))
        children.append(_funnel(tank + "Funnel", c, FUNNEL_Y, funnel_sx, 0.85))
        blob = "Blob%d" % (i + 1)
        children.append(_blob(blob, *contents[i], c, 5.5))
        sources.append(blob)
        if i in layers:
            children.append(_blob(blob + "Layer", layers[i], "S", c, LAYER_Y))
            sources.append(blob + "Layer")
        left = c < 0 or (c == 0 and rng.random() < 0.5)
        pins.append(_gate("Pin%d" % (i + 1), c, PIN_Y, left, reach, rng, sliders, slider=c == 0))
        if i in storeys:
            lower = "Lower%d" % (i + 1)
            children.append(_slab(lower + "WallL", c - half + 0.05, LOWER_TANK_Y, 0.075, 3.0))
            children.append(_slab(lower + "WallR", c + half - 0.05, LOWER_TANK_Y, 0.075, 3.0))
            children.append(_funnel(lower + "Funnel", c, LOWER_FUNNEL_Y, funnel_sx, 0.85))
            if storeys[i][1]:
                blob = "Blob%dLower" % (i + 1)
                children.append(_blob(blob, *storeys[i][1], c, LOWER_BLOB_Y))
                sources.append(blob)
            pins.append(_gate("Pin%dLower" % (i + 1), c, LOWER_PIN_Y, left, reach, rng, sliders))
    for k, (a, b) in enumerate(shared):
        mid = (centres[a] + centres[b]) / 2
        span = abs(centres[b] - centres[a]) / 2 + 0.45
        children.append(_funnel("Collector%d" % (k + 1), mid, COLLECTOR_Y, span / 2.4 + 0.05, 1.0))
    for k, (x, toll) in enumerate(fires):
        children.append({"template": "Prefabs/Fire", "name": "Fire%d" % (k + 1), "position": [x, FIRE_Y, 0],
                         "scale": [1.2, 1.2, 1], "components": [{"type": "Fire_object", "numberWater_config": toll}]})
    holders = []
    for k, (x, colour, percent) in enumerate(sorted(cups)):
        cup = "Cup%d" % (k + 1)
        children.extend(_cup(cup, x, colour, percent))
        holders.append(cup)
    for i in lasers:
        # A laser from the picture's edge across the tank's fall, a wall beyond it ending the beam.
        c = centres[i]
        side = -1 if c < 0 else 1
        mount = c + side * (half + 0.1)
        children.append({"name": "Laser%dMount" % (i + 1), "position": [0, 0, 0],
                         "components": _polygon([[mount - 0.25, LASER_Y + 0.6], [mount + 0.25, LASER_Y + 0.6],
                                                 [mount + 0.25, LASER_Y - 0.6], [mount - 0.25, LASER_Y - 0.6]])})
        stop = c - side * (half * 0.6)
        children.append({"name": "Laser%dStop" % (i + 1), "position": [0, 0, 0],
                         "components": _polygon([[stop - 0.2, LASER_Y + 1.0], [stop + 0.2, LASER_Y + 1.0],
                                                 [stop + 0.2, LASER_Y - 1.2], [stop - 0.2, LASER_Y - 1.2]])})
        on = rng.choice([1.5, 2.0])
        children.append({"template": "Prefabs/Laser", "name": "Laser%d" % (i + 1),
                         "position": [mount - side * 0.4, LASER_Y, 0], "rotation": [0, 0, 0 if side < 0 else 180],
                         "components": [{"type": "Laser", "LifeOn": on, "LifeOff": rng.choice([2.5, 3.0]),
                                         "IsOn": True}]})
    level = {
        "name": name,
        "components": [{"type": "LevelManager", "_Cam_Size": 10,
                        "_water_Holder": [{"ref": h} for h in holders],
                        "_waterManager": [{"ref": s} for s in sources]}] + copy.deepcopy(CATCH_AREA),
        "children": children,
    }
    parts = ["%d tanks (%s)" % (tanks, " ".join(colour for colour, _ in contents))]
    parts.append(", ".join("shared %d+%d %s" % (a + 1, b + 1, kind) for (a, b), kind in zip(shared, kinds))
                 if shared else "no shared collector")
    parts.append("%d cups" % len(cups))
    if lasers:
        parts.append("laser over tank " + ",".join(str(i + 1) for i in lasers))
    for i in sorted(layers):
        parts.append("%s layer in tank %d" % (layers[i], i + 1))
    for i in sorted(storeys):
        parts.append("storey under tank %d %s" % (i + 1, storeys[i][0]))
    if sliders:
        parts.append("sliders " + ",".join(s[3:] for s in sliders))
    return level, ", ".join(parts)


def _polygon(points):
    return [
        {"type": "ShapeRenderer", "shape": "Polygon", "points": points, "color": "#5B4636", "gradient": True,
         "colorBottom": "#46352A", "outlineColor": "#33271E", "outlineWidth": 0.07, "sortingOrder": 2},
        {"type": "PolygonCollider2D", "points": points, "friction": 0.3},
        {"type": "PipeGroundColorChange"},
    ]
