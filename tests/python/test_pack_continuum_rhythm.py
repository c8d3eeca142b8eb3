"""Measured claims of the rhythmic continuum families, read back from the
module: where each score's onsets fall (rounded from exact fractions of a
beat), which lane moves, what their counts and signs are, and where the peak
sits. Expected onsets are computed here from the names and the parameter
tables of the design notes, not taken from the generator."""

from __future__ import annotations

from fractions import Fraction as F

import pytest

from conftest import lane, ROWS_BY_NAME, SHIPPED_ROWS

X, Y, Z = 0, 1, 2
SHIPPED = {r.name for r in SHIPPED_ROWS}


def members(names):
    return [pytest.param(n, marks=pytest.mark.skipif(n not in SHIPPED, reason="not shipped"))
            for n in names]


def pip(beats) -> int:
    """Nearest pip of a time in beats, halves up."""
    t = F(beats) * 64
    return (t + F(1, 2)).__floor__()


def onsets(values, floor, lo=0, hi=None):
    """Pips in [lo, hi) of the circular local maxima of |v| above `floor`."""
    n = len(values)
    a = [abs(v) for v in values]
    hi = n if hi is None else hi
    return [p for p in range(lo, hi)
            if a[p] > floor and a[p] > a[p - 1] and a[p] >= a[(p + 1) % n]]


def peak(table):
    return max(abs(c) for v in table for c in v)


def peak_pips(table, axis):
    top = peak(table)
    return [p for p, v in enumerate(table) if abs(v[axis]) == top]


# ---- canon_ ------------------------------------------------------------------

# nn: motif [(beats, velocity, side)], alteration, close delay, late delay
CANON = {
    1: ([(0, .9, 1), ("1/2", .55, -1), ("3/4", .7, 1), ("3/2", .8, -1)], "inverted", "1/2", "2"),
    2: ([(0, .75, 1), ("1/3", .5, 1), ("2/3", .5, -1), (1, .7, 1), ("5/3", .6, -1)],
        "retrograde", "1/3", "2"),
    3: ([(0, .8, 1), ("3/8", .55, -1), ("3/4", 1.0, 1), ("5/4", .5, -1)], "augmented", "3/4", "3/2"),
    4: ([(0, .6, 1), ("2/5", .4, -1), ("4/5", .5, 1), ("6/5", .35, -1), ("8/5", .55, 1)],
        "diminished", "2/5", "15/8"),
    5: ([(0, .85, 1), ("3/4", .6, 1), (1, .6, -1), ("7/4", .7, -1)], "retrograde_inverted", "1/2", "7/4"),
    6: ([(0, .7, 1), ("1/6", .45, -1), ("1/2", .95, 1), ("4/3", .55, -1)], "augmented", "1/3", "3/2"),
    7: ([(0, 1.0, 1), ("2/3", .7, -1), ("5/6", .5, 1), ("3/2", .9, -1)], "retrograde", "2/3", "2"),
    8: ([(0, .65, 1), ("1/4", .4, -1), ("5/8", .55, 1), ("7/8", .4, -1), ("5/4", .6, 1)],
        "inverted", "1/4", "9/4"),
}


def altered(notes, kind):
    end = notes[-1][0]
    return {
        "inverted": lambda: [(t, v, -s) for t, v, s in notes],
        "retrograde": lambda: [(end - t, v, s) for t, v, s in reversed(notes)],
        "retrograde_inverted": lambda: [(end - t, v, -s) for t, v, s in reversed(notes)],
        "augmented": lambda: [(t * F(3, 2), v, s) for t, v, s in notes],
        "diminished": lambda: [(t * F(2, 3), v, s) for t, v, s in notes],
    }[kind]()


CANON_NAMES = [f"canon_{nn:02d}_{v}" for nn in range(1, 9) for v in ("close", "late")]


@pytest.mark.parametrize("name", members(CANON_NAMES))
def test_canon_passes_its_motif_between_x_and_z_and_alters_the_second_half(name, module_table):
    t = module_table(name)
    nn, variant = int(name.split("_")[1]), name.split("_")[2]
    score, kind, close, late = CANON[nn]
    notes = [(F(b), v, s) for b, v, s in score]
    delay = F(close if variant == "close" else late)
    length = notes[-1][0]
    # close answers overlap the call; late ones wait for its last note
    assert (delay < length) if variant == "close" else (delay >= length)
    x, z = lane(t, X), lane(t, Z)
    assert all(v[Y] == 0.0 for v in t)
    top = max(v for _, v, _ in notes)
    unit = peak(t) / top   # table value of velocity 1

    def played(values, half, start, score, gain):
        want = [(pip(start + b), gain * s * v * unit) for b, v, s in score]
        assert onsets(values, 1e-6, 256 * half, 256 * half + 256) == sorted(p for p, _ in want)
        for p, value in want:
            assert values[p] == pytest.approx(value, abs=1e-9)

    played(x, 0, 0, notes, 1.0)                            # call on x
    played(z, 0, delay, notes, 0.8)                        # exact imitation on z
    played(z, 1, 4, notes, 0.9)                            # the motif passes to z
    played(x, 1, 4 + delay, altered(notes, kind), 0.8)     # x answers, altered
    loudest = max(notes, key=lambda n: n[1])
    assert peak_pips(t, X) == [pip(loudest[0])]


# ---- echo_ -------------------------------------------------------------------

# kind: (first gap per count, ratio of successive gaps)
ECHO = {
    "regular": ({3: F(2, 3), 4: F(1, 2), 5: F(2, 5), 6: F(1, 3)}, F(1)),
    "shrinking": ({3: F(5, 4), 4: F(1), 5: F(3, 4), 6: F(2, 3)}, F(2, 3)),
    "expanding": ({3: F(1, 2), 4: F(1, 3), 5: F(3, 16), 6: F(1, 8)}, F(3, 2)),
    "crossed": ({3: F(5, 6), 4: F(5, 8), 5: F(1, 2), 6: F(2, 5)}, F(1)),
}
ECHO_NAMES = [f"echo_{k}_{c}" for c in (3, 4, 5, 6) for k in ECHO]


@pytest.mark.parametrize("name", members(ECHO_NAMES))
def test_echoes_keep_their_fractional_spacing_in_call_and_answer(name, module_table):
    t = module_table(name)
    _, kind, count = name.split("_")
    count = int(count)
    gaps, ratio = ECHO[kind]
    times, gap = [F(0)], gaps[count]
    for _ in range(count):
        times.append(times[-1] + gap)
        gap *= ratio
    want = [pip(b) for b in times]
    x, z = lane(t, X), lane(t, Z)
    floor = 1e-3 * peak(t)
    # call and echoes on x, the answer on z four beats later, same spacing
    assert onsets(x, floor) == want
    assert onsets(z, floor) == [256 + p for p in want]
    assert all(v == 0.0 for v in x[256:506]) and all(v == 0.0 for v in z[:250])
    assert [t[p][Y] > 0 for p in want] == [True] * len(want)          # call lifts
    assert [t[256 + p][Y] < 0 for p in want] == [True] * len(want)    # answer dips
    for values, start in ((x, 0), (z, 256)):
        sizes = [values[start + p] for p in want]
        assert all(abs(b) < abs(a) for a, b in zip(sizes, sizes[1:]))   # decaying
        signs = [1 if s > 0 else -1 for s in sizes]
        assert signs == ([(-1) ** i for i in range(len(want))] if kind == "crossed"
                         else [1] * len(want))
    assert peak_pips(t, X) == [0]


def test_echo_gaps_shrink_or_grow_as_named(module_table):
    def gaps(name):
        p = onsets(lane(module_table(name), X), 1e-6)
        return [b - a for a, b in zip(p, p[1:])]
    for c in (3, 4, 5, 6):
        for kind, order in (("shrinking", -1), ("expanding", 1)):
            name = f"echo_{kind}_{c}"
            if name in SHIPPED:
                g = gaps(name)
                assert all(order * (b - a) > 0 for a, b in zip(g, g[1:])), (name, g)


# ---- ladder_ -----------------------------------------------------------------

LADDERS = [(2, 3, 4, 6), (3, 5, 4, 2), (2, 5, 3, 7), (4, 3, 6, 5), (2, 4, 7, 3), (3, 6, 2, 5),
           (5, 3, 7, 4), (6, 4, 3, 2), (2, 7, 4, 5), (7, 3, 5, 2), (4, 7, 3, 6), (5, 2, 6, 3),
           (3, 4, 5, 7), (6, 5, 4, 3), (7, 5, 3, 4), (4, 6, 7, 5)]


@pytest.mark.parametrize("counts", [pytest.param(c, marks=pytest.mark.skipif(
    "ladder_" + "_".join(map(str, c)) not in SHIPPED, reason="not shipped")) for c in LADDERS],
    ids=lambda c: "ladder_" + "_".join(map(str, c)))
def test_ladder_regions_have_their_subdivisions_and_accented_starts(counts, module_table):
    t = module_table("ladder_" + "_".join(map(str, counts)))
    x, y, z = lane(t, X), lane(t, Y), lane(t, Z)
    for r, n in enumerate(counts):
        want = [128 * r + pip(F(2 * j, n)) for j in range(n)]
        assert onsets(x, 1e-3, 128 * r, 128 * r + 128) == want
        assert [x[p] > 0 for p in want] == [j % 2 == 0 for j in range(n)]
    assert onsets(y, 1e-6) == [0, 128, 256, 384]
    assert peak_pips(t, Y) == [0, 128, 256, 384]
    # depth rungs: denser regions sit deeper
    rungs = [z[128 * r + 64] for r in range(4)]
    assert sorted(range(4), key=lambda r: rungs[r]) == sorted(range(4), key=lambda r: counts[r])


# ---- necklace_ ---------------------------------------------------------------

NECKLACE = ["10010110", "11010100", "100101101", "1101001010", "1001101010",
            "1110010100", "101101001010", "100110101100", "111011001000",
            "110100101001", "10110100101100", "11001010011010",
            "1011010110100100", "1100101101001000", "1001110100100110",
            "1110100100010110"]


@pytest.mark.parametrize("name, word", [
    pytest.param(f"necklace_{i + 1:02d}", w, marks=pytest.mark.skipif(
        f"necklace_{i + 1:02d}" not in SHIPPED, reason="not shipped"))
    for i, w in enumerate(NECKLACE)])
def test_necklace_plays_its_word_complement_opposite_and_rising_accents_in_depth(
        name, word, module_table):
    t = module_table(name)
    n, top = len(word), peak(t)
    steps = [pip(F(8 * k, n)) for k in range(n)]
    x, z = lane(t, X), lane(t, Z)
    assert onsets(x, 1e-6) == steps
    assert "".join("1" if x[p] == top else "0" for p in steps) == word
    assert all(x[p] == pytest.approx(-0.6 * top, abs=1e-12)
               for p, b in zip(steps, word) if b == "0")
    rising = [p for k, p in enumerate(steps) if word[k] == "1" and word[k - 1] == "0"]
    assert onsets(z, 1e-6) == rising
    assert all(v[Y] == 0.0 for v in t)


# ---- accent_walk_ ------------------------------------------------------------

WALKS = [(5, 1), (5, 2), (7, 1), (7, 2), (7, 3), (8, 1), (8, 3), (9, 1),
         (9, 2), (9, 4), (10, 3), (11, 2), (11, 3), (12, 5), (13, 3), (13, 5)]


@pytest.mark.parametrize("n, k", [pytest.param(n, k, marks=pytest.mark.skipif(
    f"accent_walk_{n}_{k}" not in SHIPPED, reason="not shipped")) for n, k in WALKS],
    ids=[f"accent_walk_{n}_{k}" for n, k in WALKS])
def test_accent_walk_motif_moves_k_pulses_a_bar_over_a_fixed_grid(n, k, module_table):
    t = module_table(f"accent_walk_{n}_{k}")
    grid = [[256 * b + pip(F(4 * j, n)) for j in range(n)] for b in range(4)]
    assert onsets(lane(t, X), 1e-6) == [p for bar in grid for p in bar]
    accents = {}
    for axis in (Y, Z):
        hits = onsets(lane(t, axis), 1e-6)
        assert len(hits) == 4 and all(p in grid[b] for b, p in enumerate(hits))
        idx = [grid[b].index(p) for b, p in enumerate(hits)]
        assert [(i - idx[0]) % n for i in idx] == [(b * k) % n for b in range(4)]
        accents[axis] = idx
    assert all(a != b for a, b in zip(accents[Y], accents[Z]))    # two accents
    assert peak_pips(t, Y) == onsets(lane(t, Y), 1e-6)            # the loudest


# ---- triplet_ ----------------------------------------------------------------

# nn: omitted slots of the first four beats, answer offset (beats), rotation
TRIPLET = {1: ({2, 5, 7, 10}, F(1, 4), 4), 2: ({1, 4, 8}, F(1, 8), 5),
           3: ({3, 4, 9, 11}, F(3, 16), 2), 4: ({2, 6, 7}, F(1, 4), 7),
           5: ({1, 5, 6, 10, 11}, F(5, 32), 1), 6: ({4, 7, 8}, F(1, 8), 8),
           7: ({2, 3, 8, 9}, F(3, 16), 10), 8: ({5, 6, 11}, F(7, 32), 5)}
TRIPLET_NAMES = [f"triplet_{nn:02d}_{v}" for nn in range(1, 9) for v in ("answer", "turnaround")]
SLOT = [pip(F(s, 3)) for s in range(24)]


def gesture(v, top):
    """The gesture played at a slot pip: lift, right, left or None."""
    if v[Y] == top:
        return "lift"
    if v[X] == pytest.approx(0.7 * top, abs=1e-12):
        return "right"
    if v[X] == pytest.approx(-0.6 * top, abs=1e-12):
        return "left"
    assert v[X] == 0.0 and v[Y] == 0.0
    return None


@pytest.mark.parametrize("name", members(TRIPLET_NAMES))
def test_triplet_omissions_answer_off_grid_or_rotate_after_four_beats(name, module_table):
    t = module_table(name)
    nn, variant = int(name.split("_")[1]), name.split("_")[2]
    omitted, offset, r = TRIPLET[nn]
    kinds = ["lift", "right", "left"]
    first = [None if s in omitted else kinds[s % 3] for s in range(12)]
    shift = r if variant == "turnaround" else 0
    second = [first[(j + shift) % 12] for j in range(12)]
    top = peak(t)
    assert [gesture(t[p], top) for p in SLOT] == first + second
    z = lane(t, Z)
    if variant == "answer":
        gaps = sorted(s for s in range(24) if s % 12 in omitted)
        answers = [pip(F(s, 3) + offset) for s in gaps]
        assert onsets(z, 1e-6) == answers
        assert not set(answers) & set(SLOT)          # off the triplet grid
    else:
        assert second != first
        # depth turns with the rotation: forward before beat 4, back after
        assert all(z[p] > 0 for p in SLOT[:12] if gesture(t[p], top))
        assert all(z[p] < 0 for p in SLOT[12:] if gesture(t[p], top))


# ---- dialogue_ ---------------------------------------------------------------

DIALOGUES = [(3, 4, 5), (5, 3, 4), (3, 5, 2), (2, 5, 4), (4, 3, 2), (3, 2, 4, 5), (5, 2, 3, 4),
             (2, 3, 5, 3), (3, 4, 3, 5), (5, 4, 2, 3), (2, 4, 5, 2), (4, 5, 3, 2), (3, 5, 4, 3),
             (5, 3, 2, 5), (2, 5, 3, 5), (4, 3, 5, 4)]


@pytest.mark.parametrize("groups", [pytest.param(g, marks=pytest.mark.skipif(
    "dialogue_" + "_".join(map(str, g)) not in SHIPPED, reason="not shipped")) for g in DIALOGUES],
    ids=lambda g: "dialogue_" + "_".join(map(str, g)))
def test_dialogue_groups_start_on_their_eighths_and_turn_direction(groups, module_table):
    name = "dialogue_" + "_".join(map(str, groups))
    t = module_table(name)
    assert len(t) == ROWS_BY_NAME[name].period == 32 * sum(groups)
    starts = [32 * sum(groups[:i]) for i in range(len(groups))]
    top = peak(t)
    directions = [(X, 1), (Z, 1), (X, -1), (Z, -1)]
    # the loudest accents are exactly the group starts, each in its direction
    loud = [(p, axis, c) for p, v in enumerate(t) for axis, c in enumerate(v) if abs(c) == top]
    assert loud == [(s, directions[i % 4][0], directions[i % 4][1] * top)
                    for i, s in enumerate(starts)]
    for i, (s, g) in enumerate(zip(starts, groups)):
        axis, _ = directions[i % 4]
        assert onsets(lane(t, axis), 1e-6, s, s + 32 * g - 8) == [s + 32 * e for e in range(g)]
    # a late pickup on the last thirty-second of every group
    assert onsets(lane(t, Y), 1e-6) == [s + 32 * g - 8 for s, g in zip(starts, groups)]


# ---- burst_ ------------------------------------------------------------------

BURSTS = [(3, 5, 2), (4, 3, 6), (5, 2, 4), (2, 7, 3), (3, 4, 5), (5, 3, 7), (6, 2, 5), (4, 7, 2),
          (7, 3, 4), (2, 5, 6), (5, 7, 3), (3, 6, 4), (4, 5, 7), (6, 3, 5), (7, 4, 3), (5, 6, 2)]


@pytest.mark.parametrize("counts", [pytest.param(c, marks=pytest.mark.skipif(
    "burst_" + "_".join(map(str, c)) not in SHIPPED, reason="not shipped")) for c in BURSTS],
    ids=lambda c: "burst_" + "_".join(map(str, c)))
def test_bursts_have_their_subdivisions_gaps_and_a_late_settling_accent(counts, module_table):
    t = module_table("burst_" + "_".join(map(str, counts)))
    for axis, start, n in zip((X, Y, Z), (0, 128, 288), counts):
        want = [start + pip(F(3 * j, 2 * n)) for j in range(n)]
        assert onsets(lane(t, axis), 1e-6, 0, 424) == want
    for lo, hi in ((96, 124), (224, 284), (384, 426)):     # deliberate gaps
        assert all(c == 0.0 for v in t[lo:hi] for c in v)
    assert peak_pips(t, Y) == [432] and t[432][Y] < 0
    # it settles: the ringing after the accent dies away by the loop's end
    after = [abs(v[Y]) for v in t[432:]]
    assert max(after[40:]) < 0.1 * after[0]
    assert max(after[60:]) < 0.02 * after[0]
