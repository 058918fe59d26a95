"""The timing half of bench/compare-with-sort.sh: makes the inputs, runs each program and its
yardstick in turn and prints the figures. Reads the program table (name, input kind) from
standard input.

Each input kind has a maker that writes the program's device file into a device folder and
returns the lines file that `sort -f` gets as the yardstick: the same words, one entry a line.
"""

import argparse
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import time


def make_words(count, seed):
    rng = random.Random(seed)
    letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    lengths = [rng.randint(4, 14) for _ in range(count)]
    pool = rng.choices(letters, k=sum(lengths))
    words, at = [], 0
    for n in lengths:
        words.append("".join(pool[at:at + n]))
        at += n
    return words


def make_completion(device, work, count):
    words = make_words(count, 1)
    rng = random.Random(2)
    with open(os.path.join(device, "Windows", "dyncompdict.dat"), "wb") as out:
        out.write(b"".join(bytes([rng.randint(3, 127)]) + w.encode("ascii") + b"\0"
                           for w in words))
    lines = os.path.join(work, "completion.lines")
    with open(lines, "w", encoding="ascii") as out:
        out.write("\n".join(words) + "\n")
    return lines


def make_autocorrect(device, work, count):
    originals = make_words(count, 3)
    corrects = make_words(count, 4)
    pairs = [o + "\t" + c for o, c in zip(originals, corrects)]
    with open(os.path.join(device, "Windows", "autocorrect.txt"), "wb") as out:
        out.write(b"\xff\xfe" + "".join(p + "\r\n" for p in pairs).encode("utf-16-le"))
    lines = os.path.join(work, "autocorrect.lines")
    with open(lines, "w", encoding="ascii") as out:
        out.write("\n".join(pairs) + "\n")
    return lines


def write_lines(work, name, words):
    lines = os.path.join(work, name + ".lines")
    with open(lines, "w", encoding="ascii") as out:
        out.write("\n".join(words) + "\n")
    return lines


def make_phonepad(device, work, count):
    # The demo device holds the input method's marker file; the dictionary is UTF-16LE.
    words = make_words(count, 5)
    with open(os.path.join(device, "Windows", "IntelliPad.udb"), "wb") as out:
        out.write(b"\xff\xfe" + "".join(w + "\r\n" for w in words).encode("utf-16-le"))
    return write_lines(work, "phonepad", words)


def make_touchpal(device, work, count):
    # The demo registry leads to the first layout: UTF-16LE "word weight" lines.
    words = make_words(count, 6)
    folder = os.path.join(device, "Program Files", "TouchPal", "Surfaces", "english")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "user_dic.txt"), "wb") as out:
        out.write(b"\xff\xfe" + "".join(w + " 5\n" for w in words).encode("utf-16-le"))
    return write_lines(work, "touchpal", words)


def make_spellcheck(device, work, count):
    # The demo registry names \Windows\custom.dic: ANSI words, CR LF.
    words = make_words(count, 7)
    with open(os.path.join(device, "Windows", "custom.dic"), "wb") as out:
        out.write("".join(w + "\r\n" for w in words).encode("ascii"))
    return write_lines(work, "spellcheck", words)


MAKERS = {"completion": make_completion, "autocorrect": make_autocorrect,
          "phonepad": make_phonepad, "touchpal": make_touchpal, "spellcheck": make_spellcheck}


def run_once(command, env):
    """Wall seconds and peak resident memory (MiB) of one run of command. The kernel counts a
    child's memory before its exec too, so this process stays small: the inputs are made in
    a process of their own."""
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("compare-with-sort: %s failed" % " ".join(command))
    return wall, usage.ru_maxrss / 1024.0


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--make":
        print(MAKERS[sys.argv[2]](sys.argv[3], sys.argv[4], int(sys.argv[5])))
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    table = [line.split() for line in sys.stdin if line.strip()]
    env = dict(os.environ, LC_ALL="C")
    print("%d entries, %d runs each, program and sort in turn; medians" % (args.count, args.runs))
    print("%-10s %10s %10s %8s %12s %12s" %
          ("program", "wall s", "sort s", "ratio", "peak MiB", "sort MiB"))
    for name, kind in table:
        executable = os.path.join(args.build, "bin", name)
        if not os.access(executable, os.X_OK):
            sys.exit("compare-with-sort: %s is not built" % executable)
        device = os.path.join(args.work, name)
        shutil.copytree(args.demo, device)
        lines = subprocess.run([sys.executable, __file__, "--make", kind, device, args.work,
                                str(args.count)], check=True, capture_output=True,
                               text=True).stdout.strip()
        program = [executable, "--device-root", device, "--screenshot",
                   os.path.join(args.work, name + ".png")]
        sort = ["sort", "-f", lines, "-o", os.devnull]
        run_once(program, env)  # warm-up: file cache, fonts
        run_once(sort, env)
        walls, sorts, ratios, peaks, sort_peaks = [], [], [], [], []
        for _ in range(args.runs):
            sort_wall, sort_peak = run_once(sort, env)
            wall, peak = run_once(program, env)
            walls.append(wall)
            sorts.append(sort_wall)
            ratios.append(wall / sort_wall)
            peaks.append(peak)
            sort_peaks.append(sort_peak)
        print("%-10s %10.3f %10.3f %7.2fx %12.0f %12.0f" %
              (name, statistics.median(walls), statistics.median(sorts),
               statistics.median(ratios), statistics.median(peaks),
               statistics.median(sort_peaks)))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
