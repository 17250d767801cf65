#!/usr/bin/env python3
"""Times two commands in turn, A B A B ..., each run a whole process, and
prints three numbers: A's median and B's median in milliseconds, and the
median of the A/B ratios of the pairs. Run in turn, both see the same load
from moment to moment, so on a shared machine their ratio means more than
two medians taken one after the other.

    pairs.py RUNS WARMUP 'COMMAND A' 'COMMAND B'
"""
import os
import shlex
import statistics
import sys
import time


def run(argv):
    """Wall time of one run in milliseconds; its output goes nowhere."""
    null = os.open(os.devnull, os.O_RDWR)
    start = time.perf_counter_ns()
    pid = os.posix_spawnp(argv[0], argv, os.environ,
                          file_actions=[(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, null, 1),
                                        (os.POSIX_SPAWN_DUP2, null, 2)])
    os.waitpid(pid, 0)
    elapsed = time.perf_counter_ns() - start
    os.close(null)
    return elapsed / 1e6


def main():
    runs, warmup = int(sys.argv[1]), int(sys.argv[2])
    a, b = shlex.split(sys.argv[3]), shlex.split(sys.argv[4])
    for _ in range(warmup):
        run(a)
        run(b)
    pairs = [(run(a), run(b)) for _ in range(runs)]
    print("%.2f %.2f %.2f" % (statistics.median(x for x, _ in pairs), statistics.median(y for _, y in pairs),
                              statistics.median(x / y for x, y in pairs)))


if __name__ == "__main__":
    main()
