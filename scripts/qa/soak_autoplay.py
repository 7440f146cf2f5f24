#!/usr/bin/env python3
"""The soak: the autoplay bot plays the whole story again and again, headless and
at full speed (jungle-pride --autoplay --loop), for a given time, while the
process's memory is sampled every 30 s. Each sample prints the resident and the
heap size and how far they grew since the first sample (taken after a warm-up
round, once the caches of every scene are full), and the end prints the total
growth per hour. A game that dies, or a bot that gives up, before the time is up
fails the soak; so does growth above --max-growth-mb (0: report only).

  scripts/qa/soak_autoplay.py --minutes 30
  scripts/qa/soak_autoplay.py --minutes 5 --every 10 --game build/app/jungle-pride
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def memory_kb(pid):
    """(resident, data segment) of the process in kB, from /proc; None once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            fields = dict(line.split(":", 1) for line in status if ":" in line)
        return int(fields["VmRSS"].split()[0]), int(fields["VmData"].split()[0])
    except (OSError, KeyError, ValueError):
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--minutes", type=float, default=10, help="how long the soak runs (default 10)")
    parser.add_argument("--every", type=float, default=30, help="seconds between memory samples (default 30)")
    parser.add_argument("--warmup", type=float, default=30, help="seconds before the first sample (default 30)")
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "app", "jungle-pride"))
    parser.add_argument("--max-growth-mb", type=float, default=0, help="fail above this resident growth (0: report only)")
    args = parser.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit(f"soak: no game at {args.game} (build it first: ./scripts/test or cmake --build build)")

    data = tempfile.mkdtemp(prefix="jp-soak-")
    log_path = os.path.join(data, "game.log")
    command = [args.game, "--headless", "--quiet", "--autoplay", "--loop", "--data-dir", data, "--log-file", log_path]
    print("soak:", " ".join(command), flush=True)
    game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    start = time.monotonic()
    end = start + args.minutes * 60
    first = None
    last = None
    failed = None
    next_sample = start + args.warmup
    try:
        while time.monotonic() < end:
            time.sleep(min(1.0, max(0.0, end - time.monotonic())))
            if game.poll() is not None:
                failed = f"the game ended after {time.monotonic() - start:.0f} s with exit code {game.returncode}"
                break
            if time.monotonic() < next_sample:
                continue
            next_sample += args.every
            sample = memory_kb(game.pid)
            if sample is None:
                continue
            if first is None:
                first = sample
            last = sample
            rounds = rounds_done(log_path)
            print(f"soak: {time.monotonic() - start:7.0f} s  rounds {rounds:4d}  resident {sample[0] / 1024:8.1f} MB "
                  f"(+{(sample[0] - first[0]) / 1024:6.1f})  heap {sample[1] / 1024:8.1f} MB "
                  f"(+{(sample[1] - first[1]) / 1024:6.1f})", flush=True)
    finally:
        if game.poll() is None:
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
    stderr = game.stderr.read() if game.stderr else ""
    tail = last_lines(log_path, 15)
    shutil.rmtree(data, ignore_errors=True)

    if first and last:
        hours = max((time.monotonic() - start - args.warmup) / 3600, 1e-9)
        growth = (last[0] - first[0]) / 1024
        print(f"soak: resident grew {growth:.1f} MB ({growth / hours:.1f} MB an hour), "
              f"heap {(last[1] - first[1]) / 1024:.1f} MB")
        if args.max_growth_mb > 0 and growth > args.max_growth_mb:
            failed = failed or f"resident memory grew {growth:.1f} MB, above {args.max_growth_mb} MB"
    if failed:
        print("soak: FAILED:", failed)
        if stderr.strip():
            print(stderr.strip())
        print("soak: the log ended with:\n" + tail)
        sys.exit(1)
    print("soak: passed")


def rounds_done(log_path):
    try:
        with open(log_path, errors="replace") as log:
            return sum(1 for line in log if line.startswith("autoplay: round "))
    except OSError:
        return 0


def last_lines(path, count):
    try:
        with open(path, errors="replace") as log:
            return "".join(log.readlines()[-count:])
    except OSError:
        return "(no log)"


if __name__ == "__main__":
    main()
