#!/usr/bin/env python3
"""Whole-process start-up of a level run to its first move, as a player's terminal sees it.

    bench/first_move.py [-n RUNS] [--vs OTHER_PROGRAM] [PROGRAM] [ARG ...]

Starts PROGRAM (default build/app/fizzlepop --headless --level 1) on a terminal of its own,
so that it writes each line at once, and takes the time from the start to the line of its
first move ("move 1:"); then ends it. One warm-up run, then RUNS counted ones (default 20);
prints the median, least and greatest in milliseconds. With --vs, OTHER_PROGRAM (the same
arguments) runs in turn with it, and the ratio of each pair is printed too. Pin it to a core
(taskset -c N) on a shared machine.
"""
import os
import pty
import signal
import statistics
import sys
import time


def first_move_ms(argv):
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        try:
            os.execv(argv[0], argv)
        finally:
            os._exit(127)
    seen = b""
    while b"move 1:" not in seen:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        seen += chunk
    took = (time.perf_counter() - start) * 1000.0
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    if b"move 1:" not in seen:
        sys.exit(f"{argv[0]} printed no first move:\n{seen.decode(errors='replace')}")
    return took


def main():
    args = sys.argv[1:]
    runs, other = 20, None
    while args and args[0] in ("-n", "--vs"):
        if args[0] == "-n":
            runs = int(args[1])
        else:
            other = args[1]
        args = args[2:]
    if not args:
        args = ["build/app/fizzlepop", "--headless", "--level", "1"]
    programs = [args] + ([[other] + args[1:]] if other else [])
    times = [[] for _ in programs]
    for run in range(runs + 1):
        for k, argv in enumerate(programs):
            t = first_move_ms(argv)
            if run:
                times[k].append(t)
    for argv, ts in zip(programs, times):
        print(f"{argv[0]}: median {statistics.median(ts):.1f} ms, "
              f"{min(ts):.1f} to {max(ts):.1f}, {len(ts)} runs")
    if other:
        ratios = [a / b for a, b in zip(times[0], times[1])]
        print(f"ratio {args[0]} / {other}: median {statistics.median(ratios):.3f}, "
              f"{min(ratios):.3f} to {max(ratios):.3f}")


if __name__ == "__main__":
    main()
