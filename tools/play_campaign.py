#!/usr/bin/python3
"""Writes a QA script that plays the campaign's first stages as a new player does: from the lobby's Play
button, each stage won with its recorded solution (tests/levels/LevelN.win, tests/minigame/StageK.win), with a
screenshot halfway through its play (stageKK_play.png) and one of its game-over screen (stageKK.png). Each stage is opened with `play-stage` the lobby's way, so that a
solution's timing starts from the stage's first frame as it was recorded.

    tools/play_campaign.py --out DIR [--stages N] [--content-dir DIR]
    data=$(mktemp -d); for s in DIR/stage*.qa; do build/app/sluice --seed 1 --data-dir $data --script $s || echo $s; done

writes one script a stage, each played in a new run on the progress the runs before it kept (as a player who
comes back), so a stage's randomness starts as it did when its solution was recorded. A solution's own
`expect`s stay in: a stage that does not play as recorded fails its run.
"""
import argparse
import json
import os
import re
import sys

sys.dont_write_bytecode = True  # run from the checkout: leave no __pycache__ in it
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from campaign_levels import campaign_levels  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def solution(path, opener):
    """The recorded play's lines after the line that opens its level."""
    with open(path) as f:
        lines = f.read().splitlines()
    at = next((i for i, line in enumerate(lines) if re.match(opener, line.strip())), None)
    if at is None:
        sys.exit("play_campaign: %s does not open its level with %s" % (path, opener))
    return [line for line in lines[at + 1:] if line.strip()]


def with_shot(lines, name):
    """The play with a screenshot (which takes no game time) after its first half of waits."""
    waits = [i for i, line in enumerate(lines) if line.startswith("wait")]
    at = waits[len(waits) // 2] + 1 if waits else len(lines)
    return lines[:at] + ["screenshot " + name] + lines[at:]


def main(argv=None):
    p = argparse.ArgumentParser(prog="play_campaign", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--stages", type=int, default=30)
    p.add_argument("--content-dir", default=os.path.join(ROOT, "content"))
    p.add_argument("--out", required=True, help="folder for stageKK.qa and, when played, the screenshots")
    args = p.parse_args(argv)
    levels = campaign_levels(args.content_dir)
    if not levels:
        sys.exit("play_campaign: the start scene lists no Levels")
    with open(os.path.join(args.content_dir, "Data", "DataShop.json")) as f:
        stages = json.load(f)["listDataStage"]
    os.makedirs(args.out, exist_ok=True)
    for k, stage in enumerate(stages[:args.stages]):
        index = stage["indexLevelToLoad"]
        shot = os.path.join(os.path.abspath(args.out), "stage%02d" % (k + 1))
        out = ["# The campaign's stage %d, played on the progress the stages before it left" % (k + 1),
               "wait 30", "expect scene == Lobby"]
        out.append("wait 3s")
        if k == 0:
            out += ["# the daily gift the lobby offers a new player, taken", "click btnClaim", "wait 30",
                    "click btnClose", "wait 1s"]
        out.append("play-stage %d" % k)
        if stage["stageType"] == 0:
            n = levels[index]
            out.append("# Level %d" % n)
            out += with_shot(solution(os.path.join(ROOT, "tests", "levels", "Level%d.win" % n),
                                      r"play-level\s+%d$" % n), shot + "_play.png")
        else:
            # The stage opens behind the loading fade, which takes touches for a moment; the mini-game waits for
            # the first touch, so waiting it out moves nothing.
            out += ["# mini-game level %d" % (index + 1), "wait 1s"]
            out += with_shot(solution(os.path.join(ROOT, "tests", "minigame", "Stage%d.win" % (index + 1)),
                                      r"play-(minigame\s+%d|stage\s+%d)$" % (index, k)), shot + "_play.png")
        out += ["wait 5s", "screenshot %s.png" % shot, "expect profile.lastLevelReached == %d" % (k + 1)]
        with open(os.path.join(args.out, "stage%02d.qa" % (k + 1)), "w") as f:
            f.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
