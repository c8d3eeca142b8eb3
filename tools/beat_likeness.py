#!/usr/bin/env python3
"""Design aid: how alike one motion draws two styles of club and dancefloor.

  tools/beat_likeness.py                 # pairs above the threshold per motion
  tools/beat_likeness.py --worst 10      # and the ten most alike pairs of each
  tools/beat_likeness.py --motions bounce dive --styles disco techno_drive

Builds the beat tables straight from the generator (no module build) and
applies the cross-style velocity likeness of tests/python/test_pack_distinct.py
to every pair of styles within each motion, club and dancefloor together.
With --position it applies the within-family (position) measure instead.
"""

from __future__ import annotations

import argparse
import collections
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "src" / "packs" / "gen"))
sys.path.insert(0, str(ROOT / "tools"))

import generate  # noqa: E402
import rows as pack_rows  # noqa: E402
from family_sheet import load_measure  # noqa: E402


def _build(row):
    return row.name, generate._build_one(row)[0]


def main(argv=None) -> int:
    meas = load_measure()
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--worst", type=int, default=0, help="print the N most alike pairs per motion")
    ap.add_argument("--motions", nargs="+", default=None)
    ap.add_argument("--styles", nargs="+", default=None, help="only pairs among these styles")
    ap.add_argument("--position", action="store_true", help="measure positions, not velocity")
    ap.add_argument("--jobs", type=int, default=8)
    args = ap.parse_args(argv)
    motions = args.motions or list(pack_rows.BEAT_MOTIONS)
    rows = [r for r in pack_rows.all_rows() if r.pack in ("club", "dancefloor")]
    by_motion = collections.defaultdict(list)
    for r in rows:
        for m in pack_rows.BEAT_MOTIONS:
            if r.name.endswith("_" + m):
                style = r.name[len("beat_"):-len(m) - 1]
                if m in motions and (args.styles is None or style in args.styles):
                    by_motion[m].append((style, r))
                break
    todo = [r for m in by_motion for _, r in by_motion[m]]
    with ProcessPoolExecutor(args.jobs) as ex:
        tables = dict(ex.map(_build, todo, chunksize=8))
    if args.position:
        shape, alike = meas["normalised"], meas["likeness"]
    else:
        shape, alike = meas["velocity"], meas["velocity_likeness"]
    threshold = meas["THRESHOLD"]
    total = 0
    count = collections.Counter()
    for mo in motions:
        members = by_motion[mo]
        shapes = {s: shape(tables[r.name]) for s, r in members}
        styles = list(shapes)
        pairs = []
        for i, a in enumerate(styles):
            for b in styles[i + 1:]:
                pairs.append((alike(shapes[a], shapes[b]), a, b))
        pairs.sort(reverse=True)
        above = [p for p in pairs if p[0] > threshold]
        total += len(above)
        for _, a, b in above:
            count[a] += 1
            count[b] += 1
        print(f"{mo:10s} {len(above):5d} of {len(pairs)} above {threshold}"
              f"   worst {pairs[0][0]:.4f} {pairs[0][1]} / {pairs[0][2]}")
        for s, a, b in pairs[:args.worst]:
            print(f"    {s:.4f} {a} / {b}")
    print(f"total {total}")
    if count:
        print("most often: " + ", ".join(f"{s} {c}" for s, c in count.most_common(12)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
