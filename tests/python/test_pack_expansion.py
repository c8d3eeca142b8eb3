"""Measured claims of the expansion tables, read back from the module: where
hits and peaks fall and how many there are, petals, windings and cycles of
the paths, dwells, and the geometry behind the curves. The closed formulas
are checked pip by pip with the other packs in test_pack_tables.py."""

from __future__ import annotations

import cmath
import hashlib
import math

import pytest

from conftest import extrema, lane

X, Y, Z = 0, 1, 2


def sign_changes(values):
    """Sign changes around the loop, zeros skipped."""
    s = [math.copysign(1.0, v) for v in values if v != 0.0]
    return sum(1 for i in range(len(s)) if s[i] != s[i - 1])


def turns(angles):
    """Net turns of a closed sequence of angles."""
    total = 0.0
    for i in range(len(angles)):
        d = angles[i] - angles[i - 1]
        total += (d + math.pi) % (2 * math.pi) - math.pi
    return total / (2 * math.pi)


def cycle_energy(values):
    """Energy per whole number of cycles over the loop, 0 to len/2."""
    n = len(values)
    return [abs(sum(v * cmath.exp(-2j * math.pi * k * p / n)
                    for p, v in enumerate(values))) ** 2 for k in range(n // 2 + 1)]


def step(a, b):
    return max(abs(a[i] - b[i]) for i in range(3))


# ---- rhythm rows -------------------------------------------------------------

@pytest.mark.parametrize("name, x_bar", [
    ("rhythm_five_four", [0, 51, 102, 154, 205]),
    ("rhythm_seven_four", [0, 37, 73, 110, 146, 183, 219]),
])
def test_cross_rhythms_alternate_through_both_bars(name, x_bar, module_table):
    t = module_table(name)
    x, y = lane(t, X), lane(t, Y)
    onsets = x_bar + [256 + o for o in x_bar]
    assert extrema(x, 0.5) == onsets
    assert [x[o] for o in onsets] == [0.72 * (-1) ** k for k in range(len(onsets))]
    assert extrema(y, 0.5) == list(range(0, 512, 64))
    assert [y[o] for o in range(0, 512, 64)] == [0.72, -0.72] * 4
    # an odd count per bar needs the second bar to mirror the first
    assert all(x[p + 256] == -x[p] and y[p + 256] == y[p] for p in range(256))


@pytest.mark.parametrize("name, steps", [
    ("rhythm_euclid_7_16", [0, 3, 5, 7, 10, 12, 14]),
    ("rhythm_euclid_5_16", [0, 3, 6, 9, 12]),
])
def test_euclid_onsets_repeat_on_the_other_side(name, steps, module_table):
    t = module_table(name)
    x, y = lane(t, X), lane(t, Y)
    onsets = [16 * s for s in steps]
    assert extrema(x, 0.5) == onsets + [256 + o for o in onsets]
    assert [x[o] for o in onsets] == [0.76] * len(steps)
    assert extrema(y, 0.1) == onsets + [256 + o for o in onsets]
    assert min(y) == 0.0
    assert all(x[p + 256] == -x[p] and y[p + 256] == y[p] for p in range(256))


def test_swung_call_right_answer_left(module_table):
    x = lane(module_table("rhythm_swung_answer"), X)
    # offbeats at 2/3 of the beat: 128/3 pips, nearest pip 43
    onsets = [b * 64 + o for b in range(4) for o in (0, 43)]
    assert extrema(x, 0.5) == onsets
    assert [x[o] for o in onsets] == [0.78] * 4 + [-0.78] * 4


@pytest.mark.parametrize("name, period, accents", [
    ("rhythm_group_332", 512, [0, 96, 192, 256, 352, 448]),
    ("rhythm_group_223", 448, [0, 64, 128, 224, 288, 352]),
])
def test_grouped_accents_alternate(name, period, accents, module_table):
    t = module_table(name)
    assert len(t) == period
    x, y = lane(t, X), lane(t, Y)
    assert extrema(x, 0.5) == accents
    assert [x[o] for o in accents] == [t[0][X] * (-1) ** k for k in range(6)]
    # the other eighths tick on y
    assert extrema(y, 0.1) == [e for e in range(0, period, 32) if e not in accents]


def test_three_four_five_peaks_at_exact_rational_times(module_table):
    t = module_table("rhythm_three_four_five")
    assert t[0] == (0.7, 0.7, 0.7)
    for axis, n in ((X, 3), (Y, 4), (Z, 5)):
        v = lane(t, axis)
        found = extrema(v, 0.35)
        assert found == [(2 * 512 * k + n) // (2 * n) for k in range(n)]
        for k, p in enumerate(found):
            a, b, c = v[p - 1], v[p], v[(p + 1) % 512]
            vertex = p + 0.5 * (a - c) / (a - 2 * b + c)
            assert vertex == pytest.approx(512 * k / n, abs=0.02)


# ---- paths -------------------------------------------------------------------

@pytest.mark.parametrize("name, petals", [("path_rose_4", 4), ("path_rose_5", 5)])
def test_rose_petals_meet_in_the_centre(name, petals, module_table):
    t = module_table(name)
    r = [math.hypot(x, y) for x, y, _ in t]
    tips = extrema(r, 0.8)
    assert len(tips) == petals
    assert max(r) == 0.82
    angles = sorted(math.degrees(math.atan2(t[p][Y], t[p][X])) % 360 for p in tips)
    gaps = [(angles[(i + 1) % petals] - angles[i]) % 360 for i in range(petals)]
    assert gaps == pytest.approx([360 / petals] * petals, abs=0.5)
    # between petals the path passes (within a pip of) the centre
    centre = [p for p in range(len(r)) if r[p] < 0.015 and r[p] <= r[p - 1]
              and r[p] <= r[(p + 1) % len(r)]]
    assert len(centre) == petals


def test_rose_4_figures(module_table):
    t = module_table("path_rose_4")
    assert t[0] == (0.82, 0.0, 0.0)
    assert t[128] == (0.0, -0.82, 0.0)
    assert [p for p, v in enumerate(t) if v == (0.0, 0.0, 0.0)] == [64, 192, 320, 448]


@pytest.mark.parametrize("name, cycles", [
    ("path_lissajous_2_3", (2, 3, None)),
    ("path_woven_3d", (2, 3, 5)),
])
def test_axes_are_pure_whole_cycle_oscillations(name, cycles, module_table):
    t = module_table(name)
    for axis, k in enumerate(cycles):
        v = lane(t, axis)
        if k is None:
            assert not any(v)
            continue
        e = cycle_energy(v)
        assert e.index(max(e)) == k
        assert e[k] / sum(e) > 1 - 1e-9


def test_torus_knot_winds_two_by_three(module_table):
    t = module_table("path_torus_knot")
    rho = [math.hypot(x, y) for x, y, _ in t]
    mid = (max(rho) + min(rho)) / 2
    assert turns([math.atan2(y, x) for x, y, _ in t]) == pytest.approx(2)
    assert turns([math.atan2(z, r - mid) for (_, _, z), r in zip(t, rho)]) == pytest.approx(3)


def test_crank_slider_geometry(module_table):
    t = module_table("path_crank_slider")
    k = 0.78  # one crank radius
    for p, (x, y, _) in enumerate(t):
        a = 2 * math.pi * p / 256
        assert y == pytest.approx(k * math.sin(a), abs=1e-11)
        # rod from the crank tip to the slider pin, which travels 2..4 radii
        # from the crank axis: centred, x is the pin minus three radii
        assert math.hypot(x / k + 3 - math.cos(a), math.sin(a)) == pytest.approx(3, abs=1e-10)
    assert (t[0][X], t[128][X]) == (0.78, -0.78)
    # the rod's angularity: at a quarter turn the pin is short of mid travel
    assert t[64][X] == pytest.approx(k * (math.sqrt(8) - 3), abs=1e-11)


def test_astroid_with_slow_cusps(module_table):
    t = module_table("path_bowed_diamond")
    for x, y, _ in t:
        assert abs(x) ** (2 / 3) + abs(y) ** (2 / 3) == pytest.approx(0.8 ** (2 / 3), abs=1e-6)
    assert [t[p] for p in (0, 128, 256, 384)] == [
        (0.8, 0.0, 0.0), (0.0, 0.8, 0.0), (-0.8, 0.0, 0.0), (0.0, -0.8, 0.0)]
    steps = [step(t[p - 1], t[p]) for p in range(512)]
    assert max(steps[p] for p in (0, 1, 128, 129, 256, 257, 384, 385)) < 0.05 * max(steps)


def test_orbit_dwell_stalls_at_the_seam(module_table):
    t = module_table("path_orbit_dwell")
    a, b = t[0][X], max(abs(v[Y]) for v in t)
    assert (a, t[256][X]) == (0.8, -0.8)
    for x, y, _ in t:
        assert (x / a) ** 2 + (y / b) ** 2 == pytest.approx(1, abs=1e-4)
    phase = [math.atan2(y / b, x / a) for x, y, _ in t]
    speed = [(phase[p] - phase[p - 1]) % (2 * math.pi) for p in range(512)]
    assert speed[0] < 1e-3 * max(speed) and speed[1] < 1e-3 * max(speed)
    assert abs(speed.index(max(speed)) - 256) <= 1
    assert sum(speed) == pytest.approx(2 * math.pi)


# ---- lfo rows ----------------------------------------------------------------

def test_twin_swell(module_table):
    t = module_table("lfo_twin_swell")
    x, y = lane(t, X), lane(t, Y)
    assert extrema(y, 0.3) == [128, 384]
    assert y[128] == 0.85 and 0.3 < y[384] < 0.8
    assert y[0] == y[256] == 0.0
    # the lateral answers come as each swell ends, right then left
    assert extrema(x, 0.1) == [0, 256]
    assert x[256] > 0 > x[0] and max(map(abs, x)) < 0.4 * 0.85


def test_pulse_hold_plateau_recoil_rest(module_table):
    t = module_table("lfo_pulse_hold")
    x = lane(t, X)
    assert all(v[Y] == v[Z] == 0.0 for v in t)
    assert x[0] == 0.0 and all(x[p] < x[p + 1] for p in range(40))
    assert set(x[40:129]) == {0.8}
    assert min(x) == -0.32 and extrema(x, 0.1)[-1] == 176
    assert set(x[216:]) == {0.0}


def test_sweep_then_three_decaying_ratchets(module_table):
    t = module_table("lfo_sweep_ratchet")
    x, y = lane(t, X), lane(t, Y)
    assert all(x[p] < x[p + 1] for p in range(320))
    assert (x[0], x[320]) == (-0.75, 0.75)
    assert max(abs(x[p] - x[p - 1]) for p in range(512)) < 0.02
    assert set(y[8:344]) == {0.0}
    assert extrema(y, 0.1) == [352, 416, 480]
    assert y[352] == 0.75
    assert [y[416] / y[352], y[480] / y[416]] == pytest.approx([0.6, 0.6])


def test_triplet_wobble_breathes(module_table):
    t = module_table("lfo_triplet_wobble")
    x, y = lane(t, X), lane(t, Y)
    assert sign_changes(x) == 24  # three cycles every 128 pips
    # y carries the breathing: one swell over the phrase, bounding x
    assert extrema([v - min(y) for v in y], 0.1) == [256]
    assert y[256] == 0.804210297254 and y.index(min(y)) == 0
    assert all(abs(a) <= b for a, b in zip(x, y))


def test_breathing_orbit_swells_twice_per_revolution(module_table):
    t = module_table("lfo_breathing_orbit")
    assert turns([math.atan2(y, x) for x, y, _ in t]) == pytest.approx(1)
    size = [math.hypot(x, y / 0.7) for x, y, _ in t]  # y axis is 0.7 of x
    assert len(extrema([s - min(size) for s in size], 0.01)) == 2
    assert len(extrema([max(size) - s for s in size], 0.01)) == 2


def _unit(key):
    n = int.from_bytes(hashlib.sha256(key.encode()).digest()[:8], "big")
    return n / 2.0 ** 63 - 1.0


def test_seeded_drift_passes_through_its_hashed_points(module_table):
    t = module_table("lfo_seeded_drift")
    seeds = {a: [_unit(f"lfo_seeded_drift:{'xy'[a]}:{i}") for i in range(16)] for a in (X, Y)}
    top = max(range(16), key=lambda i: abs(seeds[X][i]))
    k = t[64 * top][X] / seeds[X][top]
    assert k > 0
    for a in (X, Y):
        assert [t[64 * i][a] for i in range(16)] == pytest.approx(
            [k * s for s in seeds[a]], abs=1e-10)


def test_pendulum_lingers_at_the_turns_on_an_arc(module_table):
    t = module_table("lfo_pendulum_dwell")
    x = lane(t, X)
    assert sign_changes(x) == 2
    # a sine spends 29% of its time beyond 0.9 of its swing
    assert sum(abs(v) >= 0.9 * 0.78 for v in x) / len(x) > 0.4
    r = 2 * 0.78  # the bob hangs on a circle twice the swing's radius
    for x_, y_, _ in t:
        assert math.hypot(x_, y_ - r) == pytest.approx(r, abs=1e-10)


def test_reverse_swell_long_rise_quick_return_two_echoes(module_table):
    t = module_table("lfo_reverse_swell")
    x = lane(t, X)
    assert extrema(x, 0.05) == [352, 424, 472]
    assert x[352] == 0.82 and x[352] > x[424] > x[472]
    assert all(x[p] < x[p + 1] for p in range(352))
    assert x[400] == 0.0  # back in 48 pips after a 352-pip rise
    assert all(v == (0.0, 0.0, 0.0) for v in t[496:])
