"""Proves one candidate level with the real game: the validator and the level solver, in a scratch copy of the
content. Runs on a Dask worker, so it needs only the standard library and the two tools' paths."""
import json
import os
import re
import shutil
import subprocess
import tempfile

PROOF_LEVEL = 1000  # the number a candidate is proven under: past the tutorials, which the solver lets be easy
MIN_ACTIONS = 2  # in the shortest solution the solver finds


def _score(output):
    """Difficulty from the solver's report: a rarer solution, a longer one and tighter waits are harder."""
    depth, share, slack = 0, 1.0, None
    solution = re.search(r"^solution \(won at [^)]*\): (.*)$", output, re.M)
    if solution:
        depth = solution.group(1).count(", ") + 1 - solution.group(1).count("wait ")
    for line in re.finditer(r"^length (\d+): (\d+) of (\d+) plays, (\d+) win$", output, re.M):
        played, wins = int(line.group(2)), int(line.group(4))
        if wins and played:
            share = wins / played
            break
    least = re.findall(r"^  least slack ([0-9.]+)s$", output, re.M)
    slack = max(float(v) for v in least) if least else 1.0
    score = 100 * (0.45 * (1 - share) + 0.35 * min(depth, 6) / 6 + 0.2 * (1 - min(slack, 1.0)))
    return {"depth": depth, "share": round(share, 3), "slack": slack, "difficulty": round(score, 1)}


def prove(job):
    """job: index, level (the template), content_dir, solver, validator, budget. Returns the verdict."""
    out = {"index": job["index"], "accepted": False}
    work = tempfile.mkdtemp(prefix="sluice-generate-")
    try:
        content = os.path.join(work, "content")
        shutil.copytree(job["content_dir"], content)
        with open(os.path.join(content, "Level", "Level%d.json" % PROOF_LEVEL), "w") as f:
            json.dump(job["level"], f, indent=1)
        win, lose = os.path.join(work, "win.qa"), os.path.join(work, "lose.qa")
        solve = subprocess.run([job["solver"], str(PROOF_LEVEL), "--check", "--content-dir", content,
                                "--budget", str(job["budget"]), "--write-win", win, "--write-lose", lose],
                               capture_output=True, text=True, timeout=job.get("timeout", 600))
        out["solver"] = solve.stdout
        if "FAIL: the level needs no thought" in solve.stdout:
            out["reason"] = "won by thoughtless play"
        elif "FAIL: no solution" in solve.stdout:
            out["reason"] = "no solution found"
        elif "FAIL: every winning play" in solve.stdout:
            out["reason"] = "unfair in timing"
        elif not os.path.exists(lose):
            out["reason"] = "cannot be lost by thoughtless play"
        elif solve.returncode != 0 or not os.path.exists(win):
            out["reason"] = "solver exit %d: %s" % (solve.returncode, solve.stderr.strip()[-300:])
        else:
            # The template must also pass the validator's checks (the catch area, the picture's bounds ...):
            # only the candidate's own faults count, as it is not in the catalogue.
            check = subprocess.run([job["validator"], "--content-dir", content], capture_output=True, text=True,
                                   timeout=300)
            faults = [l for l in (check.stdout + check.stderr).splitlines()
                      if "Level%d" % PROOF_LEVEL in l and "listed 0 times" not in l]
            if faults:
                out["reason"] = "invalid: " + "; ".join(faults)[:300]
            else:
                with open(win) as f:
                    out["win"] = f.read()
                with open(lose) as f:
                    out["lose"] = f.read()
                out.update(_score(solve.stdout))
                # A level won by one tap is a decoy to avoid, not a plan to make.
                if out["depth"] < MIN_ACTIONS:
                    out["reason"] = "solved by %d action" % out["depth"]
                else:
                    out["accepted"] = True
    except (OSError, subprocess.SubprocessError) as e:
        out["reason"] = "%s: %s" % (type(e).__name__, e)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return out
