"""Building blocks shared by the table designs.

Every block is a pure function of its arguments, so tables are exactly
periodic and identical on every build. Angles use math.pi; nothing here keeps
state or reads a clock.
"""

from __future__ import annotations

import hashlib
import math
from typing import Callable, Iterable, Sequence

Triple = tuple[float, float, float]
TAU = 2.0 * math.pi


def smoothstep(u: float) -> float:
    """3u^2 - 2u^3 on [0, 1], clamped outside."""
    if u <= 0.0:
        return 0.0
    if u >= 1.0:
        return 1.0
    return u * u * (3.0 - 2.0 * u)


def raised_cosine(u: float) -> float:
    """0 at u = 0 and u = 1, 1 at u = 0.5; zero outside [0, 1]."""
    if u <= 0.0 or u >= 1.0:
        return 0.0
    return 0.5 - 0.5 * math.cos(TAU * u)


def sin2_stroke(local: float, length: float) -> float:
    """The rudiment envelope sin^2(pi * local / length): zero at the start
    pip, peak 1 at the middle, zero again at `length`; zero outside."""
    if local <= 0.0 or local >= length:
        return 0.0
    s = math.sin(math.pi * local / length)
    return s * s


def circular_distance(p: float, q: float, period: float) -> float:
    """Signed distance p - q folded into [-period/2, period/2)."""
    d = (p - q) % period
    if d >= period / 2:
        d -= period
    return d


def periodic_hermite(points: Sequence[tuple[float, float]], period: int,
                     p: float) -> float:
    """Periodic Catmull-Rom interpolation through (time, value) control
    points sorted by time in [0, period). Tangents wrap around the seam, so
    the loop is as smooth across it as anywhere else."""
    n = len(points)
    t = p % period
    i = 0
    while i + 1 < n and points[i + 1][0] <= t:
        i += 1
    t0, v0 = points[i]
    t1, v1 = points[(i + 1) % n]
    if i + 1 >= n:
        t1 += period
    tm, vm = points[i - 1]
    if i - 1 < 0:
        tm -= period
    t2, v2 = points[(i + 2) % n]
    if i + 2 >= n:
        t2 += period
    h = t1 - t0
    m0 = (v1 - vm) / (t1 - tm) * h
    m1 = (v2 - v0) / (t2 - t0) * h
    u = (t - t0) / h
    u2 = u * u
    u3 = u2 * u
    return ((2 * u3 - 3 * u2 + 1) * v0 + (u3 - 2 * u2 + u) * m0
            + (-2 * u3 + 3 * u2) * v1 + (u3 - u2) * m1)


def sha256_unit(key: str) -> float:
    """A value in [-1, 1) derived from SHA-256 of `key` (e.g. "name:index")."""
    digest = hashlib.sha256(key.encode("utf-8")).digest()
    n = int.from_bytes(digest[:8], "big")
    return n / 2.0 ** 63 - 1.0


def sample_curve(period: int, fn: Callable[[int], Triple]) -> list[Triple]:
    """fn(p) for every pip p of one loop."""
    return [tuple(float(c) for c in fn(p)) for p in range(period)]


class Designs(dict):
    """name -> design of one module's tables: a function of the catalogue
    row returning its `period` raw (x, y, z) triples."""

    def design(self, fn):
        """Decorator: registers `fn` under its own name."""
        self[fn.__name__] = fn
        return fn

    def member(self, name, fn, *params):
        """Registers fn(row, *params) under `name`: the members of a family
        share one function and differ by their parameters."""
        def table(row):
            return fn(row, *params)
        table.__name__ = name
        self[name] = table


def curve_to_peak(row, fn: Callable[[int], Triple]) -> list[Triple]:
    """fn sampled over the row's loop and scaled to the row's peak."""
    return scale_to_peak(sample_curve(row.period, fn), row.peak)


def peak_of(values: Iterable[Triple]) -> float:
    return max(abs(c) for v in values for c in v)


def scale_to_peak(values: Sequence[Triple], peak: float) -> list[Triple]:
    """Scale all three axes by one factor so the largest |component| is
    exactly `peak`. The component(s) at the maximum are set to +-peak
    directly, so rounding cannot move the peak."""
    top = peak_of(values)
    if top == 0.0:
        raise ValueError("cannot scale a table that is zero throughout")
    k = peak / top
    out = []
    for v in values:
        out.append(tuple(math.copysign(peak, c) if abs(c) == top else c * k
                         for c in v))
    return out


# ---- events on the pip grid ------------------------------------------------

def nearest_pip(num: int, den: int) -> int:
    """num / den rounded to the nearest whole pip, halves up."""
    return (2 * num + den) // (2 * den)


def bjorklund(onsets: int, steps: int) -> list[int]:
    """Step indices of the Bjorklund (Euclidean) rhythm E(onsets, steps),
    starting on an onset: groups are paired off until one remainder is left."""
    groups = [[1] for _ in range(onsets)] + [[0] for _ in range(steps - onsets)]
    while True:
        head = sum(1 for g in groups if g == groups[0])
        rest = groups[head:]
        if len(rest) <= 1:
            break
        m = min(head, len(rest))
        groups = ([groups[i] + rest[i] for i in range(m)]
                  + groups[m:head] + rest[m:])
    flat = [b for g in groups for b in g]
    return [i for i, b in enumerate(flat) if b]


def hit_envelope(d: float, attack: float, decay: float) -> float:
    """A hit whose peak 1 sits on its onset (d = 0): raised-cosine rise over
    `attack` pips before it and raised-cosine fall over `decay` pips after.
    Zero outside, with zero slope at both ends."""
    if -attack < d <= 0:
        return 0.5 + 0.5 * math.cos(math.pi * d / attack)
    if 0 < d < decay:
        return 0.5 + 0.5 * math.cos(math.pi * d / decay)
    return 0.0


def hit_lane(period: int, hits) -> list[float]:
    """Sum of hits (onset, amplitude, attack, decay) around the loop; the
    distance to each onset wraps, so a hit near the seam closes the loop.
    Each hit is evaluated only inside its window of attack + decay pips."""
    lane = [0.0] * period
    for onset, amp, attack, decay in hits:
        if attack + decay >= period:
            window = range(period)
        else:
            window = (int(onset + d) % period
                      for d in range(math.floor(-attack), math.ceil(decay) + 1))
        for p in window:
            d = (p - onset) % period
            if d >= period - attack:
                d -= period
            lane[p] += amp * hit_envelope(d, attack, decay)
    return lane


def chained(onsets, period: int, attack: int) -> list[int]:
    """Decay of each hit so that it ends where the next hit's attack starts."""
    return [((onsets[(i + 1) % len(onsets)] - o) % period or period) - attack
            for i, o in enumerate(onsets)]


def lanes(period: int, x, y=None, z=None) -> list[tuple[float, float, float]]:
    zero = [0.0] * period
    y = zero if y is None else y
    z = zero if z is None else z
    return [(x[p], y[p], z[p]) for p in range(period)]


def on_pip(k: int, n: int, period: int) -> int:
    """Pip of the k-th of n equal steps over `period`, rounded to the nearest
    pip (n = 12 over 256 gives the triplet eighths 0, 21, 43, 64, 85, 107, ...)."""
    return math.floor(period * k / n + 0.5)


def hit(p: int, onset: int, rise: int, fall: int, period: int) -> float:
    """A peak-aligned event at pip p: hit_envelope of the circular distance
    to `onset`, so the onset may sit anywhere on the loop."""
    return hit_envelope(circular_distance(p, onset, period), rise, fall)


def stroke(p: int, centre: int, length: int, period: int) -> float:
    """The sin^2 stroke of `length` pips (even) centred on `centre`, so its
    peak of 1 sits on that pip."""
    local = circular_distance(p, centre, period) + length / 2
    if local <= 0 or local >= length:
        return 0.0
    s = math.sin(math.pi * local / length)
    return s * s


def ease_between(p: float, start: float, length: float) -> float:
    """0 before `start`, smoothstep from 0 to 1 over `length` pips, 1 after."""
    return smoothstep((p - start) / length)


def euclid_bresenham(k: int, n: int) -> list[int]:
    """Steps of k onsets spread as evenly as possible over n steps, first
    onset on step 0 (Bresenham form: step i is an onset when floor(i k / n)
    advances)."""
    return [i for i in range(n) if (i * k) % n < k]
