#!/usr/bin/env python3
"""Instructions of every timed step of bench cases, ten against twenty years.

Runs `orviq_bench --scale 2 CASE` under callgrind with ORVIQ_BENCH_CALLGRIND=1,
one case at a time at nice 10, so each timed step is written out on its own,
and writes one Markdown table: case | page | what | step | Ir twenty | Ir ten |
ratio. Steps whose ratio is over --growth are listed after the table with the
functions whose own instructions grew most between the two books.

  bench/count_steps.py --bench build/orviq_bench --book /path/book.db \\
      --out counts.md all-pages entry-pages

The kept books are used as they are (ORVIQ_BENCH_REUSE=1): BOOK and BOOK.20y.
With --same-book both halves run on BOOK, a check that a step's count does
not change with running second in the process; --control runs each case
that way too and adds its ratio and the book's part (ratio over that ratio),
which then judges the growth: the ten-year half runs first in the process,
so its first shows also pay what a process does once. A figure that is not one
step's time (a sum, a time taken inside a step) has no count.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

COLUMNS = {"first": "first show / time", "refresh": "refresh", "later": "later visit", "sql": "SQL"}


def run_case(args, case, work, book):
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, ORVIQ_BENCH_CALLGRIND="1", ORVIQ_BENCH_BOOK=book, ORVIQ_BENCH_REUSE="1",
               QT_QPA_PLATFORM="offscreen")
    command = ["nice", "-n", "10", "valgrind", "--tool=callgrind", "--dump-line=no",
               "--callgrind-out-file=" + os.path.join(work, "cg.%p"), args.bench, "--scale", "2", case]
    print("counting " + case + " ...", file=sys.stderr, flush=True)
    with open(os.path.join(work, "table.md"), "w") as out, open(os.path.join(work, "stderr.txt"), "w") as err:
        result = subprocess.run(command, env=env, stdout=out, stderr=err)
    if result.returncode != 0:
        sys.exit("%s failed (%d): see %s" % (case, result.returncode, os.path.join(work, "stderr.txt")))


def dumps(work):
    """The instructions and file of each dump written at a step's end, by its name."""
    found = {}
    for path in glob.glob(os.path.join(work, "cg.*")):
        name = None
        with open(path, errors="replace") as f:
            for line in f:
                if line.startswith("desc: Trigger: Client Request: "):
                    name = line[len("desc: Trigger: Client Request: "):].rstrip("\n")
                elif line.startswith("summary:"):
                    if name is not None:
                        found[name] = (int(line.split()[1]), path)
                    break
    return found


def counted_rows(work, wanted):
    """The bench's lines naming the step behind each figure of each row of the
    case (the bench also runs other cases whose names hold its name)."""
    rows = []
    with open(os.path.join(work, "stderr.txt"), errors="replace") as f:
        for line in f:
            if line.startswith("counted\t"):
                _, case, years, place, page, what, column, step = line.rstrip("\n").split("\t")
                if case == wanted:
                    rows.append((case, int(years), int(place), page, what, column, step))
    return rows


def costs(path, inclusive):
    """Instructions of each function in one dump, itself or with its callees.
    A function listed under several source files (inlined parts) is one: its
    own parts added, the largest of its totals with callees."""
    command = ["callgrind_annotate", "--auto=no", "--threshold=100", "--inclusive=" + ("yes" if inclusive else "no")]
    text = subprocess.run(command + [path], capture_output=True, text=True).stdout
    found = {}
    pattern = re.compile(r"^\s*([\d,]+)\s+\(\s*[\d.]+%\)\s+(.*)$")
    listing = False
    for line in text.splitlines():
        if "file:function" in line:
            listing = True
            continue
        match = pattern.match(line) if listing else None
        if match:
            name = re.sub(r"^[^:]*:", "", match.group(2), count=1)
            # Libraries by their file name; the program's own functions bare.
            name = re.sub(r"\s*\[[^\]]*/([^/\]]*\.so[.\d]*)\]$", r" [\1]", name)
            name = re.sub(r"\s*\[[^\]]*\]$", "", name) if not name.endswith(".so]") and not re.search(
                r"\.so[.\d]+\]$", name) else name
            value = int(match.group(1).replace(",", ""))
            found[name] = max(found.get(name, 0), value) if inclusive else found.get(name, 0) + value
    return found


# The bench's own frames around every step (which hold all of it) and calls
# through the linker's stubs.
HARNESS = re.compile(r"^(timeMs|timeSql|timePage|RunningProgram::|std::_Function_handler|main$|\(below main\)|"
                     r"__libc_start_main|\w+Case::\{lambda|0x[0-9a-f]+)")


def grown(now, before, inclusive, count):
    """The functions whose instructions grew most from one dump to the other,
    apart from those on the stack when the step began (the whole step); with
    their callees, only the program's own functions (not Qt's or the C
    library's), which say which part of a page grew."""
    twenty = costs(now[1], inclusive)
    ten = costs(before[1], inclusive)
    names = [f for f in twenty if twenty[f] < now[0] and not HARNESS.match(f)]
    if inclusive:
        names = [f for f in names if not re.search(r"\[[^\]]*\.so[.\d]*\]$", f)]
    names.sort(key=lambda f: ten.get(f, 0) - twenty[f])
    return ["%s: %s (%s)" % (f, cell(twenty[f]), cell(ten.get(f, 0))) for f in names[:count]
            if twenty[f] > ten.get(f, 0)]


def cell(value):
    return "–" if value is None else "{:,}".format(value)


def same_book(work, book):
    """A book pair whose twenty-year half is the ten-year book."""
    same = os.path.join(work, "same-book")
    os.makedirs(same, exist_ok=True)
    for name in ("book.db", "book.db.20y"):
        link = os.path.join(same, name)
        if not os.path.lexists(link):
            os.symlink(os.path.abspath(book), link)
    return os.path.join(same, "book.db")


def case_counts(args, case, work, book):
    """Each figure of the case: case, page, what, column and the twenty- and
    ten-year (instructions, dump), in the table's order."""
    run_case(args, case, work, book)
    found = dumps(work)
    rows = counted_rows(work, case)
    ten = {(c, place, column): found.get(step) for c, years, place, _, _, column, step in rows if years == 10}
    return [(c, page, what, column, found.get(step), ten.get((c, place, column)))
            for c, years, place, page, what, column, step in rows if years == 20]


def ratio_of(now, before):
    return now[0] / before[0] if now and before and before[0] > 0 else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bench", required=True)
    parser.add_argument("--book", required=True, help="the ten-year book; BOOK.20y is the twenty-year one")
    parser.add_argument("--out", default="-")
    parser.add_argument("--work", help="where the dumps go (a temporary directory when not given)")
    parser.add_argument("--keep", action="store_true", help="keep the dumps")
    parser.add_argument("--growth", type=float, default=1.3)
    parser.add_argument("--same-book", action="store_true", help="run both halves on the ten-year book")
    parser.add_argument("--control", action="store_true",
                        help="also run each case with both halves on the ten-year book; the ratio over that "
                             "run's is the book's part, and judges the growth")
    parser.add_argument("cases", nargs="+")
    args = parser.parse_args()
    args.bench = os.path.abspath(args.bench)
    work = args.work or tempfile.mkdtemp(prefix="count-steps-")
    book = same_book(work, args.book) if args.same_book else args.book

    header = "| case | page | what | step | Ir twenty | Ir ten | ratio |"
    if args.control:
        header += " same book twice | book effect |"
    lines = [header, "|---|---|---|---|" + "---:|" * (header.count("|") - 5)]
    growers = []
    for case in args.cases:
        rows = case_counts(args, case, os.path.join(work, case), book)
        control = case_counts(args, case, os.path.join(work, "same-book-" + case), same_book(work, args.book)) \
            if args.control else None
        for i, (c, page, what, column, now, before) in enumerate(rows):
            ratio = ratio_of(now, before)
            cells = [c, page, what, COLUMNS.get(column, column), cell(now and now[0]), cell(before and before[0]),
                     "–" if ratio is None else "%.2f" % ratio]
            judged = ratio
            if control is not None:
                # The same figure of the same case: the control's rows come in the same order.
                same = ratio_of(control[i][4], control[i][5]) if i < len(control) and control[i][:4] == (
                    c, page, what, column) else None
                judged = ratio / same if ratio is not None and same else None
                cells += ["–" if same is None else "%.2f" % same, "–" if judged is None else "%.2f" % judged]
            lines.append("| " + " | ".join(cells) + " |")
            if judged is not None and judged > args.growth:
                growers.append((c, page, what, COLUMNS.get(column, column), now, before, judged))

    lines.append("")
    lines.append("Steps over %.2f%s: %d" % (args.growth, " (book effect)" if args.control else "", len(growers)))
    for c, page, what, column, now, before, judged in growers:
        lines.append("")
        lines.append("%s / %s / %s / %s: %s against %s (%.2f). Grew most, twenty (ten):" % (
            c, page, what, column, cell(now[0]), cell(before[0]), judged))
        lines += ["- with callees " + line for line in grown(now, before, True, 6)]
        lines += ["- itself " + line for line in grown(now, before, False, 6)]

    text = "\n".join(lines) + "\n"
    if args.out == "-":
        sys.stdout.write(text)
    else:
        with open(args.out, "w") as f:
            f.write(text)
    if args.keep:
        return
    if args.work:
        for path in glob.glob(os.path.join(work, "*", "cg.*")):
            os.remove(path)
    else:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
