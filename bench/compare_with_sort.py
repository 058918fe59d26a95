"""The timing half of bench/compare-with-sort.sh: makes the inputs, runs each program and its
yardstick in turn (both on the same processors with --cores) and prints the figures. Reads
the program table (name, and the input kind of a program or the job of wordtools) from
standard input.

Each input kind has a maker that writes the program's device file into a device folder and
returns the lines file that `sort -f` gets as the yardstick: the same words, one entry a line.
"""

import argparse
import os
import random
import shutil
import struct
import subprocess
import sys

from paired_runs import pinned_cores, time_pairs


# Where the words of each (count, seed) are kept once made, so that the many jobs over the same
# words (and a run of ten million) do not make them again; set by --make.
WORDS_CACHE = None


def make_words(count, seed):
    cached = os.path.join(WORDS_CACHE, "words-%d-%d" % (count, seed)) if WORDS_CACHE else None
    if cached and os.path.exists(cached):
        with open(cached, encoding="ascii") as f:
            return f.read().split("\n")
    words = make_new_words(count, seed)
    if cached:
        with open(cached + ".part", "w", encoding="ascii") as out:
            out.write("\n".join(words))
        os.replace(cached + ".part", cached)
    return words


def make_new_words(count, seed):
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


def make_text_words(device, work, count):
    """wordtools' input: a text list of words, one a line; sort gets the same file."""
    lines = os.path.join(work, "words.txt")
    with open(lines, "w", encoding="ascii") as out:
        out.write("\n".join(make_words(count, 5)) + "\n")
    return lines


def make_tsv_pairs(device, work, count):
    """wordtools' input: original TAB correct per line; sort gets the same file."""
    pairs = [o + "\t" + c for o, c in zip(make_words(count, 6), make_words(count, 7))]
    lines = os.path.join(work, "pairs.tsv")
    with open(lines, "w", encoding="ascii") as out:
        out.write("\n".join(pairs) + "\n")
    return lines


def make_merge_inputs(device, work, count):
    """A completion list of count words and a TSV of count entries, half of them its words with
    other weights; sort gets every line of both."""
    make_completion(device, work, count)
    words = make_words(count, 1)
    rng = random.Random(8)
    half = count // 2
    entries = [w + "\t" + str(rng.randint(3, 127)) for w in words[:half]]
    entries += [w + "\t50" for w in make_words(count - half, 9)]
    tsv = os.path.join(work, "more.tsv")
    with open(tsv, "w", encoding="ascii") as out:
        out.write("\n".join(entries) + "\n")
    lines = os.path.join(work, "merge.lines")
    with open(lines, "w", encoding="ascii") as out:
        out.write("\n".join(words) + "\n" + "\n".join(entries) + "\n")
    return lines


def make_acronyms(device, work, count):
    """Glossly reads acronym.xml beside its executable: the maker writes it into a program
    folder of its own in work (command_for puts a copy of Glossly there); sort gets the
    acronym TAB meaning lines."""
    acronyms = make_words(count, 10)
    meanings = make_words(count, 11)
    folder = os.path.join(work, "glossly-program")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "acronym.xml"), "w", encoding="ascii") as out:
        out.write('<?xml version="1.0"?>\n<acronyms>\n')
        out.write("".join("<entry><acronym>%s</acronym><definition>%s</definition></entry>\n"
                          % pair for pair in zip(acronyms, meanings)))
        out.write("</acronyms>\n")
    return write_lines(work, "acronyms", [a + "\t" + m for a, m in zip(acronyms, meanings)])


def make_launcher(device, work, count):
    """Lexidock holds no list: it starts on the demo device, beside sort of the words."""
    return write_lines(work, "launcher", make_words(count, 12))


def make_completion_file(device, work, count):
    """wordtools' input for show and check: a completion list; sort gets its words."""
    return make_completion(device, work, count)


def make_custom_file(device, work, count):
    """wordtools check of a custom dictionary; sort gets its words."""
    return make_spellcheck(device, work, count)


MAKERS = {"completion": make_completion, "autocorrect": make_autocorrect,
          "phonepad": make_phonepad, "touchpal": make_touchpal, "spellcheck": make_spellcheck,
          "acronyms": make_acronyms, "launcher": make_launcher,
          "text-words": make_text_words, "tsv-pairs": make_tsv_pairs,
          "merge": make_merge_inputs}

# wordtools' jobs: the maker of their input, and the command line after `wordtools`, with
# {work}, {device} and {out} for the folders.
JOBS = {
    "convert-completion": ("text-words", ["convert", "{work}/words.txt",
                                          "{out}/dyncompdict.dat"]),
    "convert-autocorrect": ("tsv-pairs", ["convert", "{work}/pairs.tsv",
                                          "{out}/autocorrect.txt"]),
    "convert-phonepad": ("text-words", ["convert", "{work}/words.txt", "{out}/IntelliPad.udb"]),
    "convert-touchpal": ("text-words", ["convert", "{work}/words.txt", "{out}/user_dic.txt"]),
    "convert-touchpal-plain": ("text-words", ["convert", "{work}/words.txt",
                                              "{out}/engdict_usr.txt"]),
    "convert-custom": ("text-words", ["convert", "{work}/words.txt", "{out}/custom.dic"]),
    "convert-pdl": ("text-words", ["convert", "{work}/words.txt", "{out}/words.pdl"]),
    "convert-cpx": ("text-words", ["convert", "{work}/words.txt", "{out}/words.cpx"]),
    "show": ("completion", ["show", "-o", "{out}/shown.tsv",
                            "{device}/Windows/dyncompdict.dat"]),
    "show-as-stored": ("completion", ["show", "--as-stored", "-o", "{out}/shown.tsv",
                                      "{device}/Windows/dyncompdict.dat"]),
    "show-autocorrect": ("autocorrect", ["show", "-o", "{out}/shown.tsv",
                                         "{device}/Windows/autocorrect.txt"]),
    "merge": ("merge", ["merge", "-o", "{out}/merged.dat", "{device}/Windows/dyncompdict.dat",
                        "{work}/more.tsv"]),
    "check": ("spellcheck", ["check", "{device}/Windows/custom.dic"]),
    # The old names of the table's first jobs.
    "text-words": ("text-words", ["convert", "{work}/words.txt", "{out}/dyncompdict.dat"]),
    "tsv-pairs": ("tsv-pairs", ["convert", "{work}/pairs.tsv", "{out}/autocorrect.txt"]),
}


def command_for(name, executable, kind, device, work):
    """The programs start on their device folder and draw; wordtools runs its job on the
    files its maker wrote."""
    if name == "Glossly":
        # The acronym file is read beside the executable: a copy of it in a folder of its own.
        folder = os.path.join(work, "glossly-program")
        shutil.copy2(executable, os.path.join(folder, "Glossly"))
        executable = os.path.join(folder, "Glossly")
    if name != "wordtools":
        return [executable, "--device-root", device, "--screenshot",
                os.path.join(work, name + ".png")]
    out = os.path.join(work, "wordtools-out")
    os.makedirs(out, exist_ok=True)
    words = [part.format(work=work, device=device, out=out) for part in JOBS[kind][1]]
    return [executable] + words


def input_kind(name, kind):
    """The maker a line of the table needs."""
    return JOBS[kind][0] if name == "wordtools" else kind


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--make":
        global WORDS_CACHE
        WORDS_CACHE = sys.argv[4]
        print(MAKERS[sys.argv[2]](sys.argv[3], sys.argv[4], int(sys.argv[5])))
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--cores", type=int, default=0)
    parser.add_argument("--first-core", type=int, default=0)
    args = parser.parse_args()
    pinned = pinned_cores(args.cores, args.first_core)

    table = [line.split() for line in sys.stdin if line.strip()]
    env = dict(os.environ, LC_ALL="C")
    print("%d entries, %d runs each, program and sort in turn%s; medians" %
          (args.count, args.runs,
           ", both on cores %s" % pinned if pinned else ""))
    print("%-34s %10s %10s %8s %12s %12s" %
          ("program", "wall s", "sort s", "ratio", "peak MiB", "sort MiB"))
    for name, kind in table:
        executable = os.path.join(args.build, "bin", name)
        if not os.access(executable, os.X_OK):
            sys.exit("compare-with-sort: %s is not built" % executable)
        device = os.path.join(args.work, name + "-" + kind)
        shutil.copytree(args.demo, device)
        # Made in a process of its own: the kernel counts a child's memory before its exec
        # too, so this process stays small.
        lines = subprocess.run([sys.executable, __file__, "--make", input_kind(name, kind),
                                device, args.work, str(args.count)], check=True,
                               capture_output=True, text=True).stdout.strip()
        program = command_for(name, executable, kind, device, args.work)
        # check reports (exit 1) when a save would change something: not a failure here.
        ok_codes = (0, 1) if name == "wordtools" and kind == "check" else (0,)
        sort = ["sort", "-f", lines, "-o", os.devnull]
        wall, sort_wall, ratio, peak, sort_peak = time_pairs(
            "compare-with-sort", program, sort, args.runs, env, pinned, ok_codes)
        label = name if name != "wordtools" else name + " " + kind
        print("%-34s %10.3f %10.3f %7.2fx %12.0f %12.0f" %
              (label, wall, sort_wall, ratio, peak, sort_peak))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
