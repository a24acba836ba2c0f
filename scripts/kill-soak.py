#!/usr/bin/env python3
"""Kills the headless game with SIGKILL at random moments, many times over, on one data folder.

After each kill the store must open, pass SQLite's integrity check, hold a level no lower than any level
seen before, and the game must never have moved it aside as corrupt. Not part of CI: it takes a while.

    scripts/kill-soak.py                      # 1000 kills with build/release (else build/dev)
    scripts/kill-soak.py --kills 50 --seed 3 --game build/asan/app/kestrune
"""
import argparse
import glob
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def default_game():
    for preset in ("release", "dev"):
        path = os.path.join(ROOT, "build", preset, "app", "kestrune")
        if os.access(path, os.X_OK):
            return path
    return None


def read_store(path):
    """(integrity check answer, stored level or None), read without changing the file."""
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5)
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        # A run killed before the store was first set up leaves an empty database, which is sound.
        if not db.execute("SELECT 1 FROM sqlite_master WHERE name = 'prefs'").fetchone():
            return check, None
        row = db.execute("SELECT value FROM prefs WHERE key = 'LEVEL1'").fetchone()
        return check, (row[0] if row else None)
    finally:
        db.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=1000, help="kills to make (runs that end first do not count)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--game", default=default_game())
    parser.add_argument("--data-dir", help="folder of the store (default: a fresh temporary folder)")
    parser.add_argument("--max-delay", type=float, default=None,
                        help="longest time before a kill at the start, s (default: the measured length of one run);"
                             " it then follows the length of the runs")
    args = parser.parse_args()
    if not args.game:
        sys.exit("no built game: build the release or dev preset, or pass --game")

    data_dir = args.data_dir or tempfile.mkdtemp(prefix="kestrune-soak-")
    store = os.path.join(data_dir, "prefs.db")
    command = [args.game, "--headless", "--demo", "--data-dir", data_dir]
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    rng = random.Random(args.seed)

    max_delay = args.max_delay
    if max_delay is None:
        # One whole run on a scratch folder sets the range of kill moments: from start-up to the end.
        with tempfile.TemporaryDirectory() as scratch:
            start = time.monotonic()
            subprocess.run([args.game, "--headless", "--demo", "--data-dir", scratch], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            max_delay = (time.monotonic() - start) * 1.1

    print(f"kill soak: {args.kills} kills of {args.game}, delays up to {max_delay * 1000:.0f} ms, store {store}")
    highest = 0
    killed = finished = 0
    failures = []
    started = time.monotonic()
    n = 0
    while killed < args.kills and n < 3 * args.kills:
        n += 1
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0, max_delay))
        if process.poll() is None:
            process.send_signal(signal.SIGKILL)
            killed += 1
            max_delay *= 1.02
        else:
            # The machine got faster (or the runs shorter): kill sooner so most runs die mid-way.
            finished += 1
            max_delay *= 0.9
        process.wait()

        problem = None
        if glob.glob(store + ".corrupt-*"):
            problem = "the game moved the store aside as corrupt"
        elif os.path.exists(store):
            try:
                check, level = read_store(store)
            except sqlite3.Error as error:
                check, level = f"cannot be opened: {error}", None
            if check != "ok":
                problem = f"integrity check: {check}"
            elif level is not None:
                if not isinstance(level, int) or level < highest:
                    problem = f"stored level went from {highest} to {level}"
                else:
                    highest = level
        if problem:
            failures.append((n, problem))
            print(f"  run {n}: {problem}")
            if len(failures) >= 5:
                break
        if n % 200 == 0:
            print(f"  {n} runs: {killed} killed, {finished} ended by themselves, stored level {highest}")

    elapsed = time.monotonic() - started
    print(f"kill soak: {killed} kills, {finished} runs ended by themselves, {len(failures)} failures, "
          f"stored level reached {highest}, {elapsed:.0f} s")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
