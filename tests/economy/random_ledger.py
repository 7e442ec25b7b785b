#!/usr/bin/env python3
"""Plays random sequences of the economy's actions and checks the ledger after every step.

Each sequence is one QA script, played by one game process on the real store: gift claims, shop videos,
skin purchases, level wins and skips (paid, or refused for want of gems), and the clock moved forward and
back. A model of the rules predicts each step; the game's snapshot after every step must match it (gems =
gifts + rewards - spends, skins owned = skins paid for or given, the stage reached = levels won or skipped,
the gift day), the stored values must match the profile, and at the end the store's file must hold them.

    random_ledger.py --sluice build/app/sluice --work DIR [--sequences N] [--steps M] [--seed S]
"""
import argparse
import concurrent.futures
import datetime
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys

GIFT_GEMS = [20, 30, 40, 50, 60, 80, None]  # None: a random character, or its 150 gems once all are owned
CHARACTER_GEMS = 150
SKIN_PRICES = [100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1200, 1400, 1600, 1800, 2000]
SKINS = 15
VIDEO_GEMS = 50
WIN_GEMS = 5
SKIP_PRICE = 100
START = datetime.datetime(2026, 3, 1, 10, 0, 0)


class Model:
    """What the rules say the profile holds."""

    def __init__(self):
        self.gems, self.stage, self.gift_day, self.skins = 0, 0, 0, 1
        self.clock, self.last_claim = START, None

    def claimable(self):
        return self.last_claim is None or self.clock.date() > self.last_claim

    def ledger(self):
        return {"diamond": self.gems, "lastLevelReached": self.stage, "indexDayDailyGift": self.gift_day,
                "skins": self.skins}


def lobby_arrival(model):
    """The lobby opens the gift by itself after its intro when today's gift is still there."""
    return ["wait 3s"] + (["click btnClose", "wait 1s"] if model.claimable() else [])


def claim(model, rng):
    lines = ["click btnGoToDailyGift", "wait 1s"]
    if model.claimable():
        day = model.gift_day if model.gift_day < len(GIFT_GEMS) else 0
        lines += ["click btnClaim", "wait 30"]
        if GIFT_GEMS[day] is not None:
            model.gems += GIFT_GEMS[day]
        elif model.skins < SKINS:
            model.skins += 1
            lines += ["click btnClose", "wait 30"]  # the "New character!" popup
        else:
            model.gems += CHARACTER_GEMS
        model.gift_day = day + 1
        model.last_claim = model.clock.date()
    return lines + ["click btnClose", "wait 1s"]


def video(model, rng):
    model.gems += VIDEO_GEMS
    return ["click btnGoShop", "wait 1s", "click btnWatchVideoToGetCoin", "wait-real 7s", "click btnCloseAd",
            "wait-real 1s", "click btnClose", "wait 0.5s", "click btnClose", "wait 1s"]


def buy_skin(model, rng):
    lines = ["click btnGoSkin", "wait 1s"]
    if model.skins < SKINS:
        price = SKIN_PRICES[model.skins - 1]
        lines += ["click btnUnlockRandom", "wait 30"]
        if model.gems >= price:
            model.gems -= price
            model.skins += 1
        else:
            lines += ["click btnClose", "wait 30"]  # "Not enough diamond"
    return lines + ["click btnClose", "wait 1s"]


def win(model, rng):
    model.gems += WIN_GEMS
    model.stage += 1
    return ["play-level 1", "wait 1s", "tapw -4.75 3.25", "wait 8s", "wait 2s", "click btnGoHome"] + lobby_arrival(model)


def skip(model, rng):
    lines = ["play-level 2", "wait 1s", "click btnSkip", "wait 0.5s", "click btnOk", "wait 0.5s"]
    if model.gems >= SKIP_PRICE:
        model.gems -= SKIP_PRICE
        model.stage += 1
        lines += ["wait 2.5s"]
    else:
        lines += ["click btnNotOk", "wait 0.5s"]
    return lines + ["click btnPause", "wait-real 0.5s", "click btnGoHome"] + lobby_arrival(model)


def move_clock(model, rng):
    hours = rng.choice([5, 20, 24, 49, -24, -72, -3])
    model.clock += datetime.timedelta(hours=hours)
    return [f"set-clock {model.clock.strftime('%Y-%m-%dT%H:%M:%S')}"]


ACTIONS = [claim, claim, video, video, buy_skin, win, skip, move_clock, move_clock]


def make_sequence(seed, steps):
    """A script and the model's ledger after each of its steps."""
    rng = random.Random(seed)
    model = Model()
    lines = [f"set-clock {START.strftime('%Y-%m-%dT%H:%M:%S')}"] + lobby_arrival(model)
    expected = []
    for step in range(steps):
        action = rng.choice(ACTIONS)
        lines += [f"# step {step}: {action.__name__}"] + action(model, rng) + [f"dump step{step}.json"]
        expected.append((action.__name__, model.ledger()))
    return "\n".join(lines) + "\n", expected, model


def snapshot_ledger(snapshot):
    profile, prefs = snapshot["profile"], snapshot["prefs"]
    ledger = {key: profile[key] for key in ("diamond", "lastLevelReached", "indexDayDailyGift")}
    ledger["skins"] = sum(1 for k, v in prefs.items() if k.startswith("keySkinQuantity") and v > 0)
    return ledger


def stored_ledger(path):
    with sqlite3.connect(path) as db:
        rows = dict(db.execute("SELECT key, value FROM prefs"))
    return {"diamond": rows.get("keyDataUserDIAMOND", 0), "lastLevelReached": rows.get("keyDataUserLAST_LEVEL_REACHED", 0),
            "indexDayDailyGift": rows.get("keyDataUserINDEX_DAILY_GIFT", 0),
            "skins": sum(1 for k, v in rows.items() if k.startswith("keySkinQuantity") and v > 0)}


def play(sluice, root, seed, steps):
    work = os.path.join(root, f"seq{seed}")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    script, expected, model = make_sequence(seed, steps)
    with open(os.path.join(work, "play.qa"), "w") as f:
        f.write(script)
    run = subprocess.run([sluice, "--headless", "--seed", str(seed), "--data-dir", "data", "--script", "play.qa"],
                         cwd=work, capture_output=True, text=True, timeout=600)
    problems = []
    if run.returncode != 0:
        problems.append(f"the play exited {run.returncode}: " +
                        " | ".join(l for l in run.stderr.splitlines() if "error" in l or "FAIL" in l)[-1500:])
    for step, (action, want) in enumerate(expected):
        try:
            with open(os.path.join(work, f"step{step}.json")) as f:
                snapshot = json.load(f)
        except OSError:
            problems.append(f"step {step} ({action}) left no snapshot")
            break
        got = snapshot_ledger(snapshot)
        if got != want:
            problems.append(f"step {step} ({action}): the game shows {got}, the rules say {want}")
            break
        stored = snapshot["prefs"].get("keyDataUserDIAMOND", 0)
        if stored != got["diamond"]:
            problems.append(f"step {step} ({action}): stored gems {stored}, shown {got['diamond']}")
            break
    if not problems and stored_ledger(os.path.join(work, "data", "prefs.sqlite3")) != model.ledger():
        problems.append(f"the store's file holds {stored_ledger(os.path.join(work, 'data', 'prefs.sqlite3'))}, "
                        f"the rules say {model.ledger()}")
    if not problems:
        shutil.rmtree(work, ignore_errors=True)
    return seed, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sluice", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--sequences", type=int, default=40)
    parser.add_argument("--steps", type=int, default=14)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    sluice = os.path.abspath(args.sluice)
    os.makedirs(args.work, exist_ok=True)
    seeds = range(args.seed, args.seed + args.sequences)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for seed, problems in pool.map(lambda s: play(sluice, args.work, s, args.steps), seeds):
            for problem in problems:
                print(f"FAIL sequence {seed}: {problem}")
            failed += bool(problems)
    print(f"random_ledger: {args.sequences} sequences of {args.steps} steps, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
