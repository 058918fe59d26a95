"""Whole processes timed in pairs: a program and its yardstick run in turn on the same
processors, so that both meet the same state of the machine; shared by the comparison scripts
in bench/."""

import os
import statistics
import subprocess
import sys
import time


def pinned_cores(cores, first):
    """The taskset list of processors first to first + cores - 1, or None for all (cores 0)."""
    return "%d-%d" % (first, first + cores - 1) if cores > 0 else None


def run_once(who, command, env=None, pinned=None, ok_codes=(0,)):
    """Wall seconds and peak resident memory (MiB) of one run of command, on the processors
    pinned names (a taskset list) when given; who names the script in a failure. The kernel
    counts a child's memory before its exec too, so the calling process should stay small."""
    if pinned:
        command = ["taskset", "-c", pinned] + command
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in ok_codes:
        sys.exit("%s: %s failed" % (who, " ".join(command)))
    return wall, usage.ru_maxrss / 1024.0


def time_pairs(who, program, yardstick, runs, env=None, pinned=None, ok_codes=(0,)):
    """After one warm-up run of each (file cache, fonts), runs yardstick and program in turn runs
    times and returns the medians of: the program's wall time, the yardstick's, the ratio of
    each pair, the program's peak memory and the yardstick's."""
    run_once(who, program, env, pinned, ok_codes)
    run_once(who, yardstick, env, pinned)
    walls, yards, ratios, peaks, yard_peaks = [], [], [], [], []
    for _ in range(runs):
        yard_wall, yard_peak = run_once(who, yardstick, env, pinned)
        wall, peak = run_once(who, program, env, pinned, ok_codes)
        walls.append(wall)
        yards.append(yard_wall)
        ratios.append(wall / yard_wall)
        peaks.append(peak)
        yard_peaks.append(yard_peak)
    return tuple(statistics.median(v) for v in (walls, yards, ratios, peaks, yard_peaks))
