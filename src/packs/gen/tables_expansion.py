"""Table designs of the pack expansion.

Beat = 64 pips, eighth = 32, sixteenth = 16. Event times that are not whole
pips are rounded to the nearest pip (halves up) by `nearest_pip`, except in
rhythm_three_four_five, whose peaks sit at exact fractional times between
pips on purpose.
"""

from __future__ import annotations

import math

from blocks import (TAU, bjorklund, chained, hit_lane, lanes, nearest_pip,
                    periodic_hermite, raised_cosine, sample_curve,
                    scale_to_peak, sha256_unit, smoothstep)

TABLES = {}

BEAT = 64
EIGHTH = 32
SIXTEENTH = 16


def design(fn):
    TABLES[fn.__name__] = fn
    return fn


# ---- lfo_ ------------------------------------------------------------------

@design
def lfo_twin_swell(row):
    # y: two raised-cosine swells of four beats each, the second 0.6 as deep;
    # x: smaller lateral answers peaking as each swell ends, right then left.
    n = row.period

    def at(p):
        y = raised_cosine(p / 256) + 0.6 * raised_cosine((p - 256) / 256)
        x = (0.3 * raised_cosine(((p - 128) % n) / 256)
             - 0.2 * raised_cosine(((p - 384) % n) / 256))
        return (x, y, 0.0)
    return scale_to_peak(sample_curve(n, at), row.peak)


@design
def lfo_pulse_hold(row):
    # x: smoothstep rise over 40 pips, plateau to pip 128, smoothstep fall
    # through zero into a recoil of 0.4 of the pulse at pip 176, back to zero
    # by pip 216, then rest.
    def at(p):
        if p < 40:
            x = smoothstep(p / 40)
        elif p < 128:
            x = 1.0
        elif p < 176:
            x = 1.0 - 1.4 * smoothstep((p - 128) / 48)
        elif p < 216:
            x = -0.4 + 0.4 * smoothstep((p - 176) / 40)
        else:
            x = 0.0
        return (x, 0.0, 0.0)
    return scale_to_peak(sample_curve(row.period, at), row.peak)


@design
def lfo_sweep_ratchet(row):
    # x: half-cosine sweep left to right over pips 0-320, then a half-cosine
    # return under the ratchets (no jump); y: three hits peaking on beats
    # 352, 416, 480, each 0.6 of the one before.
    ratchets = [(352 + 64 * i, 0.6 ** i, 8, 40) for i in range(3)]
    y = hit_lane(row.period, ratchets)
    x = [-math.cos(math.pi * p / 320) if p < 320
         else math.cos(math.pi * (p - 320) / 192) for p in range(row.period)]
    return scale_to_peak(lanes(row.period, x, y), row.peak)


@design
def lfo_triplet_wobble(row):
    # x: three sine cycles per two beats under an eight-beat breathing
    # envelope (0.1 to 1, fullest at beat 4); the plane has no depth axis, so
    # the breathing envelope itself is carried on y, and |x| <= y throughout.
    def at(p):
        env = 0.55 - 0.45 * math.cos(TAU * p / 512)
        return (env * math.sin(TAU * 3 * p / 128), env, 0.0)
    return scale_to_peak(sample_curve(row.period, at), row.peak)


@design
def lfo_breathing_orbit(row):
    # one revolution of an ellipse (y axis 0.7 of x) whose size 0.8 +
    # 0.2 sin(2 theta) swells twice per revolution, widest at 45 and 225 deg.
    def at(p):
        t = TAU * p / 512
        s = 0.8 + 0.2 * math.sin(2 * t)
        return (s * math.cos(t), 0.7 * s * math.sin(t), 0.0)
    return scale_to_peak(sample_curve(row.period, at), row.peak)


@design
def lfo_seeded_drift(row):
    # x and y: periodic Catmull-Rom lanes through one SHA-256 control point
    # per beat ("lfo_seeded_drift:<lane>:<i>"), one shared scale: exactly
    # periodic, no random state.
    n = row.period
    pts = {lane: [(BEAT * i, sha256_unit(f"lfo_seeded_drift:{lane}:{i}"))
                  for i in range(n // BEAT)] for lane in "xy"}
    return scale_to_peak(sample_curve(n, lambda p: (
        periodic_hermite(pts["x"], n, p), periodic_hermite(pts["y"], n, p),
        0.0)), row.peak)


@design
def lfo_pendulum_dwell(row):
    # x: tanh-saturated sine (one swing each way in eight beats) that lingers
    # near both sides; y: the bob rides a circular arc of radius 2 (in units
    # of the swing), rising at the turns.
    def at(p):
        x = math.tanh(1.6 * math.sin(TAU * p / 512)) / math.tanh(1.6)
        return (x, 2.0 - math.sqrt(4.0 - x * x), 0.0)
    return scale_to_peak(sample_curve(row.period, at), row.peak)


@design
def lfo_reverse_swell(row):
    # x: a raised cosine warped to rise over 352 pips and return in 48, then
    # two echoes of 0.3 and 0.12 peaking at pips 424 and 472, rest from 496;
    # y: 0.5 x^2 of the swell, a lift that grows late in the rise.
    def at(p):
        if p < 352:
            s = raised_cosine(0.5 * p / 352)
        elif p < 400:
            s = raised_cosine(0.5 + 0.5 * (p - 352) / 48)
        else:
            s = 0.0
        a = 0.3 * raised_cosine((p - 400) / 48) + 0.12 * raised_cosine((p - 448) / 48)
        return (s + a, 0.5 * s * s, 0.0)
    return scale_to_peak(sample_curve(row.period, at), row.peak)


# ---- path_ -----------------------------------------------------------------

@design
def path_lissajous_2_3(row):
    # closed formula: x = 0.78 sin(2 theta), y = 0.68 sin(3 theta),
    # theta = 2 pi p / 512
    def at(p):
        t = (2.0 * math.pi * p) / 512
        return (0.78 * math.sin(2 * t), 0.68 * math.sin(3 * t), 0.0)
    return sample_curve(row.period, at)


def path_rose_4(row):
    # closed formula: r = 0.82 cos(2 theta), theta = 2 pi p / 512
    def at(p):
        t = TAU * p / 512
        r = 0.82 * math.cos(2 * t)
        return (r * math.cos(t), r * math.sin(t), 0.0)
    return sample_curve(row.period, at)


TABLES["path_rose_4"] = path_rose_4


@design
def path_rose_5(row):
    # closed formula: r = 0.82 cos(5 theta), theta = pi p / 512 (a half turn
    # draws all five petals)
    def at(p):
        t = (math.pi * p) / 512
        r = 0.82 * math.cos(5 * t)
        return (r * math.cos(t), r * math.sin(t), 0.0)
    return sample_curve(row.period, at)


@design
def path_bowed_diamond(row):
    # astroid (cos^3, sin^3) at uniform angle: cusps on the axes at every
    # second beat, where the speed falls to zero.
    def at(p):
        t = TAU * p / 512
        c, s = math.cos(t), math.sin(t)
        return (0.8 * c * c * c, 0.8 * s * s * s, 0.0)
    return sample_curve(row.period, at)


@design
def path_orbit_dwell(row):
    # ellipse 0.8 x 0.55 with phase 2 pi (u - sin(2 pi u) / 2 pi): speed
    # 1 - cos(2 pi u) is zero at the seam (x = 0.8) and fastest at pip 256.
    def at(p):
        u = p / 512
        ph = TAU * u - math.sin(TAU * u)
        return (0.8 * math.cos(ph), 0.55 * math.sin(ph), 0.0)
    return sample_curve(row.period, at)


@design
def path_torus_knot(row):
    # (2, 3) torus knot on a torus of radii 1 and 0.5: two turns about the
    # z axis, three around the tube, scaled as one solid.
    def at(p):
        t = TAU * p / 1024
        rho = 1.0 + 0.5 * math.cos(3 * t)
        return (rho * math.cos(2 * t), rho * math.sin(2 * t), 0.5 * math.sin(3 * t))
    return scale_to_peak(sample_curve(row.period, at), row.peak)


@design
def path_woven_3d(row):
    # x, y, z: sines of 2, 3 and 5 cycles per sixteen beats at phase offsets
    # 0, pi/6 and pi/3; the three first line up again at the seam.
    def at(p):
        t = TAU * p / 1024
        return (math.sin(2 * t), math.sin(3 * t + math.pi / 6),
                math.sin(5 * t + math.pi / 3))
    return scale_to_peak(sample_curve(row.period, at), row.peak)


@design
def path_crank_slider(row):
    # crank radius 1, rod 3, one turn per four beats: x is the slider pin
    # cos a + sqrt(9 - sin^2 a), centred on its mid travel 3; y is the crank
    # tip's height sin a. Both in crank units scaled by 0.78.
    def at(p):
        a = TAU * p / 256
        s = math.cos(a) + math.sqrt(9.0 - math.sin(a) ** 2)
        return (s - 3.0, math.sin(a), 0.0)
    return scale_to_peak(sample_curve(row.period, at), row.peak)


# ---- rhythm_ ---------------------------------------------------------------

def _cross_rhythm(row, lateral: int):
    # x: `lateral` hits per bar at nearest pips of 256 k / lateral, signs
    # alternating straight through both bars; y: a hit on every beat,
    # alternating up and down. Hits rise 8 pips into the onset, decay in 24.
    n = row.period
    xs = [nearest_pip(n * k, 2 * lateral) for k in range(2 * lateral)]
    x = hit_lane(n, [(o, (-1.0) ** k, 8, 24) for k, o in enumerate(xs)])
    y = hit_lane(n, [(BEAT * k, (-1.0) ** k, 8, 24) for k in range(n // BEAT)])
    return scale_to_peak(lanes(n, x, y), row.peak)


@design
def rhythm_five_four(row):
    # onsets x 0 51 102 154 205 per bar, y on the beats; see _cross_rhythm
    return _cross_rhythm(row, 5)


@design
def rhythm_seven_four(row):
    # onsets x 0 37 73 110 146 183 219 per bar, y on the beats; _cross_rhythm
    return _cross_rhythm(row, 7)


def _euclid(row, onsets: int):
    # Bjorklund onsets on sixteen sixteenths: right (+x) in beats 1-4, left in
    # beats 5-8, each with a small lift on y; hits peak on the onset pip.
    n = row.period
    steps = bjorklund(onsets, 16)
    hits = [(256 * half + SIXTEENTH * s, 1.0 - 2.0 * half)
            for half in (0, 1) for s in steps]
    x = hit_lane(n, [(o, a, 8, 24) for o, a in hits])
    y = hit_lane(n, [(o, 0.4, 8, 24) for o, _ in hits])
    return scale_to_peak(lanes(n, x, y), row.peak)


@design
def rhythm_euclid_7_16(row):
    # E(7,16) = steps 0 3 5 7 10 12 14; see _euclid
    return _euclid(row, 7)


@design
def rhythm_euclid_5_16(row):
    # E(5,16) = steps 0 3 6 9 12; see _euclid
    return _euclid(row, 5)


@design
def rhythm_swung_answer(row):
    # two-to-one swing: each beat has gestures at 0 and 2/3 of the beat
    # (42.67 rounded to pip 43). Beats 1-2 call on +x, beats 3-4 answer on -x;
    # each hit rises 8 pips into its onset and decays until the next one
    # starts (long-short), with a 0.4 lift on y.
    n = row.period
    onsets = [BEAT * b + o for b in range(4) for o in (0, nearest_pip(2 * BEAT, 3))]
    decays = chained(onsets, n, 8)
    x = hit_lane(n, [(o, 1.0 if o < 128 else -1.0, 8, d)
                     for o, d in zip(onsets, decays)])
    y = hit_lane(n, [(o, 0.4, 8, d) for o, d in zip(onsets, decays)])
    return scale_to_peak(lanes(n, x, y), row.peak)


def _grouped(row, groups):
    # x: an accent at the start of every group, sides alternating, each
    # swinging until the next accent; y: 0.4 ticks on the other eighths.
    n = row.period
    starts, pos = [], 0
    while pos < n:
        for g in groups:
            starts.append(pos)
            pos += EIGHTH * g
    decays = chained(starts, n, 12)
    x = hit_lane(n, [(o, (-1.0) ** k, 12, d)
                     for k, (o, d) in enumerate(zip(starts, decays))])
    ticks = [e for e in range(0, n, EIGHTH) if e not in starts]
    y = hit_lane(n, [(o, 0.4, 6, 18) for o in ticks])
    return scale_to_peak(lanes(n, x, y), row.peak)


@design
def rhythm_group_332(row):
    # accents on eighths 0 3 6 of each 4/4 bar (pips 0 96 192), two bars;
    # see _grouped
    return _grouped(row, (3, 3, 2))


@design
def rhythm_group_223(row):
    # accents on eighths 0 2 4 of each 7/8 bar (pips 0 64 128), two bars of
    # 224 pips; see _grouped
    return _grouped(row, (2, 2, 3))


@design
def rhythm_three_four_five(row):
    # x, y, z: pulses cos^4(pi n p / 512) for n = 3, 4, 5, peaking at the
    # exact times 512 k / n; 512/3 and 512/5 fall between pips on purpose,
    # so those peaks are sampled on the pips either side. All meet at pip 0.
    def pulse(n, p):
        c = 0.5 + 0.5 * math.cos(TAU * n * p / 512)
        return c * c

    return scale_to_peak(sample_curve(row.period, lambda p: (
        pulse(3, p), pulse(4, p), pulse(5, p))), row.peak)
