#!/usr/bin/env python3
"""Records a play of a mini-game level as a QA script. A win: a greedy pilot that, every half second of game
time, replays the play so far headless, reads the snapshot and moves the held finger under the most
threatening ball. A loss (--lose): one tap starts the level, then the character stands still, unarmed,
until the balls have worn it down. Deterministic runs (fixed seed) make the recorded script replay exactly.

    tools/record_minigame_play.py build/app/sluice LEVEL OUT [--stage N] [--lose]
"""
import json
import os
import subprocess
import sys
import tempfile

STEP = 0.25     # seconds of game time between decisions
LIMIT = 150     # seconds of play before giving up
GROUND_Y = -8   # world y of the finger (the input panel covers the screen)


def run(sluice, lines, work):
    script = os.path.join(work, "play.qa")
    dump = os.path.join(work, "state.json")
    with open(script, "w") as f:
        f.write("\n".join(lines + [f"dump {dump}"]) + "\n")
    data = os.path.join(work, "data")
    subprocess.run(["rm", "-rf", data])
    subprocess.run([sluice, "--headless", "--seed", "1", "--data-dir", data, "--script", script],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(dump) as f:
        return json.load(f)["minigame"]


RADIUS = {"LEVEL_1": 0.42, "LEVEL_2": 0.62, "LEVEL_3": 0.86, "LEVEL_4": 1.12}


def blocked(x, y, game):
    """Whether a block stands between the character at x and a ball at height y."""
    return any(abs(x - o["x"]) < o["width"] / 2 + 0.2 and o["y"] < y for o in game.get("obstacles", []))


def target(game, previous):
    """The finger's x: under a ball to shoot, away from the balls about to land on the character."""
    px = game["player"]["x"]
    balls = []
    for i, b in enumerate(game["balls"]):
        vx = 0
        if previous and i < len(previous["balls"]) and previous["balls"][i]["size"] == b["size"]:
            vx = (b["x"] - previous["balls"][i]["x"]) / STEP
        balls.append((b["x"] + vx * 0.3, b["y"], RADIUS[b["size"]]))
    best, best_score = px, None
    for k in range(-40, 41):
        x = k * 0.13
        score = -0.15 * abs(x - px)
        for bx, by, r in balls:
            if abs(bx) > 6:  # still gliding in from beyond the edge
                continue
            gap = abs(x - bx)
            lo, hi = min(x, px) - r - 0.9, max(x, px) + r + 0.9
            if by - r < -3.2 and lo < bx < hi:
                score -= 20 * (1 + (-3.2 - (by - r)))  # it is coming down on the way or there
            elif gap < r * 0.7 and not blocked(x, by, game):
                score += 6 + 0.5 * (8 - by)  # in the line of fire; lower balls first
        for bomb in game.get("bombs", []):
            if abs(x - bomb["x"]) < 1.1 and bomb["y"] < -1:
                score -= 30  # a bomb coming down there
        if best_score is None or score > best_score:
            best, best_score = x, score
    return best


def record_loss(sluice, level, out, opener):
    with tempfile.TemporaryDirectory() as work:
        for x in (0, -2.5, 2.5, -4.5, 4.5):
            lines = [opener, "wait 1s", f"tapw {x} {GROUND_Y}"]
            waited = 0
            while waited < LIMIT:
                lines.append("wait 5s")
                waited += 5
                game = run(sluice, lines, work)
                if game["state"] == "over":
                    break
            if game["result"] == "LOSE":
                break
        print(f"level {level}: {game['result']} after {waited}s standing at {x}")
    with open(out, "w") as f:
        f.write(f"# Mini-game level {level + 1}: one tap starts it, then the character stands unarmed until the balls wear it down\n")
        f.write("\n".join(lines[:3]) + f"\nwait {waited}s\nwait 3s\n")
        f.write("expect minigame.state == over\nexpect minigame.result == LOSE\nexpect minigame.player.health <= 0\n")
        f.write("expect minigame.player.anim == DIE\nexpect ui.stacks.Bottom[1] == GAME_OVER\n")


def main():
    sluice, level, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    opener = f"play-minigame {level}"
    if "--stage" in sys.argv:
        opener = f"play-stage {sys.argv[sys.argv.index('--stage') + 1]}"
    if "--lose" in sys.argv:
        record_loss(sluice, level, out, opener)
        return
    lines = [opener, "wait 1s", f"pressw 0 {GROUND_Y}"]
    with tempfile.TemporaryDirectory() as work:
        previous = None
        t = 0.0
        while t < LIMIT:
            lines.append(f"wait {STEP}s")
            game = run(sluice, lines, work)
            if game["state"] == "over":
                break
            x = target(game, previous)
            lines.append(f"movew {x:.2f} {GROUND_Y}")
            previous = game
            t += STEP
        game = run(sluice, lines, work)
        print(f"level {level}: {game['result']} after {t:.1f}s, health {game['player']['health']}")
    lines = [l for l in lines if not l.startswith("dump")]
    with open(out, "w") as f:
        f.write(f"# Mini-game level {level + 1}: the finger stays down, under a ball to shoot and away from those coming down\n")
        f.write("\n".join(lines) + "\nrelease\nwait 3s\n")
        f.write("expect minigame.state == over\nexpect minigame.result == WIN\nexpect minigame.isOutOfEnemy == true\n")
        f.write("expect minigame.balls == []\nexpect ui.stacks.Bottom[1] == GAME_OVER\n")


if __name__ == "__main__":
    main()
