"""Drum scores and the sixteen motion renderers of the packs club and
dancefloor.

The scores live in scores.toml, one table per style: `period` in pips and one
list of [pip, velocity] onsets per instrument lane. `load_scores` reads and
checks the file once per process.

A renderer is one motion shared by every style: it turns a score into x, y, z
and nothing about a style is written here, so two styles differ only through
their scores. The conventions every renderer keeps:

- Lanes come in groups: kick; backbeat (snare, clap); upper percussion (hat,
  open_hat, shaker); hand and machine percussion (tom, rim, bell, clave, conga,
  perc); bass.
- A score without snare or clap lets its defining hand percussion stand in
  for the backbeat (the first it has of clave, rim, bell, perc, conga, tom),
  so a clave, bell or rim pattern is heard where a motion follows the
  backbeat.
- Each motion listens to some lanes (LISTENS). An event's excursion is
  proportional to its velocity; overlapping hits of one gesture combine by
  their largest (`contour`), not their sum, and a gesture that sends two
  lanes to opposite sides lets one lane win on a shared pip (`sided`) rather
  than cancel. Only a size that follows how busy the score is (corkscrew's
  radius, the breathing of glide and spiral) adds its events (`density`), so
  quiet ghost notes still show. The continuous motions set their phase so
  that the shape's extreme falls on the loudest onset. Where overlaps still
  put the largest excursion elsewhere, a smooth accent around the loudest
  onsets raises it (at most 2.5 times). So the peak falls where the score is
  loudest.
- Every lane of a score leaves its own mark in every motion (MARKS, MARKED):
  a causal gesture of the lane's own length and direction at the onset's
  velocity (closed hats quick, open hats long, ghost snares a flick of
  their own, bass slow), added to the leading gestures on the axes the
  motion gives it and kept below their peak (`_with_marks`). The phases of
  the continuous motions hear every lane for as long as its mark lasts, so
  two scores that share their kicks still draw two tables.
- The peak value follows the loudest velocity v of the lanes heard:
  lo + (hi - lo) * (0.15 + 0.85 * w * v), w a per-motion weight, inside the
  pack's range.
- Every envelope is evaluated only inside its window, and the envelopes and
  phases a style needs are computed once per process and shared by all of its
  motions.
- Axes: x lateral, y vertical (up is +), z depth (into the depth is +).
  An axis owned by a lane the score lacks stays still; z moves only where the
  row's D is 3.
"""

from __future__ import annotations

import functools
import math
import tomllib
from pathlib import Path

from blocks import TAU, hit_envelope, scale_to_peak, smoothstep

LANES = ("kick", "snare", "clap", "hat", "open_hat", "tom", "rim", "shaker",
         "bell", "clave", "conga", "perc", "bass")

KICK = ("kick",)
BACK = ("snare", "clap")
UPPER = ("hat", "open_hat", "shaker")
PERC = ("tom", "rim", "bell", "clave", "conga", "perc")
BASS = ("bass",)
DRUMS = KICK + BACK
NON_KICK = BACK + UPPER + PERC
# hand percussion that carries the backbeat where a score has no snare or clap
STAND_INS = ("clave", "rim", "bell", "perc", "conga", "tom")
KIT = KICK + BACK + UPPER + PERC
ALL = KIT + BASS

SCORES_PATH = Path(__file__).resolve().with_name("scores.toml")

BEAT = 64
BAR = 256


# ---- scores ------------------------------------------------------------------

class ScoreError(ValueError):
    """scores.toml breaks the score format."""


class Score:
    """One style's score: its period and, per lane, (pip, velocity) onsets
    sorted by pip. Derived envelopes are cached on the score."""

    def __init__(self, style: str, period: int, lanes: dict):
        self.style = style
        self.period = period
        self.lanes = lanes
        self._cache: dict = {}

    def has(self, group) -> bool:
        return any(lane in self.lanes for lane in group)

    def events(self, group) -> list[tuple[int, float]]:
        """Onsets of the lanes of `group`, merged per pip (largest velocity),
        in time order."""
        key = ("events", group)
        if key not in self._cache:
            merged: dict[int, float] = {}
            for lane in group:
                for pip, vel in self.lanes.get(lane, ()):
                    merged[pip] = max(merged.get(pip, 0.0), vel)
            self._cache[key] = sorted(merged.items())
        return self._cache[key]

    def loudest(self, group=ALL) -> tuple[int, float]:
        """(pip, velocity) of the loudest onset of `group`; among equals the
        one that most lanes sound together, then the earliest."""
        key = ("loudest", group)
        if key not in self._cache:
            total: dict[int, float] = {}
            for lane in group:
                for pip, vel in self.lanes.get(lane, ()):
                    total[pip] = total.get(pip, 0.0) + vel
            best = max(self.events(group), key=lambda e: (e[1], total[e[0]], -e[0]))
            self._cache[key] = best
        return self._cache[key]

    def cached(self, key, make):
        if key not in self._cache:
            self._cache[key] = make()
        return self._cache[key]


def parse_scores(text: str, source: str = "scores.toml") -> dict[str, Score]:
    """Scores of a TOML text, checked: every style has an integer period and
    only lanes of the vocabulary; every lane is a non-empty list of
    [pip, velocity] with 0 <= pip < period, 0 < velocity <= 1 and no pip twice."""
    try:
        data = tomllib.loads(text)
    except tomllib.TOMLDecodeError as exc:
        raise ScoreError(f"{source}: {exc}") from None
    scores = {}
    for style, table in data.items():
        where = f"{source} [{style}]"
        if not isinstance(table, dict):
            raise ScoreError(f"{where} is not a table")
        period = table.get("period")
        if type(period) is not int or period <= 0:
            raise ScoreError(f"{where}: period must be a positive integer, not {period!r}")
        lanes = {}
        for lane, onsets in table.items():
            if lane == "period":
                continue
            if lane not in LANES:
                raise ScoreError(f"{where}: unknown lane {lane!r}")
            if not isinstance(onsets, list) or not onsets:
                raise ScoreError(f"{where} {lane}: a lane is a non-empty list of [pip, velocity]")
            seen = set()
            clean = []
            for pair in onsets:
                if (not isinstance(pair, list) or len(pair) != 2
                        or type(pair[0]) is not int
                        or type(pair[1]) not in (int, float)):
                    raise ScoreError(f"{where} {lane}: {pair!r} is not [pip, velocity]")
                pip, vel = pair
                if not 0 <= pip < period:
                    raise ScoreError(f"{where} {lane}: pip {pip} outside [0, {period})")
                if not 0.0 < vel <= 1.0:
                    raise ScoreError(f"{where} {lane}: velocity {vel} outside (0, 1]")
                if pip in seen:
                    raise ScoreError(f"{where} {lane}: pip {pip} twice")
                seen.add(pip)
                clean.append((pip, float(vel)))
            lanes[lane] = tuple(sorted(clean))
        if not lanes:
            raise ScoreError(f"{where}: no lanes")
        scores[style] = Score(style, period, lanes)
    return scores


@functools.cache
def load_scores(path: str | None = None) -> dict[str, Score]:
    """The checked scores of scores.toml (or of `path`), read once per
    process. A missing default file gives no scores, so the packs build
    without beat tables while the scores are being written."""
    file = SCORES_PATH if path is None else Path(path)
    if path is None and not file.exists():
        return {}
    return parse_scores(file.read_text(encoding="utf-8"), str(file.name))


# ---- envelopes ---------------------------------------------------------------

def _window(onset: int, before: int, after: int, period: int):
    """(pip, signed distance to onset) over the window, wrapped around the loop."""
    if before + after >= period:
        for p in range(period):
            d = (p - onset) % period
            if d >= period - before:
                d -= period
            yield p, d
        return
    for d in range(-before, after + 1):
        yield (onset + d) % period, d


def backbeat(score: Score) -> tuple:
    """The lanes that carry the score's backbeat: snare and clap, or else the
    first stand-in lane it plays (none for a kick-only score)."""
    if score.has(BACK):
        return BACK
    return next(((lane,) for lane in STAND_INS if lane in score.lanes), ())


def hits(score: Score, group, attack: int, decay: int, signs=None) -> list[float]:
    """Sum of peak-aligned hits (velocity on the onset pip) of `group`, for
    gestures whose hits never overlap. With `signs` (a function of the event
    index), each hit is signed."""
    n = score.period
    key = ("hits", group, attack, decay)
    if signs is None and key in score._cache:
        return list(score._cache[key])
    lane = [0.0] * n
    for i, (t, v) in enumerate(score.events(group)):
        a = v * (signs(i) if signs else 1.0)
        for p, d in _window(t, attack, decay, n):
            lane[p] += a * hit_envelope(d, attack, decay)
    if signs is None:
        score._cache[key] = lane
        return list(lane)
    return lane


def contour(score: Score, group, attack: int, decay: int) -> list[float]:
    """Loudness contour of `group`: at each pip the largest velocity times a
    hit bump of any of its events, so its maximum sits on the loudest onset."""
    def make():
        n = score.period
        lane = [0.0] * n
        for t, v in score.events(group):
            for p, d in _window(t, attack, decay, n):
                e = v * hit_envelope(d, attack, decay)
                if e > lane[p]:
                    lane[p] = e
        return lane
    return list(score.cached(("contour", group, attack, decay), make))


def density(score: Score, group, attack: int, decay: int) -> list[float]:
    """How busy `group` is around each pip: the sum of its hit bumps, scaled
    to a largest value of 1 (zero where the group is silent). Unlike the
    contour, quiet notes between loud ones add to it."""
    def make():
        lane = hits(score, group, attack, decay)
        top = max(lane, default=0.0)
        return [c / top for c in lane] if top > 0.0 else lane
    return list(score.cached(("density", group, attack, decay), make))


def swell(score: Score, group, rise: int, fall: int) -> list[float]:
    """A causal loudness contour: each event's velocity times a bump that
    starts on its onset, reaches it `rise` pips later and is gone after
    `fall` more; the largest at each pip. Nothing swells before an onset."""
    return list(score.cached(("swell", group, rise, fall),
                             lambda: _causal(score.events(group), score.period, rise, fall)))


def _causal(events, n: int, rise: int, fall: int) -> list[float]:
    """Over a loop of n pips, the largest of every (onset, velocity)'s
    velocity times its causal bump (`after_bump`)."""
    lane = [0.0] * n
    for t, v in events:
        for d in range(1, min(rise + fall, n)):
            p = (t + d) % n
            e = v * after_bump(d, rise, fall)
            if e > lane[p]:
                lane[p] = e
    return lane


def sided(pos: list[float], neg: list[float]) -> list[float]:
    """One lateral gesture from two lanes sent to opposite sides: `pos` where
    it is at least half as strong as `neg` (so a backbeat wins on a pip it
    shares with a kick), else blending continuously to -neg where `pos` is
    silent."""
    out = []
    for a, b in zip(pos, neg):
        out.append(a if b <= 0.0 or 2.0 * a >= b else 3.0 * a - b)
    return out


def distinct_backbeat(score: Score) -> bool:
    """Whether the backbeat is heard apart from the kicks: on some drum
    onset the backbeat wins the side (at least half as loud as a kick it
    shares the pip with, as in `sided`) and on some other the kick's side
    does. A kick-only score, a one-drop (every kick under a snare), a quiet
    stand-in under the kicks or a dense one round every kick has none."""
    back = backbeat(score)
    kicks = dict(score.events(KICK))
    beats_ = dict(score.events(back)) if back else {}
    sides = set()
    for t, _ in score.events(KICK + back):
        a, b = beats_.get(t, 0.0), kicks.get(t, 0.0)
        if a > 0.0 and 2.0 * a >= b:
            sides.add(1)
        elif 3.0 * a - b < 0.0:
            sides.add(-1)
    return sides == {1, -1}


def swing(score: Score, attack: int, decay: int) -> list[float]:
    """A lateral gesture of the kicks (left) and the backbeat (right), as
    `sided`; where the score has no distinct backbeat, its drum onsets
    alternate sides instead (the even-numbered ones left, blended as in
    `sided`) and the swing is centred, so it reaches both ways."""
    def make():
        back = backbeat(score)
        kick = contour(score, KICK, attack, decay)
        if distinct_backbeat(score):
            return sided(contour(score, back, attack, decay), kick)
        n = score.period
        sides = ([0.0] * n, [0.0] * n)
        for i, (t, v) in enumerate(score.events(KICK + back)):
            lane = sides[i % 2]
            for p, d in _window(t, attack, decay, n):
                lane[p] = max(lane[p], v * hit_envelope(d, attack, decay))
        out = sided(sides[1], sides[0])
        mid = 0.5 * (max(out) + min(out)) if out else 0.0
        return [c - mid for c in out]
    return list(score.cached(("swing", attack, decay), make))


def after_bump(d: float, rise: float, fall: float) -> float:
    """A causal bump: 0 at the onset (d = 0), rising to 1 at d = rise and
    falling back to 0 at d = rise + fall; zero outside, zero slope at the ends."""
    if d <= 0 or d >= rise + fall:
        return 0.0
    if d < rise:
        return 0.5 - 0.5 * math.cos(math.pi * d / rise)
    return 0.5 + 0.5 * math.cos(math.pi * (d - rise) / fall)


def add_hat_bobs(score, y, gain: float) -> None:
    """Adds a small causal lift on y after every hat or shaker onset."""
    n = score.period
    for t, v in score.events(UPPER):
        for d in range(1, 12):
            y[(t + d) % n] += gain * v * after_bump(d, 4, 8)


# Every lane's own mark: a causal gesture that starts on the onset, reaches
# its velocity `rise` pips later and is gone after `fall` more, along the
# lane's own direction. Closed hats are quick ticks and open hats long
# swells, a clap is broader than a snare, a rim sharper than a tom, and the
# bass slow and deep, so two scores that share their kicks still differ in
# every lane they do not share.
#   lane: (rise, fall, (dx, dy, dz))
MARKS = {
    "kick": (3, 18, (0.3, -1.0, 0.45)),
    "snare": (2, 12, (1.0, 0.35, -0.3)),
    "clap": (5, 22, (0.7, 0.6, 0.45)),
    "hat": (1, 5, (-0.45, 0.55, 0.7)),
    "open_hat": (4, 40, (-0.75, 0.45, -0.5)),
    "shaker": (2, 9, (0.35, 0.3, 0.9)),
    "tom": (5, 26, (-0.55, -0.6, 0.6)),
    "rim": (1, 7, (0.55, -0.25, -0.8)),
    "bell": (2, 18, (-0.25, 0.9, -0.35)),
    "clave": (1, 11, (0.7, 0.5, 0.5)),
    "conga": (3, 14, (-0.85, -0.1, -0.55)),
    "perc": (2, 12, (0.2, -0.8, -0.6)),
    "bass": (8, 44, (0.25, -0.4, 0.9)),
}


# A ghost note of the backbeat (a snare or clap at or below GHOST) is a quick
# flick of its own direction rather than a small copy of the main hit.
GHOST = 0.35
GHOST_MARK = (1, 7, (-0.3, 0.7, -0.65))


def lane_mark(score: Score, lane: str, ghosts: bool = False, ease: int = 0) -> list[float]:
    """The causal mark of one lane: each onset's velocity times its gesture
    (the largest where two overlap); zero before the lane's first onset. For
    a backbeat lane, only its main hits, or with `ghosts` only its ghost
    notes. With `ease`, every gesture takes at least that many pips to rise."""
    def make():
        rise, fall, _ = GHOST_MARK if ghosts else MARKS[lane]
        events = [(t, v) for t, v in score.lanes.get(lane, ())
                  if lane not in BACK or (v <= GHOST) == ghosts]
        return _causal(events, score.period, max(rise, ease), fall)
    return score.cached(("mark", lane, ghosts, ease), make)


def add_marks(score: Score, xyz, lanes, gain: float, axes: str = "xyz",
              only_ghosts: bool = False, ease: int = 0) -> None:
    """Adds to the axes named in `axes` of xyz the marks of every lane of
    `lanes` the score plays (and of the ghost notes of its backbeat lanes;
    with `only_ghosts`, of those alone), `gain` times the mark's direction;
    `ease` as in `lane_mark`."""
    for lane in lanes:
        if lane not in score.lanes:
            continue
        kinds = (False, True) if lane in BACK else (False,)
        for ghosts in ((True,) if only_ghosts else kinds):
            mark = lane_mark(score, lane, ghosts, ease)
            for k, c in enumerate((GHOST_MARK if ghosts else MARKS[lane])[2]):
                if "xyz"[k] not in axes or c == 0.0:
                    continue
                out = xyz[k]
                g = gain * c
                for p, m in enumerate(mark):
                    if m:
                        out[p] += g * m


def phase(score: Score, base: float, rise: int, fall: int) -> list[float]:
    """Rhythm-weighted phase: the running sum of a density (`base` plus every
    onset's velocity spread over a causal bump after it), normalised to run
    from 0 at pip 0 to 1 at the loop end. Each onset of every lane pushes it
    forward, so it advances fastest just after the events; each lane spreads
    its push over as long as its mark lasts (`lane_span`), so an open hat or
    a bass note carries it on for longer than a closed hat."""
    def make():
        n = score.period
        dens = [0.0] * n
        for lane in ALL:
            k = lane_span(lane)
            r, f = rise, max(1, round(fall * k))
            w = (rise + fall) / (r + f)  # the same push in all, spread longer or shorter
            for t, v in score.lanes.get(lane, ()):
                for d in range(1, min(r + f, n)):
                    dens[(t + d) % n] += w * v * after_bump(d, r, f)
        out = []
        acc = 0.0
        for p in range(score.period):
            out.append(acc)
            acc += base + dens[p]
        return [u / acc for u in out]
    return score.cached(("phase", base, rise, fall), make)


def lane_span(lane: str) -> float:
    """How long a lane's onsets push a phase, relative to a kick: the length
    of its mark over the kick's, between a half and twice."""
    rise, fall, _ = MARKS[lane]
    kr, kf, _ = MARKS["kick"]
    return min(2.0, max(0.5, (rise + fall) / (kr + kf)))


def loudest_lane(score: Score, group=ALL) -> dict[int, str]:
    """pip -> the loudest lane of `group` sounding on it (the first of LANES
    among equals)."""
    def make():
        out: dict[int, tuple[float, int, str]] = {}
        for k, lane in enumerate(LANES):
            if lane not in group:
                continue
            for t, v in score.lanes.get(lane, ()):
                if t not in out or (v, -k) > out[t][:2]:
                    out[t] = (v, -k, lane)
        return {t: lane for t, (_, _, lane) in out.items()}
    return score.cached(("loudest_lane", group), make)


def _spring_kernel(ring: float, damp: float, length: int, ease: int) -> list[float]:
    """Response of a damped spring at d = 0, 1, ..., length - 1 to one strike:
    at rest at d = 0, it eases out to its first swing (1) over `ease` pips,
    then rings at period `ring` with decay `damp`, leaving the first swing
    with zero slope, and tapers to exactly 0 over the last quarter."""
    w = TAU / ring
    taper_from = 0.75 * length
    out = []
    for d in range(length):
        if d <= ease:
            v = 0.5 - 0.5 * math.cos(math.pi * d / ease)
        else:
            u = d - ease
            v = math.exp(-u / damp) * (math.cos(w * u) + math.sin(w * u) / (w * damp))
        if d > taper_from:
            v *= 0.5 + 0.5 * math.cos(math.pi * (d - taper_from) / (length - taper_from))
        out.append(v)
    return out


# ---- shared finishing ----------------------------------------------------------

# Peak weight of each motion: the loudest velocity v of a score gives the
# peak lo + (hi - lo) * (0.15 + 0.85 * w * v).
WEIGHT = {
    "bounce": 0.85, "step": 0.7, "orbit": 0.6, "glide": 0.55,
    "surge": 0.95, "recoil": 0.8, "flutter": 0.6, "dive": 0.9,
    "pendulum": 0.75, "figure8": 0.7, "box": 0.65, "corkscrew": 0.7,
    "spiral": 0.8, "slalom": 0.75, "spring": 0.85, "ricochet": 0.9,
}


# The lanes each motion listens to; its peak falls at the loudest of their
# onsets. BACK stands for the score's backbeat lanes (see `backbeat`). The
# kick-led motions (bounce, surge) hear only the kick and the bass-led dive
# only the bass; each falls back to the drums where its lane is missing.
LISTENS = {
    "bounce": KICK, "step": DRUMS, "orbit": ALL, "glide": ALL,
    "surge": KICK, "recoil": DRUMS, "flutter": DRUMS + UPPER,
    "dive": BASS, "pendulum": ALL, "figure8": DRUMS, "box": ALL,
    "corkscrew": KIT, "spiral": ALL, "slalom": DRUMS, "spring": ALL, "ricochet": ALL,
}


def listens(motion: str, row, score: Score) -> tuple:
    group = LISTENS[motion]
    if not score.has(group):
        group = DRUMS
    if any(lane in group for lane in BACK) and not score.has(BACK):
        group = tuple(lane for lane in group if lane not in BACK) + backbeat(score)
    return group


def peak_for(score: Score, motion: str, row) -> float:
    lo, hi = row.peak
    v = score.loudest(listens(motion, row, score))[1]
    return round(lo + (hi - lo) * (0.15 + 0.85 * WEIGHT[motion] * v), 9)


# The loudest onsets' accent window: full from 8 pips before such an onset to
# 32 after, tapering to nothing over 24 pips either side, so a motion's peak
# falls within it.
ACCENT_BEFORE, ACCENT_AFTER, ACCENT_TAPER = 8, 32, 24


def accent_window(score: Score, group) -> list[float]:
    """1 inside the accent window of every loudest onset of `group`, tapering
    to 0 outside."""
    def make():
        n = score.period
        v_top = score.loudest(group)[1]
        w = [0.0] * n
        span = ACCENT_BEFORE + ACCENT_TAPER
        for t, v in score.events(group):
            if v != v_top:
                continue
            for d in range(-span, ACCENT_AFTER + ACCENT_TAPER + 1):
                if d < -ACCENT_BEFORE:
                    g = smoothstep((d + span) / ACCENT_TAPER)
                elif d > ACCENT_AFTER:
                    g = smoothstep((ACCENT_AFTER + ACCENT_TAPER - d) / ACCENT_TAPER)
                else:
                    g = 1.0
                p = (t + d) % n
                w[p] = max(w[p], g)
        return w
    return score.cached(("accent", group), make)


def _accent(score, group, raw):
    """Raise the motion smoothly around the loudest onsets until its largest
    excursion falls there (by at most 2.5 times): the loudest hit makes the
    largest move. A motion that already peaks there is left as it is."""
    w = accent_window(score, group)
    size = [max(abs(c) for c in v) for v in raw]
    k = 1.0
    while k <= 2.5:
        scaled = [s * (1.0 + (k - 1.0) * g) for s, g in zip(size, w)]
        top = max(scaled)
        if any(g > 0.0 and s == top for s, g in zip(scaled, w)):
            break
        inside = max((s for s, g in zip(scaled, w) if g > 0.0), default=0.0)
        k = max(k * 1.02, k * top / inside * 1.001) if inside else 2.6
    if k == 1.0 or k > 2.5:
        return raw
    return [tuple(c * (1.0 + (k - 1.0) * g) for c in v) for v, g in zip(raw, w)]


# Lane marks never take the peak: they fade out within MARK_CLEAR pips of the
# pips where the leading gestures reach their peak (where a peak is held, as
# in a step, of the pip that reaches it), and where they would push a value
# beyond the leading gestures' own, the sum is eased from MARK_KNEE of the
# peak upward so that it stays below the peak.
MARK_CLEAR, MARK_KNEE = 6, 0.9


def _with_marks(raw, marks):
    n = len(raw)
    top = max(abs(c) for v in raw for c in v)
    at_top = [max(abs(c) for c in v) == top for v in raw]
    tops = [p for p in range(n) if at_top[p] and not at_top[p - 1]] or [0]
    clear = [1.0] * n
    for t in tops:
        for d in range(-MARK_CLEAR, MARK_CLEAR + 1):
            p = (t + d) % n
            clear[p] = min(clear[p], 0.5 - 0.5 * math.cos(math.pi * abs(d) / MARK_CLEAR))
    knee = MARK_KNEE * top
    out = []
    for p, v in enumerate(raw):
        w = []
        for b, m in zip(v, (marks[0][p], marks[1][p], marks[2][p])):
            c = b + clear[p] * m
            if abs(c) > abs(b) and abs(c) > knee:
                eased = knee + (top - knee) * math.tanh((abs(c) - knee) / (top - knee))
                c = math.copysign(max(abs(b), eased), c)
            w.append(c)
        out.append(tuple(w))
    return out


def _finish(score, motion, row, x, y, z):
    n = score.period
    if row.dims < 3:
        z = [0.0] * n
    raw = _accent(score, listens(motion, row, score), [(x[p], y[p], z[p]) for p in range(n)])
    mx, my, mz = motion_marks(score, motion)
    raw = _with_marks(raw, (mx, my, mz if row.dims == 3 else [0.0] * n))
    return scale_to_peak(raw, peak_for(score, motion, row))


def _alternate(i: int) -> float:
    return -1.0 if i % 2 == 0 else 1.0


def _zeros(n):
    return [0.0] * n


# Where each motion puts the lane marks: (gain, against an excursion of 1
# for its leading gesture; the least rise of a mark in pips; the lanes and
# the axes they mark). A part ending in GHOSTS marks only the ghost notes of
# the backbeat lanes. Each motion keeps its marks off the axes that only its
# leading lanes own, so an axis of a lane the score lacks stays still, and
# the motions that ease out of rest ease their marks too.
GHOSTS = "ghosts"
MARKED = {
    "bounce": (0.4, 0, ((NON_KICK, "xy"), (BASS, "z"))),
    "step": (0.6, 0, ((UPPER + PERC + BACK, "xy"), (KICK, "y"), (BASS, "z"))),
    "orbit": (0.4, 0, ((NON_KICK + BASS, "xyz"), (KICK, "xy"))),
    "glide": (0.4, 0, ((ALL, "xyz"),)),
    "surge": (0.4, 0, ((UPPER + PERC + BASS + BACK, "xz"), (BACK, "y", GHOSTS))),
    "recoil": (0.5, 0, ((UPPER + PERC + BASS + BACK, "xz"), (KICK, "xyz"))),
    "flutter": (0.4, 0, ((KIT, "z"), (BASS, "xz"))),
    "dive": (0.4, 0, ((KIT, "yz"),)),
    "pendulum": (0.4, 0, ((ALL, "xyz"),)),
    "figure8": (0.4, 0, ((UPPER + PERC + BASS + BACK + KICK, "xz"), (BACK, "y", GHOSTS))),
    "box": (0.7, 0, ((ALL, "z"),)),
    "corkscrew": (0.4, 0, ((ALL, "xyz"),)),
    "spiral": (0.4, 0, ((ALL, "xyz"),)),
    "slalom": (0.4, 0, ((UPPER + PERC + BASS + BACK, "xz"), (KICK, "y"))),
    "spring": (0.3, 8, ((UPPER + PERC, "xyz"), (BACK, "xyz", GHOSTS))),
    "ricochet": (0.4, 8, ((ALL, "xyz"),)),
}


def motion_marks(score: Score, motion: str):
    """x, y, z of the lane marks that `motion` adds to its leading gestures."""
    n = score.period
    xyz = ([0.0] * n, [0.0] * n, [0.0] * n)
    gain, ease, parts = MARKED[motion]
    for lanes, axes, *only in parts:
        add_marks(score, xyz, lanes, gain, axes, only_ghosts=bool(only), ease=ease)
    return xyz


# ---- club motions -----------------------------------------------------------------
# bounce: each kick is a downstroke (y, lowest on the kick pip) with a smaller
# rebound above rest; the other lanes are side accents on x, sent by lane
# (the backbeat right, hats and percussion left) and kept to 0.6 of the
# downstroke; z is the bass lane (its largest note) where the row has depth.

def bounce(score: Score, row):
    y = [-v for v in contour(score, KICK, 10, 40)]
    for t, v in score.events(KICK):
        for p, d in _window(t, 0, 60, score.period):
            y[p] += 0.3 * v * after_bump(d - 16, 20, 24)
    back = backbeat(score)
    others = tuple(lane for lane in NON_KICK if lane not in back)
    x = [0.6 * c for c in sided(contour(score, back, 6, 26), contour(score, others, 6, 26))]
    z = [0.6 * c for c in contour(score, BASS, 14, 50)]
    return _finish(score, "bounce", row, x, y, z)


# step: every kick or backbeat onset is a side-step: x eases to the kick's
# side (left) or the backbeat's side (right; the backbeat wins a shared pip)
# to a distance of its velocity and holds there until the next step; kick
# steps dip (y -) on the way, backbeat steps lift (y +), and hats add small
# bobs; z is the bass lane where the row has depth. A score whose steps all
# fall to one lane (no backbeat, or every kick under a backbeat, as in a
# one-drop) alternates them instead.

def step(score: Score, row):
    n = score.period
    x = [0.0] * n
    y = [0.0] * n
    back = backbeat(score)
    steps = score.events(KICK + back)
    backs = {t for t, _ in score.events(back)}
    m = len(steps)

    by_lane = 0 < sum(1 for t, _ in steps if t in backs) < m

    def side(i):
        if by_lane:
            return 1.0 if steps[i % m][0] in backs else -1.0
        return _alternate(i % m)
    for i, (t, v) in enumerate(steps if m > 1 else ()):
        gap = ((steps[(i + 1) % m][0] - t) % n) or n
        prev = steps[i - 1][1] * side(i - 1)
        target = v * side(i)
        ease = min(22, gap)
        lift = 0.55 * v if t in backs else -0.35 * v
        for d in range(gap):
            p = (t + d) % n
            u = d / ease
            x[p] = prev + (target - prev) * smoothstep(u)
            if u < 1.0:
                y[p] = lift * math.sin(math.pi * u) ** 2
    add_hat_bobs(score, y, 0.12)
    z = [0.6 * c for c in contour(score, BASS, 12, 48)]
    return _finish(score, "step", row, x, y, z)


# orbit: a circle, one turn per two beats, whose phase runs fastest at the
# events (event-weighted speed) and whose radius swells just after each onset
# with its velocity, never before it; depth is the contour of everything but
# the kick, so a kick-only score orbits flat.

def orbit(score: Score, row):
    n = score.period
    u = phase(score, 0.08, 4, 20)
    t0, vmax = score.loudest()
    turns = max(1, n // 128)
    loud = swell(score, ALL, 6, 40)
    depth = contour(score, NON_KICK, 8, 36)
    x, y, z = [], [], []
    for p in range(n):
        a = TAU * turns * (u[p] - u[t0])
        r = 0.45 + 0.55 * loud[p] / vmax
        x.append(r * math.cos(a))
        y.append(r * math.sin(a))
        z.append(0.6 * depth[p] / vmax)
    return _finish(score, "orbit", row, x, y, z)


# glide: one continuous phrase loop over the whole period (x lateral, z depth,
# y a double wave) whose phase follows the rhythm and whose size follows how
# busy the score is; each bass onset adds a broad gliding excursion down and
# into depth.

def glide(score: Score, row):
    n = score.period
    u = phase(score, 0.5, 32, 64)
    t0 = score.loudest()[0]
    busy = density(score, ALL, 32, 64)
    bass = hits(score, BASS, 20, 76)
    x, y, z = [], [], []
    for p in range(n):
        a = TAU * (u[p] - u[t0])
        g = 0.5 + 0.5 * busy[p]
        x.append(g * math.cos(a))
        y.append(0.4 * g * math.sin(2 * a) - 0.4 * bass[p])
        z.append(0.45 * g * math.sin(a) + 0.35 * bass[p])
    return _finish(score, "glide", row, x, y, z)


# ---- dancefloor motions --------------------------------------------------------
# surge: each kick thrusts into depth (z, deepest on the kick) along a narrow
# loop (x out on the way in, back on the way out); the backbeat lifts (y),
# the loudest lift 0.6 of the loudest thrust; hats add quick alternating
# lateral ticks.

def surge(score: Score, row):
    n = score.period
    x = hits(score, UPPER, 3, 10, lambda i: 0.22 * _alternate(i))
    z = contour(score, KICK, 6, 40)
    for t, v in score.events(KICK):
        for p, d in _window(t, 6, 40, n):
            s = (d + 6) / 46
            x[p] += 0.3 * v * math.sin(TAU * s) * math.sin(math.pi * s)
    back = backbeat(score)
    lift = contour(score, back, 12, 36)
    if score.has(KICK) and back:
        k = 0.6 * min(1.0, score.loudest(KICK)[1] / score.loudest(back)[1])
    else:
        k = 0.6
    y = [k * c for c in lift]
    return _finish(score, "surge", row, x, y, z)


# recoil: the backbeat pushes right (x), kicks counter downward (y); every
# drum hit echoes a dotted eighth later, drawing back out of depth (z -, the
# deepest echo where they overlap) and a little to the left; hats echo
# faintly.

ECHO = 48


def recoil(score: Score, row):
    n = score.period
    back = backbeat(score)
    x = contour(score, back, 6, 30)
    y = [-v for v in contour(score, KICK, 6, 30)]
    z = [0.0] * n
    for lanes, k in ((KICK + back, 0.55), (UPPER, 0.12)):
        for t, v in score.events(lanes):
            for p, d in _window((t + ECHO) % n, 16, 36, n):
                e = k * v * hit_envelope(d, 16, 36)
                z[p] = min(z[p], -e)
                x[p] -= 0.4 * e
    return _finish(score, "recoil", row, x, y, z)


# flutter: kicks swing the point left and the backbeat right along a wide arc
# that bows into depth at its ends (x, z); on a pip both sound the backbeat
# wins, and where the score has no distinct backbeat the drum onsets
# alternate sides (`swing`), so the arc swings both ways; every kick bows it
# a little deeper. Hats and shakers add fast decaying tremors of about a
# quarter of the arc, mostly vertical (y), a little in depth, an open hat
# trembling longer and slower than a closed hat; a score without them
# trembles with its hand percussion, a kick-only score a little with its
# kicks.

# lane: (longest tremor, its quiver period) in pips; other lanes tremble
# for up to 24 pips at a period of 6.
TREMOR = {"hat": (20, 6), "shaker": (16, 5), "open_hat": (40, 8)}


def flutter(score: Score, row):
    n = score.period
    kick = contour(score, KICK, 16, 56)
    s = swing(score, 16, 56)
    x = [math.sin(1.2 * v) / math.sin(1.2) for v in s]
    z = [0.55 * (1.0 - math.cos(1.2 * v)) / (1.0 - math.cos(1.2)) + 0.15 * k
         for v, k in zip(s, kick)]
    y = [0.0] * n
    lanes, size = next(((g, k) for g, k in ((UPPER, 0.28), (PERC, 0.28), (KICK, 0.12))
                        if score.has(g)), ((), 0.0))
    shakes = score.events(lanes)
    vmax = max((v for _, v in shakes), default=1.0)
    size *= max(abs(c) for c in x)  # a share of the arc's reach
    lead = loudest_lane(score, lanes)
    for i, (t, v) in enumerate(shakes):
        # each tremor dies away by the next one, so fast hats never pile up;
        # an open hat trembles longest and slowest, a closed hat or shaker shortest
        gap = ((shakes[(i + 1) % len(shakes)][0] - t) % n) or n
        span, quiver = TREMOR.get(lead.get(t), (24, 6))
        span = min(span, gap)
        for d in range(span):
            p = (t + d) % n
            e = size * (0.4 + 0.6 * v / vmax) * math.sin(TAU * d / quiver) * (1 - d / span) ** 2
            y[p] += e
            z[p] += 0.3 * e
    return _finish(score, "flutter", row, x, y, z)


# dive: each bass note drives its own broad plunge into depth (z), deepest a
# quarter of the way to the next note (at most 16 pips after it) and back at
# rest by that note (at most a beat and a half); a score without bass plunges
# at its kicks. Kick and backbeat onsets counterweight it at 0.4 of the
# plunge: kicks to the left, the backbeat to the right (alternating sides
# where there is no distinct backbeat), lifting and drawing out of depth;
# hats add small bobs.

def dive(score: Score, row):
    n = score.period
    lane = BASS if score.has(BASS) else KICK
    notes = score.events(lane)
    m = len(notes)
    z = [0.0] * n
    for i, (t, v) in enumerate(notes):
        gap = ((notes[(i + 1) % m][0] - t) % n) or n
        rise = max(4, min(16, gap // 4))
        fall = max(8, min(96, gap - rise))
        for d in range(1, rise + fall):
            p = (t + d) % n
            z[p] = max(z[p], v * after_bump(d, rise, fall))
    back = backbeat(score)
    kick, beat = contour(score, KICK, 8, 36), contour(score, back, 8, 36)
    x = [0.4 * c for c in swing(score, 8, 36)]
    up = [max(a, b) for a, b in zip(kick, beat)]
    y = [0.3 * c for c in up]
    add_hat_bobs(score, y, 0.08)
    z = [a - 0.2 * b for a, b in zip(z, up)]
    return _finish(score, "dive", row, x, y, z)


# pendulum: a bob hanging below a pivot swings one side per beat; the phase
# (angular speed) runs faster at the events and the swing angle grows with the
# loudness. x = sin angle, y = 1 - cos angle (the ends of the arc rise), z a
# narrow elliptic component, widest at the bottom of the swing.

def pendulum(score: Score, row):
    n = score.period
    u = phase(score, 0.25, 8, 40)
    t0, vmax = score.loudest()
    cycles = max(1, n // 128)
    loud = contour(score, ALL, 24, 72)
    x, y, z = [], [], []
    for p in range(n):
        f = TAU * cycles * (u[p] - u[t0]) + math.pi / 2
        amp = 1.1 * (0.4 + 0.6 * loud[p] / vmax)
        a = amp * math.sin(f)
        x.append(math.sin(a))
        y.append(1.0 - math.cos(a))
        z.append(0.3 * amp * math.cos(f))
    return _finish(score, "pendulum", row, x, y, z)


# figure8: one figure eight per bar in the floor plane (x lateral, z depth),
# crossing at the centre a quarter bar before and after the lobe tips; the
# first tip falls on the loudest kick, unless the backbeat sounds with it,
# then the crossing does (so a kick-and-snare hit lifts the crossing, not a
# tip). The lobes expand with the kicks' contour and breathe a little with
# how busy the whole score is; their travel hurries on after the onsets of
# every lane (`phase`), and the backbeat lifts the crossing (y).

# The even share of the phase of figure8, corkscrew and slalom (the `base`
# of `phase`): large enough that the shape keeps travelling between the
# onsets, which hurry it on after them (the corkscrew most).
FIGURE8_EVEN, CORKSCREW_EVEN, SLALOM_EVEN = 1.5, 0.5, 1.5


def figure8(score: Score, row):
    n = score.period
    kicks = score.has(KICK)
    back = backbeat(score)
    t0, vk = score.loudest(KICK) if kicks else score.loudest(DRUMS)
    bars = max(1, n // BAR)
    f0 = math.pi / 2
    if any(min((t - t0) % n, (t0 - t) % n) <= 8 for t, _ in score.events(back)):
        f0 = 0.0
    kick = contour(score, KICK, 32, 64)
    busy = density(score, ALL, 8, 32)
    lift = contour(score, back, 20, 44)
    vmax = score.loudest(KICK + back)[1]
    u = phase(score, FIGURE8_EVEN, 8, 40)
    x, y, z = [], [], []
    for p in range(n):
        f = TAU * bars * (u[p] - u[t0]) + f0
        a = 0.45 + 0.55 * kick[p] / vk + 0.1 * busy[p]
        x.append(a * math.sin(f))
        z.append(1.3 * a * math.sin(f) * math.cos(f))
        y.append(0.85 * lift[p] / vmax)
    return _finish(score, "figure8", row, x, y, z)


# box: a rounded square (superellipse) toured once per bar, its phase advancing
# mostly at the events, so the point rests on a corner at each onset and
# steps round to the next with the rhythm; corners alternate near and far in
# depth, and the loudness changes the box's size by at most a tenth.

def box(score: Score, row):
    n = score.period
    u = phase(score, 0.06, 2, 14)
    t0, vmax = score.loudest()
    tours = max(1, n // BAR)
    loud = contour(score, ALL, 24, 64)
    x, y, z = [], [], []
    for p in range(n):
        a = TAU * tours * (u[p] - u[t0]) + math.pi / 4
        c, s = math.cos(a), math.sin(a)
        norm = (c ** 6 + s ** 6) ** (1 / 6)
        g = 0.9 + 0.1 * loud[p] / vmax
        x.append(g * c / norm)
        y.append(g * s / norm)
        z.append(0.5 * g * math.sin(2 * a))
    return _finish(score, "box", row, x, y, z)


# corkscrew: two orbital turns per loop riding one depth wave (z); the turns
# travel evenly but hurry on after the onsets of every lane (`phase`), and
# the radius swells with how busy the score is (kit and bass), so ghost
# notes widen it too.

def corkscrew(score: Score, row):
    n = score.period
    t0 = score.loudest(KIT)[0]
    kit = density(score, ALL, 12, 56)
    u = phase(score, CORKSCREW_EVEN, 6, 30)
    x, y, z = [], [], []
    for p in range(n):
        w = TAU * (p - t0) / n
        a = 2 * TAU * (u[p] - u[t0])
        r = 0.45 + 0.55 * kit[p]
        x.append(r * math.cos(a))
        y.append(r * math.sin(a))
        z.append(0.65 * math.cos(w))
    return _finish(score, "corkscrew", row, x, y, z)


# spiral: two turns per loop whose radius contracts to 0.3 halfway round and
# expands back (widest at the loudest onset, where the loop also closes its
# phase), breathing a little with how busy the score is; depth rises while
# the spiral contracts and falls while it expands.

def spiral(score: Score, row):
    n = score.period
    u = phase(score, 0.6, 8, 32)
    t0 = score.loudest()[0]
    busy = density(score, ALL, 16, 48)
    x, y, z = [], [], []
    for p in range(n):
        w = TAU * (p - t0) / n
        a = 2 * TAU * (u[p] - u[t0])
        r = (0.3 + 0.7 * (0.5 + 0.5 * math.cos(w))) * (0.75 + 0.25 * busy[p])
        x.append(r * math.cos(a))
        y.append(r * math.sin(a))
        z.append(0.55 * math.sin(w))
    return _finish(score, "spiral", row, x, y, z)


# slalom: S-shaped travel in the floor plane: depth (z) runs down and back
# once per two bars while the lateral sway is a function of it,
# x = sin(pi z), so the path traces one S (a sway each way) on the way down
# and retraces it on the way back; the sway's extreme falls on the loudest
# kick, its travel hurries on after the onsets of every lane (`phase`), and
# it swells a little with the drums and with how busy the whole score is.
# Kicks lift (y) less than the sway and each backbeat hit cuts back: a quick
# lateral jab against the current sway.

def slalom(score: Score, row):
    n = score.period
    back = backbeat(score)
    t0 = score.loudest(KICK)[0] if score.has(KICK) else score.loudest(KICK + back)[0]
    vmax = score.loudest(KICK + back)[1]
    cycles = max(1, n // 512)
    drums = contour(score, KICK + back, 24, 48)
    busy = density(score, ALL, 8, 32)
    u = phase(score, SLALOM_EVEN, 8, 40)
    x, z = [], []
    for p in range(n):
        w = TAU * cycles * (u[p] - u[t0]) + math.pi / 3
        amp = 0.85 + 0.15 * drums[p] / vmax + 0.08 * busy[p]
        x.append(amp * math.sin(math.pi * math.cos(w)))
        z.append(0.6 * math.cos(w))
    sway = list(x)
    for t, v in score.events(back):
        side = 1.0 if sway[t] >= 0 else -1.0
        for p, d in _window(t, 4, 26, n):
            x[p] -= 0.5 * side * v * hit_envelope(d, 4, 26)
    y = [0.75 * c for c in contour(score, KICK, 8, 32)]
    return _finish(score, "slalom", row, x, y, z)


# spring: every event strikes a damped spring, which starts from rest on the
# onset, eases out to its first swing over at least 8 pips and rings out; each
# lane strikes its own direction at its own ringing period (kick slow and
# mostly down, snare sideways, clap broader, closed hats quick and in depth,
# open hats longer, percussion up and back, bass slow and deep). A strike
# into ringing that is still strong is weakened by it, so busy scores ring
# rather than rattle. Ringing that outlasts the loop wraps round the seam.

SPRINGS = {
    # lane: (direction, ringing period, damping, length in pips)
    ("kick",): ((0.35, -1.0, 0.5), 32, 22, 120),
    ("snare",): ((1.0, 0.3, -0.35), 20, 14, 80),
    ("clap",): ((0.8, 0.6, 0.15), 26, 12, 84),
    ("hat",): ((-0.3, 0.25, 0.7), 12, 5, 40),
    ("open_hat",): ((-0.65, 0.3, 0.45), 18, 16, 76),
    ("shaker",): ((0.15, 0.35, 0.85), 12, 6, 44),
    ("tom",): ((-0.7, -0.45, 0.45), 26, 15, 88),
    ("rim",): ((-0.55, 0.65, -0.3), 12, 7, 44),
    ("bell",): ((-0.35, 0.85, 0.2), 16, 16, 68),
    ("clave",): ((0.6, 0.7, 0.25), 14, 9, 52),
    ("conga",): ((-0.9, 0.15, -0.2), 18, 10, 60),
    ("perc",): ((-0.8, 0.5, 0.3), 16, 11, 64),
    ("bass",): ((0.2, -0.35, 1.0), 48, 32, 160),
}
# Every strike eases out of rest over at least this many pips.
SPRING_EASE = 8
# A strike that lands while earlier ringing is still strong merges into it:
# its size drops by that ringing's envelope (to no less than this share of
# its velocity), so a busy score rings on rather than rattling; the loudest
# strikes keep their full size.
SPRING_FLOOR = 0.3


def spring_strikes(score: Score) -> list[tuple]:
    """(onset, size, group) of every strike, in time order: a strike's size
    is its velocity, less the decay envelope of the ringing still going on
    at its onset (the loop's last strikes ring round into its first)."""
    def make():
        n = score.period
        strikes = sorted((t, v, group) for group in SPRINGS for t, v in score.events(group))
        top = max((v for _, v, _ in strikes), default=0.0)
        sizes = [v for _, v, _ in strikes]
        for _ in range(2):  # the second pass hears the ringing wrapped round the seam
            tails = [(t - n, a, g) for (t, _, g), a in zip(strikes, sizes)]
            done = []
            for i, (t, v, g) in enumerate(strikes):
                left = 0.0
                for t0, a, g0 in tails + done:
                    d = t - t0
                    if 0 < d < SPRINGS[g0][3]:
                        left += a * math.exp(-d / SPRINGS[g0][2])
                a = v if v == top else max(SPRING_FLOOR * v, v - left)
                sizes[i] = a
                done.append((t, a, g))
        return [(t, a, g) for (t, _, g), a in zip(strikes, sizes)]
    return score.cached(("strikes",), make)


def spring(score: Score, row):
    n = score.period
    x, y, z = _zeros(n), _zeros(n), _zeros(n)
    kernels = {g: _spring_kernel(ring, damp, min(length, n), max(SPRING_EASE, ring // 4))
               for g, (_, ring, damp, length) in SPRINGS.items()}
    for t, a, group in spring_strikes(score):
        dx, dy, dz = SPRINGS[group][0]
        for d, k in enumerate(kernels[group]):
            p = (t + d) % n
            e = a * k
            x[p] += dx * e
            y[p] += dy * e
            z[p] += dz * e
    return _finish(score, "spring", row, x, y, z)


# ricochet: successive onsets (all lanes, merged per pip) send the point out
# toward the next of five targets in turn, spaced two fifths of a turn apart
# round a tilted ring, so it darts across the centre; each excursion eases
# out over at least 8 pips after its onset and settles before the next one
# (fast rolls blend their excursions). The loudest lane on the pip bends the
# excursion toward its own direction and sets how long it lasts (a closed
# hat snaps back, an open hat or bass lingers up to the next onset), and
# every lane adds its mark.

RICOCHET_EASE = 8

TARGETS = tuple(
    (math.cos(TAU * 2 * k / 5), 0.8 * math.sin(TAU * 2 * k / 5), 0.6 * math.cos(TAU * 2 * k / 5 + 1.2))
    for k in range(5))


def ricochet(score: Score, row):
    n = score.period
    x, y, z = _zeros(n), _zeros(n), _zeros(n)
    onsets = score.events(ALL)
    lanes = loudest_lane(score)
    m = len(onsets)
    for i, (t, v) in enumerate(onsets):
        gap = ((onsets[(i + 1) % m][0] - t) % n) or n
        rise = max(RICOCHET_EASE, min(16, gap // 3))
        fall = max(8, min(gap + 4 - rise, 72))
        lane = lanes[t]
        fall = max(8, min(fall, 3 * MARKS[lane][1]))
        dx, dy, dz = MARKS[lane][2]
        target = TARGETS[i % 5]
        bent = [c + 0.35 * e for c, e in zip(target, (dx, dy, dz))]
        k = max(abs(c) for c in target) / max(abs(c) for c in bent)
        tx, ty, tz = (k * c for c in bent)
        for d in range(1, rise + fall):
            p = (t + d) % n
            e = v * after_bump(d, rise, fall)
            x[p] += tx * e
            y[p] += ty * e
            z[p] += tz * e
    return _finish(score, "ricochet", row, x, y, z)


RENDERERS = {
    "bounce": bounce, "step": step, "orbit": orbit, "glide": glide,
    "surge": surge, "recoil": recoil, "flutter": flutter, "dive": dive,
    "pendulum": pendulum, "figure8": figure8, "box": box, "corkscrew": corkscrew,
    "spiral": spiral, "slalom": slalom, "spring": spring, "ricochet": ricochet,
}


def design(motion: str, style: str):
    """The table design of beat_<style>_<motion>: the motion's renderer
    applied to the style's score."""
    render = RENDERERS[motion]

    def table(row):
        return render(load_scores()[style], row)
    table.__name__ = f"beat_{style}_{motion}"
    return table


def designs(styles, motions) -> dict:
    """name -> design for every style of `styles` that has a score."""
    scores = load_scores()
    return {f"beat_{style}_{motion}": design(motion, style)
            for style in styles if style in scores for motion in motions}
