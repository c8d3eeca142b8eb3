"""Cost of velmora's Python calls, each beside two references.

For every call kind the same run measures three subjects:

  velmora  the velmora call itself;
  floor    the call of the same shape into velmora_bench_floor, a pybind11
           module built with the same defaults whose functions do no work
           (the cost of argument conversion, dispatch and result object);
  python   a plain Python function doing the same lookup on a list of tuples.

Timings use timeit, interleaving the three subjects within each round and
rotating their order, and report medians over the rounds; the ratios are
medians of the per-round ratios. With --callgrind every call kind is re-run
under valgrind's callgrind: a child interpreter runs the call N times and a
baseline child runs the same set-up with no calls; the difference divided by N
is the instruction count per call, which is repeatable where times are not.

Usage: python bench/bench_calls.py --floor-dir build/bench/bench [--callgrind]
"""

from __future__ import annotations

import argparse
import concurrent.futures
import importlib
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import timeit
from dataclasses import dataclass, field
from typing import Callable

SUBJECTS = ("velmora", "floor", "python")
PIP = 300  # one pip for every call; inside the 1024 rows of the benchmark recording


@dataclass
class Case:
    key: str
    label: str
    unit: str  # "ns", "us" or "ms" per call
    stmt: str  # the same statement for all three subjects, run on its own env
    setup: Callable[[object, object], dict[str, dict]]  # (velmora, floor) -> env per subject
    calls: int  # calls per callgrind child
    rounds_scale: float = 1.0  # fraction of the rounds for slow cases
    results: dict = field(default_factory=dict)


# ---- subjects ---------------------------------------------------------------


def table_of(fn, period):
    return [fn(i).as_tuple() for i in range(period)]


def make_lookup(table):
    n = len(table)

    def lookup(p):
        return table[p % n]

    return lookup


def make_named_lookup(tables):
    def lookup(name, p):
        t = tables[name]
        return t[p % len(t)]

    return lookup


class PyPattern:
    __slots__ = ("name", "description", "rows", "period")

    def __init__(self, name, description, rows):
        self.name = name
        self.description = description
        self.rows = rows
        self.period = len(rows)

    def sample(self, p):
        return self.rows[p % self.period]


class PyLibrary:
    __slots__ = ("user", "defaults")

    def __init__(self, user, defaults):
        self.user = user  # name -> list of tuples
        self.defaults = defaults

    def sample(self, name, p):
        rows = self.user.get(name)
        if rows is None:
            rows = self.defaults[name]
        return rows[p % len(rows)]


class PyRecording:
    __slots__ = ("rows", "start")

    def __init__(self, rows, start):
        self.rows = rows
        self.start = start

    def sample(self, p):
        i = p - self.start
        if i < 0 or i >= len(self.rows):
            raise IndexError("Pip outside non-looping recording")
        return list(self.rows[i])


def py_build_library(entries, default_names):
    """What the library constructor checks, in plain Python."""
    if len(entries) > 1024:
        raise ValueError("Too many patterns")
    seen = set()
    total = 0
    stored = {}
    for name, description, rows in entries:
        if name in seen:
            raise ValueError("Duplicate pattern name: " + name)
        seen.add(name)
        total += len(rows)
        if total > 1 << 20:
            raise ValueError("Pattern pack is too large")
        if name in default_names:
            raise ValueError("Cannot override default pattern: " + name)
        stored[name] = (name, description, list(rows))
    return stored


def ramp(count, axes=3):
    return [tuple((i / count) * (a + 1) / axes for a in range(axes)) for i in range(count)]


def first_sampled_name(vm):
    return vm.catalogue()[15]["name"]


def default_tables(vm, names):
    """Name -> table for the names used; every other default name maps to a
    shared placeholder, so the dict has the size of the real name space."""
    placeholder = [(0.0, 0.0, 0.0)]
    tables = {row["name"]: placeholder for row in vm.catalogue()}
    for name in names:
        period = next(r["period_pips"] for r in vm.catalogue() if r["name"] == name)
        tables[name] = [vm.sample(name, i).as_tuple() for i in range(period)]
    return tables


def setup_sway(vm, fl):
    return {
        "velmora": {"f": vm.sway, "p": PIP},
        "floor": {"f": fl.floor, "p": PIP},
        "python": {"f": make_lookup(table_of(vm.sway, 128)), "p": PIP},
    }


def setup_named(name_of):
    def setup(vm, fl):
        name = name_of(vm)
        return {
            "velmora": {"f": vm.sample, "n": name, "p": PIP},
            "floor": {"f": fl.floor_named, "n": name, "p": PIP},
            "python": {"f": make_named_lookup(default_tables(vm, [name])), "n": name, "p": PIP},
        }

    return setup


def setup_pattern(vm, fl):
    rows = ramp(256)
    return {
        "velmora": {"o": vm.SampledPattern("bench_user", "", rows), "p": PIP},
        "floor": {"o": fl.Pattern("bench_user", "", rows), "p": PIP},
        "python": {"o": PyPattern("bench_user", "", rows), "p": PIP},
    }


def setup_library(name_of):
    """Sixteen user patterns of 256 rows; `name_of` picks the name sampled."""

    def setup(vm, fl):
        rows = ramp(256)
        names = [f"bench_user_{i:02d}" for i in range(16)]
        name = name_of(vm, names)
        user = {n: rows for n in names}
        return {
            "velmora": {"o": vm.PatternLibrary([vm.SampledPattern(n, "", rows) for n in names]),
                        "n": name, "p": PIP},
            "floor": {"o": fl.Library([fl.Pattern(n, "", rows) for n in names]), "n": name, "p": PIP},
            "python": {"o": PyLibrary(user, default_tables(vm, [name] if name not in user else [])),
                       "n": name, "p": PIP},
        }

    return setup


def setup_recording(vm, fl):
    rows = ramp(1024)
    return {
        "velmora": {"o": vm.SampledRecording("bench_take", ["x", "y", "z"], [list(r) for r in rows], 120.0),
                    "p": PIP},
        "floor": {"o": fl.Recording(3), "p": PIP},
        "python": {"o": PyRecording(rows, 0), "p": PIP},
    }


def catalogue_shape(vm):
    rows = vm.catalogue()
    n = len(rows)
    name_bytes = round(sum(len(r["name"].encode()) for r in rows) / n)
    description_bytes = round(sum(len(r["description"].encode()) for r in rows) / n)
    return rows, n, name_bytes, description_bytes


def setup_catalogue(vm, fl):
    rows, n, name_bytes, description_bytes = catalogue_shape(vm)
    tuples = [(r["name"], r["description"], r["period_pips"], r["dimensions"]) for r in rows]

    def py_catalogue():
        return [{"name": a, "description": b, "period_pips": c, "dimensions": d} for a, b, c, d in tuples]

    return {
        "velmora": {"f": vm.catalogue},
        "floor": {"f": lambda: fl.floor_catalogue(n, name_bytes, description_bytes)},
        "python": {"f": py_catalogue},
    }


def setup_construction(count, rows_each):
    def setup(vm, fl):
        rows = ramp(rows_each)
        names = [f"user_{i:04d}" for i in range(count)]
        default_names = {r["name"] for r in vm.catalogue()}
        entries = [(n, "", rows) for n in names]
        return {
            "velmora": {"f": vm.PatternLibrary, "a": [vm.SampledPattern(n, "", rows) for n in names]},
            "floor": {"f": fl.Library, "a": [fl.Pattern(n, "", rows) for n in names]},
            "python": {"f": lambda a: py_build_library(a, default_names), "a": entries},
        }

    return setup


CASES = [
    Case("sway", "velmora.sway(p)", "ns", "f(p)", setup_sway, 20000),
    Case("sample_procedural", 'velmora.sample("sway", p)', "ns", "f(n, p)",
         setup_named(lambda vm: "sway"), 20000),
    Case("sample_sampled", "velmora.sample(sampled, p)", "ns", "f(n, p)",
         setup_named(first_sampled_name), 20000),
    Case("pattern", "SampledPattern.sample(p)", "ns", "o.sample(p)", setup_pattern, 20000),
    Case("library_user", "PatternLibrary.sample(user, p)", "ns", "o.sample(n, p)",
         setup_library(lambda vm, names: names[-1]), 20000),
    Case("library_default", "PatternLibrary.sample(default, p)", "ns", "o.sample(n, p)",
         setup_library(lambda vm, names: first_sampled_name(vm)), 20000),
    Case("recording", "SampledRecording.sample(p)", "ns", "o.sample(p)", setup_recording, 20000),
    Case("catalogue", "velmora.catalogue()", "us", "f()", setup_catalogue, 20),
    Case("build_small", "PatternLibrary(1024 x 16 rows)", "ms", "f(a)",
         setup_construction(1024, 16), 4, 0.5),
    Case("build_large", "PatternLibrary(16 x 65535 rows)", "ms", "f(a)",
         setup_construction(16, 65535), 2, 0.3),
]

UNIT_SCALE = {"ns": 1e9, "us": 1e6, "ms": 1e3}


# ---- timing -------------------------------------------------------------------


def time_case(case, vm, fl, rounds, target):
    envs = case.setup(vm, fl)
    timers = {s: timeit.Timer(case.stmt, globals=envs[s]) for s in SUBJECTS}
    # One call count for all three subjects, sized on the velmora call.
    number, _ = timers["velmora"].autorange()
    once = timers["velmora"].timeit(number) / number
    number = max(1, int(target / once)) if once > 0 else number
    samples = {s: [] for s in SUBJECTS}
    ratios = {"floor": [], "python": []}
    for r in range(max(3, int(rounds * case.rounds_scale))):
        order = SUBJECTS[r % 3:] + SUBJECTS[:r % 3]
        per = {s: timers[s].timeit(number) / number for s in order}
        for s in SUBJECTS:
            samples[s].append(per[s])
        ratios["floor"].append(per["velmora"] / per["floor"])
        ratios["python"].append(per["velmora"] / per["python"])
    scale = UNIT_SCALE[case.unit]
    case.results = {
        **{s: statistics.median(samples[s]) * scale for s in SUBJECTS},
        "x_floor": statistics.median(ratios["floor"]),
        "x_python": statistics.median(ratios["python"]),
        "spread": (max(samples["velmora"]) - min(samples["velmora"])) / statistics.median(samples["velmora"]),
    }


def fmt(v):
    if v >= 100:
        return f"{v:.0f}"
    if v >= 10:
        return f"{v:.1f}"
    return f"{v:.2f}"


def print_timing_table(cases):
    print(f"{'call':<36} {'unit':>4} {'velmora':>9} {'floor':>9} {'python':>9} "
          f"{'-floor':>8} {'x floor':>8} {'x python':>8} {'spread':>7}")
    for c in cases:
        r = c.results
        print(f"{c.label:<36} {c.unit:>4} {fmt(r['velmora']):>9} {fmt(r['floor']):>9} {fmt(r['python']):>9} "
              f"{fmt(r['velmora'] - r['floor']):>8} {r['x_floor']:>8.2f} {r['x_python']:>8.2f} "
              f"{r['spread'] * 100:>6.0f}%")


def time_references(fl, rounds, target):
    """The bare floors side by side, and the timeit loop itself."""
    stmts = [
        ("empty timeit loop", "pass", {}),
        ("floor(p)", "f(p)", {"f": fl.floor, "p": PIP}),
        ("floor_noconvert(p)", "f(p)", {"f": fl.floor_noconvert, "p": PIP}),
        ('floor_named("sway", p)', "f(n, p)", {"f": fl.floor_named, "n": "sway", "p": PIP}),
    ]
    timers = [(label, timeit.Timer(stmt, globals=env)) for label, stmt, env in stmts]
    number, _ = timers[1][1].autorange()
    number = max(number, int(number * target / 0.2))
    samples = {label: [] for label, _ in timers}
    for _ in range(rounds):
        for label, t in timers:
            samples[label].append(t.timeit(number) / number * 1e9)
    return [(label, statistics.median(v)) for label, v in samples.items()]


# ---- callgrind ------------------------------------------------------------------


def callgrind_child(floor_dir, key, subject, calls):
    vm, fl = import_modules(floor_dir)
    case = next(c for c in CASES if c.key == key)
    envs = case.setup(vm, fl)
    timeit.Timer(case.stmt, globals=envs[subject if subject != "none" else "velmora"]).timeit(calls)


def callgrind_instructions(valgrind, floor_dir, key, subject, calls):
    with tempfile.TemporaryDirectory(prefix="velmora_cg_") as tmp:
        out = os.path.join(tmp, "callgrind.out")
        cmd = [valgrind, "--tool=callgrind", f"--callgrind-out-file={out}", "--quiet",
               sys.executable, os.path.abspath(__file__), "--floor-dir", floor_dir,
               "--child", key, subject, str(calls)]
        env = dict(os.environ, PYTHONHASHSEED="0")
        proc = subprocess.run(cmd, env=env, capture_output=True, text=True)
        if proc.returncode != 0:
            raise RuntimeError(f"callgrind run {key}/{subject} failed:\n{proc.stderr[-2000:]}")
        with open(out) as f:
            for line in f:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
    raise RuntimeError(f"no instruction total in callgrind output for {key}/{subject}")


def run_callgrind(cases, floor_dir, jobs):
    valgrind = shutil.which("valgrind")
    if valgrind is None:
        print("valgrind not found: skipping the instruction counts")
        return
    runs = []
    # The slow set-ups (the large library) start first, so they overlap the rest.
    for c in sorted(cases, key=lambda c: c.rounds_scale):
        runs.append((c.key, "none", 0))
        runs.extend((c.key, s, c.calls) for s in SUBJECTS)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {run: pool.submit(callgrind_instructions, valgrind, floor_dir, *run) for run in runs}
        counts = {run: f.result() for run, f in futures.items()}
    print(f"{'call':<36} {'calls':>6} {'velmora':>10} {'floor':>10} {'python':>10} "
          f"{'-floor':>9} {'x floor':>8}")
    for c in cases:
        base = counts[(c.key, "none", 0)]
        per = {s: (counts[(c.key, s, c.calls)] - base) / c.calls for s in SUBJECTS}
        print(f"{c.label:<36} {c.calls:>6} {per['velmora']:>10.0f} {per['floor']:>10.0f} "
              f"{per['python']:>10.0f} {per['velmora'] - per['floor']:>9.0f} "
              f"{per['velmora'] / per['floor']:>8.2f}")


# ---- size and import time -------------------------------------------------------


def report_size(vm):
    path = vm.__file__
    # the tables are in the native core that the module links, beside it
    core = os.path.join(os.path.dirname(path), "libvelmora_core.so")
    size = os.path.getsize(path) + (os.path.getsize(core) if os.path.isfile(core) else 0)
    rows = vm.catalogue()[15:]
    raw = sum(r["period_pips"] * 24 for r in rows)
    print(f"module file        {os.path.getsize(path):>12,} bytes  ({os.path.basename(path)})")
    if os.path.isfile(core):
        print(f"shared core        {os.path.getsize(core):>12,} bytes  (libvelmora_core.so)")
    print(f"raw table bytes    {raw:>12,} bytes  ({len(rows)} sampled patterns x period x 24)")
    if raw:
        print(f"file / tables      {size / raw:>12.3f}   (overhead {size - raw:,} bytes)")


def report_import_time(runs):
    selfs, cumuls = [], []
    pattern = re.compile(r"import time:\s+(\d+)\s+\|\s+(\d+)\s+\|\s*velmora\s*$")
    for _ in range(runs):
        proc = subprocess.run([sys.executable, "-X", "importtime", "-c", "import velmora"],
                              capture_output=True, text=True, check=True)
        for line in proc.stderr.splitlines():
            m = pattern.match(line)
            if m:
                selfs.append(int(m.group(1)))
                cumuls.append(int(m.group(2)))
    if not selfs:
        print("import time: no line for velmora in -X importtime output")
        return
    print(f"import velmora     self {statistics.median(selfs):>7.0f} us, cumulative "
          f"{statistics.median(cumuls):>7.0f} us  (median of {len(selfs)}; "
          f"self min {min(selfs)}, max {max(selfs)})")


# ---- main -------------------------------------------------------------------------


def import_modules(floor_dir):
    sys.path.insert(0, os.path.abspath(floor_dir))
    vm = importlib.import_module("velmora")
    fl = importlib.import_module("velmora_bench_floor")
    return vm, fl


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--floor-dir", required=True, help="folder holding the velmora_bench_floor module")
    ap.add_argument("--rounds", type=int, default=21, help="timing rounds per call kind (default 21)")
    ap.add_argument("--target", type=float, default=0.01,
                    help="seconds per subject per round (default 0.01)")
    ap.add_argument("--only", nargs="*", help="keys of the call kinds to run (default: all)")
    ap.add_argument("--callgrind", action="store_true", help="also count instructions under callgrind")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1),
                    help="parallel callgrind children (default min(8, cpus))")
    ap.add_argument("--child", nargs=3, metavar=("KEY", "SUBJECT", "CALLS"), help=argparse.SUPPRESS)
    args = ap.parse_args(argv)

    if args.child:
        key, subject, calls = args.child
        callgrind_child(args.floor_dir, key, subject, int(calls))
        return 0

    vm, fl = import_modules(args.floor_dir)
    cases = [c for c in CASES if not args.only or c.key in args.only]
    n_rows = len(vm.catalogue())
    load = os.getloadavg()
    print(f"velmora {vm.__file__}")
    print(f"Python {platform.python_version()} on {platform.machine()}, {os.cpu_count()} cpus, "
          f"load {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}; catalogue rows {n_rows}")
    print(f"timeit: {args.rounds} rounds x ~{args.target * 1e3:.0f} ms per subject, medians; "
          f"ratios are medians of per-round ratios; spread = (max-min)/median of velmora")
    print()
    for c in cases:
        time_case(c, vm, fl, args.rounds, args.target)
    print_timing_table(cases)
    print()
    print("references (ns per call): " + ", ".join(
        f"{label} {v:.1f}" for label, v in time_references(fl, args.rounds, args.target)))
    print()
    report_size(vm)
    report_import_time(15)
    if args.callgrind:
        print()
        print("instructions per call (callgrind; (N calls - 0 calls) / N, timeit loop included)")
        run_callgrind(cases, args.floor_dir, args.jobs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
