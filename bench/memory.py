#!/usr/bin/env python3
"""Memory of a tree of processes: PSS, and "alone".

Usage: memory.py PID...   prints "pss_kib alone_kib processes"

PSS splits every shared page among all processes that map it, so it falls when
other programs (a second copy, any other program on the same libraries) run
too. "Alone" does not depend on what else runs: each process's own anonymous
memory, plus, for each file mapped in the tree, the largest resident size that
any one process of the tree has of it (an upper bound of what the tree would
keep resident by itself).
"""
import re
import sys

header = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ (\S+) (\d+)\s*(.*)$")


def mappings(pid):
    """(file key, resident KiB, anonymous KiB) of each mapping of the process."""
    current = None
    try:
        with open(f"/proc/{pid}/smaps") as smaps:
            for line in smaps:
                found = header.match(line)
                if found:
                    if current:
                        yield current
                    device, inode, name = found.groups()
                    key = None
                    if inode != "0" or (name and not name.startswith("[")):
                        key = (device, inode, name)
                    current = [key, 0, 0]
                elif line.startswith("Rss:"):
                    current[1] = int(line.split()[1])
                elif line.startswith("Anonymous:"):
                    current[2] = int(line.split()[1])
        if current:
            yield current
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return


def pss(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        pass
    return 0


def main(pids):
    anonymous = 0
    largest = {}
    for pid in pids:
        files = {}
        for key, resident, anon in mappings(pid):
            anonymous += anon
            if key:
                files[key] = files.get(key, 0) + resident - anon
        for key, resident in files.items():
            largest[key] = max(largest.get(key, 0), resident)
    alone = anonymous + sum(largest.values())
    print(sum(pss(pid) for pid in pids), alone, len(pids))


main(sys.argv[1:])
