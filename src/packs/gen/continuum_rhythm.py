"""Table designs of the rhythmic continuum families: canon_, echo_, ladder_,
necklace_, accent_walk_, triplet_, dialogue_ and burst_.

Every family is a score written as data: events (onset pip, velocity per
axis, attack, decay), each a peak-aligned hit (raised-cosine attack before
its onset, raised-cosine decay after, value = velocity on the onset pip).
One renderer per family turns a member's score into x, y, z.

A hit's decay ends where the next hit on the same axis begins its attack
(the per-family decays below are upper bounds), so every onset pip holds
exactly its hit's velocity and is that hit's peak.

Time: a beat is 64 pips. Onsets are whole pips or rational beat positions
kept as Fractions and rounded to the nearest pip, halves up (`_pip`).
A triplet eighth is 64/3 pips: slot s lands on the pip nearest 64 s / 3.

Peaks follow the score. A fixed-peak row is scaled so that its largest
component is exactly the row's peak. In a ranged row the member's loudest
accent has a velocity v in [0, 1], and v maps linearly onto the row's range,
lo + (hi - lo) v, which becomes the table's peak. Either way the renderer
refuses a score whose largest component does not sit on its loudest accent.
"""

from __future__ import annotations

import math
from fractions import Fraction as F

from blocks import (Designs, hit_lane, lanes, nearest_pip, peak_of,
                    raised_cosine, scale_to_peak)
from rows_families import (ACCENT_WALKS, BURSTS, CANON_VARIANTS, DIALOGUES,
                           ECHO_KINDS, LADDERS, TRIPLET_VARIANTS)

TABLES = Designs()

BEAT = 64
EIGHTH = 32


design = TABLES.design
_member = TABLES.member


def _joined(nums) -> str:
    return "_".join(str(n) for n in nums)


# ---- shared renderer ---------------------------------------------------------

def _pip(beats) -> int:
    """Pip of a time in beats (a Fraction), nearest pip, halves up."""
    beats = F(beats)
    return nearest_pip(beats.numerator * BEAT, beats.denominator)


def _render(period, events):
    """Table of the events (onset, (vx, vy, vz), attack, decay); each axis is
    the windowed sum of its hits, wrapping around the loop. A hit's decay is
    cut short where the next hit of the same axis begins its attack, so every
    onset pip holds exactly its hit's velocity and is that hit's peak."""
    hits = ([], [], [])
    for onset, vel, attack, decay in events:
        for axis in range(3):
            if vel[axis]:
                hits[axis].append((onset % period, vel[axis], attack, decay))
    for lane in hits:
        lane.sort()
        if len(lane) < 2:
            continue
        for i, (onset, amp, attack, decay) in enumerate(lane):
            nxt, _, nxt_attack, _ = lane[(i + 1) % len(lane)]
            gap = (nxt - onset) % period
            if gap:
                lane[i] = (onset, amp, attack, max(1.0, min(decay, gap - nxt_attack)))
    return lanes(period, *(hit_lane(period, h) for h in hits))


def _level(row, velocity: float) -> float:
    """The peak of a ranged row for a loudest accent of `velocity`."""
    lo, hi = row.peak
    return round(lo + (hi - lo) * velocity, 12)


def _finish(row, values, loudest: int, axis: int, peak=None):
    """Scale to `peak` (default the row's fixed peak); the table's largest
    component must be axis `axis` on pip `loudest`, the score's loudest
    accent."""
    top = peak_of(values)
    if abs(values[loudest][axis]) != top:
        raise ValueError(f"{row.name}: peak is not on the loudest accent "
                         f"at pip {loudest}")
    return scale_to_peak(values, row.peak if peak is None else peak)


# ---- canon_ ------------------------------------------------------------------
# A motif of rational-beat notes (time in beats, velocity, side) is called on
# x at beat 0 and imitated exactly on z after the canon delay (gain 0.8).
# At beat 4 the motif passes to z (gain 0.9) and x answers after the same
# delay with an altered response (gain 0.8): inverted (sides swapped),
# retrograde (note order and times mirrored), augmented (times x 3/2),
# diminished (times x 2/3) or retrograde-inverted. `close` keeps the delay
# under the motif's length, so call and answer overlap; `late` waits until
# the call is over. Hits: 4-pip attack, 20-pip decay. The loudest note of the
# first call is the member's loudest accent (its velocity sets the peak).
#   nn  motif (beats: velocity side)                         altered     close late
#   01  0:.9+ 1/2:.55- 3/4:.7+ 3/2:.8-                       inverted     1/2   2
#   02  0:.75+ 1/3:.5+ 2/3:.5- 1:.7+ 5/3:.6-                 retrograde   1/3   2
#   03  0:.8+ 3/8:.55- 3/4:1+ 5/4:.5-                        augmented    3/4   3/2
#   04  0:.6+ 2/5:.4- 4/5:.5+ 6/5:.35- 8/5:.55+              diminished   2/5   15/8
#   05  0:.85+ 3/4:.6+ 1:.6- 7/4:.7-                         retro-inv    1/2   7/4
#   06  0:.7+ 1/6:.45- 1/2:.95+ 4/3:.55-                     augmented    1/3   3/2
#   07  0:1+ 2/3:.7- 5/6:.5+ 3/2:.9-                         retrograde   2/3   2
#   08  0:.65+ 1/4:.4- 5/8:.55+ 7/8:.4- 5/4:.6+              inverted     1/4   9/4

CANON = {
    1: ([(0, .9, 1), ("1/2", .55, -1), ("3/4", .7, 1), ("3/2", .8, -1)],
        "inverted", "1/2", 2),
    2: ([(0, .75, 1), ("1/3", .5, 1), ("2/3", .5, -1), (1, .7, 1), ("5/3", .6, -1)],
        "retrograde", "1/3", 2),
    3: ([(0, .8, 1), ("3/8", .55, -1), ("3/4", 1.0, 1), ("5/4", .5, -1)],
        "augmented", "3/4", "3/2"),
    4: ([(0, .6, 1), ("2/5", .4, -1), ("4/5", .5, 1), ("6/5", .35, -1), ("8/5", .55, 1)],
        "diminished", "2/5", "15/8"),
    5: ([(0, .85, 1), ("3/4", .6, 1), (1, .6, -1), ("7/4", .7, -1)],
        "retrograde_inverted", "1/2", "7/4"),
    6: ([(0, .7, 1), ("1/6", .45, -1), ("1/2", .95, 1), ("4/3", .55, -1)],
        "augmented", "1/3", "3/2"),
    7: ([(0, 1.0, 1), ("2/3", .7, -1), ("5/6", .5, 1), ("3/2", .9, -1)],
        "retrograde", "2/3", 2),
    8: ([(0, .65, 1), ("1/4", .4, -1), ("5/8", .55, 1), ("7/8", .4, -1), ("5/4", .6, 1)],
        "inverted", "1/4", "9/4"),
}
CANON_HIT = (4, 20)


def canon_motif(nn):
    """[(beats, velocity, side)] of member nn's motif."""
    return [(F(t), v, s) for t, v, s in CANON[nn][0]]


def canon_altered(nn):
    """The altered response of member nn: [(beats, velocity, side)]."""
    notes = canon_motif(nn)
    kind = CANON[nn][1]
    end = notes[-1][0]
    if kind == "inverted":
        return [(t, v, -s) for t, v, s in notes]
    if kind == "retrograde":
        return [(end - t, v, s) for t, v, s in reversed(notes)]
    if kind == "retrograde_inverted":
        return [(end - t, v, -s) for t, v, s in reversed(notes)]
    if kind == "augmented":
        return [(t * F(3, 2), v, s) for t, v, s in notes]
    return [(t * F(2, 3), v, s) for t, v, s in notes]


def canon_delay(nn, variant):
    return F(CANON[nn][2] if variant == "close" else CANON[nn][3])


def _canon(row, nn, variant):
    motif = canon_motif(nn)
    delay = canon_delay(nn, variant)
    a, d = CANON_HIT
    ev = []
    for t, v, s in motif:
        ev.append((_pip(t), (s * v, 0, 0), a, d))                    # call, x
        ev.append((_pip(t + delay), (0, 0, 0.8 * s * v), a, d))      # canon, z
        ev.append((_pip(4 + t), (0, 0, 0.9 * s * v), a, d))          # call, z
    for t, v, s in canon_altered(nn):
        ev.append((_pip(4 + delay + t), (0.8 * s * v, 0, 0), a, d))  # answer, x
    t_top, v_top, _ = max(motif, key=lambda n: n[1])
    return _finish(row, _render(row.period, ev), _pip(t_top), 0, _level(row, v_top))


for _nn in range(1, 9):
    for _v in CANON_VARIANTS:
        _member(f"canon_{_nn:02d}_{_v}", _canon, _nn, _v)


# ---- echo_ -------------------------------------------------------------------
# A call at beat 0 (+x with a 0.45 lift in y) and `count` decaying echoes;
# at beat 4 an answer (+z with a 0.45 dip in y, 0.8 of the call) repeats the
# same echo spacing. The gaps between successive echoes are Fractions of a
# beat, summed exactly before rounding each onset to its pip:
#   regular    equal gaps 2/3, 1/2, 2/5, 1/3 beat (counts 3-6); size x 0.7
#   shrinking  gaps g, 2g/3, 4g/9, ... (ratio 2/3, settling like a dropped
#              ball) from g = 5/4, 1, 3/4, 2/3 beat; size x 0.55
#   expanding  gaps g, 3g/2, 9g/4, ... (ratio 3/2) from g = 1/2, 1/3, 3/16,
#              1/8 beat; size x 0.82 (a receding echo)
#   crossed    equal gaps 5/6, 5/8, 1/2, 2/5 beat; size x 0.72, and each echo
#              crosses to the other side of the call's (answer's) axis
# Hits: attack min(5, 0.4 gap before), decay min(28, 0.8 gap after). The call
# is the loudest accent; its velocity (per kind 0.3, 0.9, 0.55, 0.75, plus
# 0.03 per echo over three) sets the peak.

ECHO_GAP = {
    "regular": {3: F(2, 3), 4: F(1, 2), 5: F(2, 5), 6: F(1, 3)},
    "crossed": {3: F(5, 6), 4: F(5, 8), 5: F(1, 2), 6: F(2, 5)},
    "shrinking": {3: F(5, 4), 4: F(1), 5: F(3, 4), 6: F(2, 3)},
    "expanding": {3: F(1, 2), 4: F(1, 3), 5: F(3, 16), 6: F(1, 8)},
}
ECHO_RATIO = {"regular": F(1), "crossed": F(1), "shrinking": F(2, 3), "expanding": F(3, 2)}
ECHO_DECAY = {"regular": 0.7, "shrinking": 0.55, "expanding": 0.82, "crossed": 0.72}
ECHO_CALL = {"regular": 0.3, "shrinking": 0.9, "expanding": 0.55, "crossed": 0.75}


def echo_times(kind, count):
    """Beats of the call (0) and its `count` echoes."""
    times = [F(0)]
    gap = ECHO_GAP[kind][count]
    for _ in range(count):
        times.append(times[-1] + gap)
        gap *= ECHO_RATIO[kind]
    return times


def _echo(row, kind, count):
    times = echo_times(kind, count)
    pips = [_pip(t) for t in times]
    call = ECHO_CALL[kind] + 0.03 * (count - 3)
    ev = []
    for i, p in enumerate(pips):
        before = pips[i] - pips[i - 1] if i else 64
        after = pips[i + 1] - pips[i] if i < count else 64
        a, d = min(5, 0.4 * before), min(28, 0.8 * after)
        size = call * ECHO_DECAY[kind] ** i
        side = -1 if kind == "crossed" and i % 2 else 1
        ev.append((p, (side * size, 0.45 * size, 0), a, d))
        ev.append((256 + p, (0, -0.45 * 0.8 * size, side * 0.8 * size), a, d))
    return _finish(row, _render(row.period, ev), 0, 0, _level(row, call))


for _c in (3, 4, 5, 6):
    for _k in ECHO_KINDS:
        _member(f"echo_{_k}_{_c}", _echo, _k, _c)


# ---- ladder_ -----------------------------------------------------------------
# Four two-beat regions (128 pips each) with a, b, c, d equal subdivisions:
# pulse j of region r falls on pip 128 r + 128 j / n_r (nearest pip) and moves
# x, alternating right and left from the region's start (0.5). Each region
# start carries the accent, a lift in y (1.0, the loudest; 6-pip attack,
# 48-pip decay). z is the ladder's rung: a depth level 0.6 (n - 4.5) / 2.5
# per region, eased by smoothstep over 32 pips across each region boundary,
# so denser regions sit deeper. Members differ only by their four counts.

def _ladder(row, counts):
    ev = []
    for r, n in enumerate(counts):
        s = 128 / n
        for j in range(n):
            side = 1 if j % 2 == 0 else -1
            ev.append((128 * r + nearest_pip(128 * j, n), (0.5 * side, 0, 0),
                       max(2.0, min(5.0, s / 4)), 0.7 * s))
        ev.append((128 * r, (0, 1.0, 0), 6, 48))
    values = _render(row.period, ev)
    level = [0.6 * (n - 4.5) / 2.5 for n in counts]

    def rung(p):
        r = p // 128
        local = p - 128 * r
        if local < 16:      # easing in from the previous region
            u = (local + 16) / 32
            return level[r - 1] + (level[r] - level[r - 1]) * (u * u * (3 - 2 * u))
        if local >= 112:    # easing out into the next region
            u = (local - 112) / 32
            nxt = level[(r + 1) % 4]
            return level[r] + (nxt - level[r]) * (u * u * (3 - 2 * u))
        return level[r]
    values = [(x, y, rung(p)) for p, (x, y, _) in enumerate(values)]
    return _finish(row, values, 0, 1)


for _g in LADDERS:
    _member("ladder_" + _joined(_g), _ladder, _g)


# ---- necklace_ ---------------------------------------------------------------
# A binary accent word of L steps spread evenly over the loop (step k on pip
# 512 k / L, nearest pip). A 1 is an accent to the right (+x, 1.0); a 0, the
# word's complement, moves the other side (-x, 0.6). A rising accent, a 1
# that follows a 0 (cyclically), adds depth (+z 0.7, longer decay). Hits:
# 4-pip attack, decay 0.7 of a step (z: 1.2 of a step). The words, written by
# hand (no two are rotations of each other or of a complement):
#   01 10010110          02 11010100          03 100101101
#   04 1101001010        05 1001101010        06 1110010100
#   07 101101001010      08 100110101100      09 111011001000
#   10 110100101001      11 10110100101100    12 11001010011010
#   13 1011010110100100  14 1100101101001000  15 1001110100100110
#   16 1110100100010110

NECKLACE = ["10010110", "11010100", "100101101", "1101001010", "1001101010",
            "1110010100", "101101001010", "100110101100", "111011001000",
            "110100101001", "10110100101100", "11001010011010",
            "1011010110100100", "1100101101001000", "1001110100100110",
            "1110100100010110"]


def _necklace(row, word):
    n = len(word)
    step = row.period / n
    ev = []
    for k, bit in enumerate(word):
        p = nearest_pip(row.period * k, n)
        if bit == "1":
            ev.append((p, (1.0, 0, 0), 4, 0.7 * step))
            if word[k - 1] == "0":
                ev.append((p, (0, 0, 0.7), 6, 1.2 * step))
        else:
            ev.append((p, (-0.6, 0, 0), 4, 0.7 * step))
    return _finish(row, _render(row.period, ev), nearest_pip(row.period * word.index("1"), n), 0)


for _i, _w in enumerate(NECKLACE):
    _member(f"necklace_{_i + 1:02d}", _necklace, _w)


# ---- accent_walk_ ------------------------------------------------------------
# Four bars of 256 pips, n pulses per bar on pips 256 b + 256 j / n (nearest
# pip), every pulse a small lateral tick (0.3 v, alternating sides). A motif of
# two accents rides the grid: in bar 0 on pulses s and s + g, and each bar it
# moves k pulses on (mod n). The first accent lifts y (velocity v, the
# loudest), the second pushes z (0.75 v). Accent decay 0.9 k' pulses (k' =
# min(k, n - k)) up to 44 pips, so successive accents of one lane never meet.
#   n_k   s g  v        n_k   s g  v        n_k   s g  v        n_k   s g  v
#   5_1   0 2  .20      7_3   0 4  .95      9_1   0 4  .50      11_2  1 4  .05
#   5_2   1 1  .70      8_1   0 3  .35      9_2   3 2  .85      11_3  0 6  .60
#   7_1   0 3  .45      8_3   1 2  .10      9_4   0 5  .30      12_5  0 3  .80
#   7_2   2 2  .65      10_3  0 3  1.0      13_3  2 5  .40      13_5  0 4  .15

ACCENT_MOTIF = {
    (5, 1): (0, 2, .20), (5, 2): (1, 1, .70), (7, 1): (0, 3, .45),
    (7, 2): (2, 2, .65), (7, 3): (0, 4, .95), (8, 1): (0, 3, .35),
    (8, 3): (1, 2, .10), (9, 1): (0, 4, .50), (9, 2): (3, 2, .85),
    (9, 4): (0, 5, .30), (10, 3): (0, 3, 1.0), (11, 2): (1, 4, .05),
    (11, 3): (0, 6, .60), (12, 5): (0, 3, .80), (13, 3): (2, 5, .40),
    (13, 5): (0, 4, .15),
}


def accent_walk_pulses(n, bar, j):
    return 256 * bar + nearest_pip(256 * j, n)


def _accent_walk(row, n, k):
    s, g, v = ACCENT_MOTIF[(n, k)]
    spacing = 256 / n
    d = min(44.0, 0.9 * spacing * min(k, n - k))
    ev = [(accent_walk_pulses(n, b, j), (0.3 * v * (-1) ** (b * n + j), 0, 0), 3, 0.55 * spacing)
          for b in range(4) for j in range(n)]
    for b in range(4):
        ev.append((accent_walk_pulses(n, b, (s + b * k) % n), (0, v, 0), 8, d))
        ev.append((accent_walk_pulses(n, b, (s + g + b * k) % n), (0, 0, 0.75 * v), 8, d))
    return _finish(row, _render(row.period, ev), accent_walk_pulses(n, 0, s), 1, _level(row, v))


for _n, _k in ACCENT_WALKS:
    _member(f"accent_walk_{_n}_{_k}", _accent_walk, _n, _k)


# ---- triplet_ ----------------------------------------------------------------
# 24 triplet-eighth slots over eight beats (slot s on the pip nearest
# 64 s / 3). Each beat's three slots are one gesture: a lift (+y 1.0, the
# loudest), a step right (+x 0.7), a step left (-x 0.6). The first four
# beats omit the slots listed per member; then
#   answer      the second four beats repeat the first, and every omitted
#               slot is answered off the grid: a depth hit (+z 0.8) a fixed
#               straight fraction of a beat after the missing slot;
#   turnaround  after four beats the gesture sequence, gaps included, is
#               rotated by r slots (slot j plays first-half slot j + r), and
#               depth carries the turn: +z 0.4 with each gesture before, -z
#               0.4 after.
# Hits: 3-pip attack, 14-pip decay (lifts 4 and 16; answers 3 and 12).
#   nn  omitted slots   answer offset  r
#   01  2 5 7 10        1/4            4
#   02  1 4 8           1/8            5
#   03  3 4 9 11        3/16           2
#   04  2 6 7           1/4            7
#   05  1 5 6 10 11     5/32           1
#   06  4 7 8           1/8            8
#   07  2 3 8 9         3/16           10
#   08  5 6 11          7/32           5

TRIPLET = {
    1: ({2, 5, 7, 10}, F(1, 4), 4),
    2: ({1, 4, 8}, F(1, 8), 5),
    3: ({3, 4, 9, 11}, F(3, 16), 2),
    4: ({2, 6, 7}, F(1, 4), 7),
    5: ({1, 5, 6, 10, 11}, F(5, 32), 1),
    6: ({4, 7, 8}, F(1, 8), 8),
    7: ({2, 3, 8, 9}, F(3, 16), 10),
    8: ({5, 6, 11}, F(7, 32), 5),
}
GESTURE = [((0, 1.0, 0), 4, 16), ((0.7, 0, 0), 3, 14), ((-0.6, 0, 0), 3, 14)]


def triplet_slot_pip(s):
    return nearest_pip(BEAT * s, 3)


def triplet_second_half(nn, variant):
    """First-half slot played by each second-half slot 0-11."""
    r = TRIPLET[nn][2] if variant == "turnaround" else 0
    return [(j + r) % 12 for j in range(12)]


def _triplet(row, nn, variant):
    omitted, offset, _ = TRIPLET[nn]
    ev = []
    depth = 0.4 if variant == "turnaround" else 0.0
    for half, plays in ((0, list(range(12))), (1, triplet_second_half(nn, variant))):
        for j, src in enumerate(plays):
            slot = 12 * half + j
            if src in omitted:
                if variant == "answer":
                    ev.append((_pip(F(slot, 3) + offset), (0, 0, 0.8), 3, 12))
                continue
            vel, a, d = GESTURE[src % 3]
            z = depth if half == 0 else -depth
            ev.append((triplet_slot_pip(slot), (vel[0], vel[1], z), a, d))
    return _finish(row, _render(row.period, ev), 0, 1)


for _nn in range(1, 9):
    for _v in TRIPLET_VARIANTS:
        _member(f"triplet_{_nn:02d}_{_v}", _triplet, _nn, _v)


# ---- dialogue_ ---------------------------------------------------------------
# Groups of eighth notes (32 pips each), one after another: the period is 32
# times the sum of the groups. Each group plays the phrase in its own
# direction, turning a quarter each group: +x, +z, -x, -z, ... Eighth e of a
# group has velocity 1, .45, .6, .4, .55 (the group's start is the loudest).
# The next direction answers late: a pickup on the last thirty-second of
# every group (8 pips before the next start) lifts y (0.7; 8-pip attack,
# 16-pip decay) and leans 0.3 toward the next group's direction (4, 6).
# Eighths: 4-pip attack, 20-pip decay. Members differ only by their groups.

DIRECTIONS = [(1, 0, 0), (0, 0, 1), (-1, 0, 0), (0, 0, -1)]
PHRASE = [1.0, 0.45, 0.6, 0.4, 0.55]


def dialogue_starts(groups):
    starts, t = [], 0
    for g in groups:
        starts.append(EIGHTH * t)
        t += g
    return starts


def _dialogue(row, groups):
    starts = dialogue_starts(groups)
    ev = []
    for i, (g, start) in enumerate(zip(groups, starts)):
        dx, dy, dz = DIRECTIONS[i % 4]
        for e in range(g):
            v = PHRASE[e]
            ev.append((start + EIGHTH * e, (v * dx, 0, v * dz), 4, 20))
        nx, _, nz = DIRECTIONS[(i + 1) % len(groups) % 4]
        pickup = (start + EIGHTH * g - 8) % row.period
        ev.append((pickup, (0, 0.7, 0), 8, 16))
        ev.append((pickup, (0.3 * nx, 0, 0.3 * nz), 4, 6))
    return _finish(row, _render(row.period, ev), 0, 0)


for _g in DIALOGUES:
    _member("dialogue_" + _joined(_g), _dialogue, _g)


# ---- burst_ ------------------------------------------------------------------
# Three bursts of 96 pips each with a, b and c equal subdivisions (hit j of a
# burst on start + 96 j / n, nearest pip), fading from 0.8 to 0.45: the first
# lateral (+x, from pip 0), the second vertical (+y, from pip 128), the third
# in depth (+z, from pip 288). The gaps between them are deliberately uneven
# (32, 64 and 48 pips). Late in the loop, at pip 432 (beat 6 3/4), a settling
# accent drops down, left and back (-y 1.0, the loudest; -x 0.5, -z 0.4)
# and rings out as a damped oscillation whose period is two of the last
# burst's subdivisions (192 / c pips), faded to rest by pip 512.
# Hits: attack 2-4 pips, decay 0.7 of a subdivision.

BURST_STARTS = (0, 128, 288)
BURST_SPAN = 96
SETTLE = 432
SETTLE_LEN = 80


def burst_hit_pips(start, n):
    return [start + nearest_pip(BURST_SPAN * j, n) for j in range(n)]


def _settle(d, ring):
    """The settling accent at distance d from its onset: a 6-pip rise, then
    a damped cosine of period `ring`, tapered to zero at SETTLE_LEN."""
    if d <= 0:
        return 0.5 + 0.5 * math.cos(math.pi * d / 6) if d > -6 else 0.0
    if d >= SETTLE_LEN:
        return 0.0
    return (math.cos(2 * math.pi * d / ring) * math.exp(-d / 22)
            * raised_cosine(0.5 + 0.5 * d / SETTLE_LEN))


def _burst(row, counts):
    ev = []
    for axis, (start, n) in enumerate(zip(BURST_STARTS, counts)):
        s = BURST_SPAN / n
        for j, p in enumerate(burst_hit_pips(start, n)):
            v = 0.8 - 0.35 * j / (n - 1)
            vel = [0.0, 0.0, 0.0]
            vel[axis] = v
            ev.append((p, tuple(vel), max(2.0, min(4.0, s / 4)), 0.7 * s))
    values = _render(row.period, ev)
    ring = 2 * BURST_SPAN / counts[2]
    out = list(values)
    for p in range(SETTLE - 6, SETTLE + SETTLE_LEN):
        e = _settle(p - SETTLE, ring)
        x, y, z = out[p % row.period]
        out[p % row.period] = (x - 0.5 * e, y - e, z - 0.4 * e)
    return _finish(row, out, SETTLE, 1)


for _g in BURSTS:
    _member("burst_" + _joined(_g), _burst, _g)
