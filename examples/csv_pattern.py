"""A user pattern from a CSV file: one row per pip with columns x, y, z
(lines starting with # are comments), checked by SampledPattern and layered
over the built-ins by a PatternLibrary, then printed at every eighth of its
period beside the built-in bounce.

  python examples/csv_pattern.py                     # reads examples/wobble.csv
  python examples/csv_pattern.py my_pattern.csv --name my_pattern
"""

from __future__ import annotations

import argparse
import csv
from pathlib import Path

import velmora


def read_rows(path: Path) -> list[tuple[float, float, float]]:
    with path.open(newline="") as f:
        lines = (line for line in f if not line.lstrip().startswith("#"))
        return [(float(r["x"]), float(r["y"]), float(r["z"])) for r in csv.DictReader(lines)]


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("csv", nargs="?", type=Path, default=Path(__file__).with_name("wobble.csv"))
    ap.add_argument("--name", default="wobble")
    args = ap.parse_args()

    pattern = velmora.SampledPattern(args.name, f"Loaded from {args.csv.name}", read_rows(args.csv))
    library = velmora.PatternLibrary([pattern])
    row = library.catalogue()[-1]
    print(f"{row['name']}: {row['period_pips']} pips, dimensions {row['dimensions']}")
    # Eighths of the period: wobble's y is 0 at the quarters and peaks half-way
    # between them.
    step = max(pattern.period_pips // 8, 1)
    for pip in range(0, pattern.period_pips + 1, step):
        print(f"pip {pip:4d}  {args.name} {library.sample(args.name, pip).as_tuple()}"
              f"  bounce {library.sample('bounce', pip).as_tuple()}")


if __name__ == "__main__":
    main()
