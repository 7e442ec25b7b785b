"""generate_levels: composes candidate levels, proves them on a Dask cluster and writes the proven ones."""
import argparse
import json
import os
import random
import sys

from . import layout, prove

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def parse(argv):
    p = argparse.ArgumentParser(prog="generate_levels", description=__doc__)
    p.add_argument("--count", type=int, required=True, help="proven levels to write (1 to 1000)")
    p.add_argument("--out", required=True, help="folder for LevelK.json, LevelK.win and LevelK.lose")
    p.add_argument("--seed", type=int, default=1, help="seed of the candidates (the same seed writes the same levels)")
    p.add_argument("--scheduler", help="a running Dask scheduler (tcp://HOST:8786); default: a local cluster")
    p.add_argument("--workers", type=int, default=2, help="workers of the local cluster (default 2)")
    p.add_argument("--content-dir", default=os.path.join(ROOT, "content"), help="the content the levels join")
    p.add_argument("--build-dir", default=os.path.join(ROOT, "build"), help="where sluice_solve_level was built")
    p.add_argument("--budget", type=int, default=150, help="solver plays per candidate (default 150)")
    p.add_argument("--max-candidates", type=int, default=0, help="give up after this many (default 40 per level)")
    args = p.parse_args(argv)
    if not 1 <= args.count <= 1000:
        p.error("--count must be 1 to 1000")
    if args.workers < 1 or args.budget < 1:
        p.error("--workers and --budget must be positive")
    if not os.path.isdir(os.path.join(args.content_dir, "Level")):
        p.error("%s has no Level folder" % args.content_dir)
    args.solver = os.path.join(os.path.abspath(args.build_dir), "tools", "sluice_solve_level")
    args.validator = os.path.join(os.path.abspath(args.build_dir), "tools", "sluice_validate")
    for tool in (args.solver, args.validator):
        if not os.access(tool, os.X_OK):
            p.error("%s is not built (see --build-dir)" % tool)
    args.max_candidates = args.max_candidates or 40 * args.count
    return args


def client_for(args):
    # Imported here so that --help and bad arguments answer without Dask.
    import cloudpickle
    from dask.distributed import Client, LocalCluster
    # Workers started apart (dask-worker) have no copy of this package: its functions travel by value.
    cloudpickle.register_pickle_by_value(prove)
    if args.scheduler:
        try:
            return Client(args.scheduler, timeout="15s"), None
        except (OSError, TimeoutError, ValueError) as e:
            raise SystemExit("generate_levels: cannot reach the scheduler %s: %s" % (args.scheduler, e))
    cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True, dashboard_address=None)
    return Client(cluster), cluster


def run(args):
    from dask.distributed import as_completed
    rng = random.Random(args.seed)
    client, cluster = client_for(args)
    results = {}
    try:
        window = 2 * max(1, len(client.scheduler_info().get("workers", {})) or args.workers)
        submitted = 0
        futures = as_completed()
        candidates = {}

        def submit():
            nonlocal submitted
            level, what = layout.compose(rng, "Level%d" % prove.PROOF_LEVEL)
            candidates[submitted] = (level, what)
            futures.add(client.submit(prove.prove, {
                "index": submitted, "level": level, "content_dir": os.path.abspath(args.content_dir),
                "solver": args.solver, "validator": args.validator, "budget": args.budget}, pure=False))
            submitted += 1

        for _ in range(min(window, args.max_candidates)):
            submit()
        for future in futures:
            r = future.result()
            results[r["index"]] = r
            level, what = candidates[r["index"]]
            print("candidate %d (%s): %s" % (r["index"], what, "proven, difficulty %s" % r["difficulty"]
                  if r["accepted"] else r.get("reason", "rejected")), flush=True)
            # Levels are taken in candidate order, so a seed always gives the same levels whatever the timing.
            settled = 0
            while settled in results:
                settled += 1
            if sum(results[i]["accepted"] for i in range(settled)) >= args.count:
                break
            if submitted < args.max_candidates:
                submit()
        client.cancel(list(futures.futures))
    finally:
        client.close()
        if cluster:
            cluster.close()
    accepted = [i for i in sorted(results) if results[i]["accepted"]][:args.count]
    os.makedirs(args.out, exist_ok=True)
    summary = []
    for k, i in enumerate(accepted, start=1):
        level, what = candidates[i]
        r = results[i]
        level = dict(level, name="Level%d" % k)
        with open(os.path.join(args.out, "Level%d.json" % k), "w") as f:
            json.dump(level, f, indent=1)
            f.write("\n")
        for kind in ("win", "lose"):
            with open(os.path.join(args.out, "Level%d.%s" % (k, kind)), "w") as f:
                f.write(r[kind].replace("Level %d" % prove.PROOF_LEVEL, "Level %d" % k)
                        .replace("play-level %d" % prove.PROOF_LEVEL, "play-level %d" % k))
        summary.append({"level": k, "candidate": i, "layout": what, "difficulty": r["difficulty"],
                        "depth": r["depth"], "solutionShare": r["share"], "leastSlack": r["slack"]})
    with open(os.path.join(args.out, "levels.json"), "w") as f:
        json.dump({"seed": args.seed, "candidates": len(results), "levels": summary}, f, indent=1)
        f.write("\n")
    print("%d of %d candidates proven; wrote %d levels to %s" % (
        sum(r["accepted"] for r in results.values()), len(results), len(accepted), args.out))
    if len(accepted) < args.count:
        print("generate_levels: only %d of %d levels proven within %d candidates" % (
            len(accepted), args.count, args.max_candidates), file=sys.stderr)
        return 1
    return 0


def main(argv=None):
    return run(parse(sys.argv[1:] if argv is None else argv))
