"""Table designs of the atlas curve families: wave_, env_, seq_, noise_,
orbit_harmonic_, weave_, polar_ and spiro_.

Each family is one design function (or a few) whose member parameters are
listed as data next to it; the section comment says how the tables meet the
family's text and what varies between members. Beat = 64 pips, so a 512-pip
table is an eight-beat phrase and a 1024-pip table sixteen beats. Every
table is a loop built from periodic pieces (whole cycles, wrapped splines,
or keyframes that wrap around the seam), then scaled to the row's peak,
except the roses, which are closed formulas sampled as written.
"""

from __future__ import annotations

import cmath
import math

from blocks import (TAU, curve_to_peak, Designs, periodic_hermite,
                    raised_cosine, sample_curve, scale_to_peak, sha256_unit,
                    smoothstep)

TABLES = Designs()


design = TABLES.design
_register = TABLES.member
_finish = curve_to_peak


def _eased(keys, t, span):
    """A lane through (time, level) keys sorted by time in [0, span), eased
    with smoothstep from each key to the next, so every key is met at rest;
    equal neighbours make a hold. The last key eases into the first across
    the seam. Its value at time t in [0, span)."""
    n = len(keys)
    for i in range(n):
        t0, v0 = keys[i]
        t1, v1 = keys[i + 1] if i + 1 < n else (span + keys[0][0], keys[0][1])
        if t0 <= t < t1:
            return v0 + (v1 - v0) * smoothstep((t - t0) / (t1 - t0))
    return keys[0][1]


# ---- wave_ -------------------------------------------------------------------
# x only (D 1). Each shape is its title drawn as a closed control wave over
# the eight beats (u = p / 512 runs over one loop): a sine, or a few whole
# cycles of one, bent by a shaping function (a power for the pinch, tanh for
# the square, sin(g sin) for the folds, a phase warp for the skew), eased
# keyframes (shelf, scoop), or a carrier under an envelope (bottle, reed).
# Between members the shaping varies, and so do the cycle count (1, 2, 3, 4,
# 8 or 12 per loop) and the start phase, so that no two read as one shape.

def _sine(cycles, u):
    return math.sin(cycles * TAU * u)


def wave_pinched(u):
    # two cycles of sin^3: crests pinched narrow, lingering near the centre
    s = _sine(2, u)
    return s * s * s


def wave_shouldered(u):
    # one cosine cycle whose flanks pause at a shoulder half-way: |c| is
    # remapped with slope 1 - 0.92 raised_cosine over 0.25-0.75, 0.08 at 0.5
    c = math.cos(TAU * u)
    a = abs(c)
    if a > 0.25:
        t = min((a - 0.25) / 0.5, 1.0)
        a -= 0.92 * 0.25 * (t - math.sin(TAU * t) / TAU)
    return math.copysign(a, c)


def wave_folded(u):
    # a wavefolder at gain 0.8 pi: each crest folds back once, to 0.59
    return math.sin(0.8 * math.pi * _sine(1, u))


def wave_double_fold(u):
    # gain 1.35 pi on a cosine: crest and trough each fold right through to
    # the far side, so one cycle swings across six times
    return math.sin(1.35 * math.pi * math.cos(TAU * u))


def wave_rounded_square(u):
    # four cycles of tanh(3 sin): flat tops, rounded edges
    return math.tanh(3.0 * _sine(4, u))


def wave_soft_rectifier(u):
    # |sin| over one cycle, its cusps softened: two one-signed swells
    return math.sqrt(_sine(1, u) ** 2 + 0.004)


def wave_skew_warp(u):
    # one cycle with the phase skewed by -0.8 sin: the rise takes 2.4 times
    # as long as the fall
    return math.sin(TAU * u - 0.8 * _sine(1, u))


SCOOP_KEYS = ((0.0, -0.5), (0.6, 1.0), (0.8, -1.0))


def wave_scoop_warp(u):
    # a slow rise from -0.5 to the crest over 60 % of the loop, a fast drop
    # that scoops below the start to -1 at 80 %, and an eased return to -0.5
    return _eased(SCOOP_KEYS, u, 1.0)


SHELF_KEYS = ((0.0, 0.0), (0.1, 0.4), (0.28, 0.4), (0.4, 1.0), (0.52, 1.0),
              (0.62, -0.2), (0.85, -1.0))


def wave_shelf_wave(u):
    # two cycles, each rising to a shelf at 0.4 and holding it, on to the
    # crest and holding, then down past zero into a rounded scoop
    return _eased(SHELF_KEYS, (2 * u) % 1.0, 1.0)


def wave_notched(u):
    # four cosine cycles; a narrow dip (0.45 (0.5 + 0.5 cos)^40) cuts a notch
    # into the middle of each crest
    c = math.cos(4 * TAU * u)
    return c - 0.45 * (0.5 + 0.5 * c) ** 40


def wave_bottle(u):
    # one cycle per beat under a bottle-shaped envelope: a round body
    # swelling over beats 1-5, a narrow neck (0.22) over beats 6-7, and a
    # flared lip on beat 8
    body = math.sin(math.pi * u / 0.625) ** 0.7 if u < 0.625 else 0.0
    lip = 0.55 * raised_cosine((u - 0.8125) / 0.375 + 0.25) if u > 0.8125 else 0.0
    env = max(body, 0.22 * smoothstep(u / 0.5), lip)
    return env * _sine(8, u)


def wave_reed(u):
    # a fast flutter of twelve cycles whose strength swells and fades once
    # and beats three times
    return (0.62 + 0.38 * _sine(1, u)) * (0.8 + 0.2 * _sine(3, u)) * _sine(12, u)


def wave_unequal_peaks(u):
    # two cycles, each with two crests of unequal height, the lower about
    # 0.4 of the higher
    return _sine(4, u) + 0.6 * _sine(2, u)


def wave_ripple_return(u):
    # a broad hump over the first half, then a recovery ringing at four
    # cycles and decaying to rest by the seam
    if u < 0.5:
        return raised_cosine(u / 0.5)
    v = (u - 0.5) / 0.5
    return -0.45 * _sine(4, v) * (1.0 - v) ** 2 * math.sqrt(math.sin(math.pi * v))


def wave_soft_teeth(u):
    # three rounded saw teeth: partials 1-6 of a sawtooth at three cycles per
    # loop, softened by Lanczos factors, so each tooth rises fast, falls slowly
    th = 3 * TAU * u
    return sum(math.sin(math.pi * k / 7) / (math.pi * k / 7) * math.sin(k * th) / k
               for k in range(1, 7))


def wave_warped_fold(u):
    # two cycles folded at gain 1.1 pi after a phase warp, so each crest
    # folds below the centre off its middle
    return math.sin(1.1 * math.pi * math.sin(4 * math.pi * u + 0.6 * _sine(2, u)))


WAVE_SHAPES = {fn.__name__[len("wave_"):]: fn for fn in (
    wave_pinched, wave_shouldered, wave_folded, wave_double_fold,
    wave_rounded_square, wave_soft_rectifier, wave_skew_warp, wave_scoop_warp,
    wave_shelf_wave, wave_notched, wave_bottle, wave_reed, wave_unequal_peaks,
    wave_ripple_return, wave_soft_teeth, wave_warped_fold)}


def _wave(row, shape):
    n = row.period
    return _finish(row, lambda p: (shape(p / n), 0.0, 0.0))


for _name, _shape in WAVE_SHAPES.items():
    _register(f"wave_{_name}", _wave, _shape)


# ---- env_ --------------------------------------------------------------------
# Only y moves (x zero throughout). Each phrase is a list of (pip, level)
# keyframes over the eight beats, eased key to key with smoothstep, so every
# join is at rest (zero slope) and the loop starts and ends at rest at 0.
# The keys realise the phrase: the number of swells, accents, holds and steps,
# their heights and where in the phrase they fall. Peak 0.78 (inside
# 0.7-0.82).

ENV_PEAK = 0.78

ENV_KEYS = {
    # lift over a beat and a half, hold three beats, settle with a small
    # undershoot
    "lift_hold_drop": [(0, 0), (96, 1), (288, 1), (400, -0.12), (456, 0)],
    # a five-and-a-half-beat inhale, a one-beat exhale
    "inhale_exhale": [(0, 0), (352, 1), (416, 0)],
    # three swells 0.55, 1, 0.7 of unequal widths
    "triple_swell": [(0, 0), (48, 0.55), (104, 0.1), (208, 1), (312, 0.1),
                     (376, 0.7), (448, 0)],
    # four echoes each higher than the last, a beat apart from beat 2,
    # each falling back to rest
    "rising_echo": [(0, 0), (64, 0), (80, 0.25), (128, 0), (144, 0.5),
                    (192, 0), (208, 0.75), (256, 0), (272, 1), (384, 0)],
    # four echoes each lower than the last, spacing shrinking
    "falling_echo": [(0, 0), (24, 1), (144, 0), (168, 0.62), (256, 0),
                     (280, 0.38), (344, 0), (368, 0.2), (416, 0)],
    # a backward dip (wind-up) before the reach, then return
    "anticipation": [(0, 0), (96, 0), (192, -0.45), (256, 1), (352, 0.15), (448, 0)],
    # a long plateau, then a scoop under the rest line and back
    "plateau_scoop": [(0, 0), (48, 0.85), (272, 0.85), (368, -0.6), (448, 0)],
    # reach half-way, hesitate, pull back a little, then reach fully
    "hesitant": [(0, 0), (64, 0.45), (144, 0.45), (184, 0.3), (224, 0.3),
                 (288, 1), (336, 1), (440, 0)],
    # hold at 0.5 for two beats, then at 1 for two beats
    "double_hold": [(0, 0), (40, 0.5), (168, 0.5), (208, 1), (336, 1), (432, 0)],
    # a deep slow swell, then a quick recoil below rest
    "swell_recoil": [(0, 0), (224, 1), (304, -0.5), (344, -0.5), (448, 0)],
    # rise early, hold until the seventh beat, release quickly
    "late_release": [(0, 0), (32, 0.75), (384, 1), (448, 0)],
    # the attack in two steps: a quick half, a catch, then the rest
    "split_attack": [(0, 0), (16, 0.55), (48, 0.45), (72, 1), (256, 0.1), (320, 0)],
    # a call swell, then an answer below rest that hangs before resolving
    "suspended": [(0, 0), (64, 0.8), (160, 0), (224, -0.7), (352, -0.7), (448, 0)],
    # two peaks with a valley dipping below rest between them
    "valley_peaks": [(0, 0), (96, 1), (192, -0.35), (288, 0.85), (400, 0)],
    # four breaths, one per two beats: a long inhale, a short exhale; the
    # first and third accented
    "four_breaths": [(0, 0), (88, 1), (128, 0), (216, 0.65), (256, 0),
                     (344, 0.9), (384, 0), (472, 0.55)],
    # a quick rise, then a recovery down four soft stairs
    "return_stair": [(0, 0), (48, 1), (112, 1), (144, 0.75), (208, 0.75),
                     (240, 0.5), (304, 0.5), (336, 0.25), (400, 0.25), (432, 0)],
}


def _env(row, keys):
    y = [_eased(keys, p, row.period) for p in range(row.period)]
    return scale_to_peak([(0.0, v, 0.0) for v in y], ENV_PEAK)


for _name, _keys in ENV_KEYS.items():
    _register(f"env_{_name}", _env, _keys)


# ---- seq_ --------------------------------------------------------------------
# A sequence of eight programmed (x, y) positions. Each segment starts with a
# softened transition (smoothstep over SEQ_GLIDE pips) from the previous
# position and then holds its own until the next segment. `_even` gives every
# segment one beat (64 pips); `_lilt` pairs them long-short 3:1 over each two
# beats (96 + 32 pips, a dotted lilt). Both timings visit the same positions
# in the same order. The shapes:
#   up_down  - alternates high and low, stepping sideways every two;
#   pendulum - swings side to side along a low arc, rising at the ends;
#   octave   - alternates a low left and a high right register, every leap
#              up the same size (the "octave") while the pairs wander;
#   unequal  - alternates big leaps and small adjustments;
#   question - repeats a low zigzag call, then rises at its end;
#   answer   - starts high and falls in steps to settle low, swinging sideways;
#   ratchet  - climbs with a slip back after each step, clicking side to side;
#   stairs   - climbs four stairs along the diagonal and comes down four.

SEQ_GLIDE = 16

SEQ_POSITIONS = {
    "up_down": [(-0.3, 1), (-0.3, -1), (0.3, 1), (0.3, -1)] * 2,
    "pendulum": [(-1, 0.5), (-0.55, -0.1), (0, -0.3), (0.55, -0.1),
                 (1, 0.5), (0.55, -0.1), (0, -0.3), (-0.55, -0.1)],
    "octave": [(-0.5, -0.9), (0.5, 0.1), (-0.5, -0.5), (0.5, 0.5),
               (-0.5, -0.2), (0.5, 0.8), (-0.5, -0.6), (0.5, 0.4)],
    "unequal": [(-0.1, 0.05), (0.85, 0.55), (0.7, 0.65), (-0.5, -0.3),
                (-0.62, -0.18), (0.35, -0.95), (0.25, -0.8), (-0.05, -0.05)],
    "question": [(-0.6, -0.3), (0.3, -0.6), (-0.3, -0.2), (0.6, -0.5),
                 (-0.6, -0.3), (0.3, -0.6), (0.1, 0.3), (0.5, 1.0)],
    "answer": [(0.0, 1.0), (0.6, 0.6), (0.45, 0.2), (-0.5, 0.3),
               (-0.4, -0.2), (0.3, -0.5), (0.2, -0.8), (0.0, -0.7)],
    "ratchet": [(-0.3, -1.0), (0.3, -0.3), (-0.3, -0.55), (0.3, 0.15),
                (-0.3, -0.1), (0.3, 0.6), (-0.3, 0.35), (0.3, 1.0)],
    "stairs": [(-0.9, -0.9), (-0.45, -0.3), (0.0, 0.3), (0.45, 0.9),
               (0.9, 0.45), (0.6, 0.0), (0.3, -0.45), (0.0, -0.9)],
}

# segment lengths in pips, one per position
SEQ_DURATIONS = {"even": [64] * 8, "lilt": [96, 32] * 4}


def _seq(row, positions, durations):
    n = row.period
    starts = [sum(durations[:i]) for i in range(len(durations))]
    x = [0.0] * n
    y = [0.0] * n
    for i, s in enumerate(starts):
        x0, y0 = positions[i - 1]
        x1, y1 = positions[i]
        for d in range(durations[i]):
            e = smoothstep(d / SEQ_GLIDE)
            x[s + d] = x0 + (x1 - x0) * e
            y[s + d] = y0 + (y1 - y0) * e
    return scale_to_peak([(x[p], y[p], 0.0) for p in range(n)], row.peak)


for _shape, _positions in SEQ_POSITIONS.items():
    for _timing, _durations in SEQ_DURATIONS.items():
        _register(f"seq_{_shape}_{_timing}", _seq, _positions, _durations)


# ---- noise_ ------------------------------------------------------------------
# The number in the name is the count of control points. Control point i sits
# on pip round(1024 i / count) and its value on each lane is
# sha256_unit("<name>:<lane>:<i>"); a periodic Catmull-Rom spline through
# them closes the loop with wrapped tangents. No random state. The four path
# kinds:
#   drift  - x and y both wander through their control values;
#   orbit  - the control points circle the centre once: point i at angle
#            turn + 2 pi (i + 0.4 a_i) / count and radius 0.6 + 0.4 r_i (lanes
#            a and r; turn = pi sha256_unit("<name>:turn") orients the loop),
#            splined in x and y;
#   ripple - x sweeps across and back once (a cosine), while y ripples: its
#            control values alternate in sign, magnitude 0.35 + 0.65 |y_i|;
#   depth  - x and y wander at half size while z carries the full swing.

def _noise_points(name, lane, count):
    return [sha256_unit(f"{name}:{lane}:{i}") for i in range(count)]


def _noise_pips(count, period):
    """Pips of the control points of a noise path with `count` points."""
    return [(2 * period * i + count) // (2 * count) for i in range(count)]


def _spline(pips, values, period):
    pts = list(zip(pips, values))
    return [periodic_hermite(pts, period, p) for p in range(period)]


def _noise(row, kind, count):
    n = row.period
    pips = _noise_pips(count, n)
    if kind == "orbit":
        a = _noise_points(row.name, "a", count)
        r = _noise_points(row.name, "r", count)
        turn = math.pi * sha256_unit(f"{row.name}:turn")
        ang = [turn + TAU * (i + 0.4 * a[i]) / count for i in range(count)]
        rad = [0.6 + 0.4 * r[i] for i in range(count)]
        x = _spline(pips, [rad[i] * math.cos(ang[i]) for i in range(count)], n)
        y = _spline(pips, [rad[i] * math.sin(ang[i]) for i in range(count)], n)
        z = [0.0] * n
    elif kind == "ripple":
        yv = _noise_points(row.name, "y", count)
        x = [math.cos(TAU * p / n) for p in range(n)]
        y = _spline(pips, [(-1) ** i * (0.35 + 0.65 * abs(v)) for i, v in enumerate(yv)], n)
        z = [0.0] * n
    else:
        x = _spline(pips, _noise_points(row.name, "x", count), n)
        y = _spline(pips, _noise_points(row.name, "y", count), n)
        if kind == "depth":
            x = [0.5 * v for v in x]
            y = [0.5 * v for v in y]
            z = _spline(pips, _noise_points(row.name, "z", count), n)
        else:
            z = [0.0] * n
    return scale_to_peak([(x[p], y[p], z[p]) for p in range(n)], row.peak)


NOISE_PATHS = [("drift", (5, 7, 9, 11)), ("orbit", (6, 8, 10, 12)),
               ("ripple", (5, 7, 9, 11)), ("depth", (6, 8, 10, 12))]

for _kind, _counts in NOISE_PATHS:
    for _count in _counts:
        _register(f"noise_{_kind}_{_count}", _noise, _kind, _count)


# ---- orbit_harmonic_ ---------------------------------------------------------
# An ellipse traversed `turns` times per eight beats,
#   x = cos(turns theta + start) + ah cos(h theta + ph)
#   y = dir * aspect sin(turns theta + start) + av sin(v theta + pv),
# theta = 2 pi p / 512: the horizontal ripple has h cycles per loop and the
# vertical one v, with h != v and ah != av. Members span one and two turns,
# either direction, flat to tall ellipses (aspect 0.5-1.6), ripples from a
# faint 0.06 to a strong 0.4, and low to high harmonic numbers. Each ripple
# stays well inside its lane's ellipse radius, so every member still orbits:
# it winds `turns` times round the centre, keeps clear of it (at least 0.25
# of the peak away), and its angle about the centre never runs back by more
# than a small ripple loop (0.15 rad), so no member folds into an S, a
# bow-tie or an inner loop:
#
#     turns dir aspect start  h   ah    ph    v   av    pv
ORBIT_HARMONICS = [
    (1, +1, 0.55, 0.0, 3, 0.25, 0.0, 5, 0.10, 0.0),  # 01
    (1, -1, 1.0, 0.5, 5, 0.12, 1.0, 2, 0.35, 0.0),  # 02
    (1, +1, 1.6, 1.0, 2, 0.40, 0.5, 7, 0.08, 0.0),  # 03
    (2, +1, 0.5, 0.0, 6, 0.18, 0.0, 10, 0.12, 1.2),  # 04
    (1, +1, 0.8, 1.5, 7, 0.06, 0.0, 4, 0.28, 0.5),  # 05
    (2, -1, 1.3, 0.8, 4, 0.30, 1.5, 5, 0.15, 0.0),  # 06
    (1, -1, 0.8, 2.2, 4, 0.28, 0.0, 3, 0.16, 1.0),  # 07
    (1, +1, 1.2, 0.3, 9, 0.08, 0.0, 6, 0.15, 0.0),  # 08
    (2, +1, 0.9, 2.0, 3, 0.35, 0.0, 8, 0.20, 0.0),  # 09
    (1, -1, 0.6, 0.6, 2, 0.12, 2.5, 3, 0.22, 2.0),  # 10
    (1, +1, 1.45, 2.6, 3, 0.22, 2.0, 9, 0.12, 0.5),  # 11
    (2, -1, 0.65, 1.3, 8, 0.14, 0.5, 3, 0.38, 0.0),  # 12
    (1, +1, 0.7, 1.8, 6, 0.22, 0.0, 4, 0.12, 2.5),  # 13
    (1, -1, 1.1, 0.9, 3, 0.10, 0.0, 2, 0.28, 1.5),  # 14
    (2, +1, 1.55, 2.8, 5, 0.25, 1.0, 6, 0.40, 0.3),  # 15
    (1, +1, 0.9, 2.4, 5, 0.38, 0.8, 7, 0.22, 0.0),  # 16
]


def _orbit_harmonic(row, turns, direction, aspect, start, h, ah, ph, v, av, pv):
    def at(p):
        t = TAU * p / row.period
        x = math.cos(turns * t + start) + ah * math.cos(h * t + ph)
        y = direction * aspect * math.sin(turns * t + start) + av * math.sin(v * t + pv)
        return (x, y, 0.0)
    return _finish(row, at)


for _k, _params in enumerate(ORBIT_HARMONICS, 1):
    _register(f"orbit_harmonic_{_k:02d}", _orbit_harmonic, *_params)


# ---- weave_ ------------------------------------------------------------------
# x = sin(h theta + pi / (4 v)), y = sin(v theta), theta = 2 pi p / 1024: h
# horizontal and v vertical cycles over the sixteen beats. Every pair is
# coprime, so the Lissajous path closes once per loop. The horizontal phase
# offset pi / (4 v) keeps every pair an open weave: with no offset, or with
# one offset for all (a quarter turn retraces (5, 6)), some paths fold back
# onto themselves as a retraced arc.


def _weave(row, h, v):
    def at(p):
        t = TAU * p / row.period
        return (math.sin(h * t + math.pi / (4 * v)), math.sin(v * t), 0.0)
    return _finish(row, at)


WEAVE_PAIRS = [(1, 3), (1, 4), (1, 5), (2, 5), (2, 7), (3, 4), (3, 5), (3, 7),
               (3, 8), (4, 5), (4, 7), (4, 9), (5, 6), (5, 7), (5, 8), (5, 9)]

for _h, _v in WEAVE_PAIRS:
    _register(f"weave_{_h}_{_v}", _weave, _h, _v)


# ---- polar_ ------------------------------------------------------------------
# Roses: the closed formula r = 0.82 cos(m theta), (r cos theta, r sin theta).
# Odd k: m = k over the half turn theta = pi p / 1024, k petals. Even k:
# m = k / 2 over the full turn theta = 2 pi p / 1024; as written, an odd m
# (k = 6, 10) retraces its m petals twice.
#
# Scallops: a positive-radius loop of n lobes, once round the centre,
#   r = 0.4 + 0.6 sqrt(cos^2(n (phi - pi / 2) / 2) + 0.02),
# rounded lobes meeting in softened cusps. r never falls below 0.48, so the
# loop never crosses the centre. The lobe about phi = pi / 2 is bent: its
# points turn about the centre by a lean that grows with their height in the
# lobe (cubed) and tapers to nothing at its cusps, so its tip leans sideways
# by 0.35 of a half-width (at most pi / 9) while its base stays put, and the
# angle still advances at every pip. Between members only n changes.

ROSES = [3, 6, 7, 8, 9, 10, 11, 12]


def _rose(row, k):
    n = row.period

    def at(p):
        if k % 2:
            m, theta = k, math.pi * p / n
        else:
            m, theta = k // 2, 2 * math.pi * p / n
        r = 0.82 * math.cos(m * theta)
        return (r * math.cos(theta), r * math.sin(theta), 0.0)
    return sample_curve(n, at)


SCALLOP_BEND = 0.35   # lean of the bent lobe's tip, in lobe half-widths


def _scallop_point(n, phi):
    """(x, y) before scaling of the n-lobed scallop at angle phi."""
    w = math.pi / n                       # half-width of one lobe
    r = 0.4 + 0.6 * math.sqrt(math.cos(n * (phi - math.pi / 2) / 2) ** 2 + 0.02)
    d = (phi - math.pi / 2 + math.pi) % TAU - math.pi
    lean = 0.0
    if abs(d) < w:
        # the lobe about pi / 2 leans sideways, its tip most and its base not
        # at all
        height = (r - 0.4) / 0.6
        taper = math.cos(math.pi * d / (2 * w)) ** 2
        lean = SCALLOP_BEND * min(w, math.pi / 3) * height ** 3 * taper
    return (r * math.cos(phi + lean), r * math.sin(phi + lean))


def _scallop(row, n):
    def at(p):
        x, y = _scallop_point(n, TAU * p / row.period)
        return (x, y, 0.0)
    return _finish(row, at)


for _k in ROSES:
    _register(f"polar_rose_{_k}", _rose, _k)
for _n in range(2, 10):
    _register(f"polar_scallop_{_n}", _scallop, _n)


# ---- spiro_ ------------------------------------------------------------------
# A circle of radius b rolls inside (hypotrochoid) or outside (epitrochoid) a
# fixed circle of radius a; the pen sits at distance d = SPIRO_PEN b < b from
# the rolling centre:
#   inside:  (a - b) e^{i t} + d e^{-i (a - b) t / b}
#   outside: (a + b) e^{i t} - d e^{ i (a + b) t / b}
# With g = gcd(a, b) the centre goes round b / g times before the pen meets
# its start, drawing a / g lobes. Each pair's figure is turned by its own
# angle (and the outside ones a further quarter turn), so that members sharing
# b / g do not start alike.

SPIRO_PEN = 0.8
SPIRO_PAIRS = [(3, 1), (4, 1), (5, 2), (5, 1), (7, 2), (7, 3), (8, 3), (9, 4)]
# eighths of a half turn, chosen so that no two members correlate above 0.89
SPIRO_TURN = {(3, 1): 7, (4, 1): 2, (5, 2): 0, (5, 1): 4, (7, 2): 1, (7, 3): 0,
              (8, 3): 1, (9, 4): 0}


def _spiro(row, side, a, b):
    laps = b // math.gcd(a, b)
    d = SPIRO_PEN * b
    angle = SPIRO_TURN[(a, b)] * math.pi / 8 + (math.pi / 2 if side == "outside" else 0.0)
    turn = cmath.exp(1j * angle)

    def at(p):
        t = TAU * laps * p / row.period
        if side == "inside":
            z = (a - b) * cmath.exp(1j * t) + d * cmath.exp(-1j * (a - b) * t / b)
        else:
            z = (a + b) * cmath.exp(1j * t) - d * cmath.exp(1j * (a + b) * t / b)
        z *= turn
        return (z.real, z.imag, 0.0)
    return _finish(row, at)


for _side in ("inside", "outside"):
    for _a, _b in SPIRO_PAIRS:
        _register(f"spiro_{_side}_{_a}_{_b}", _spiro, _side, _a, _b)
