"""A fixture array: sixteen fixtures sample one pattern, each a little later
than the one before, so the motion travels along the row like a wave, from
fixture 0 to fixture 15.

  python examples/fixture_array.py                   # prints one beat
  python examples/fixture_array.py --plot out.png    # plots x of every fixture over a bar
"""

from __future__ import annotations

import argparse

import velmora

FIXTURES = 16


def offsets(pattern: str, pip: int, spread_pips: int) -> list[velmora.Offset3]:
    """Fixture k lags: it shows now what fixture 0 showed `k * spread_pips` pips ago."""
    return [velmora.sample(pattern, pip - k * spread_pips) for k in range(FIXTURES)]


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--pattern", default="sway")
    ap.add_argument("--spread", type=int, default=8, help="pips each fixture lags the one before")
    ap.add_argument("--plot", metavar="PNG", help="write a plot instead of printing")
    args = ap.parse_args()

    if args.plot:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        pips = range(4 * velmora.PIPS_PER_BEAT)
        fig, ax = plt.subplots(figsize=(8, 4))
        for k in range(FIXTURES):
            ax.plot(pips, [velmora.sample(args.pattern, p - k * args.spread).x + 2.2 * k
                           for p in pips], lw=1)
        ax.set_yticks([2.2 * k for k in range(FIXTURES)], [str(k) for k in range(FIXTURES)])
        ax.set_xlabel("pip")
        ax.set_ylabel("fixture (x of each, stacked)")
        ax.set_title(f"{args.pattern}: {FIXTURES} fixtures, {args.spread} pips apart")
        fig.savefig(args.plot, dpi=100)
        print(f"wrote {args.plot}")
        return

    print(f"{args.pattern}, {FIXTURES} fixtures {args.spread} pips apart; x per fixture")
    for pip in range(0, velmora.PIPS_PER_BEAT + 1, 8):
        row = offsets(args.pattern, pip, args.spread)
        print(f"pip {pip:3d} " + " ".join(f"{o.x:+.2f}" for o in row))


if __name__ == "__main__":
    main()
