"""The timing half of bench/compare-with-zip.sh: wordtools converting a million entries to and
from the desktop programs' kinds, each run in turn with its yardstick on the same member or
words (zip -q for a write, unzip -p for a read, LC_ALL=C sort -f for a Hunspell list), and the
median of the ratios printed.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_with_sort import make_words  # noqa: E402


def run_once(command, stdout=subprocess.DEVNULL):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=stdout, stderr=subprocess.PIPE,
                            env=dict(os.environ, LC_ALL="C"))
    wall = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("compare-with-zip: %s failed: %s" % (" ".join(command),
                                                      result.stderr.decode(errors="replace")))
    return wall


def unpack(archive, member, work):
    """The member's bytes, as a file of its own name in a folder of work, for zip to pack."""
    folder = os.path.join(work, "member-" + os.path.basename(archive))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, member), "wb") as out:
        subprocess.run(["unzip", "-p", archive, member], stdout=out, check=True)
    return folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    wordtools = os.path.join(args.build, "bin", "wordtools")
    work = args.work

    pairs = os.path.join(work, "pairs.tsv")
    with open(pairs, "w", encoding="ascii") as out:
        out.write("".join(o + "\t" + c + "\n"
                          for o, c in zip(make_words(args.count, 6), make_words(args.count, 7))))
    words = os.path.join(work, "words.txt")
    with open(words, "w", encoding="ascii") as out:
        out.write("".join(w + "\n" for w in make_words(args.count, 5)))

    acor = os.path.join(work, "acor_en-US.dat")
    gboard = os.path.join(work, "export.zip")
    run_once([wordtools, "convert", pairs, acor])
    run_once([wordtools, "convert", pairs, gboard, "--to", "gboard"])
    acor_member = unpack(acor, "DocumentList.xml", work)
    gboard_member = unpack(gboard, "dictionary.txt", work)
    out_tsv = os.path.join(work, "out.tsv")

    def zip_member(folder, member):
        target = os.path.join(work, "yardstick.zip")
        return ["sh", "-c", 'rm -f "$1" && cd "$2" && zip -q -X "$1" "$3"', "zip", target,
                folder, member]

    jobs = [
        ("tsv -> libreoffice-autocorrect", [wordtools, "convert", pairs, acor],
         "zip -q", zip_member(acor_member, "DocumentList.xml"), 2.0),
        ("libreoffice-autocorrect -> tsv", [wordtools, "convert", acor, out_tsv],
         "unzip -p", ["unzip", "-p", acor, "DocumentList.xml"], 2.0),
        ("tsv -> gboard", [wordtools, "convert", pairs, gboard, "--to", "gboard"],
         "zip -q", zip_member(gboard_member, "dictionary.txt"), 2.0),
        ("gboard -> tsv", [wordtools, "convert", gboard, out_tsv],
         "unzip -p", ["unzip", "-p", gboard, "dictionary.txt"], 2.0),
        # The same reads in the file's order: what the read costs without the suite's sort.
        ("libreoffice-autocorrect -> tsv kept", [wordtools, "convert", "--as-stored", acor,
                                                  out_tsv],
         "unzip -p", ["unzip", "-p", acor, "DocumentList.xml"], 2.0),
        ("gboard -> tsv kept", [wordtools, "convert", "--as-stored", gboard, out_tsv],
         "unzip -p", ["unzip", "-p", gboard, "dictionary.txt"], 2.0),
        ("text -> hunspell", [wordtools, "convert", words, os.path.join(work, "w.hunspell")],
         "sort -f", ["sort", "-f", words, "-o", os.devnull], 0.3),
    ]
    print("%d entries, %d runs each, wordtools and its yardstick in turn; medians"
          % (args.count, args.runs))
    print("%-36s %9s %-9s %9s %8s %6s" % ("job", "wall s", "yardstick", "wall s", "ratio", "goal"))
    for label, program, name, yardstick, goal in jobs:
        run_once(program)  # warm-up: the file cache
        run_once(yardstick)
        walls, sticks, ratios = [], [], []
        for _ in range(args.runs):
            stick = run_once(yardstick)
            wall = run_once(program)
            walls.append(wall)
            sticks.append(stick)
            ratios.append(wall / stick)
        ratio = statistics.median(ratios)
        print("%-36s %9.3f %-9s %9.3f %7.2fx %5.1fx %s" %
              (label, statistics.median(walls), name, statistics.median(sticks), ratio, goal,
               "met" if ratio <= goal else "MISSED"))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
