#!/usr/bin/env python3
"""Kills a scripted economy play at many points and checks that the store it leaves is always whole.

Every write point of the play (each pwrite, fdatasync, ftruncate and unlink the game makes, through
strace's fault injection) is hit once, and the rest of the kills land at random moments of the play (after a
random number of its log lines). After
each kill the game starts again on the same data folder; its profile must show the ledger after exactly some
number of the play's events (gems = gifts + rewards - spends, skins owned = skins paid for, the stage reached
= levels won or skipped, a won level's stars with its win), the gift's claim date must belong to the last
claimed day, and the store must open without being moved aside.

    kill_ledger.py --sluice build/app/sluice --script tests/economy/economy_play.qa --work DIR [--kills N]
"""
import argparse
import concurrent.futures
import datetime
import json
import os
import random
import shutil
import signal
import subprocess
import sys

# (what happens, gems, stages, gift days, skins): the play's events in order, as economy_play.qa makes them.
EVENTS = [
    ("day 1's gift", +20, 0, 1, 0),
    ("level 1 won", +5, 1, 0, 0),
    ("the win's bonus video", +5, 0, 0, 0),
    ("shop video 1", +50, 0, 0, 0),
    ("shop video 2", +50, 0, 0, 0),
    ("shop video 3", +50, 0, 0, 0),
    ("shop video 4", +50, 0, 0, 0),
    ("level 2 skipped", -100, 1, 0, 0),
    ("a random skin", -100, 0, 0, 1),
    ("day 2's gift", +30, 0, 1, 0),
]
CLAIM_DAYS = [datetime.date(2026, 3, 1), datetime.date(2026, 3, 2)]  # the script's clock on each claim
WRITE_CALLS = ["pwrite64", "fdatasync", "ftruncate", "unlink"]
# LeakSanitizer cannot run under ptrace: a sanitized build's traced runs skip the leak check at their exit.
TRACED_ENV = dict(os.environ, ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"])))
TICKS_LOW_BITS = (1 << 62) - 1
UNIX_EPOCH_TICKS = 621355968000000000

RESTART_SCRIPT = "set-clock 2026-03-01T09:00:00\nwait 10\ndump restart.json\n"


def ledger_states():
    """The (gems, stage reached, gift day, skins owned) after each prefix of EVENTS, with its length."""
    state = (0, 0, 0, 1)  # a first run owns the first skin
    states = {state: 0}
    for count, (_, gems, stages, days, skins) in enumerate(EVENTS, 1):
        state = (state[0] + gems, state[1] + stages, state[2] + days, state[3] + skins)
        states[state] = count
    return states


def claim_date(packed):
    """The local calendar date of a stored claim moment (the packed-date text)."""
    ticks = int(packed) & TICKS_LOW_BITS
    return datetime.datetime.fromtimestamp((ticks - UNIX_EPOCH_TICKS) / 10**7).date()


def check_restart(data_dir, work, states):
    """Restarts the game on a killed run's data and returns (events reached, problem or None)."""
    script = os.path.join(work, "restart.qa")
    with open(script, "w") as f:
        f.write(RESTART_SCRIPT)
    run = subprocess.run([SLUICE, "--headless", "--seed", "1", "--data-dir", data_dir, "--script", script],
                         cwd=work, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        return None, f"the restart exited {run.returncode}: {run.stderr[-2000:]}"
    aside = [n for n in os.listdir(data_dir) if ".corrupt-" in n]
    if aside or "prefs: " in run.stderr and ("unusable" in run.stderr or "cannot" in run.stderr):
        return None, f"the store did not open cleanly: {aside} {run.stderr[-2000:]}"
    with open(os.path.join(work, "restart.json")) as f:
        snapshot = json.load(f)
    profile, prefs = snapshot["profile"], snapshot["prefs"]
    skins = sum(1 for key, value in prefs.items() if key.startswith("keySkinQuantity") and value > 0)
    state = (profile["diamond"], profile["lastLevelReached"], profile["indexDayDailyGift"], skins)
    if state not in states:
        return None, f"the ledger (gems, stage, gift day, skins) {state} follows no prefix of the play's events"
    # Level 1's stars are stored with its win's gems and stage step: there exactly when the win is.
    won = states[state] >= [name for name, *_ in EVENTS].index("level 1 won") + 1
    if ("0" in profile.get("bestStars", {})) != won:
        return None, f"best stars {profile.get('bestStars')} with the ledger after {states[state]} events"
    if profile["currentLevel"] != profile["lastLevelReached"]:
        return None, f"stage to play {profile['currentLevel']} is not the stage reached {profile['lastLevelReached']}"
    worn = 100 + profile["currentChooseSkinIndex"]
    if prefs.get(f"keySkinQuantity{worn}", 0) <= 0:
        return None, f"the worn skin {worn} is not owned"
    day = profile["indexDayDailyGift"]
    packed = prefs.get("KEY_DAILY_DAY_COUNTER")
    if (packed is None) != (day == 0):
        return None, f"gift day {day} with claim date {packed!r}"
    if day and claim_date(packed) != CLAIM_DAYS[day - 1]:
        return None, f"gift day {day} was claimed on {claim_date(packed)}, not {CLAIM_DAYS[day - 1]}"
    return states[state], None


def play_killed(point, work):
    """Plays the economy script in `work` and kills it at `point`; returns the data folder."""
    data_dir = os.path.join(work, "data")
    command = [SLUICE, "--headless", "--seed", "1", "--data-dir", data_dir, "--script", SCRIPT]
    kind, value = point
    if kind == "write":
        call, nth = value
        command = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"trace={call}",
                   "-e", f"inject={call}:signal=KILL:when={nth}"] + command
        subprocess.run(command, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300,
                       env=TRACED_ENV)
    else:
        # Counted in the game's own log lines, so the moments follow its progress whatever the machine's load.
        game = subprocess.Popen(command, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        for _ in range(value):
            if not game.stderr.readline():
                break
        game.send_signal(signal.SIGKILL)
        game.stderr.close()
        game.wait()
    return data_dir


def run_point(index, point, root, states):
    work = os.path.join(root, f"kill{index:04d}")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data_dir = play_killed(point, work)
    reached, problem = check_restart(data_dir, work, states)
    if problem is None:
        shutil.rmtree(work, ignore_errors=True)
    return point, reached, problem


def count_write_calls(root):
    """How often the whole play makes each write call, counted by strace."""
    work = os.path.join(root, "count")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    summary = os.path.join(work, "strace.txt")
    run = subprocess.run(["strace", "-f", "-qq", "-c", "-o", summary, "-e", "trace=" + ",".join(WRITE_CALLS),
                          SLUICE, "--headless", "--seed", "1", "--data-dir", os.path.join(work, "data"),
                          "--script", SCRIPT], cwd=work, capture_output=True, text=True, timeout=300,
                         env=TRACED_ENV)
    if run.returncode != 0:
        sys.exit(f"kill_ledger: the uninterrupted play failed ({run.returncode}):\n{run.stderr[-3000:]}")
    counts = {}
    with open(summary) as f:
        for line in f:
            fields = line.split()
            if fields and fields[-1] in WRITE_CALLS:
                counts[fields[-1]] = int(fields[3])
    reached, problem = check_restart(os.path.join(work, "data"), work, ledger_states())
    if problem or reached != len(EVENTS):
        sys.exit(f"kill_ledger: the uninterrupted play ends after {reached} of {len(EVENTS)} events: {problem}")
    return counts


def main():
    global SLUICE, SCRIPT
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sluice", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--kills", type=int, default=300, help="kills in all: every write point, then random moments")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    SLUICE, SCRIPT = os.path.abspath(args.sluice), os.path.abspath(args.script)
    if shutil.which("strace") is None:
        sys.exit("kill_ledger: strace is needed to kill at write points (apt-get install strace)")
    os.makedirs(args.work, exist_ok=True)

    counts = count_write_calls(args.work)
    log_lines = subprocess.run([SLUICE, "--headless", "--seed", "1", "--data-dir", os.path.join(args.work, "count", "lines"),
                                "--script", SCRIPT], cwd=os.path.join(args.work, "count"), capture_output=True,
                               text=True, timeout=300).stderr.count("\n")
    points = [("write", (call, nth)) for call in WRITE_CALLS for nth in range(1, counts.get(call, 0) + 1)]
    rng = random.Random(args.seed)
    while len(points) < args.kills:
        points.append(("moment", rng.randint(1, max(1, log_lines))))

    states = ledger_states()
    failures, reached = [], [0] * (len(EVENTS) + 1)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(run_point, i, p, args.work, states) for i, p in enumerate(points)]
        for job in concurrent.futures.as_completed(jobs):
            point, events, problem = job.result()
            if problem:
                failures.append(f"{point}: {problem}")
            else:
                reached[events] += 1
    writes = sum(counts.values())
    print(f"kill_ledger: {len(points)} kills, {writes} at write points "
          f"({', '.join(f'{c} {counts.get(c, 0)}' for c in WRITE_CALLS)}), {len(points) - writes} at random moments")
    print("kill_ledger: restarts found the ledger after each count of events: " +
          " ".join(f"{n}:{k}" for n, k in enumerate(reached)))
    for line in sorted(failures):
        print("FAIL " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
