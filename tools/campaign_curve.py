#!/usr/bin/python3
"""Measures the campaign's curve with the level solver and plots it: for every pin-pulling level in the
campaign's order, the share of the plays of its solution's length that win, the solution's depth (actions),
the least slack of its fairest solution and the time the first one wins at.

    tools/campaign_curve.py [--build-dir DIR] [--content-dir DIR] [--out DIR] [--parallel N]

writes OUT/campaign_curve.csv and OUT/campaign_curve.png (default OUT: docs/). Each level is searched as the
suite's solver test searches it (budget 150, the options of tests/levels/LevelN.solve). Needs Debian's
python3-matplotlib.
"""
import argparse
import concurrent.futures
import csv
import os
import re
import shlex
import subprocess
import sys

sys.dont_write_bytecode = True  # run from the checkout: leave no __pycache__ in it
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from campaign_levels import campaign_levels  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS_PER_THEME = 10


def measure(solver, content, level, jobs):
    extra = []
    options = os.path.join(ROOT, "tests", "levels", "Level%d.solve" % level)
    if os.path.exists(options):
        with open(options) as f:
            extra = shlex.split(f.read().replace("@LEVELS@", os.path.join(ROOT, "tests", "levels")))
    run = subprocess.run([solver, str(level), "--content-dir", content, "--budget", "150", "--jobs", str(jobs)]
                         + extra, capture_output=True, text=True)
    return parse(run.stdout)


def parse(text):
    """share, depth and win time of the first solution, and the least slack of the fairest one; None where the
    search found none."""
    lengths = {}
    for m in re.finditer(r"^length (\d+): (\d+) of \d+ plays, (\d+) win", text, re.M):
        lengths[int(m.group(1))] = (int(m.group(2)), int(m.group(3)))
    solution = re.search(r"^solution \(won at ([\d.]+)s\): (.*)$", text, re.M)
    if not solution:
        return None, None, None, None
    actions = [a for a in solution.group(2).split(", ") if not a.startswith("wait")]
    depth = len(actions)
    played, won = lengths.get(depth, (0, 0))
    share = won / played if played else None
    # The check judges a level by its fairest solution (a first one moved to the middle of its windows too).
    slacks = [float(m.group(2)) for m in re.finditer(r"^\s*least slack (>=)?([\d.]+)s", text, re.M)]
    return share, depth, max(slacks) if slacks else None, float(solution.group(1))


def plot(rows, png):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.exit("campaign_curve: needs Debian's python3-matplotlib (apt-get install python3-matplotlib)")
    places = [r["place"] for r in rows]
    panels = [("share", "solution share\n(wins among plays\nof its length)", "%"),
              ("depth", "depth\n(actions)", ""),
              ("slack", "least slack (s;\n0.5 and up: fair)", ""),
              ("win_time", "win time (s)", "")]
    fig, axes = plt.subplots(len(panels), 1, figsize=(16, 10), sharex=True)
    for ax, (key, label, unit) in zip(axes, panels):
        values = [r[key] * 100 if unit == "%" and r[key] is not None else r[key] for r in rows]
        xs = [p for p, v in zip(places, values) if v is not None]
        ys = [v for v in values if v is not None]
        ax.bar(xs, ys, width=0.8, color="#3C7DD9")
        if len(ys) >= 5:  # the trend: a running mean over ten levels
            window = [sum(ys[max(0, i - 4):i + 6]) / len(ys[max(0, i - 4):i + 6]) for i in range(len(ys))]
            ax.plot(xs, window, color="#D9503C", linewidth=2)
        for start in range(1, max(places) + 1, 2 * LEVELS_PER_THEME):
            ax.axvspan(start - 0.5, start + LEVELS_PER_THEME - 0.5, color="#000000", alpha=0.04)
        ax.set_ylabel(label)
        ax.grid(axis="y", alpha=0.3)
    missing = [str(r["level"]) for r in rows if r["depth"] is None]
    axes[-1].set_xlabel("place in the campaign (bands: a theme every ten levels; red: mean of ten)"
                        + ("; no solution within the budget: Level " + ", ".join(missing) if missing else ""))
    axes[0].set_title("The campaign's curve: %d pin-pulling levels" % len(rows))
    fig.tight_layout()
    fig.savefig(png, dpi=100)


def main(argv=None):
    p = argparse.ArgumentParser(prog="campaign_curve", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build-dir", default=os.path.join(ROOT, "build"))
    p.add_argument("--content-dir", default=os.path.join(ROOT, "content"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs"))
    p.add_argument("--parallel", type=int, default=max(1, (os.cpu_count() or 2) // 3),
                   help="levels searched at once (each with 3 solver jobs)")
    args = p.parse_args(argv)
    solver = os.path.join(args.build_dir, "tools", "sluice_solve_level")
    if not os.access(solver, os.X_OK):
        sys.exit("campaign_curve: no solver at %s (build first)" % solver)
    levels = campaign_levels(args.content_dir)
    if not levels:
        sys.exit("campaign_curve: the start scene lists no Levels")
    with concurrent.futures.ThreadPoolExecutor(args.parallel) as pool:
        results = list(pool.map(lambda n: measure(solver, args.content_dir, n, 3), levels))
    rows = []
    for place, (level, (share, depth, slack, win)) in enumerate(zip(levels, results), start=1):
        rows.append({"place": place, "level": level, "share": share, "depth": depth, "slack": slack,
                     "win_time": win})
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "campaign_curve.csv"), "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
        writer.writeheader()
        for r in rows:
            writer.writerow({k: ("" if v is None else round(v, 3) if isinstance(v, float) else v)
                             for k, v in r.items()})
    plot(rows, os.path.join(args.out, "campaign_curve.png"))
    print("campaign_curve: %d levels, %d without a solution; wrote %s" % (
        len(rows), sum(r["depth"] is None for r in rows), os.path.join(args.out, "campaign_curve.png")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
