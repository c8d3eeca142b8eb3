"""Renders a whole song of one pattern for a rig of fixtures into an .npz file,
with velmora_bulk: every pip of the song, every fixture, x y z.

Fixture k samples pip `pip + k * spread`, so it runs `k * spread` pips ahead
of fixture 0. The song is rendered in blocks of bars, with a progress line per
block; the file holds `offsets` (pips, fixtures, x y z), `pips`, `spread`,
`bpm` and `pattern`.

  python examples/bulk_render.py --out song.npz                  # 3 minutes at 128 BPM, 64 fixtures
  python examples/bulk_render.py --pattern helix --minutes 1 --fixtures 16 --out helix.npz
"""

from __future__ import annotations

import argparse
import math
import time

import numpy as np

import velmora
import velmora_bulk

BAR_PIPS = 4 * velmora.PIPS_PER_BEAT
BLOCK_BARS = 16


def render(pattern: str, bpm: float, minutes: float, fixtures: int, spread: int,
           report: bool = True) -> np.ndarray:
    """Offsets of shape (pips of the song, fixtures, 3)."""
    pips = math.ceil(minutes * bpm) * velmora.PIPS_PER_BEAT
    offsets = np.arange(fixtures, dtype=np.int64) * spread
    out = np.empty((pips, fixtures, 3))
    block = BLOCK_BARS * BAR_PIPS
    started = time.perf_counter()
    for first in range(0, pips, block):
        last = min(first + block, pips)
        out[first:last] = velmora_bulk.sample_fixtures(pattern, range(first, last), offsets)
        if report:
            bar = last // BAR_PIPS
            print(f"  bar {bar:4d} of {pips // BAR_PIPS} ({100 * last / pips:5.1f} %), "
                  f"{time.perf_counter() - started:.2f} s", flush=True)
    return out


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--pattern", default="beat_four_floor_figure8")
    ap.add_argument("--bpm", type=float, default=128.0)
    ap.add_argument("--minutes", type=float, default=3.0)
    ap.add_argument("--fixtures", type=int, default=64)
    ap.add_argument("--spread", type=int, default=4, help="pips between neighbouring fixtures")
    ap.add_argument("--out", required=True, help="the .npz file to write")
    args = ap.parse_args()

    print(f"{args.pattern}: {args.minutes:g} min at {args.bpm:g} BPM, {args.fixtures} fixtures "
          f"{args.spread} pips apart")
    offsets = render(args.pattern, args.bpm, args.minutes, args.fixtures, args.spread)
    np.savez(args.out, offsets=offsets, pips=np.arange(len(offsets)), spread=args.spread,
             bpm=args.bpm, pattern=args.pattern)
    print(f"wrote {args.out}: {offsets.shape[0]} pips x {offsets.shape[1]} fixtures x 3, "
          f"{offsets.nbytes / 2**20:.1f} MiB")


if __name__ == "__main__":
    main()
