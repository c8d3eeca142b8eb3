"""Sample a few patterns over one bar at a given tempo, the way a caller
driving lights or animation would: turn elapsed seconds into a pip, ask for
the offset, apply it."""

import math

import velmora

BPM = 120.0            # tempo of the music
BEAT_ZERO = 0.25       # seconds into the track where beat 0 falls
FRAME_RATE = 8         # frames per beat we print (a real caller runs at 60 fps)


def pip_at(seconds: float, bpm: float = BPM, beat_zero: float = BEAT_ZERO) -> int:
    """Seconds on the track's clock to the pip (1/64 beat) playing then."""
    beats = (seconds - beat_zero) * bpm / 60.0
    return math.floor(beats * velmora.PIPS_PER_BEAT)


def fmt(o: velmora.Offset3) -> str:
    return "(" + ", ".join(f"{c:+.3f}" for c in o.as_tuple()) + ")"


# A user pattern: one row per pip of a one-beat loop, a sideways nudge.
nudge = velmora.SampledPattern("nudge", "One-beat side nudge",
                               [(0.5 * math.sin(math.tau * p / 64), 0.0, 0.0) for p in range(64)])
# The library samples its own patterns by name and every built-in. A user
# pattern cannot shadow a built-in: a different pattern under a built-in name
# is refused ("Cannot override default pattern: <name>").
library = velmora.PatternLibrary([nudge])

print(f"{velmora.__doc__}: {velmora.PIPS_PER_BEAT} pips per beat, "
      f"{len(velmora.catalogue())} built-in patterns")
print(f"one bar at {BPM:g} BPM, beat 0 at {BEAT_ZERO:g} s")
print(f"{'time s':>7} {'pip':>5}  {'bounce':<24} {'circle':<24} {'lfo_breathe':<24} nudge")
seconds_per_beat = 60.0 / BPM
for frame in range(4 * FRAME_RATE + 1):
    t = BEAT_ZERO + frame * seconds_per_beat / FRAME_RATE
    pip = pip_at(t)
    print(f"{t:7.4f} {pip:5d}  {fmt(velmora.bounce(pip)):<24} {fmt(velmora.circle(pip)):<24} "
          f"{fmt(velmora.sample('lfo_breathe', pip)):<24} {fmt(library.sample('nudge', pip))}")
