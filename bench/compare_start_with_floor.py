"""The timing half of bench/compare-start-with-floor.sh: runs each program on a copy of the
demo device and the Qt label floor in turn (both on the same processors with --cores) and
prints the figures. The programs are named on the command line."""

import argparse
import os
import shutil
import sys

from paired_runs import pinned_cores, time_pairs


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
    pinned = pinned_cores(args.cores, args.first_core)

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
        wall, floor_wall, ratio, peak, floor_peak = time_pairs(
            "compare-start-with-floor", program, floor, args.runs, pinned=pinned)
        print("%-12s %10.2f %10.2f %7.2fx %10.1f %10.1f" %
              (name, 1000 * wall, 1000 * floor_wall, ratio, peak, floor_peak))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
