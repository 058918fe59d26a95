"""The timing half of bench/compare-start-with-floor.sh: runs each program on a copy of the
demo device and the Qt label floor in turn (both on the same processors with --cores) and
prints the figures. The programs are named on the command line."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time


def run_once(command, pinned=None):
    """Wall seconds and peak resident memory (MiB) of one run of command, on the processors
    pinned names (a taskset list) when given."""
    if pinned:
        command = ["taskset", "-c", pinned] + command
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("compare-start-with-floor: %s failed" % " ".join(command))
    return wall, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--cores", type=int, default=0)
    parser.add_argument("--first-core", type=int, default=0)
    parser.add_argument("programs", nargs="*")
    args = parser.parse_args()
    pinned = ("%d-%d" % (args.first_core, args.first_core + args.cores - 1)
              if args.cores > 0 else None)

    floor_program = os.path.join(args.build, "bin", "qt_label_floor")
    if not os.access(floor_program, os.X_OK):
        sys.exit("compare-start-with-floor: %s is not built" % floor_program)
    floor = [floor_program, "--screenshot", os.path.join(args.work, "floor.png")]
    print("the demo device, %d runs each, program and floor in turn%s; medians" %
          (args.runs, ", both on cores %s" % pinned if pinned else ""))
    print("%-12s %10s %10s %8s %10s %10s" %
          ("program", "wall ms", "floor ms", "ratio", "peak MiB", "floor MiB"))
    for name in args.programs:
        executable = os.path.join(args.build, "bin", name)
        if not os.access(executable, os.X_OK):
            sys.exit("compare-start-with-floor: %s is not built" % executable)
        device = os.path.join(args.work, name)
        shutil.copytree(args.demo, device)
        program = [executable, "--device-root", device,
                   "--screenshot", os.path.join(args.work, name + ".png")]
        run_once(program, pinned)  # warm-up: file cache, fonts
        run_once(floor, pinned)
        walls, floors, ratios, peaks, floor_peaks = [], [], [], [], []
        for _ in range(args.runs):
            floor_wall, floor_peak = run_once(floor, pinned)
            wall, peak = run_once(program, pinned)
            walls.append(wall)
            floors.append(floor_wall)
            ratios.append(wall / floor_wall)
            peaks.append(peak)
            floor_peaks.append(floor_peak)
        print("%-12s %10.2f %10.2f %7.2fx %10.1f %10.1f" %
              (name, 1000 * statistics.median(walls), 1000 * statistics.median(floors),
               statistics.median(ratios), statistics.median(peaks),
               statistics.median(floor_peaks)))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
