#!/usr/bin/env python3
"""Times the search through the window (offscreen) against cat and ripgrep over a generated tree of CSV
files, in rounds of rotated order, and prints the medians as a table beside the speed and memory
targets; hostile inputs (a 200 MB line, 100,000 files, 50 M lines) add their own rows. See
bench/RESULTS.md."""
import argparse
import hashlib
import inspect
import math
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from contextlib import contextmanager
from dataclasses import dataclass, field

USAGE = """usage: bench/run.py [--quick] [--size BYTES] [--files N] [--rounds R] [--cpus LIST] [--one-core-too]
                    [--against REV] [--only ROWS] [--hostile] [--results] [--note TEXT]
  --quick         a tree of 100 MB in 100 files, 2 rounds (default: 1 GB in 983 files, 3 rounds)
  --size, --files, --rounds   the tree's bytes and CSV file count, and the number of rounds
  --cpus LIST     run everything under `taskset -c LIST` (e.g. 0-3; 0 alone: all on one core)
  --one-core-too  also time Quarrow and rg -j1 pinned to one CPU (the last one the run may use)
  --against REV   also time the search of commit REV, built once in the build dir, on that one CPU
                  (implies --one-core-too): "on one core no slower than REV"
  --only ROWS     run only these rows, comma-separated: speed (the searches of the tree), common (a
                  common term for every lookup), hostile (all four below), long-line (200 MB line,
                  one worker), cancel (the same, all workers, Cancel at 300 ms), many-files
                  (100,000 files), many-lines (50,000,000 lines); default: all of them
  --hostile       the same as --only hostile
  --results       also write the report into bench/RESULTS.md as its latest run; --note adds a line
Environment: QUARROW_BENCH_BUILD_DIR (default build-bench), QUARROW_BENCH_DATA (the folder that caches
the trees and hostile inputs, one subfolder each; default the build dir), JOBS (build jobs, default 8)."""

ROW_GROUPS = {
    "speed": {"speed"},
    "common": {"common"},
    "hostile": {"long-line", "cancel", "many-files", "many-lines"},
    "long-line": {"long-line"},
    "cancel": {"cancel"},
    "many-files": {"many-files"},
    "many-lines": {"many-lines"},
}
BEGIN = "<!-- latest run: bench/run.py --results writes from here -->"
END = "<!-- latest run: to here -->"
LONG_LINE_BYTES = 200_000_000
SMALL_FILES, SMALL_FOLDERS = 100_000, 100
TINY_LINES = 50_000_000
CANCEL_AT_MS = 300


def die(text):
    print(text, file=sys.stderr)
    sys.exit(1)


def parse_args(argv):
    p = argparse.ArgumentParser(add_help=False, usage=argparse.SUPPRESS)
    p.error = lambda message: (print(f"{message}\n{USAGE}", file=sys.stderr), sys.exit(2))
    p.add_argument("-h", "--help", action="store_true")
    p.add_argument("--quick", action="store_true")
    p.add_argument("--size", type=int)
    p.add_argument("--files", type=int)
    p.add_argument("--rounds", type=int)
    p.add_argument("--cpus", default="")
    p.add_argument("--one-core-too", action="store_true")
    p.add_argument("--against", default="")
    p.add_argument("--only", default="")
    p.add_argument("--hostile", action="store_true")
    p.add_argument("--results", action="store_true")
    p.add_argument("--note", default="")
    a = p.parse_args(argv)
    if a.help:
        print(USAGE)
        sys.exit(0)
    quick = (100_000_000, 100, 2) if a.quick else (1_000_000_000, 983, 3)
    a.size = a.size if a.size is not None else quick[0]
    a.files = a.files if a.files is not None else quick[1]
    a.rounds = a.rounds if a.rounds is not None else quick[2]
    if a.rounds < 1:
        p.error("--rounds wants at least 1")
    if a.against:
        a.one_core_too = True
    names = [n.strip() for n in a.only.split(",") if n.strip()] + (["hostile"] if a.hostile else [])
    unknown = [n for n in names if n not in ROW_GROUPS]
    if unknown:
        p.error(f"unknown rows: {', '.join(unknown)}")
    a.rows = set().union(*(ROW_GROUPS[n] for n in names)) if names else set().union(*ROW_GROUPS.values())
    return a


@dataclass
class Case:
    name: str
    folder: str
    criteria: str
    lookup: str
    mode: str
    form: str  # the rg form: term, any, all, lines
    terms: list
    groups: set = field(default_factory=lambda: {"speed"})

    def rg_key(self):
        # Cases that run the same rg command pool their timings.
        return (self.folder, self.form, tuple(self.terms))


def tree_cases(t):
    rare, common, first, street = t["RARE"], t["COMMON"], t["FIRST"], t["STREET"]
    both = {"speed", "common"}
    return [
        Case("Contains, rare term", "tree", rare, "Contains", "Any", "term", [rare]),
        Case("Contains, common term", "tree", common, "Contains", "Any", "term", [common], both),
        Case("Starts With", "tree", rare, "Starts With", "Any", "term", [rare]),
        Case("Exact Match", "tree", rare, "Exact Match", "Any", "term", [rare]),
        Case("Soundex", "tree", rare, "Soundex", "Any", "term", [rare]),
        Case("Metaphone", "tree", rare, "Metaphone", "Any", "term", [rare]),
        Case("Any, two terms", "tree", f"{rare}, {street}", "Contains", "Any", "any", [rare, street]),
        Case("All, two terms", "tree", f"{first}, {common}", "Contains", "All", "all", [first, common]),
        Case("Column term", "tree", f"{t['RARE_COLUMN']}=={rare}", "Contains", "Any", "term", [rare]),
        Case('"*" over the tree', "tree", "*", "Contains", "Any", "lines", []),
        Case('"*", one large file', "tree/big0", "*", "Contains", "Any", "lines", []),
        Case("10,000 files of 1 KB", "small", rare, "Contains", "Any", "term", [rare]),
        Case("the same bytes in one file", "one", rare, "Contains", "Any", "term", [rare]),
        # The planted city is a whole field that no other word holds and hardly any shares the sound
        # codes of: every lookup hits about the 12 % of lines that rg's plain search for it finds.
        Case("Starts With, common term", "tree", common, "Starts With", "Any", "term", [common], {"common"}),
        Case("Exact Match, common term", "tree", common, "Exact Match", "Any", "term", [common], {"common"}),
        Case("Soundex, common term", "tree", common, "Soundex", "Any", "term", [common], {"common"}),
        Case("Metaphone, common term", "tree", common, "Metaphone", "Any", "term", [common], {"common"}),
    ]


@dataclass
class Hostile:
    key: str  # the row's name for --only
    name: str
    folder: str
    criteria: str
    one: bool  # one worker: pinned to the one CPU
    extra: list = field(default_factory=list)


HOSTILE = [
    Hostile("long-line", "200 MB line", "line200", "apple", True),
    Hostile("cancel", "200 MB line, Cancel at 300 ms", "line200", "apple", False,
            ["--cancel-at", str(CANCEL_AT_MS)]),
    Hostile("many-files", "100,000 small files", "files100k", "*", True, ["--max-files", "1000000"]),
    Hostile("many-files", "100,000 small files", "files100k", "*", False, ["--max-files", "1000000"]),
    Hostile("many-lines", "50,000,000 tiny lines", "lines50m", "*", True),
    Hostile("many-lines", "50,000,000 tiny lines", "lines50m", "*", False),
]


def write_long_line(path):
    chunk = b"a" * 1_000_000
    with open(path / "long.csv", "wb") as f:
        f.write(b"Name\n")
        for _ in range(LONG_LINE_BYTES // len(chunk)):
            f.write(chunk)
        f.write(b",apple\n")


def write_small_files(path):
    per = SMALL_FILES // SMALL_FOLDERS
    for d in range(SMALL_FOLDERS):
        folder = path / f"d{d:02d}"
        folder.mkdir()
        for i in range(per):
            n = d * per + i
            (folder / f"f{i:04d}.csv").write_bytes(
                f"Id,Name,City\n{n},name{n},town{n % 97}\n{n},other{n},town{n % 89}\n".encode())


def write_tiny_lines(path):
    lines = 1_000_000
    chunk = b"x\n" * lines
    with open(path / "lines.csv", "wb") as f:
        f.write(b"N\n")
        for _ in range(TINY_LINES // lines):
            f.write(chunk)


HOSTILE_MAKERS = {"line200": write_long_line, "files100k": write_small_files, "lines50m": write_tiny_lines}


def field_of(out, key):
    for part in (out or "").split():
        k, _, v = part.partition("=")
        if k == key:
            return v
    return ""


def num(out, key, default=0.0):
    v = field_of(out, key)
    try:
        return float(v)
    except ValueError:
        return default


def median(values):
    return statistics.median(values) if values else 0.0


def secs(s):
    return f"{s:.3f}"


def ratio(a, b):
    return f"{a / b if b > 0 else 0:.2f}"


def met(v, limit):
    return "yes" if float(v) <= float(limit) else "**no**"


def near(v, noise):
    # A ratio of at most 1 is met; up to `noise` it is within the noise, which the cell says.
    v = float(v)
    return "yes" if v <= 1.0 else f"within {100 * (noise - 1):.0f} % noise" if v <= noise else "**no**"


def mb(kb):
    return f"{kb * 1024 / 1e6:.1f}"


@contextmanager
def pinned(cpu):
    # Children inherit the CPU; pinning this process around the timed command keeps taskset untimed.
    if cpu is None:
        yield
        return
    before = os.sched_getaffinity(0)
    os.sched_setaffinity(0, {cpu})
    try:
        yield
    finally:
        os.sched_setaffinity(0, before)


def quiet(cmd, **kw):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, **kw)


class Bench:
    def __init__(self, args, argv):
        self.a = args
        self.argv = argv
        self.repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        self.build = os.environ.get("QUARROW_BENCH_BUILD_DIR") or os.path.join(self.repo, "build-bench")
        self.jobs = os.environ.get("JOBS", "8")
        self.times = {}  # item (rg: kind and rg command) -> seconds of every round
        self.info = {}  # item -> what it found: the driver's figures, or rg's line count
        self.hostile_runs = {}  # index into HOSTILE -> the driver's lines of every round

    # --- tools -----------------------------------------------------------------------------------
    def prepare_tools(self):
        # Build tools, then the bench-only ones; what they say goes with the progress, not the report.
        subprocess.run([os.path.join(self.repo, "scripts/install-deps.sh")], check=True, stdout=sys.stderr)
        if not shutil.which("rg"):
            sudo = [] if os.getuid() == 0 else ["sudo"]
            print("Installing: ripgrep", file=sys.stderr, flush=True)
            quiet(sudo + ["apt-get", "update", "-qq"])
            quiet(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends", "ripgrep"],
                  env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        quiet(["cmake", "-S", self.repo, "-B", self.build, "-DCMAKE_BUILD_TYPE=Release"])
        quiet(["cmake", "--build", self.build, f"-j{self.jobs}", "--target", "quarrow_searchrun", "quarrow_maketree"])
        self.driver = os.path.join(self.build, "bench/run-searchrun/quarrow_searchrun")
        self.rev = self.revdriver = ""
        if self.a.against:
            self.build_against()

    def git(self, *cmd):
        return subprocess.run(["git", "-C", self.repo, *cmd], check=True, capture_output=True, text=True).stdout

    def build_against(self):
        # The search of another commit, from its files alone (no worktree), with today's driver so that
        # it prints the same figures; built once for each commit and kept in the build dir.
        rev = self.git("rev-parse", "--short", f"{self.a.against}^{{commit}}").strip()
        revdir = os.path.join(self.build, f"against-{rev}")
        src = os.path.join(revdir, "src")
        if not os.path.isdir(src):
            shutil.rmtree(src + ".tmp", ignore_errors=True)
            os.makedirs(src + ".tmp")
            self.extract(rev, src + ".tmp")
            os.rename(src + ".tmp", src)
        for f in ("SearchRun.cpp", "CMakeLists.txt"):
            mine, theirs = os.path.join(self.repo, "bench", f), os.path.join(src, "bench", f)
            if not os.path.exists(theirs) or open(mine, "rb").read() != open(theirs, "rb").read():
                shutil.copyfile(mine, theirs)
        print(f"Building the search of {rev} in {revdir}", file=sys.stderr)
        build = os.path.join(revdir, "build")
        quiet(["cmake", "-S", src, "-B", build, "-DCMAKE_BUILD_TYPE=Release"])
        self.revsource = "today's driver"
        log = os.path.join(revdir, "build.log")
        with open(log, "w") as out:
            ok = subprocess.run(["cmake", "--build", build, f"-j{self.jobs}", "--target", "quarrow_searchrun"],
                                stdout=out, stderr=subprocess.STDOUT).returncode == 0
        if not ok:
            # A window that today's driver cannot drive gets the driver of its own commit.
            print(f"Today's driver does not build against {rev} (see {log}); using the driver of {rev}",
                  file=sys.stderr)
            self.extract(rev, src, "bench/SearchRun.cpp", "bench/CMakeLists.txt")
            quiet(["cmake", "--build", build, f"-j{self.jobs}", "--target", "quarrow_searchrun"])
            self.revsource = f"the driver of {rev}"
        self.rev = rev
        self.revdriver = os.path.join(build, "bench/run-searchrun/quarrow_searchrun")

    def extract(self, rev, dest, *paths):
        archive = subprocess.Popen(["git", "-C", self.repo, "archive", rev, *paths], stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", dest], stdin=archive.stdout, check=True)
        archive.stdout.close()
        if archive.wait() != 0:
            die(f"git archive {rev} failed")

    # --- inputs ----------------------------------------------------------------------------------
    def cache_root(self):
        return os.environ.get("QUARROW_BENCH_DATA") or self.build

    @staticmethod
    def made_once(dest, make, what, marker):
        # Made in a side folder and renamed, so that a run stopped half-way leaves no cache behind.
        if os.path.exists(os.path.join(dest, marker)):
            return
        print(f"Generating {what} into {dest}", file=sys.stderr)
        tmp = dest + ".tmp"
        shutil.rmtree(tmp, ignore_errors=True)
        make(tmp)
        open(os.path.join(tmp, marker), "a").close()
        shutil.rmtree(dest, ignore_errors=True)
        os.rename(tmp, dest)

    def prepare_tree(self):
        # The tree, made once for each size, file count and version of its generator.
        gen = hashlib.sha1(open(os.path.join(self.repo, "bench/MakeTree.cpp"), "rb").read()).hexdigest()[:8]
        self.data = os.path.join(self.cache_root(), f"tree-{self.a.size}-{self.a.files}-{gen}")
        maketree = os.path.join(self.build, "bench/quarrow_maketree")
        self.made_once(self.data, lambda tmp: quiet([maketree, tmp, str(self.a.size), str(self.a.files)]),
                       f"{self.a.size} bytes in {self.a.files} files", "terms.env")
        self.terms = {}
        for line in open(os.path.join(self.data, "terms.env")):
            k, _, v = line.rstrip("\n").partition("=")
            self.terms[k] = v

    def prepare_hostile(self, folders):
        # Each input is made once for each version of its maker and of the sizes it reads.
        self.hostile_dirs = {}
        sizes = repr((LONG_LINE_BYTES, SMALL_FILES, SMALL_FOLDERS, TINY_LINES)).encode()
        for f in sorted(folders):
            maker = HOSTILE_MAKERS[f]
            gen = hashlib.sha1(inspect.getsource(maker).encode() + sizes).hexdigest()[:8]
            dest = os.path.join(self.cache_root(), f"hostile-{f}-{gen}")

            def make(tmp, maker=maker):
                os.makedirs(tmp)
                maker(pathlib.Path(tmp))

            self.made_once(dest, make, f"the hostile input {f}", ".done")
            self.hostile_dirs[f] = dest

    def list_files(self, key, folder):
        paths = []
        for dirpath, _, names in os.walk(folder):
            paths += [os.path.join(dirpath, n) for n in names if n.endswith(".csv")]
        listfile = os.path.join(self.work, key.replace("/", "_") + ".list")
        with open(listfile, "wb") as f:
            f.write(b"".join(os.fsencode(p) + b"\0" for p in sorted(paths)))
        return listfile

    # --- runs ------------------------------------------------------------------------------------
    def run_driver(self, cmd, what):
        done = subprocess.run(cmd, capture_output=True, text=True)
        if done.returncode != 0:
            sys.stderr.write(done.stderr)
            die(f"the search driver failed on: {what} ({' '.join(cmd)})")
        return done.stdout.strip()

    def rg_command(self, case, threads):
        d = os.path.join(self.data, case.folder)
        base = ["rg", threads, "-i", "-F"]
        t = case.terms
        if case.form == "term":
            return [base + ["-c", "-g", "*.csv", t[0], d]]
        if case.form == "any":
            return [base + ["-c", "-g", "*.csv", "-e", t[0], "-e", t[1], d]]
        if case.form == "all":
            return [base + ["--no-filename", "-g", "*.csv", t[0], d], base + ["-c", t[1]]]
        return [["rg", threads, "-c", "-g", "*.csv", "", d]]

    def time_rg(self, case, threads, cpu):
        # rg ends with 1 when nothing matched, which is no failure here.
        out_path = os.path.join(self.work, "rg.out")
        cmds = self.rg_command(case, threads)
        with open(out_path, "w") as out, pinned(cpu):
            t0 = time.perf_counter()
            if len(cmds) == 1:
                subprocess.run(cmds[0], stdout=out)
            else:
                first = subprocess.Popen(cmds[0], stdout=subprocess.PIPE)
                subprocess.run(cmds[1], stdin=first.stdout, stdout=out)
                first.stdout.close()
                first.wait()
            t1 = time.perf_counter()
        total = 0
        for line in open(out_path):
            total += int(line.rstrip("\n").rsplit(":", 1)[-1] or 0)
        return t1 - t0, total

    def run_item(self, item):
        kind, arg = item
        if kind in ("q", "q1", "a"):
            case = self.cases[arg]
            driver = self.revdriver if kind == "a" else self.driver
            with pinned(None if kind == "q" else self.onecpu):
                out = self.run_driver([driver, os.path.join(self.data, case.folder), case.criteria, case.lookup,
                                       case.mode], case.name)
            self.times.setdefault(item, []).append(num(out, "elapsed"))
            # Keeps the largest peak of all rounds.
            old = self.info.get(item)
            if old and num(old, "peak_rss_kb") > num(out, "peak_rss_kb"):
                out = out.replace(f"peak_rss_kb={field_of(out, 'peak_rss_kb')}",
                                  f"peak_rss_kb={field_of(old, 'peak_rss_kb')}")
            self.info[item] = out
        elif kind in ("r1", "rn", "r1p"):
            case = self.cases[arg]
            threads = f"-j{self.cores}" if kind == "rn" else "-j1"
            seconds, lines = self.time_rg(case, threads, self.onecpu if kind == "r1p" else None)
            self.times.setdefault((kind, case.rg_key()), []).append(seconds)
            self.info[item] = lines
        elif kind == "cat":
            t0 = time.perf_counter()
            self.cat(self.lists[arg])
            self.times.setdefault(item, []).append(time.perf_counter() - t0)
        elif kind == "h":
            h = HOSTILE[arg]
            with pinned(self.onecpu if h.one else None):
                out = self.run_driver([self.driver, *h.extra, self.hostile_dirs[h.folder],
                                       h.criteria, "Contains", "Any"], f"{h.name} ({h.key})")
            self.hostile_runs.setdefault(arg, []).append(out)

    @staticmethod
    def cat(listfile):
        quiet(["xargs", "-0", "-a", listfile, "cat"])

    def med(self, kind, i):
        if kind in ("r1", "rn", "r1p"):
            return median(self.times.get((kind, self.cases[i].rg_key()), []))
        return median(self.times.get((kind, i), []))

    def run(self):
        a = self.a
        self.prepare_tools()
        self.work = tempfile.mkdtemp()
        try:
            self.measure()
            report = self.report()
        finally:
            shutil.rmtree(self.work, ignore_errors=True)
        print(report, end="")
        if a.results:
            self.write_results(report)

    def measure(self):
        a = self.a
        xdg = os.path.join(self.work, "xdg")
        os.mkdir(xdg, 0o700)
        os.environ.update(XDG_RUNTIME_DIR=xdg, XDG_CONFIG_HOME=xdg, QT_QPA_PLATFORM="offscreen")
        cpus = sorted(os.sched_getaffinity(0))
        self.cores = len(cpus)
        # The one CPU of the one-core pass: the last this run may use (the first often takes the interrupts).
        self.onecpu = cpus[-1]

        self.cases = []
        if a.rows & {"speed", "common"}:
            self.prepare_tree()
            self.cases = [c for c in tree_cases(self.terms) if c.groups & a.rows]
        self.hostile = [i for i, h in enumerate(HOSTILE) if h.key in a.rows]
        if self.hostile:
            self.prepare_hostile({HOSTILE[i].folder for i in self.hostile})

        self.lists = {}
        for c in self.cases:
            if c.folder not in self.lists:
                self.lists[c.folder] = self.list_files(c.folder, os.path.join(self.data, c.folder))
        hostile_lists = [self.list_files("hostile-" + f, self.hostile_dirs[f])
                         for f in sorted({HOSTILE[i].folder for i in self.hostile})]

        items = []
        for i in range(len(self.cases)):
            items += [("q", i), ("r1", i), ("rn", i)]
            if a.one_core_too:
                items += [("q1", i), ("r1p", i)]
            if self.rev:
                items.append(("a", i))
        items += [("cat", f) for f in self.lists]
        items += [("h", i) for i in self.hostile]

        # Warm page cache and libraries first: every round then reads from memory.
        for listfile in list(self.lists.values()) + hostile_lists:
            self.cat(listfile)
        warm = os.path.join(self.work, "warm")
        os.mkdir(warm)
        with open(os.path.join(warm, "warm.csv"), "w") as f:
            f.write("Name,City\nsomeone,somewhere\n")
        for driver in filter(None, (self.driver, self.revdriver)):
            subprocess.run([driver, warm, "someone", "Contains", "Any"], capture_output=True)

        self.loadavg = " ".join(open("/proc/loadavg").read().split()[:3])
        started = time.time()
        n = len(items)
        step = (n + a.rounds - 1) // a.rounds
        for r in range(a.rounds):
            print(f"round {r + 1} of {a.rounds}", file=sys.stderr, flush=True)
            for k in range(n):
                self.run_item(items[(k + r * step) % n])
        self.took = int(time.time() - started)

    # --- report ----------------------------------------------------------------------------------
    def peak_mb(self, item):
        return mb(num(self.info[item], "peak_rss_kb"))

    def limit_mb(self, item):
        # 2 × the bytes shown + 40 MB.
        return f"{(2 * num(self.info[item], 'shown_bytes') + 40e6) / 1e6:.1f}"

    def index(self, name):
        return next((i for i, c in enumerate(self.cases) if c.name == name), None)

    def shown_command(self):
        # The command line as given, the note's text left out: it has a line of its own.
        shown, skip = [], False
        for arg in self.argv:
            shown.append("…" if skip else arg)
            skip = arg == "--note"
        return " ".join(["bench/run.py"] + shown)

    def report(self):
        a = self.a
        out = []
        w = out.append
        cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "")
        try:
            commit = self.git("rev-parse", "--short", "HEAD").strip()
            dirty = " (with changes not committed)" if self.git("status", "--porcelain", "--untracked-files=no") else ""
        except subprocess.CalledProcessError:
            commit, dirty = "unknown", ""
        w("## Latest run\n")
        w(f"- Date: {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}; commit {commit}{dirty}; "
          f"`{self.shown_command()}`; the run took {self.took} s")
        w(f"- Machine: {cpu}; {self.cores} cores for this run ({os.cpu_count()} in the machine)"
          + (f", one-core pass on CPU {self.onecpu}" if a.one_core_too else
             f", one worker on CPU {self.onecpu}" if self.hostile else "")
          + f"; load average at start {self.loadavg}")
        if self.cases:
            self.describe_tree(w)
        if self.hostile:
            inputs = {
                "line200": f"a `Name` title and one line of {LONG_LINE_BYTES / 1e6:.0f} MB of `a` ending in `,apple`, "
                           "searched for \"apple\"",
                "files100k": f"{SMALL_FILES:,} files of two short lines in {SMALL_FOLDERS} folders, \"*\" with "
                             "MAXFILES raised",
                "lines50m": f"{TINY_LINES:,} lines of one byte in one file, \"*\"",
            }
            w(f"- Hostile inputs, searched once a round each: {'; '.join(v for k, v in inputs.items() if k in self.hostile_dirs)}."
              f" One worker: pinned to CPU {self.onecpu}, as the one-core pass is.")
        if a.note:
            w(f"- {a.note}")
        targets = []
        if self.cases:
            self.tree_tables(w, targets)
        if self.hostile:
            self.hostile_table(w, targets)
        w("\n### Targets\n")
        if "speed" in a.rows:
            w("One thread: the search against rg -j1"
              + (", both pinned to one CPU." if a.one_core_too else "; run with --one-core-too to pin both to one CPU."))
        if self.cases:
            w(f"All cores: the search against rg on all {self.cores} threads."
              + (" Many hits: a term on 12 % of lines, every lookup, all cores." if "common" in a.rows else "")
              + " Memory: the peak of every search, on all cores and on one.")
        if self.hostile:
            w("Long line and memory of hostile inputs: one worker is the search pinned to one CPU; all, on every core "
              "of this run.")
        w("")
        w("| goal | search | measured | target | met? |")
        w("|---|---|---:|---:|---|")
        out += targets
        return "\n".join(out) + "\n"

    def describe_tree(self, w):
        a, t = self.a, self.terms
        lines = int(t["TREE_LINES"])
        w(f"- Tree: {a.size / 1e9:.2f} GB in {a.files} CSV files, {lines} lines "
          f"({100 * int(t['TREE_ACCENTED_LINES']) / lines:.1f} % with accented UTF-8), the largest of "
          f"{int(t['BIG_BYTES']) / 1e6:.0f} MB alone in tree/big0; 10,000 files of about 1 KB, and one file of the same bytes")
        w(f"- Terms: rare \"{t['RARE']}\" ({t['TREE_RARE_LINES']} lines), common \"{t['COMMON']}\" "
          f"({t['TREE_COMMON_LINES']} lines, a whole City field; the common term of every lookup), "
          f"\"{t['FIRST']}\" (10 % of lines), \"{t['STREET']}\" (1 %); column term {t['RARE_COLUMN']}=={t['RARE']} (Last Name)")
        w(f"- {a.rounds} rounds in rotated order; median seconds, for rg of every run of the same command.")
        w("  Quarrow: Search() and the events after it, in a fresh process, window offscreen.")
        w(f"  rg: `rg -j1 -i -F -c TERM -g '*.csv'`, and the same with -j{self.cores} (all threads); two terms: Any `-e T1 -e T2`,")
        w("  All `rg -i -F T1 | rg -i -F -c T2`; \"*\": `rg -c ''`; from its start to its end. cat: `cat` of every file of the folder.")
        w("- Peak: the search process's peak RSS, the largest of all rounds; limit: 2 × the bytes shown + 40 MB.")

    def tree_tables(self, w, targets):
        a, cores = self.a, self.cores
        w("")
        w(f"| search | Quarrow s | rg -j1 s | rg -j{cores} s | cat s | × rg -j1 | × rg -j{cores} | × cat | results "
          "| rg lines | rows shown | shown MB | peak MB | limit MB | peak ok? |")
        w("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|")
        for i, c in enumerate(self.cases):
            q, r1, rn = self.med("q", i), self.med("r1", i), self.med("rn", i)
            cat = median(self.times.get(("cat", c.folder), []))
            o = self.info[("q", i)]
            peak, limit = self.peak_mb(("q", i)), self.limit_mb(("q", i))
            w(f"| {c.name} | {q:.3f} | {r1:.3f} | {rn:.3f} | {cat:.3f} | {ratio(q, r1)} | {ratio(q, rn)} | "
              f"{ratio(q, cat)} | {int(num(o, 'results'))} | {self.info[('r1', i)]} | {int(num(o, 'rows'))} | "
              f"{num(o, 'shown_bytes') / 1e6:.1f} | {peak} | {limit} | {met(peak, limit)} |")
        small, one = self.index("10,000 files of 1 KB"), self.index("the same bytes in one file")
        if small is not None and one is not None:
            qs, rs, ns = self.med("q", small), self.med("r1", small), self.med("rn", small)
            w(f"\nSmall files: Quarrow {qs / 1e-2:.1f} µs a file ({qs / self.med('q', one):.1f} × the one file of "
              f"the same bytes), rg -j1 {rs / 1e-2:.1f} µs a file ({rs / self.med('r1', one):.1f} ×), rg on all "
              f"threads {ns / 1e-2:.1f} µs a file.")

        if a.one_core_too:
            w(f"\n### On one core (taskset -c {self.onecpu})\n")
            if self.rev:
                w(f"Quarrow and rg -j1 pinned to CPU {self.onecpu}, and the search of commit {self.rev} "
                  f"(built with {self.revsource}) on the same CPU.\n")
                w(f"| search | Quarrow s | rg -j1 s | × rg -j1 | {self.rev} s | × {self.rev} | peak MB | limit MB | peak ok? |")
                w("|---|---:|---:|---:|---:|---:|---:|---:|---|")
            else:
                w(f"Quarrow and rg -j1 pinned to CPU {self.onecpu}.\n")
                w("| search | Quarrow s | rg -j1 s | × rg -j1 | peak MB | limit MB | peak ok? |")
                w("|---|---:|---:|---:|---:|---:|---|")
            for i, c in enumerate(self.cases):
                q, r = self.med("q1", i), self.med("r1p", i)
                row = f"| {c.name} | {secs(q)} | {secs(r)} | {ratio(q, r)}"
                if self.rev:
                    row += f" | {secs(self.med('a', i))} | {ratio(q, self.med('a', i))}"
                peak, limit = self.peak_mb(("q1", i)), self.limit_mb(("q1", i))
                w(f"{row} | {peak} | {limit} | {met(peak, limit)} |")

            # Every pass must find the same: the same results, rows and records for each search.
            differ = []
            for i, c in enumerate(self.cases):
                for k in ("q1", "a"):
                    if (k, i) not in self.info:
                        continue
                    for f in ("results", "rows", "records"):
                        if field_of(self.info[("q", i)], f) != field_of(self.info[(k, i)], f):
                            differ.append(f"{c.name} ({k}: {f})")
                            break
            w("")
            w("Every pass found the same results, rows and records for each search." if not differ
              else f"**The passes differ in:** {' '.join(differ)}.")

        if a.one_core_too:
            onebasis, onekind, onerg = "× rg -j1, both on one core", "q1", "r1p"
        else:
            onebasis, onekind, onerg = f"× rg -j1 ({cores} cores for Quarrow)", "q", "r1"
        # goal, search, kind of ratio (one: × rg -j1 on one core; all: × rg on all threads), limit
        goals = [
            ("one thread", "Contains, rare term", "one", "1.3"),
            ("one thread", "Contains, common term", "one", "1.8"),
            ("one thread", "Starts With", "one", "2"),
            ("one thread", "Exact Match", "one", "2"),
            ("one thread", "Soundex", "one", "6"),
            ("one thread", "Metaphone", "one", "12"),
            ("one thread", "All, two terms", "one", "1.5"),
            ("one thread", "10,000 files of 1 KB", "one", "2"),
            ("all cores", "Contains, rare term", "all", "1.0"),
            ("all cores", "Contains, common term", "all", "1.5"),
            ("all cores", "Starts With", "all", "1.5"),
            ("all cores", "Exact Match", "all", "1.5"),
            ("all cores", "Soundex", "all", "3"),
            ("all cores", "Metaphone", "all", "5"),
            ("all cores", "10,000 files of 1 KB", "all", "1.5"),
            ("many hits", "Contains, common term", "all", "1.3"),
            ("many hits", "Exact Match, common term", "all", "1.5"),
            ("many hits", "Soundex, common term", "all", "2.5"),
            ("many hits", "Metaphone, common term", "all", "3.5"),
        ]
        for goal, name, basis, limit in goals:
            i = self.index(name)
            if i is None or ("common" if goal == "many hits" else "speed") not in a.rows:
                continue
            if basis == "one":
                v, what = ratio(self.med(onekind, i), self.med(onerg, i)), onebasis
                if self.rev:
                    what += f"; {self.rev}: {ratio(self.med('a', i), self.med('r1p', i))}"
            else:
                v, what = ratio(self.med("q", i), self.med("rn", i)), f"× rg -j{cores}"
            if goal == "many hits":
                what += f", {int(num(self.info[('q', i)], 'rows'))} rows shown"
            targets.append(f"| {goal} | {name} | {v} {what} | ≤ {limit} | {met(v, limit)} |")
        if "speed" in a.rows:
            self.against_targets(targets)
        self.memory_targets(targets)

    def against_targets(self, targets):
        if not self.rev:
            targets.append("| all cores | on one core no slower than the single-thread search | not measured: run with "
                           "--against REV | ≤ 1.0 | — |")
            return
        worst, wv, logs = "", 0.0, 0.0
        for i, c in enumerate(self.cases):
            v = ratio(self.med("q1", i), self.med("a", i))
            logs += math.log(float(v)) if float(v) > 0 else 0
            if float(v) > wv:
                wv, worst = float(v), c.name
        gm = f"{math.exp(logs / len(self.cases)):.2f}"
        # Two builds of the same search differ by a few per cent on a busy machine, one search of a dozen by more.
        targets.append(f"| all cores | on one core no slower than {self.rev}: the geometric mean of all searches | "
                       f"{gm} × {self.rev} | ≤ 1.0 | {near(gm, 1.05)} |")
        targets.append(f"| all cores | on one core no slower than {self.rev}: the slowest search, {worst} | "
                       f"{wv:.2f} × {self.rev} | ≤ 1.0 | {near(wv, 1.1)} |")

    def memory_targets(self, targets):
        worst, wp, wl, wm = "", "0", "0", -1e9
        for i, c in enumerate(self.cases):
            for k in ("q", "q1"):
                if (k, i) not in self.info:
                    continue
                p, l = self.peak_mb((k, i)), self.limit_mb((k, i))
                if float(p) - float(l) > wm:
                    wm, wp, wl = float(p) - float(l), p, l
                    worst = c.name + (", one core" if k == "q1" else "")
        targets.append(f"| memory | every search, the nearest its limit: {worst} | {wp} MB | ≤ {wl} MB | {met(wp, wl)} |")
        i = self.index('"*", one large file')
        if i is not None:
            item = ("q", i)
            mbs = int(self.terms["BIG_BYTES"]) / 1e6
            targets.append(f"| memory | \"*\" from one file of {mbs:.0f} MB, {int(num(self.info[item], 'rows'))} rows "
                           f"shown | {self.peak_mb(item)} MB | ≤ {self.limit_mb(item)} MB | "
                           f"{met(self.peak_mb(item), self.limit_mb(item))} |")

    def hostile_table(self, w, targets):
        w("\n### Hostile input\n")
        w("Median seconds of all rounds; the longest gap between the event loop's turns during Search(), RSS after "
          f"it and peak: the largest of all rounds. Cancel is pressed {CANCEL_AT_MS} ms into the search; taken: when "
          "the event loop took the press; press to return: from the press to Search() returning.\n")
        w("| input | workers | Quarrow s | longest gap ms | Cancel taken at ms | press to return s | results "
          "| rows shown | RSS after MB | peak MB |")
        w("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
        figures = {}
        for i in self.hostile:
            h, runs = HOSTILE[i], self.hostile_runs[i]
            pressed = [num(o, "cancel_pressed_ms", -1) for o in runs]
            f = {
                "seconds": median([num(o, "elapsed") for o in runs]),
                "gap": max(num(o, "longest_gap_ms") for o in runs),
                "pressed": [p for p in pressed if p >= 0],
                "to_return": median([num(o, "cancel_to_return_ms") / 1e3 for o in runs]),
                "rss_after": max(num(o, "rss_after_kb") for o in runs),
                "peak": max(num(o, "peak_rss_kb") for o in runs),
                "last": runs[-1],
            }
            figures[(h.key, h.one)] = f
            workers = f"one (CPU {self.onecpu})" if h.one else f"all ({self.cores} cores)"
            press = to_return = "—"
            if h.extra and h.extra[0] == "--cancel-at":
                ended = median([num(o, "search_ms") for o in runs]) < CANCEL_AT_MS
                press = (f"{median(f['pressed']):.0f}" if f["pressed"] else
                         "never: the search had ended" if ended else "never: no event-loop turn")
                to_return = f"{f['to_return']:.3f}"
            w(f"| {h.name} | {workers} | {f['seconds']:.3f} | {f['gap']:.1f} | {press} | {to_return} | "
              f"{int(num(f['last'], 'results'))} | {int(num(f['last'], 'rows'))} | {mb(f['rss_after'])} | "
              f"{mb(f['peak'])} |")

        long_ = figures.get(("long-line", True))
        if long_:
            targets.append(f"| long line | {LONG_LINE_BYTES / 1e6:.0f} MB line, one worker: the search | "
                           f"{long_['seconds']:.3f} s | ≤ 3 s | {met(long_['seconds'], 3)} |")
            targets.append(f"| long line | {LONG_LINE_BYTES / 1e6:.0f} MB line, one worker: the longest gap between "
                           f"event-loop turns | {long_['gap']:.1f} ms | ≤ 100 ms | {met(long_['gap'], 100)} |")
        cancel = figures.get(("cancel", False))
        if cancel:
            name = f"{LONG_LINE_BYTES / 1e6:.0f} MB line, all cores: Cancel at {CANCEL_AT_MS} ms to Search() returning"
            targets.append(f"| long line | {name} | {cancel['to_return']:.3f} s | ≤ 1 s | {met(cancel['to_return'], 1)} |")
        for key, name, what, label in (("many-files", f"{SMALL_FILES:,} small files \"*\"", "rss_after", "RSS after the search"),
                                       ("many-lines", f"{TINY_LINES:,} tiny lines \"*\"", "peak", "peak")):
            one, all_ = figures.get((key, True)), figures.get((key, False))
            if one and all_:
                limit = f"{float(mb(one[what])) + 64:.1f}"
                targets.append(f"| memory | {name}: {label}, all cores | {mb(all_[what])} MB | ≤ {limit} MB (one worker "
                               f"{mb(one[what])} + 64) | {met(mb(all_[what]), limit)} |")

    def write_results(self, report):
        # RESULTS.md keeps everything outside its latest run's markers, the baseline among it.
        dest = os.path.join(self.repo, "bench/RESULTS.md")
        old = open(dest).read().split("\n") if os.path.exists(dest) else None
        if old and BEGIN in old and END in old[old.index(BEGIN):]:
            b = old.index(BEGIN)
            e = old.index(END, b)
            text = "\n".join(old[:b + 1]) + "\n" + report + "\n".join(old[e:])
        else:
            text = f"# Search speed against cat and ripgrep\n\n{BEGIN}\n{report}{END}\n"
            if old is not None:
                text += "\n" + "\n".join(old)
        with open(dest, "w") as f:
            f.write(text)
        print("wrote bench/RESULTS.md", file=sys.stderr)


def main():
    argv = sys.argv[1:]
    args = parse_args(argv)
    os.environ["LC_ALL"] = "C"
    # Pinned runs start over under taskset, so that every command and the core count see the same CPUs.
    if args.cpus and not os.environ.get("QUARROW_BENCH_PINNED"):
        os.environ["QUARROW_BENCH_PINNED"] = "1"
        os.execvp("taskset", ["taskset", "-c", args.cpus, sys.executable, os.path.abspath(__file__), *argv])
    os.chdir(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    Bench(args, argv).run()


if __name__ == "__main__":
    main()
