"""What the descriptions of the initial motion studies promise, measured on
the tables read back from the built module: where events peak and to which
side, how long dwells and holds last, how many steps, lobes and cycles a
shape has, and which axes move."""

from __future__ import annotations

import math

import pytest

X, Y = 0, 1


def triplet_pips(n=12, period=256):
    """The n equal steps of a loop, each on its nearest pip."""
    return [math.floor(period * k / n + 0.5) for k in range(n)]


def peak_pips(values, axis):
    """Pips where |component| has a local maximum (circular), ignoring rests."""
    a = [abs(v[axis]) for v in values]
    n = len(a)
    return [p for p in range(n)
            if a[p] > 1e-9 and a[p] > a[p - 1] and a[p] >= a[(p + 1) % n]]


def still_runs(values):
    """Maximal circular runs of identical consecutive entries, as
    (first pip, length); a loop that never repeats an entry has none."""
    n = len(values)
    start = next((p for p in range(n) if values[p] != values[p - 1]), None)
    assert start is not None, "table is constant"
    runs = []
    p = start
    while p < start + n:
        q = p
        while q + 1 < start + n and values[(q + 1) % n] == values[p % n]:
            q += 1
        if q > p:
            runs.append((p % n, q - p + 1))
        p = q + 1
    return runs


def signs(s):
    return [1 if c == "R" else -1 for c in s.replace(" ", "")]


MOVING_AXES = {
    "lfo_surge": "x", "lfo_soft_gate": "x", "lfo_glide_stair": "x",
    "lfo_double_pump": "y",
    "lfo_ratchet": "xy", "lfo_morph": "xy", "lfo_flower": "xy",
    "rhythm_euclid_3_8": "xy", "rhythm_euclid_5_12": "xy",
    "rhythm_three_two": "xy", "rhythm_half_time": "xy",
    "rudiment_double_paradiddle": "xy", "rudiment_paradiddle_diddle": "xy",
    "rudiment_six_stroke": "xy", "rudiment_flam_accent": "xy",
}


@pytest.mark.parametrize("name, axes", sorted(MOVING_AXES.items()))
def test_only_the_described_axes_move(module_table, name, axes):
    table = module_table(name)
    moving = "".join(a for i, a in enumerate("xyz")
                     if any(v[i] != 0.0 for v in table))
    assert moving == axes


# name, axis, pips of the event peaks, side of each (+1 / -1)
EVENT_PEAKS = [
    ("rhythm_euclid_3_8", X, [0, 96, 192], [1, -1, 1]),
    ("rhythm_euclid_3_8", Y, [0, 96, 192], [1, 1, 1]),
    ("rhythm_euclid_5_12", X, [0, 64, 107, 171, 213], [1, -1, 1, -1, 1]),
    ("rhythm_euclid_5_12", Y, [0, 64, 107, 171, 213], [1] * 5),
    ("lfo_ratchet", X, [0, 32, 64, 96], [1, 1, 1, 1]),
    ("lfo_ratchet", Y, [0, 32, 64, 96], [1, -1, 1, -1]),
    ("rhythm_three_two", X, [0, 85, 171], [1, -1, 1]),
    ("rhythm_three_two", Y, [0, 128], [1, 1]),
    ("rhythm_half_time", Y, [0, 128], [-1, 1]),
    ("rhythm_half_time", X, [43, 107, 128, 171, 235], [-1, 1, 1, -1, 1]),
    ("rudiment_double_paradiddle", X, triplet_pips(), signs("RLRLRR LRLRLL")),
    ("rudiment_paradiddle_diddle", X, triplet_pips(), signs("RLRRLL LRLLRR")),
    ("rudiment_six_stroke", X, triplet_pips(), signs("RLLRRL LRRLLR")),
]


@pytest.mark.parametrize("name, axis, pips, sides", EVENT_PEAKS,
                         ids=[f"{c[0]}-{'xy'[c[1]]}" for c in EVENT_PEAKS])
def test_events_peak_on_their_onset_pips(module_table, name, axis, pips, sides):
    table = module_table(name)
    assert peak_pips(table, axis) == pips
    assert [1 if table[p][axis] > 0 else -1 for p in pips] == sides


@pytest.mark.parametrize("name, accents", [
    ("rudiment_double_paradiddle", {0, 6}),
    ("rudiment_paradiddle_diddle", {0, 6}),
    ("rudiment_six_stroke", {0, 5, 6, 11}),
])
def test_rudiment_accents_stand_above_taps(module_table, name, accents):
    table = module_table(name)
    strokes = [abs(table[p][X]) for p in triplet_pips()]
    assert min(strokes[k] for k in accents) > max(
        s for k, s in enumerate(strokes) if k not in accents)
    # every stroke dips y, whichever hand plays it
    assert all(table[p][Y] < 0 for p in triplet_pips())


def test_flam_accent_graces_lead_groups_of_three_from_the_other_side(module_table):
    table = module_table("rudiment_flam_accent")
    accents = []
    for g in range(4):
        lead = 1 if g % 2 == 0 else -1
        beat = 64 * g
        main = [table[beat + d][X] for d in (0, 21, 43)]
        assert [1 if v > 0 else -1 for v in main] == [lead, -lead, lead]
        assert abs(main[0]) > max(abs(main[1]), abs(main[2]))
        accents.append(abs(main[0]))
        grace = table[(beat - 10) % 256]
        assert grace[X] * lead < 0 and grace[Y] > 0
        assert abs(grace[X]) < abs(main[1])
    assert accents == [0.82] * 4


def test_ratchet_burst_decays_then_rests(module_table):
    table = module_table("lfo_ratchet")
    hits = [table[p][X] for p in (0, 32, 64, 96)]
    assert hits[0] == 0.8 and all(a > b for a, b in zip(hits, hits[1:]))
    assert all(v == (0.0, 0.0, 0.0) for v in table[120:248])


def test_half_time_downbeat_outweighs_accent_outweighs_shuffles(module_table):
    table = module_table("rhythm_half_time")
    downbeat = abs(table[0][Y])
    accent = max(abs(c) for c in table[128])
    shuffle = max(abs(table[p][X]) for p in (43, 107, 171, 235))
    assert downbeat == 0.85 > accent > 2 * shuffle


def test_soft_gate_dwells_long_and_moves_without_jumps(module_table):
    table = module_table("lfo_soft_gate")
    runs = still_runs(table)
    assert [(start, length, table[start][X]) for start, length in runs] == [
        (32, 97, 0.8), (160, 97, -0.8)]
    # each transition takes a whole eighth, so no single step is large
    assert max(abs(table[p][X] - table[p - 1][X]) for p in range(256)) < 0.1


def test_glide_stair_climbs_five_even_steps_then_returns(module_table):
    x = [v[X] for v in module_table("lfo_glide_stair")]
    holds = [(s, n) for s, n in still_runs([(v,) for v in x]) if n >= 8]
    assert [s for s, _ in holds] == [20, 52, 84, 116, 148]
    levels = [x[s] for s, _ in holds]
    gaps = [b - a for a, b in zip(levels, levels[1:])]
    assert levels[-1] == 0.8 and max(gaps) - min(gaps) < 1e-9 and min(gaps) > 0.3
    top = holds[-1][0] + holds[-1][1] - 1
    assert all(a <= b for a, b in zip(x[:top], x[1:top + 1]))
    ret = x[top:] + x[:1]
    assert all(a > b for a, b in zip(ret, ret[1:])) and ret[-1] == -0.8


def test_surge_sweeps_for_three_beats_and_recovers_in_one(module_table):
    x = [v[X] for v in module_table("lfo_surge")]
    assert x[0] == -0.8 and x[192] == 0.8
    assert all(a < b for a, b in zip(x[:192], x[1:193]))
    back = x[192:] + x[:1]
    assert all(a > b for a, b in zip(back, back[1:]))


def test_double_pump_has_two_unequal_pumps_and_a_breathing_space(module_table):
    y = [v[Y] for v in module_table("lfo_double_pump")]
    tops = peak_pips([(0.0, v) for v in y], Y)
    assert len(tops) == 2 and y[tops[0]] == 0.85 and 0 < y[tops[1]] < 0.7
    still = [n for s, n in still_runs([(v,) for v in y]) if y[s] == 0.0]
    assert max(still) >= 128


def test_morph_turns_from_sine_to_skewed_triangle_and_back(module_table):
    x = [v[X] for v in module_table("lfo_morph")]
    assert sum(1 for p in range(512) if x[p - 1] < 0 <= x[p]) == 4
    falls = []
    for c in range(4):
        cycle = x[128 * c:128 * (c + 1)]
        hi = max(range(128), key=lambda i: cycle[i])
        lo = min(range(128), key=lambda i: cycle[i])
        falls.append(lo - hi)
    # a sine falls for half its cycle, the skewed triangle for under a third
    assert min(falls[0], falls[3]) >= 56 and max(falls[1], falls[2]) <= 44


def test_flower_draws_three_equal_lobes_around_the_centre(module_table):
    table = module_table("lfo_flower")
    r = [(math.hypot(v[X], v[Y]),) for v in table]
    assert peak_pips(r, 0) == [0, 171, 341]
    assert abs(r[171][0] - r[341][0]) < 1e-12 and r[0][0] == 0.84
    assert len(peak_pips([(1 / v[0],) for v in r], 0)) == 3
    assert min(v[0] for v in r) > 0.05
    # one turn around the centre over the whole loop
    turn = 0.0
    for p in range(512):
        a0 = math.atan2(table[p - 1][Y], table[p - 1][X])
        a1 = math.atan2(table[p][Y], table[p][X])
        turn += (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
    assert abs(turn - 2 * math.pi) < 1e-9
