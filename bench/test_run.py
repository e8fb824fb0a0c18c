"""Tests of the bench's tools: the search driver's figures and bench/run.py's targets and RESULTS.md.

    QUARROW_SEARCHRUN=path/to/quarrow_searchrun python3 -m unittest bench/test_run.py
Without QUARROW_SEARCHRUN the driver's tests are skipped. No test asserts a time."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run  # noqa: E402

DRIVER = os.environ.get("QUARROW_SEARCHRUN", "")


def figures(line):
    return dict(part.split("=", 1) for part in line.split())


@unittest.skipUnless(DRIVER, "QUARROW_SEARCHRUN names no driver")
class SearchRun(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        for i in range(3):
            with open(os.path.join(self.dir, f"f{i}.csv"), "w") as f:
                f.write("Name,City\nann,rome\nbob,oslo\ncid,rome\n")
        xdg = os.path.join(self.dir, "xdg")
        os.mkdir(xdg, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=xdg, QT_QPA_PLATFORM="offscreen")

    def tearDown(self):
        self.tmp.cleanup()

    def search(self, *args):
        done = subprocess.run([DRIVER, *args], capture_output=True, text=True, env=self.env)
        self.assertEqual(done.returncode, 0, done.stderr)
        return figures(done.stdout), done.stderr

    def test_a_search_prints_its_figures(self):
        f, _ = self.search(self.dir, "rome", "Contains", "Any")
        self.assertEqual((f["results"], f["records"], f["prompts"]), ("6", "9", "0"))
        for key in ("peak_rss_kb", "rss_after_kb"):
            self.assertGreater(int(f[key]), 0)
        # The gap lies within the search: the search's own time bounds it.
        self.assertLessEqual(float(f["longest_gap_ms"]), float(f["search_ms"]) + 0.1)
        self.assertNotIn("cancel_pressed_ms", f)

    def test_cancel_is_pressed_in_the_progress_window(self):
        f, err = self.search("--cancel-at", "0", self.dir, "rome", "Contains", "Any")
        self.assertNotEqual(f["cancel_pressed_ms"], "none")
        self.assertIn("Search canceled by user", err)
        self.assertEqual(f["results"], "0")
        self.assertGreaterEqual(float(f["cancel_to_return_ms"]), 0)

    def test_a_search_that_ends_first_is_not_cancelled(self):
        f, _ = self.search("--cancel-at", "60000", self.dir, "rome", "Contains", "Any")
        self.assertEqual((f["cancel_pressed_ms"], f["cancel_to_return_ms"], f["results"]), ("none", "0.0", "6"))

    def test_max_files_sets_the_window_limit(self):
        f, err = self.search("--max-files", "1", self.dir, "rome", "Contains", "Any")
        self.assertIn("too wide", err)
        self.assertLess(int(f["results"]), 6)
        f, _ = self.search("--max-files", "3", self.dir, "rome", "Contains", "Any")
        self.assertEqual((f["results"], f["prompts"]), ("6", "0"))


def hostile_bench(runs):
    b = run.Bench.__new__(run.Bench)
    b.onecpu, b.cores = 7, 8
    b.hostile = list(runs)
    b.hostile_runs = runs
    return b


def line(**f):
    base = dict(elapsed=1, results=1, rows=4, longest_gap_ms=40, search_ms=1000, rss_after_kb=1000, peak_rss_kb=1000)
    base.update(f)
    return " ".join(f"{k}={v}" for k, v in base.items())


def index(key, one):
    return next(i for i, h in enumerate(run.HOSTILE) if h.key == key and h.one == one)


class HostileTargets(unittest.TestCase):
    def targets(self, runs):
        targets = []
        hostile_bench(runs).hostile_table(lambda _: None, targets)
        return targets

    def test_memory_with_all_workers_is_held_to_one_worker_plus_64_mb(self):
        kb = 1e6 / 1024  # a MB of the report
        runs = {index("many-files", True): [line(rss_after_kb=100 * kb)],
                index("many-files", False): [line(rss_after_kb=163 * kb), line(rss_after_kb=165 * kb)],
                index("many-lines", True): [line(peak_rss_kb=60 * kb)],
                index("many-lines", False): [line(peak_rss_kb=120 * kb)]}
        files, lines = self.targets(runs)
        # The largest of all rounds counts.
        self.assertIn("| 165.0 MB | ≤ 164.0 MB", files)
        self.assertTrue(files.endswith("| **no** |"))
        self.assertIn("| 120.0 MB | ≤ 124.0 MB", lines)
        self.assertTrue(lines.endswith("| yes |"))

    def test_long_line_time_gap_and_cancel(self):
        runs = {index("long-line", True): [line(elapsed=2.5, longest_gap_ms=150), line(elapsed=3.5, longest_gap_ms=20)],
                index("cancel", False): [line(cancel_pressed_ms="none", cancel_to_return_ms=1500, search_ms=1800)]}
        seconds, gap, cancel = self.targets(runs)
        self.assertIn("| 3.000 s | ≤ 3 s | yes |", seconds)  # the median of the rounds
        self.assertIn("| 150.0 ms | ≤ 100 ms | **no** |", gap)  # the longest of the rounds
        self.assertIn("| 1.500 s | ≤ 1 s | **no** |", cancel)  # a press never taken still waited


class Results(unittest.TestCase):
    def write(self, before, report):
        with tempfile.TemporaryDirectory() as repo:
            os.mkdir(os.path.join(repo, "bench"))
            path = os.path.join(repo, "bench/RESULTS.md")
            if before is not None:
                with open(path, "w") as f:
                    f.write(before)
            b = run.Bench.__new__(run.Bench)
            b.repo = repo
            b.write_results(report)
            with open(path) as f:
                return f.read()

    def test_the_latest_run_is_replaced_and_the_rest_kept(self):
        before = f"# Title\n\nintro\n\n{run.BEGIN}\n## Latest run\nold\n{run.END}\n\n## Baseline\nkept\n"
        after = self.write(before, "## Latest run\nnew\n")
        self.assertEqual(after, f"# Title\n\nintro\n\n{run.BEGIN}\n## Latest run\nnew\n{run.END}\n\n## Baseline\nkept\n")

    def test_a_file_without_markers_gets_them_above_its_text(self):
        after = self.write("## Baseline\nkept\n", "## Latest run\nnew\n")
        self.assertTrue(after.startswith(f"# Search speed against cat and ripgrep\n\n{run.BEGIN}\n## Latest run\nnew\n{run.END}\n"))
        self.assertTrue(after.endswith("\n## Baseline\nkept\n"))


class Options(unittest.TestCase):
    def test_only_names_rows_and_hostile_names_the_four(self):
        self.assertEqual(run.parse_args(["--only", "common,cancel"]).rows, {"common", "cancel"})
        self.assertEqual(run.parse_args(["--hostile"]).rows, {"long-line", "cancel", "many-files", "many-lines"})
        self.assertIn("speed", run.parse_args([]).rows)

    def test_quick_and_against(self):
        a = run.parse_args(["--quick", "--rounds", "5", "--against", "HEAD"])
        self.assertEqual((a.size, a.files, a.rounds, a.one_core_too), (100_000_000, 100, 5, True))


if __name__ == "__main__":
    unittest.main()
