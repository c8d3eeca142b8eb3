#!/usr/bin/env python3
"""Design aid: build one family's tables straight from the generator, check
them, and draw the sixteen members side by side.

  tools/family_sheet.py wave            # writes build/sheets/wave.png
  tools/family_sheet.py beat_house_classic --out /tmp/sheets

For each member it reports the table-rule faults, the peak and the highest
axis; for the family, the largest likeness of two members (the measure of
tests/python/test_pack_distinct.py; near copies are above its threshold).
Each panel shows x (blue), y (orange) and z (green) over the loop, and the
x-y path (grey, coloured by z when z moves) beside it.
"""

from __future__ import annotations

import argparse
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "src" / "packs" / "gen"))

import checks  # noqa: E402
import generate  # noqa: E402
import rows as pack_rows  # noqa: E402


def load_measure():
    path = ROOT / "tests" / "python" / "test_pack_distinct.py"
    src = path.read_text()
    # only the measure, not the test module's fixtures
    start = src.index("\nN = 256")
    end = src.index("\nFAMILIES = ")
    ns: dict = {}
    import numpy
    ns["np"] = numpy
    import itertools
    ns["itertools"] = itertools
    import math
    ns["math"] = math
    exec(compile(src[start:end], str(path), "exec"), ns)
    return ns


def build(rows):
    out = {}
    for row in rows:
        values, faults = generate._build_one(row)
        out[row.name] = (values, faults)
    return out


def _cell(k, cols, lines, left, width):
    """[x0, y0, w, h] of part of panel k, in figure fractions."""
    col, line = k % cols, k // cols
    pw, ph = 1.0 / cols, 1.0 / lines
    return [col * pw + (0.04 + left * 0.92) * pw, 1 - (line + 1) * ph + 0.12 * ph,
            width * 0.92 * pw, 0.74 * ph]


def draw(rows, built, path: Path) -> None:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    n = len(rows)
    cols = 4
    lines = -(-n // cols)
    fig = plt.figure(figsize=(cols * 4.2, lines * 3.3), dpi=80)
    for k, row in enumerate(rows):
        values, _ = built[row.name]
        # time plot on the left three quarters, the x-y path beside it, so
        # neither hides part of the other
        ax = fig.add_axes(_cell(k, cols, lines, 0.0, 0.70))
        xs = [v[0] for v in values]
        ys = [v[1] for v in values]
        zs = [v[2] for v in values]
        ax.plot(xs, color="tab:blue", lw=1)
        ax.plot(ys, color="tab:orange", lw=1)
        if row.dims == 3:
            ax.plot(zs, color="tab:green", lw=1)
        for b in range(0, row.period, 64):
            ax.axvline(b, color="0.85", lw=0.5, zorder=0)
        ax.set_ylim(-1.05, 1.05)
        ax.set_xlim(0, row.period)
        ax.set_title(row.name, fontsize=9)
        ax.tick_params(labelsize=6)
        inset = fig.add_axes(_cell(k, cols, lines, 0.73, 0.27), aspect="equal")
        if row.dims == 3:
            inset.scatter(xs, ys, c=zs, s=1, cmap="viridis", vmin=-1, vmax=1)
        else:
            inset.plot(xs, ys, color="0.3", lw=0.7)
        inset.plot([xs[0]], [ys[0]], "o", color="red", ms=2)
        inset.set_xlim(-1, 1)
        inset.set_ylim(-1, 1)
        inset.set_xticks([])
        inset.set_yticks([])
    path.parent.mkdir(parents=True, exist_ok=True)
    fig.savefig(path)
    plt.close(fig)


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("family", help="family key, e.g. wave, accent, beat_house_classic")
    ap.add_argument("--out", type=Path, default=ROOT / "build" / "sheets")
    ap.add_argument("--no-picture", action="store_true")
    args = ap.parse_args(argv)
    fams = pack_rows.families()
    if args.family not in fams:
        raise SystemExit(f"no family {args.family}; families: {' '.join(fams)}")
    rows = fams[args.family]
    designs = generate._designs(sorted({r.pack for r in rows}))
    rows = [r for r in rows if r.name in designs]
    if not rows:
        raise SystemExit(f"no member of {args.family} has a design yet")
    built = build(rows)
    bad = 0
    for row in rows:
        values, faults = built[row.name]
        peak = max(abs(c) for v in values for c in v)
        print(f"{row.name:32s} P {row.period:4d} D {checks.highest_axis(values)} "
              f"peak {peak:.6f}  {'; '.join(faults[:3]) if faults else 'ok'}")
        bad += bool(faults)
    m = load_measure()
    tables = {r.name: built[r.name][0] for r in rows}
    shapes = {n: m["normalised"](t) for n, t in tables.items()}
    worst = max(((m["likeness"](shapes[a], shapes[b]), a, b)
                 for i, a in enumerate(shapes) for b in list(shapes)[i + 1:]), default=None)
    if worst:
        print(f"largest likeness {worst[0]:.4f} ({worst[1]} / {worst[2]}); "
              f"threshold {m['THRESHOLD']}")
    copies = m["near_copies"](tables)
    for a, b, s in copies:
        print(f"near copies: {a} / {b}: {s}")
    if not args.no_picture:
        path = args.out / f"{args.family}.png"
        draw(rows, built, path)
        print(f"wrote {path}")
    return 1 if bad or copies else 0


if __name__ == "__main__":
    sys.exit(main())
