"""Designs of the initial rows drawn from outside sources: the D3 easing
loops, the AKWF waveforms and the funk groove excerpts."""

from __future__ import annotations

import json
import math
from functools import lru_cache
from pathlib import Path

from blocks import TAU, sample_curve, scale_to_peak, smoothstep

TABLES = {}


# ---- D3 easing loops ---------------------------------------------------------
# The easing functions below are d3-ease's published formulas (d3-ease by
# Mike Bostock, ISC licence): easeBounce (bounceOut) and easeBackIn /
# easeBackOut with d3's default overshoot 1.70158.

BACK_OVERSHOOT = 1.70158

_B1, _B2, _B3 = 4 / 11, 6 / 11, 8 / 11
_B4, _B5, _B6 = 3 / 4, 9 / 11, 10 / 11
_B7, _B8, _B9 = 15 / 16, 21 / 22, 63 / 64
_B0 = 1 / _B1 / _B1


def bounce_out(t: float) -> float:
    """d3 easeBounceOut: reaches 1 at t = 4/11, then three shrinking rebounds."""
    if t < _B1:
        return _B0 * t * t
    if t < _B3:
        t -= _B2
        return _B0 * t * t + _B4
    if t < _B6:
        t -= _B5
        return _B0 * t * t + _B7
    t -= _B8
    return _B0 * t * t + _B9


def back_in(t: float, s: float = BACK_OVERSHOOT) -> float:
    """d3 easeBackIn: dips below 0 (by about 0.1) before rising to 1."""
    return t * t * (s * (t - 1) + t)


def back_out(t: float, s: float = BACK_OVERSHOOT) -> float:
    """d3 easeBackOut: rises past 1 (by about 0.1) and settles back on 1."""
    t -= 1
    return t * t * ((t + 1) * s + t) + 1


EASE_REACH = 0.65   # the two rest positions are -0.65 and +0.65
EASE_BEAT = 64      # each traverse takes one beat


def ease_loop(ease):
    """Four beats: traverse -reach -> +reach with `ease`, rest a beat, make the
    mirrored traverse +reach -> -reach with the same ease, rest a beat. Both
    rests sit on the traverse end points, so the seam closes exactly."""
    span = 2 * EASE_REACH

    def at(p):
        beat, local = divmod(p, EASE_BEAT)
        if beat == 0:
            x = -EASE_REACH + span * ease(local / EASE_BEAT)
        elif beat == 1:
            x = EASE_REACH
        elif beat == 2:
            x = EASE_REACH - span * ease(local / EASE_BEAT)
        else:
            x = -EASE_REACH
        return (x, 0.0, 0.0)

    return lambda row: sample_curve(row.period, at)


# bounceOut: each traverse lands on the far side and rebounds three times off
# it, never passing it; peak 0.65 is the rest position.
TABLES["ease_rebound"] = ease_loop(bounce_out)
# backIn: each traverse first winds back beyond its start (to 0.78), then
# accelerates into the far rest.
TABLES["ease_anticipate"] = ease_loop(back_in)
# backOut: each traverse leaves at speed, overshoots the far rest (to 0.78)
# and settles back onto it.
TABLES["ease_overshoot"] = ease_loop(back_out)


def ease_elastic(row):
    # our own struck spring: at rest at pip 0, eight cycles (one per half
    # beat) under an exponential decay, with a short fade-in and a one-beat
    # fade-out so it is at rest again before the seam; scaled to 0.8
    n = row.period

    def at(p):
        u = p / n
        window = smoothstep(p / 6) * smoothstep((n - p) / 64)
        return (math.sin(TAU * 8 * u) * math.exp(-4.0 * u) * window, 0.0, 0.0)

    return scale_to_peak(sample_curve(n, at), row.peak)


TABLES["ease_elastic"] = ease_elastic


# ---- AKWF single-cycle waveforms ---------------------------------------------
# Four CC0 waveforms of the Adventure Kid collection, read from the 257-point
# resampling in data/akwf/waveforms.json (the 257th point repeats the first).
# One waveform point per pip: the 256-point cycle becomes a four-beat loop.

AKWF_FILE = Path(__file__).resolve().parents[3] / "data" / "akwf" / "waveforms.json"

# row -> (waveform key, pips of eased return at the end of the loop; 0 = none)
AKWF_ROWS = {
    # rounded rise, long fall, reset: the last half beat becomes the return
    "akwf_round_saw": ("AKWF_R_asym_saw_05", 32),
    # quick rise, long straight fall, small reset: an eight-pip eased landing
    "akwf_quick_return": ("AKWF_R_asym_saw_15", 8),
    # many lobes; the cycle already closes within its own steepest step
    "akwf_multi_lobe": ("AKWF_0001", 0),
    # trough, then a long plateau; closes smoothly as it is
    "akwf_plateau": ("AKWF_0010", 0),
}


@lru_cache(maxsize=None)
def akwf_cycle(key: str) -> tuple[int, ...]:
    """The 256-point cycle of waveform `key`, as signed 16-bit values."""
    with open(AKWF_FILE, encoding="utf-8") as f:
        samples = json.load(f)[key]["samples"]
    if len(samples) != 257 or samples[256] != samples[0]:
        raise ValueError(f"{key}: expected 257 points closing on the first")
    return tuple(samples[:256])


def eased_return(values, length):
    """Replace the last `length` points with a cubic Hermite segment from the
    last kept point to the loop's first point. It leaves the kept point with
    the waveform's own slope and arrives at rest, so the fall runs on without
    a kink and the seam has no jump."""
    n = len(values)
    out = list(values)
    if length <= 0:
        return out
    a = n - length - 1
    h = length + 1
    v0, v1 = values[a], values[0]
    m0 = (values[a] - values[a - 1]) * h
    for i in range(1, h):
        u = i / h
        u2, u3 = u * u, u * u * u
        out[a + i] = ((2 * u3 - 3 * u2 + 1) * v0 + (u3 - 2 * u2 + u) * m0
                      + (-2 * u3 + 3 * u2) * v1)
    return out


def akwf_design(key, return_pips):
    def design(row):
        wave = eased_return([float(s) for s in akwf_cycle(key)], return_pips)
        mid = (max(wave) + min(wave)) / 2
        return scale_to_peak([(w - mid, 0.0, 0.0) for w in wave], row.peak)

    return design


# The saws reset at the end of the cycle: their last pips become an eased
# return to the start value. Every design is centred on its mid-range and
# scaled to 0.85 on x.
for _name, (_key, _ret) in AKWF_ROWS.items():
    TABLES[_name] = akwf_design(_key, _ret)


# ---- Funk groove excerpts ----------------------------------------------------
# Two excerpts of one notional, longer funk performance of our own. Excerpt A starts
# at source beat 4, excerpt B at source beat 36; each runs eight beats (32
# sixteenths, 512 pips). A hit is (instrument, sixteenth within the excerpt,
# velocity 0..127, microtiming offset in pips as played).

GROOVE_SIXTEENTH = 16


def _hats(steps, on_beat, off_beat, offsets):
    """Hi-hat hits on `steps`: accent on the beat, lighter off it; `offsets`
    gives the played drift per step (0 where absent)."""
    return [("hat", s, on_beat if s % 4 == 0 else off_beat, offsets.get(s, 0))
            for s in steps]


# Excerpt A: kick on one with pickups on the "a" of one and the "&" of three,
# laid-back backbeats, quiet ghost strokes around them, eighth-note hats with
# two sixteenth pickups; the loudest hit is the opening kick (103).
GROOVE_A = [
    ("kick", 0, 103, 0), ("kick", 3, 70, 2), ("kick", 10, 88, -1),
    ("kick", 16, 98, 1), ("kick", 19, 68, 3), ("kick", 22, 74, -2),
    ("kick", 26, 86, -1),
    ("snare", 4, 86, 3), ("snare", 7, 30, -2), ("snare", 9, 26, 1),
    ("snare", 12, 88, 2), ("snare", 15, 34, -3),
    ("snare", 20, 87, 4), ("snare", 23, 32, -1), ("snare", 25, 28, 2),
    ("snare", 28, 84, 2), ("snare", 30, 36, -2), ("snare", 31, 42, -1),
] + _hats([0, 2, 4, 6, 8, 10, 12, 13, 14, 16, 18, 20, 22, 24, 26, 27, 28, 30],
          48, 40, {2: 2, 6: 3, 8: -1, 10: 2, 13: -1, 14: 3, 18: 2, 22: 3,
                   24: -1, 26: 1, 27: -2, 30: 2})

# Excerpt B: a harder section: a 127 downbeat, sixteenth hats through bar
# one, a busier kick, and a snare fill rising over the last two beats.
GROOVE_B = [
    ("kick", 0, 127, 0), ("kick", 2, 90, 1), ("kick", 7, 96, -2),
    ("kick", 10, 100, 1), ("kick", 14, 84, 2),
    ("kick", 16, 120, -1), ("kick", 19, 88, 2), ("kick", 22, 96, -1),
    ("kick", 28, 100, 1),
    ("snare", 4, 104, 2), ("snare", 6, 38, -1), ("snare", 9, 34, 2),
    ("snare", 11, 30, -2), ("snare", 12, 106, 3), ("snare", 15, 44, -2),
    ("snare", 20, 106, 3),
    ("snare", 26, 58, -1), ("snare", 27, 66, -2), ("snare", 28, 76, -1),
    ("snare", 29, 88, -3), ("snare", 30, 98, -2), ("snare", 31, 112, -3),
] + _hats(list(range(16)) + [16, 18, 20, 22], 64, 40,
          {1: 2, 3: -1, 5: 2, 6: 1, 7: -2, 9: 1, 11: 2, 13: -1, 14: 2,
           15: 1, 18: 2, 22: 3})

GROOVES = {"a": GROOVE_A, "b": GROOVE_B}

# instrument -> (axis, direction, gain, attack pips, decay pips); hats take
# alternate directions in turn
GROOVE_VOICES = {
    "kick": (1, -1.0, 1.0, 8, 24),   # downward stroke
    "snare": (0, 1.0, 1.0, 5, 20),   # lateral push
    "hat": (0, None, 0.3, 3, 10),    # small alternating sway
}
GROOVE_GAIN = 0.8


def groove_onsets(hits, played, period):
    """[(instrument, onset pip, velocity)] sorted by pip within each voice."""
    out = []
    for inst, step, vel, offset in hits:
        pip = step * GROOVE_SIXTEENTH + (offset if played else 0)
        out.append((inst, pip % period, vel))
    return sorted(out, key=lambda h: (h[0], h[1]))


def render_groove(hits, played, period):
    """Every hit is a raised-cosine stroke peaking on its onset pip, scaled by
    velocity / 127. Within one instrument a stroke's decay is shortened where
    needed so it ends before the next stroke begins: each onset is then an
    exact extreme of its voice. Voices sharing an axis add up, and every
    stroke wraps around the seam."""
    out = [[0.0, 0.0, 0.0] for _ in range(period)]
    onsets = groove_onsets(hits, played, period)
    for inst, (axis, direction, gain, attack, decay) in GROOVE_VOICES.items():
        voice = [h for h in onsets if h[0] == inst]
        if direction is None and len(voice) % 2:
            raise ValueError(f"{inst}: alternating voice needs an even count")
        for i, (_, pip, vel) in enumerate(voice):
            nxt = voice[(i + 1) % len(voice)][1]
            gap = (nxt - pip) % period or period
            fall = min(decay, gap - attack)
            if fall < 4:
                raise ValueError(f"{inst} at pip {pip}: next stroke too close")
            sign = direction if direction is not None else (1.0 if i % 2 == 0 else -1.0)
            amp = sign * GROOVE_GAIN * gain * vel / 127
            for q in range(-attack + 1, fall):
                if q <= 0:
                    env = 0.5 - 0.5 * math.cos(math.pi * (q + attack) / attack)
                else:
                    env = 0.5 + 0.5 * math.cos(math.pi * q / fall)
                out[(pip + q) % period][axis] += amp * env
    return [tuple(v) for v in out]


def groove_design(excerpt, played):
    def design(row):
        return scale_to_peak(render_groove(GROOVES[excerpt], played, row.period), row.peak)

    return design


# kick -> downward y, snare -> lateral x, hats -> small alternating x; the
# played rows move each hit by its microtiming offset, the grid rows keep the
# same hits on their sixteenths. Scaled to the row's peak (A's grid lands on
# it: 0.8 x 103/127).
TABLES["groove_a_played"] = groove_design("a", True)
TABLES["groove_a_grid"] = groove_design("a", False)
TABLES["groove_b_played"] = groove_design("b", True)
TABLES["groove_b_grid"] = groove_design("b", False)
