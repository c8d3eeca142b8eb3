"""Designs of the initial motion studies: lfo_, rhythm_ and rudiment_ rows.

Timing is in pips (64 to the beat). Events that fall between pips (triplet
eighths, thirds of the loop) are placed on the nearest pip, see on_pip().
Every design samples a loop built from periodic pieces or with a designed
return, and ends with scale_to_peak so the row's peak is met exactly.
"""

from __future__ import annotations

import math

from blocks import (TAU, ease_between, euclid_bresenham, hit, on_pip,
                    sample_curve, scale_to_peak, stroke)

TABLES = {}


def design(fn):
    TABLES[fn.__name__] = fn
    return fn


# --- helpers -----------------------------------------------------------------

def finish(row, fn):
    return scale_to_peak(sample_curve(row.period, fn), row.peak)


# --- lfo_ --------------------------------------------------------------------

@design
def lfo_breathe(row):
    # closed formula: 0.8 sin(2 pi p / 256) on x
    return sample_curve(row.period, lambda p: (0.8 * math.sin(TAU * p / 256), 0.0, 0.0))


@design
def lfo_surge(row):
    # x sweeps -1 -> +1 over three beats (pips 0-192, half-cosine), then
    # recovers +1 -> -1 in one beat (192-256); both halves start and end at
    # rest, so the reset is smooth and the seam is an ordinary step
    def at(p):
        if p < 192:
            return (-math.cos(math.pi * p / 192), 0.0, 0.0)
        return (math.cos(math.pi * (p - 192) / 64), 0.0, 0.0)
    return finish(row, at)


@design
def lfo_soft_gate(row):
    # x rests at -1, eases up over an eighth (pips 0-32, smoothstep), dwells at
    # +1 for three eighths (32-128), eases down over 128-160 and dwells at -1
    # until the loop closes (160-256): two 96-pip stationary dwells
    def at(p):
        up = ease_between(p, 0, 32)
        down = ease_between(p, 128, 32)
        return (-1.0 + 2.0 * (up - down), 0.0, 0.0)
    return finish(row, at)


@design
def lfo_double_pump(row):
    # y only: a full pump on beat 1 (rises 16 pips to its top on pip 16, falls
    # by pip 64), a 0.55 pump on beat 2 (top on pip 76, done by 112), then a
    # still breathing space from 112 to the loop end; x stays zero
    def at(p):
        y = hit(p, 16, 16, 48, 256) + 0.55 * hit(p, 76, 12, 36, 256)
        return (0.0, y, 0.0)
    return finish(row, at)


@design
def lfo_ratchet(row):
    # four hits on the eighths of beats 1-2 (pips 0, 32, 64, 96) at 1, 0.72,
    # 0.52, 0.37, each 1 on its onset pip (8-pip rise before, 24-pip decay
    # after), all pushing +x with y ticking alternately up and down by 0.4 of
    # the hit; rest from pip 120 until the next burst's rise at 248
    amps = (1.0, 0.72, 0.52, 0.37)

    def at(p):
        x = y = 0.0
        for i, a in enumerate(amps):
            e = a * hit(p, 32 * i, 8, 24, 256)
            x += e
            y += 0.4 * e * (1 if i % 2 == 0 else -1)
        return (x, y, 0.0)
    return finish(row, at)


@design
def lfo_glide_stair(row):
    # five rounded steps of 0.4 carry x from -1 to +1: step k glides over
    # pips 32k to 32k+20 (smoothstep) and holds for 12 pips; after the top
    # hold (148-160) a half-cosine return brings x back to -1 at pip 256
    def at(p):
        if p < 160:
            x = -1.0 + 0.4 * sum(ease_between(p, 32 * k, 20) for k in range(5))
        else:
            x = math.cos(math.pi * (p - 160) / 96)
        return (x, 0.0, 0.0)
    return finish(row, at)


def skewed_triangle(phase: float) -> float:
    """A triangle wave of period 1 that rises for 0.7 of its cycle and falls
    for 0.3: 0 rising at phase 0, +1 at 0.35, 0 at 0.5, -1 at 0.65."""
    f = phase % 1.0
    if f < 0.35:
        return f / 0.35
    if f < 0.65:
        return 1.0 - (f - 0.35) / 0.15
    return -1.0 + (f - 0.65) / 0.35


@design
def lfo_morph(row):
    # four two-beat cycles; the blend weight w = sin^2(pi p / 512) runs from a
    # pure sine at the phrase start to a 70/30 skewed triangle at its middle
    # (pip 256) and back; y is the same blend a quarter cycle later, so the XY
    # path turns from a circle into a leaning, cornered loop and back
    def at(p):
        w = math.sin(math.pi * p / 512) ** 2
        f = p / 128
        x = (1 - w) * math.sin(TAU * f) + w * skewed_triangle(f)
        y = (1 - w) * math.cos(TAU * f) + w * skewed_triangle(f + 0.25)
        return (x, y, 0.0)
    return finish(row, at)


@design
def lfo_flower(row):
    # three related rotations, t = 2 pi p / 512: 0.55 e^(i t) + 0.25 e^(4 i t)
    # + 0.2 e^(-2 i t). Frequencies 1, 4 and -2 differ by 3, so the radius
    # swells three times per turn: three petals (tips on pips 0, 171, 341)
    # joined by narrow waists that stay off the centre (radius 0.1); unequal
    # 4 and -2 weights round the petals unlike a textbook rose
    def at(p):
        t = TAU * p / 512
        x = 0.55 * math.cos(t) + 0.25 * math.cos(4 * t) + 0.2 * math.cos(-2 * t)
        y = 0.55 * math.sin(t) + 0.25 * math.sin(4 * t) + 0.2 * math.sin(-2 * t)
        return (x, y, 0.0)
    return finish(row, at)


# --- rhythm_ -----------------------------------------------------------------

def alternating_hits(row, onsets, rise, fall, lift):
    def at(p):
        x = y = 0.0
        for i, onset in enumerate(onsets):
            e = hit(p, onset, rise, fall, row.period)
            x += e if i % 2 == 0 else -e
            y += lift * e
        return (x, y, 0.0)
    return finish(row, at)


@design
def rhythm_euclid_3_8(row):
    # 3 onsets on steps 0, 3, 6 of an eighth-note grid (pips 0, 96, 192); each
    # a peak-aligned hit (8-pip rise, 40-pip decay) alternating +x, -x, +x;
    # y lifts by 0.4 of each
    onsets = [32 * s for s in euclid_bresenham(3, 8)]
    return alternating_hits(row, onsets, 8, 40, 0.4)


@design
def rhythm_euclid_5_12(row):
    # 5 onsets on steps 0, 3, 5, 8, 10 of a triplet-eighth grid, rounded to the
    # nearest pip (0, 64, 107, 171, 213); peak-aligned hits (6-pip rise,
    # 30-pip decay) alternating +x/-x; y lifts by 0.4 of each
    onsets = [on_pip(s, 12, 256) for s in euclid_bresenham(5, 12)]
    return alternating_hits(row, onsets, 6, 30, 0.4)


@design
def rhythm_three_two(row):
    # 3 against 2: horizontal hits on thirds of the loop (pips 0, 85, 171,
    # nearest pip), alternating +x/-x/+x, against vertical lifts on beats 1
    # and 3 (pips 0, 128); both layers peak on their onsets and meet on the
    # downbeat
    xs = [on_pip(k, 3, 256) for k in range(3)]

    def at(p):
        x = sum((1 if i % 2 == 0 else -1) * hit(p, o, 8, 56, 256)
                for i, o in enumerate(xs))
        y = 0.9 * sum(hit(p, o, 10, 80, 256) for o in (0, 128))
        return (x, y, 0.0)
    return finish(row, at)


@design
def rhythm_half_time(row):
    # half-time feel: a strong downbeat drop (y -1 on pip 0, 48-pip decay), a
    # sharp snare accent on beat three (y +0.72, x +0.5 on pip 128, 28-pip
    # decay) and four small lateral shuffles on the swung offbeats (2/3 of
    # each beat, nearest pip: 43, 107, 171, 235) alternating -x/+x at 0.3
    shuffles = [64 * b + on_pip(2, 3, 64) for b in range(4)]

    def at(p):
        kick = hit(p, 0, 6, 48, 256)
        snare = hit(p, 128, 4, 28, 256)
        x = 0.5 * snare
        for i, o in enumerate(shuffles):
            x += 0.3 * (-1 if i % 2 == 0 else 1) * hit(p, o, 5, 16, 256)
        y = -kick + 0.72 * snare
        return (x, y, 0.0)
    return finish(row, at)


# --- rudiment_ ---------------------------------------------------------------

def triplet_sticking(row, sticking, accents):
    """Twelve sin^2 strokes centred on the triplet eighths of four beats
    (nearest pip), R = +x and L = -x, accents 1 and taps 0.6, y dipping by
    0.72 of every stroke as the built-in rudiments do."""
    hands = [1 if c == "R" else -1 for c in sticking.replace(" ", "")]
    centres = [on_pip(k, 12, 256) for k in range(12)]

    def at(p):
        x = y = 0.0
        for k, (hand, c) in enumerate(zip(hands, centres)):
            e = (1.0 if k in accents else 0.6) * stroke(p, c, 20, 256)
            x += hand * e
            y -= 0.72 * e
        return (x, y, 0.0)
    return finish(row, at)


@design
def rudiment_double_paradiddle(row):
    # RLRLRR LRLRLL as 12 strokes peaking on the triplet eighths (0, 21, 43,
    # 64, ...); the first stroke of each six-stroke group is accented
    return triplet_sticking(row, "RLRLRR LRLRLL", {0, 6})


@design
def rudiment_paradiddle_diddle(row):
    # RLRRLL LRLLRR as 12 strokes peaking on the triplet eighths; the first
    # stroke of each group is accented
    return triplet_sticking(row, "RLRRLL LRLLRR", {0, 6})


@design
def rudiment_six_stroke(row):
    # RLLRRL LRRLLR as 12 strokes peaking on the triplet eighths; the single
    # strokes that open and close each group are accented, the doubles are taps
    return triplet_sticking(row, "RLLRRL LRRLLR", {0, 5, 6, 11})


@design
def rudiment_flam_accent(row):
    # four triplet groups lR L R | rL R L | ...: each group's first stroke is
    # an accent on its beat (pip 64g), the taps follow on the triplet eighths
    # (+21, +43); an opposite-hand grace, widened to peak 10 pips before the
    # accent, flicks x the other way and lifts y while every main stroke dips y
    def at(p):
        x = y = 0.0
        for g in range(4):
            lead = 1 if g % 2 == 0 else -1
            beat = 64 * g
            grace = 0.38 * stroke(p, beat - 10, 12, 256)
            x -= lead * grace
            y += 0.8 * grace
            for k, amp in enumerate((1.0, 0.55, 0.55)):
                hand = lead if k % 2 == 0 else -lead
                e = amp * stroke(p, beat + on_pip(k, 3, 64), 16, 256)
                x += hand * e
                y -= 0.72 * e
        return (x, y, 0.0)
    return finish(row, at)
