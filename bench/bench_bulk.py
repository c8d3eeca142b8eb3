"""Bulk sampling against its references, on one input of 10^6 pips.

In one run, each subject timed over the same pips:

  per-call    velmora.sample(name, p) for every pip in a Python loop (a sampled name)
  bulk        velmora_bulk.sample(name, pips) for a sampled and a procedural name
  copy        numpy.copy of an array of the output's size (10^6 x 3 float64, 24 MB)
  native      a C++ loop over the same sampler into a buffer of that size
              (bench_bulk_native.cpp, run as a child process)

Times are medians over the rounds, in ns per pip; the ratios set them against
the goals. Then the installed size of the distribution.

Usage: python bench/bench_bulk.py --native build/bench/bench/velmora_bench_bulk_native
"""

from __future__ import annotations

import argparse
import os
import platform
import statistics
import subprocess
import sys
import tempfile
import time
from importlib.metadata import distribution

import numpy as np

import velmora
import velmora_bulk

COUNT = 10**6
PROCEDURAL = "helix"


def median_ns_per_pip(fn, rounds: int) -> tuple[float, float]:
    times = []
    for _ in range(rounds):
        t0 = time.perf_counter_ns()
        fn()
        times.append((time.perf_counter_ns() - t0) / COUNT)
    return statistics.median(times), min(times)


def per_call_loop(name: str, pips: list[int]):
    sample = velmora.sample

    def run():
        for p in pips:
            sample(name, p)

    return run


def installed_size() -> tuple[int, list[tuple[str, int]]]:
    files = []
    for f in distribution("velmora").files or []:
        path = f.locate()
        if os.path.isfile(path):
            files.append((str(f), os.path.getsize(path)))
    return sum(s for _, s in files), files


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--native", required=True, help="the velmora_bench_bulk_native program")
    ap.add_argument("--rounds", type=int, default=21, help="rounds of the bulk, copy and native subjects")
    ap.add_argument("--call-rounds", type=int, default=5, help="rounds of the per-call loop (default 5)")
    args = ap.parse_args(argv)

    sampled = velmora.catalogue()[15]["name"]
    pips = np.arange(-COUNT // 2, COUNT - COUNT // 2, dtype=np.int32)
    as_list = pips.tolist()
    template = np.ones((COUNT, 3))
    load = os.getloadavg()
    print(f"velmora {velmora.__file__}")
    print(f"velmora_bulk {velmora_bulk.__file__}")
    print(f"Python {platform.python_version()} on {platform.machine()}, {os.cpu_count()} cpus, "
          f"load {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}; NumPy {np.__version__}")
    print(f"input: {COUNT} int32 pips {pips[0]}..{pips[-1]}; sampled name {sampled}, procedural {PROCEDURAL}")
    print()

    velmora_bulk.sample(sampled, pips)  # first touch of the tables and of NumPy's allocator
    results = {
        "per-call velmora.sample (sampled)": median_ns_per_pip(per_call_loop(sampled, as_list), args.call_rounds),
        "velmora_bulk.sample (sampled)": median_ns_per_pip(lambda: velmora_bulk.sample(sampled, pips), args.rounds),
        "velmora_bulk.sample (procedural)": median_ns_per_pip(
            lambda: velmora_bulk.sample(PROCEDURAL, pips), args.rounds),
        "numpy.copy of 24 MB": median_ns_per_pip(lambda: np.copy(template), args.rounds),
    }
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "pips.i32")
        pips.tofile(path)
        out = subprocess.run([args.native, path, str(args.rounds), sampled, PROCEDURAL],
                             capture_output=True, text=True, check=True).stdout
    native = {}
    for line in out.splitlines():
        name, med, low = line.split()
        native[name] = (float(med), float(low))
    results["native loop (sampled)"] = native[sampled]
    results["native loop (procedural)"] = native[PROCEDURAL]

    width = max(map(len, results))
    print(f"{'subject':<{width}}  {'ns/pip':>8}  {'min':>8}  {'Mpips/s':>8}")
    for label, (med, low) in results.items():
        print(f"{label:<{width}}  {med:8.3f}  {low:8.3f}  {1e3 / med:8.1f}")
    print()

    call = results["per-call velmora.sample (sampled)"][0]
    bulk = results["velmora_bulk.sample (sampled)"][0]
    proc = results["velmora_bulk.sample (procedural)"][0]
    copy = results["numpy.copy of 24 MB"][0]
    loop = results["native loop (procedural)"][0]
    goals = [
        ("bulk sampled vs per-call throughput", call / bulk, ">= 100x", call / bulk >= 100),
        ("bulk sampled time / numpy.copy time", bulk / copy, "<= 2x", bulk / copy <= 2),
        ("bulk procedural time / native loop time", proc / loop, "<= 1.25x", proc / loop <= 1.25),
    ]
    for label, ratio, goal, met in goals:
        print(f"{label:<42} {ratio:8.2f}x  goal {goal:<8} {'met' if met else 'missed'}")
    print()

    total, files = installed_size()
    print(f"installed size of the velmora distribution: {total} bytes ({total / 2**20:.2f} MiB)")
    for name, size in sorted(files, key=lambda f: -f[1])[:4]:
        print(f"  {size:>10}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
