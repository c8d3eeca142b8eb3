"""Measured claims of the atlas motion families, read back from the module:
knot windings and weave cycles, the mechanisms' geometry (rod lengths,
quick returns, cam lobes and followers), Euclidean onsets, pulse lanes,
group leans, swing offbeats, the stickings and their answers, and what each
gesture's words promise. The table rules, peaks and D of every table are
checked in test_pack_tables.py, and near copies in test_pack_distinct.py."""

from __future__ import annotations

import cmath
import math
import statistics

import pytest

from blocks import bjorklund
from conftest import extrema, lane, ROWS_BY_NAME, SHIPPED_ROWS

X, Y, Z = 0, 1, 2
SHIPPED = {r.name for r in SHIPPED_ROWS}


def shipped(name):
    if name not in SHIPPED:
        pytest.skip(f"{name} is not in this build")
    return ROWS_BY_NAME[name]


def turns(angles):
    """Net turns of a closed sequence of angles."""
    total = 0.0
    for i in range(len(angles)):
        d = angles[i] - angles[i - 1]
        total += (d + math.pi) % (2 * math.pi) - math.pi
    return total / (2 * math.pi)


def amplitude(values, k):
    """Complex amplitude of k whole cycles over the loop."""
    n = len(values)
    return sum(v * cmath.exp(-2j * math.pi * k * p / n) for p, v in enumerate(values))


def runs(values):
    """Number of separate stretches (circular) where the lane is non-zero."""
    n = len(values)
    return sum(1 for p in range(n) if values[p] != 0.0 and values[p - 1] == 0.0)


# ---- space_ --------------------------------------------------------------------

@pytest.mark.parametrize("p_turns, q_turns", [
    (2, 5), (2, 7), (3, 4), (3, 5), (3, 7), (4, 5), (4, 7), (5, 6)])
def test_torus_knot_winds_p_about_the_axis_and_q_through_the_tube(p_turns, q_turns, module_table):
    name = f"space_torus_{p_turns}_{q_turns}"
    shipped(name)
    t = module_table(name)
    rho = [math.hypot(x, y) for x, y, _ in t]
    centre = (max(rho) + min(rho)) / 2
    tube = (max(rho) - min(rho)) / 2
    assert min(rho) > 0.3 * max(rho)  # never near the axis
    # every point lies on the torus of radii centre and tube
    for (_, _, z), r in zip(t, rho):
        assert math.hypot(r - centre, z) == pytest.approx(tube, abs=1e-9)
    assert turns([math.atan2(y, x) for x, y, _ in t]) == pytest.approx(p_turns)
    assert turns([math.atan2(z, r - centre) for (_, _, z), r in zip(t, rho)]) == pytest.approx(q_turns)


@pytest.mark.parametrize("cycles", [
    (1, 2, 3), (1, 3, 4), (2, 3, 4), (2, 3, 7), (2, 5, 7), (3, 4, 5), (3, 5, 7), (4, 5, 7)])
def test_space_weave_lanes_are_single_cycles_with_distinct_phases(cycles, module_table):
    name = "space_weave_" + "_".join(map(str, cycles))
    shipped(name)
    t = module_table(name)
    phases = []
    for axis, k in enumerate(cycles):
        v = lane(t, axis)
        c = amplitude(v, k)
        # all of the lane's energy (Parseval) sits at +-k cycles
        assert 2 * abs(c) ** 2 / (len(v) * sum(u * u for u in v)) > 1 - 1e-9
        phases.append(cmath.phase(c))
    for i in range(3):
        for j in range(i + 1, 3):
            gap = abs((phases[i] - phases[j] + math.pi) % (2 * math.pi) - math.pi)
            assert gap > 0.5


# ---- mech_ ---------------------------------------------------------------------

# balance: the balance mass's lateral and depth swing (crank radii) on its
# twice-speed shaft, none on the plain pistons
@pytest.mark.parametrize("name, revs, rod, balance", [
    ("mech_piston_short", 2, (1.0, 1.3), (0.0, 0.0)),
    ("mech_piston_long", 1, (3.0, 6.0), (0.0, 0.0)),
    ("mech_piston_balance", 1, (1.3, 1.5), (0.35, 0.8)),
])
def test_slider_crank_rod_keeps_its_length(name, revs, rod, balance, module_table):
    row = shipped(name)
    t = module_table(name)
    quarter = row.period // (4 * revs)
    # the lateral at a quarter turn, where the balance mass has no lateral:
    # one crank radius
    k = t[quarter][X]
    assert t[2 * quarter][Y] - t[0][Y] == pytest.approx(-2 * k)  # stroke = 2 radii
    # the slider's drop at a quarter turn gives the rod: sqrt(L^2 - 1) - L = u
    u = t[quarter][Y] / k
    length = -(1 + u * u) / (2 * u)
    assert rod[0] < length < rod[1]
    lateral, depth = balance
    for p, (x, y, z) in enumerate(t):
        a = 2 * math.pi * revs * p / row.period
        assert x == pytest.approx(k * (math.sin(a) - lateral * math.sin(2 * a)), abs=1e-11)
        assert z == pytest.approx(-k * depth * math.cos(2 * a), abs=1e-11)
        # crank pin (k sin a, k cos a) to slider (0, y + k L)
        assert math.hypot(k * math.sin(a), y + k * length - k * math.cos(a)) == pytest.approx(
            k * length, abs=1e-9)


def test_short_rod_slider_lingers_round_the_bottom(module_table):
    # with a short rod the slider spends longer in the lower half of its
    # stroke than in the upper; with a long one the halves nearly match
    def low_share(name):
        y = lane(module_table(name), Y)
        middle = (max(y) + min(y)) / 2
        return sum(1 for v in y if v < middle) / len(y)
    for name in ("mech_piston_short", "mech_piston_long", "mech_piston_balance"):
        shipped(name)
    assert low_share("mech_piston_short") > 0.6
    assert low_share("mech_piston_balance") > 0.6
    assert low_share("mech_piston_long") < 0.55


def stroke_pips(x):
    """Pips from the lane's maximum to its minimum and back."""
    hi, lo = x.index(max(x)), x.index(min(x))
    out = (lo - hi) % len(x)
    return out, len(x) - out


def test_offset_crank_strokes_are_unequal(module_table):
    shipped("mech_offset_crank")
    out, back = stroke_pips(lane(module_table("mech_offset_crank"), X))
    # dead centres at asin(e / (L + r)) and pi + asin(e / (L - r)), e = 0.7, L = 2.2
    expect = (math.pi + math.asin(0.7 / 1.2) - math.asin(0.7 / 3.2)) / (2 * math.pi) * 512
    assert out == pytest.approx(expect, abs=1)
    assert out - back > 60


def test_whitworth_forward_stroke_takes_twice_the_return(module_table):
    shipped("mech_whitworth")
    t = module_table("mech_whitworth")
    slow, fast = stroke_pips(lane(t, X))
    assert slow / fast == pytest.approx(2.0, abs=0.03)
    # the link's tip rises and falls once per crank turn
    assert len(extrema(lane(t, Y), 0.5)) == 2


# travel: the share of its size at which the contact's travel is drawn
@pytest.mark.parametrize("name, lobes, travel", [
    ("mech_elliptic_cam", 1, 1.0), ("mech_two_lobe_cam", 2, 0.3),
    ("mech_three_lobe_cam", 3, 0.15)])
def test_cam_lobes_and_flat_follower(name, lobes, travel, module_table):
    row = shipped(name)
    t = module_table(name)
    x, y = lane(t, X), lane(t, Y)
    n = row.period
    tops = [p for p in range(n) if y[p] > y[p - 1] and y[p] >= y[(p + 1) % n]]
    assert len(tops) == 2 * lobes  # two cam turns per loop
    # a flat-faced follower's contact point travels by the lift's slope
    dpsi = 2 * math.pi * 2 / n
    for p in range(n):
        slope = (y[(p + 1) % n] - y[p - 1]) / (2 * dpsi)
        assert x[p] == pytest.approx(travel * slope, abs=0.01 * max(x))
    if lobes > 1:
        # the steep lobes' slide is drawn small, so the lift leads the picture
        assert max(y) - min(y) > 1.2 * (max(x) - min(x))


def test_cam_return_dwells_between_equal_rise_and_return(module_table):
    shipped("mech_cam_return")
    t = module_table("mech_cam_return")
    # per cam turn (256 pips): rise 0-85, dwell 86-127, return 128-213, dwell 214-255
    for turn in (0, 256):
        top = {t[turn + p] for p in range(86, 128)}
        bottom = {t[turn + p] for p in range(214, 256)}
        assert len(top) == 1 and len(bottom) == 1
        assert top.pop()[Y] > bottom.pop()[Y]
        rise = [t[turn + p][Y] for p in range(0, 86)]
        ret = [t[turn + 128 + p][Y] for p in range(0, 86)]
        assert rise == sorted(rise) and ret == sorted(ret, reverse=True)
    # the follower arm's tip swings on a circle about its pivot
    (x0, y0, _), (x1, y1, _), (x2, y2, _) = t[0], t[43], t[100]
    cx, cy = _circle_centre((x0, y0), (x1, y1), (x2, y2))
    radii = [math.hypot(x - cx, y - cy) for x, y, _ in t]
    assert max(radii) - min(radii) < 1e-9


def _circle_centre(a, b, c):
    (ax, ay), (bx, by), (cx, cy) = a, b, c
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay)
          + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx)
          + (cx * cx + cy * cy) * (bx - ax)) / d
    return ux, uy


def test_scotch_yoke_lever_tip_rides_an_arc(module_table):
    shipped("mech_scotch_yoke")
    t = module_table("mech_scotch_yoke")
    cx, cy = _circle_centre(t[0][:2], t[60][:2], t[128][:2])
    radii = [math.hypot(x - cx, y - cy) for x, y, _ in t]
    assert max(radii) - min(radii) < 1e-9
    assert cy < min(y for _, y, _ in t)  # the pivot lies below the yoke


def test_escapement_advances_eight_teeth_with_rests(module_table):
    shipped("mech_escapement")
    t = module_table("mech_escapement")
    r = [math.hypot(x, y) for x, y, _ in t]
    assert max(r) - min(r) < 1e-9  # a point on the wheel's rim
    for beat in range(8):
        assert len({t[64 * beat + p] for p in range(24, 64)}) == 1
    assert turns([math.atan2(y, x) for x, y, _ in t]) == pytest.approx(1)


def test_coupled_cranks_are_geared_one_to_two(module_table):
    shipped("mech_coupled_cranks")
    t = module_table("mech_coupled_cranks")
    # the mid point is the mean of the two pins: only 0, 1 and 2 turns
    path = [complex(x, y) for x, y, _ in t]
    total = sum(abs(v) ** 2 for v in path) * len(path)
    assert sum(abs(amplitude(path, k)) ** 2 for k in (0, 1, 2)) / total == pytest.approx(1, abs=1e-9)


def test_wobble_plate_rim_point_keeps_its_radius(module_table):
    shipped("mech_wobble_plate")
    t = module_table("mech_wobble_plate")
    r = [math.sqrt(x * x + y * y + z * z) for x, y, z in t]
    assert max(r) - min(r) < 1e-9
    assert turns([math.atan2(y, x) for x, y, _ in t]) == pytest.approx(1)
    assert len(extrema(lane(t, Z), 0.3)) == 4  # depth rises and falls twice per lap


# ---- euclid_k_n ----------------------------------------------------------------

EUCLID = [(2, 5), (3, 7), (3, 10), (4, 9), (4, 11), (5, 9), (5, 11), (5, 13),
          (5, 14), (6, 13), (7, 12), (7, 15), (7, 17), (8, 19), (9, 20), (11, 24)]


@pytest.mark.parametrize("k, n", EUCLID)
def test_euclid_onsets_alternate_sides_after_the_phrase_accent(k, n, module_table):
    name = f"euclid_{k}_{n}"
    shipped(name)
    t = module_table(name)
    assert len(t) == 32 * n
    x, y = lane(t, X), lane(t, Y)
    onsets = extrema(x, 0.2)
    assert onsets == [32 * s for s in bjorklund(k, n)]
    # evenly spread: the gaps are the two nearest whole eighths to n / k
    gaps = {(onsets[(i + 1) % k] - o) % (32 * n) // 32 for i, o in enumerate(onsets)}
    assert gaps <= {n // k, -(-n // k)}
    assert [math.copysign(1, x[o]) for o in onsets] == [(-1) ** i for i in range(k)]
    assert x[0] == 0.75 and all(abs(x[o]) < 0.75 for o in onsets[1:])
    assert extrema(y, 0.01) == onsets and y[0] == max(y)


# ---- poly_a_b ------------------------------------------------------------------

POLY = [(2, 5), (2, 7), (2, 9), (3, 5), (3, 7), (3, 8), (3, 10), (4, 5),
        (4, 7), (4, 9), (5, 6), (5, 7), (5, 8), (5, 9), (6, 7), (7, 8)]


@pytest.mark.parametrize("a, b", POLY)
def test_poly_lanes_pulse_a_and_b_times_and_only_the_right_one_has_depth(a, b, module_table):
    name = f"poly_{a}_{b}"
    shipped(name)
    t = module_table(name)
    x, y, z = lane(t, X), lane(t, Y), lane(t, Z)
    left = [(2 * 512 * k + a) // (2 * a) for k in range(a)]
    right = [(2 * 512 * k + b) // (2 * b) for k in range(b)]
    assert extrema(y, 0.01) == left and runs(y) == a
    assert extrema(z, 0.01) == right and runs(z) == b
    # depth moves exactly while a right-lane gesture is under way: outside
    # those windows only the left lane moves, and it leans left
    for p in range(512):
        if z[p] == 0.0:
            assert x[p] <= 0.0
        if y[p] == 0.0:
            assert x[p] >= 0.0
    for o in right[1:]:
        if y[o] == 0.0:
            assert x[o] > 0.0
    # on x both lanes show every pulse where it falls: a lean right peaking
    # on each right-lane onset, a lean left bottoming on each left-lane one
    # (the shared downbeat nets to the left), and no other turn
    n = len(x)
    peaks = [p for p in range(n) if x[p] > 0.0 and x[p] > x[p - 1] and x[p] >= x[(p + 1) % n]]
    troughs = [p for p in range(n) if x[p] < 0.0 and x[p] < x[p - 1] and x[p] <= x[(p + 1) % n]]
    assert peaks == right[1:]
    assert troughs == left


# ---- meter_ --------------------------------------------------------------------

METERS = ["meter_2_3", "meter_3_2", "meter_3_2_2", "meter_2_3_2", "meter_3_4", "meter_4_3",
          "meter_2_2_2_3", "meter_2_3_2_2", "meter_3_2_3_2", "meter_3_3_2_3", "meter_2_2_3_2_3",
          "meter_3_3_3_2", "meter_4_3_3", "meter_3_4_4", "meter_2_3_3_2_3", "meter_3_3_3_4"]


@pytest.mark.parametrize("name", METERS)
def test_meter_group_starts_lean_alternately_over_quieter_ticks(name, module_table):
    shipped(name)
    groups = [int(g) for g in name.split("_")[1:]]
    t = module_table(name)
    assert len(t) == 32 * sum(groups)
    x, y, z = lane(t, X), lane(t, Y), lane(t, Z)
    starts = [32 * sum(groups[:i]) for i in range(len(groups))]
    assert extrema(x, 0.2) == starts
    assert [math.copysign(1, x[s]) for s in starts] == [(-1) ** i for i in range(len(groups))]
    assert extrema(z, 0.1) == starts and z[0] == max(z)
    ticks = [e for e in range(0, len(t), 32) if e not in starts]
    assert extrema(y, 0.01) == ticks
    assert max(y) < 0.5 * min(abs(x[s]) for s in starts)


# ---- swing_ --------------------------------------------------------------------

SWING = [(kind, a, b) for a, b in [(3, 5), (2, 3), (5, 7), (3, 4)]
         for kind in ("push", "answer", "skip", "shuffle")]


@pytest.mark.parametrize("kind, a, b", SWING)
def test_swing_offbeats_sit_at_a_over_b_of_each_beat(kind, a, b, module_table):
    name = f"swing_{kind}_{a}_{b}"
    shipped(name)
    t = module_table(name)
    off = (2 * 64 * a + b) // (2 * b)  # 64 a / b, nearest pip
    found = set()
    for axis in (X, Y, Z):
        for p in extrema(lane(t, axis), 0.02):
            assert p % 64 in (0, off), (axis, p)
            found.add(p)
    offbeats = sorted(p for p in found if p % 64 == off)
    assert len(offbeats) >= 6
    assert 0.585 in {abs(c) for p in found for c in t[p]}  # the loudest hit is an event


def test_swing_kinds_are_different_scores(module_table):
    """At one ratio, the beats that carry offbeats and the lanes they move
    differ from kind to kind."""
    scores = {}
    for kind in ("push", "answer", "skip", "shuffle"):
        name = f"swing_{kind}_2_3"
        shipped(name)
        t = module_table(name)
        scores[kind] = tuple(tuple(sorted(extrema(lane(t, axis), 0.02))) for axis in (X, Y, Z))
    assert len(set(scores.values())) == 4


# ---- stick_study_ --------------------------------------------------------------

# the design note's stickings: strokes per beat and the first four beats,
# groups separated by blanks (each group's first stroke is its accent)
STUDIES = {
    1: (2, "RLL RLL RL"), 2: (2, "RLRR LRLL"), 3: (2, "RR LRL RLL"),
    4: (3, "RLL RLL RLL RLL"), 5: (3, "RLR LRL RLR LRL"), 6: (3, "RLRLL RLRLL RL"),
    7: (3, "RRLL RRLL RLRL"), 8: (4, "RLRR LRLL RLRR LRLL"),
    9: (4, "RLL RLL RLL RLL RL RL"), 10: (4, "RRLLR LLRRL RRLLRR"),
    11: (4, "RLLR LRRL RLLR LRRL"), 12: (4, "RRLRLL RRLRLL RLRL"),
    13: (5, "RLRRL LRLLR RLRRL LRLLR"), 14: (6, "RLRLRR LRLRLL RLRLRR LRLRLL"),
    15: (6, "RLRRL RLRRL RLRRL RLRRL RLRL"), 16: (6, "RRLL RRLL RRLL RLRL RLRL RLRL"),
}


def read_sticking(table):
    """The table's strokes as text: R for +x, L for -x, a blank before each
    accent (the strokes that reach the peak and lift y)."""
    x, y = lane(table, X), lane(table, Y)
    peak = max(abs(v) for v in x)
    out = []
    for p in extrema(x, 0.2 * peak):
        accent = abs(x[p]) == peak
        assert (y[p] > 0) == accent
        out.append((" " if accent else "") + ("R" if x[p] > 0 else "L"))
    return "".join(out).strip(), extrema(x, 0.2 * peak)


@pytest.mark.parametrize("number", sorted(STUDIES))
def test_stick_study_plays_its_sticking_then_the_hand_swapped_answer(number, module_table):
    name = f"stick_study_{number:02d}"
    shipped(name)
    per_beat, sticking = STUDIES[number]
    text, pips = read_sticking(module_table(name))
    answer = sticking.translate(str.maketrans("RL", "LR"))
    assert text == sticking + " " + answer
    count = 8 * per_beat
    assert pips == [(2 * 512 * k + count) // (2 * count) for k in range(count)]


def test_no_two_stick_studies_share_a_sticking(module_table):
    seen = {}
    for number in STUDIES:
        name = f"stick_study_{number:02d}"
        if name not in SHIPPED:
            continue
        text, _ = read_sticking(module_table(name))
        first = text.replace(" ", "")[:len(text.replace(" ", "")) // 2]
        swapped = first.translate(str.maketrans("RL", "LR"))
        assert first not in seen and swapped not in seen, (name, seen.get(first, seen.get(swapped)))
        seen[first] = name


# ---- gesture_ ------------------------------------------------------------------

def _held(values, level, pips):
    """True when the lane stays at `level` for at least `pips` pips running."""
    best = run = 0
    for v in values + values:
        run = run + 1 if v == level else 0
        best = max(best, run)
    return best >= pips


def side_reach(t):
    x, y = lane(t, X), lane(t, Y)
    assert _held(x, 0.82, 40) and _held(x, -0.82, 40)
    assert max(abs(v) for v in y) < 0.25 * 0.82


def cross_reach(t):
    # each bar crosses low to the far side, then reaches high on its own
    for bar, side in ((range(0, 256), 1), (range(256, 512), -1)):
        low = [p for p in bar if side * t[p][X] < -0.3 and t[p][Y] < -0.3]
        high = [p for p in bar if side * t[p][X] > 0.5 and t[p][Y] > 0.5]
        assert low and high and max(low) < min(high)


def low_scoop(t):
    bottom = min(range(512), key=lambda p: t[p][Y])
    assert abs(t[bottom][X]) < 0.05
    ends = [p for p in range(512) if abs(t[p][X]) == 0.82]
    assert all(t[p][Y] > t[bottom][Y] + 1.0 for p in ends)
    assert len(extrema([v[Y] + 0.5 for v in t], 0.0)) >= 2


def high_arc(t):
    top = max(range(512), key=lambda p: t[p][Y])
    assert abs(t[top][X]) < 0.05 and t[top][Y] > 0.75
    assert len([p for p in range(512) if t[p][Y] > 0.4]) < 256  # one arc, a low return


def corner_taps(t):
    for sx, sy in ((-1, 1), (1, 1), (1, -1), (-1, -1)):
        dwell = [p for p in range(512) if sx * t[p][X] > 0.6 and sy * t[p][Y] > 0.6]
        assert len(dwell) >= 80
        # the corner is held (its most common reach), two taps go beyond it
        reach = [abs(t[p][X]) + abs(t[p][Y]) for p in dwell]
        held = statistics.mode(reach)
        taps = [i for i in range(1, len(reach) - 1) if reach[i] > held + 0.05
                and reach[i] > reach[i - 1] and reach[i] >= reach[i + 1]]
        assert len(taps) == 2


def diagonal_touch(t):
    assert all(abs(x) == abs(y) for x, y, _ in t)
    for sx, sy in ((1, 1), (-1, -1), (-1, 1), (1, -1)):
        assert any(sx * x == 0.82 and sy * y == 0.82 for x, y, _ in t)
    assert _held(lane(t, X), 0.0, 16)


def box_return(t):
    visits = [p for p in range(512) if abs(t[p][X]) == 0.82 and abs(t[p][Y]) == 0.82]
    corners = []
    for p in visits:
        c = (t[p][X] > 0, t[p][Y] > 0)
        if not corners or corners[-1] != c:
            corners.append(c)
    assert corners == [(False, True), (True, True), (True, False), (False, False), (False, True)]
    assert _held([v[:2] for v in t], (0.0, 0.0), 100)


def zigzag_lift(t):
    x, y = lane(t, X), lane(t, Y)
    turns_x = [p for p in range(1, 400) if (x[p] - x[p - 1]) * (x[p + 1] - x[p]) < 0]
    assert len(turns_x) >= 5
    assert all(y[p + 1] >= y[p] for p in range(0, 400))
    assert y[400] - y[0] > 1.2


def duck_sway(t):
    x, y = lane(t, X), lane(t, Y)
    low = range(64, 448)
    assert all(y[p] < -0.5 for p in low)
    # two full sways while low: three crossings of the centre between them
    assert sum(1 for p in low[1:] if x[p - 1] < 0 <= x[p] or x[p - 1] > 0 >= x[p]) == 3
    assert max(x) > 0.5 and min(x) < -0.5
    assert y[0] == 0.0


def push_pull(t):
    z = lane(t, Z)
    assert _held(z, 0.82, 40) and min(z) < -0.5
    assert max(abs(v[X]) for v in t) < 0.4 * 0.82 and max(abs(v[Y]) for v in t) < 0.4 * 0.82


def reach_depth(t):
    z = lane(t, Z)
    assert min(z) >= 0.0
    reaches = sum(1 for p in range(512) if z[p] == 0.82 and z[p - 1] != 0.82)
    assert reaches == 3


def bow_turn(t):
    x, y, z = lane(t, X), lane(t, Y), lane(t, Z)
    deepest = min(range(256), key=lambda p: y[p])
    assert y[deepest] < -0.6 and z[deepest] > 0.3 and x[deepest] == 0.0
    # the turn: one full circle through the x-z plane in bar two
    centre = (max(z[256:]) + min(z[256:])) / 2
    assert abs(turns([math.atan2(z[p] - centre, x[p]) for p in range(256, 512)])) == pytest.approx(1, abs=0.01)


def heel_toe(t):
    x, y = lane(t, X), lane(t, Y)
    taps = extrema(y, 0.4)
    assert len(taps) == 8
    assert [math.copysign(1, y[p]) for p in taps] == [1, -1] * 4
    assert all(abs(x[p]) > 0.5 for p in taps)


def hop_answer(t):
    x, y = lane(t, X), lane(t, Y)
    assert len(extrema(y[:256], 0.5)) == 3 and all(v == 0.0 for v in x[:256])
    assert max(x[256:]) > 0.5 and min(x[256:]) < -0.5
    assert max(y[256:]) <= 0.0


def spiral_reach(t):
    r = [math.hypot(x, y) for x, y, _ in t]
    assert turns([math.atan2(y, x) for x, y, _ in t]) == pytest.approx(3)
    widest = max(range(512), key=lambda p: r[p])
    assert 340 < widest < 420 and r[0] < 0.25 * r[widest]
    assert max(range(512), key=lambda p: t[p][Z]) == widest


def diamond_depth(t):
    # a diamond in the x-z plane: |x| + |z| is the same all round
    assert all(abs(x) + abs(z) == pytest.approx(0.82, abs=1e-9) for x, _, z in t)
    for target in ((0.0, 0.82), (0.82, 0.0), (0.0, -0.82), (-0.82, 0.0)):
        assert any((x, z) == target for x, _, z in t)


GESTURES = [side_reach, cross_reach, low_scoop, high_arc, corner_taps, diagonal_touch,
            box_return, zigzag_lift, duck_sway, push_pull, reach_depth, bow_turn,
            heel_toe, hop_answer, spiral_reach, diamond_depth]


@pytest.mark.parametrize("claim", GESTURES, ids=lambda f: f.__name__)
def test_gesture_does_what_its_words_say(claim, module_table):
    name = f"gesture_{claim.__name__}"
    shipped(name)
    claim(module_table(name))
