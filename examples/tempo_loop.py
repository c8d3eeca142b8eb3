"""A tempo-driven loop from a wall clock: the way a light or animation
controller runs a pattern.

The beat position is integrated from the clock at the current tempo, so a
tempo change never makes the pattern jump: the beat keeps counting from where
it is, and the pip follows it (pip = floor(beat * 64)).

  python examples/tempo_loop.py                 # two seconds at 120 BPM, then 90 BPM
  python examples/tempo_loop.py --seconds 10 --pattern orbit_harmonic_03
"""

from __future__ import annotations

import argparse
import math
import time

import velmora


class BeatClock:
    """Beats since start at a tempo that may change while it runs."""

    def __init__(self, bpm: float, now: float) -> None:
        self.bpm = bpm
        self._beat = 0.0
        self._at = now

    def beat(self, now: float) -> float:
        self._beat += (now - self._at) * self.bpm / 60.0
        self._at = now
        return self._beat

    def set_tempo(self, bpm: float, now: float) -> None:
        self.beat(now)  # bank the beats played at the old tempo
        self.bpm = bpm


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--pattern", default="circle", help="any built-in pattern name")
    ap.add_argument("--seconds", type=float, default=2.0)
    ap.add_argument("--fps", type=float, default=10.0)
    args = ap.parse_args()

    start = time.monotonic()
    clock = BeatClock(120.0, start)
    frame = 0
    while True:
        now = time.monotonic()
        elapsed = now - start
        if elapsed >= args.seconds:
            break
        if clock.bpm == 120.0 and elapsed >= args.seconds / 2:
            clock.set_tempo(90.0, now)  # the tempo changes half-way
        beat = clock.beat(now)
        pip = math.floor(beat * velmora.PIPS_PER_BEAT)
        x, y, z = velmora.sample(args.pattern, pip).as_tuple()
        print(f"{elapsed:6.2f} s  {clock.bpm:5.1f} BPM  beat {beat:7.3f}  pip {pip:5d}  "
              f"x {x:+.3f}  y {y:+.3f}  z {z:+.3f}")
        frame += 1
        # sleep to the next frame of the wall clock, not a fixed delay
        time.sleep(max(0.0, start + frame / args.fps - time.monotonic()))


if __name__ == "__main__":
    main()
