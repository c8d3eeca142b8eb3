"""What the names and texts of the atlas curve families promise, measured on
the tables read back from the module: the shape word of each wave and
envelope, the segment timing of the sequences, the seeded control points of
the noise paths, the harmonic numbers of the orbits, the cycle counts of the
weaves, petals and lobes of the polar curves, and the lobes, laps and pen
radius of the spirographs. The rose formulas are checked pip by pip in
test_pack_tables.py; the table rules, peaks and axes of every row there too."""

from __future__ import annotations

import cmath
import hashlib
import math

import pytest

from conftest import lane, ROWS_BY_NAME, SHIPPED_ROWS

X, Y, Z = 0, 1, 2
SHIPPED = {r.name for r in SHIPPED_ROWS}


def shipped(names):
    """pytest params over `names`, skipping those a narrowed build left out."""
    return [pytest.param(n, id=n, marks=pytest.mark.skipif(
        n not in SHIPPED, reason="not in this build")) for n in names]


def shipped_items(cases):
    return [pytest.param(n, *rest, id=n, marks=pytest.mark.skipif(
        n not in SHIPPED, reason="not in this build")) for n, *rest in cases]


def maxima(values, floor=-math.inf):
    """Pips of the circular local maxima of `values` that reach `floor`; a
    flat top counts once, at its first pip."""
    n = len(values)
    out = []
    for p in range(n):
        if values[p] < floor or values[p] <= values[p - 1]:
            continue
        q = p
        while values[(q + 1) % n] == values[p] and q - p < n:
            q += 1
        if values[(q + 1) % n] < values[p]:
            out.append(p)
    return out


def minima(values, ceiling=math.inf):
    return maxima([-v for v in values], -ceiling)


def sign_changes(values):
    s = [math.copysign(1.0, v) for v in values if v != 0.0]
    return sum(1 for i in range(len(s)) if s[i] != s[i - 1])


def holds(values, min_len):
    """(first pip, length, value) of the circular runs of one repeated value
    at least `min_len` pips long."""
    n = len(values)
    start = next(p for p in range(n) if values[p] != values[p - 1])
    out = []
    p = start
    while p < start + n:
        q = p
        while q + 1 < start + n and values[(q + 1) % n] == values[p % n]:
            q += 1
        if q - p + 1 >= min_len:
            out.append((p % n, q - p + 1, values[p % n]))
        p = q + 1
    return sorted(out)


def amplitude(values, k):
    """Amplitude of the component with k whole cycles over the loop."""
    n = len(values)
    return 2 * abs(sum(v * cmath.exp(-2j * math.pi * k * p / n)
                       for p, v in enumerate(values))) / n


def turns(table):
    """Net turns of the (x, y) path about the centre."""
    total = 0.0
    for p in range(len(table)):
        a = math.atan2(table[p][Y], table[p][X])
        b = math.atan2(table[p - 1][Y], table[p - 1][X])
        total += (a - b + math.pi) % (2 * math.pi) - math.pi
    return total / (2 * math.pi)


def radius(table):
    return [math.hypot(v[X], v[Y]) for v in table]


def share_above(values, level):
    return sum(1 for v in values if abs(v) > level) / len(values)


# ---- wave_ ---------------------------------------------------------------------

def _pinched(x, pk):
    # narrow crests: above half height for well under a sine's 2/3 of the time
    assert sign_changes(x) == 4
    assert share_above(x, pk / 2) < 0.5


def _shouldered(x, pk):
    # one cycle; each flank nearly stops at a shoulder part-way down
    assert sign_changes(x) == 2
    steps = [abs(x[(p + 1) % 512] - x[p]) for p in range(512)]
    shoulders = [p for p in range(512) if 0.3 * pk < abs(x[p]) < 0.7 * pk
                 and steps[p] < 0.2 * max(steps)]
    assert {p // 256 for p in shoulders} == {0, 1}


def _folded(x, pk):
    # the crest folds back: two maxima with a dip between that stays positive
    tops = maxima(x, 0.5 * pk)
    assert len(tops) == 2
    dip = min(x[tops[0]:tops[1]])
    assert 0.3 * pk < dip < 0.8 * pk


def _double_fold(x, pk):
    # folded twice: crest and trough each fold right through to the far
    # side, so one cycle swings across six times instead of twice
    ends = sorted(maxima(x, 0.5 * pk) + minima(x, -0.5 * pk))
    assert len(ends) == 6
    assert all((x[a] > 0) != (x[b] > 0) for a, b in zip(ends, ends[1:]))


def _rounded_square(x, pk):
    # four rounded square cycles: near full height most of the time
    assert sign_changes(x) == 8
    assert share_above(x, 0.8 * pk) > 0.7


def _soft_rectifier(x, pk):
    # rectified: one-signed swells, softened where they meet
    assert min(x) > 0
    assert len(maxima(x, 0.5 * pk)) == 2


def _skew_warp(x, pk):
    # one cycle whose rise takes more than twice as long as its fall
    top, bottom = x.index(max(x)), x.index(min(x))
    rise = (top - bottom) % 512
    assert rise > 2 * (512 - rise)


def _scoop_warp(x, pk):
    # one crest, then a return that scoops below the level the rise starts
    # from before easing back up to it
    top, bottom = x.index(max(x)), x.index(min(x))
    assert len(maxima(x)) == len(minima(x)) == 1
    assert top < bottom and min(x) < 1.5 * x[0] < 0


def _shelf_wave(x, pk):
    # two cycles, each holding at a shelf part-way up and at the crest
    levels = [v for _, n, v in holds(x, 24)]
    assert levels.count(pk) == 2
    assert sum(1 for v in levels if 0.3 * pk < v < 0.6 * pk) == 2


def _notched(x, pk):
    # four crests, each split by a notch that stays near the top
    tops = maxima(x, 0.5 * pk)
    assert len(tops) == 8
    gaps = [min(x[p % 512] for p in range(a, b if b > a else b + 512))
            for a, b in zip(tops, tops[1:] + tops[:1])]
    notches = [g for g in gaps if g > 0]
    assert len(notches) == 4 and all(0.5 * pk < g < 0.95 * x[tops[0]] for g in notches)


def _bottle(x, pk):
    # one cycle a beat; a wide body, a narrow neck (beats 6-7), a lip
    assert len(maxima(x, 0.0)) == 8
    body = max(abs(v) for v in x[:320])
    neck = max(abs(v) for v in x[336:416])
    lip = max(abs(v) for v in x[448:])
    assert body == pk and body > 3 * neck and lip > 1.5 * neck


def _reed(x, pk):
    # a fast flutter, twelve cycles, its strength swelling and fading
    assert sign_changes(x) == 24
    heights = [x[p] for p in maxima(x, 0.0)]
    assert max(heights) > 2.5 * min(heights)


def _unequal_peaks(x, pk):
    # two crests per cycle, of clearly unequal heights
    heights = [round(x[p], 6) for p in maxima(x, 0.0)]
    assert len(heights) == 4
    assert heights[0] == heights[2] and heights[1] == heights[3]
    assert abs(heights[0] - heights[1]) > 0.4 * pk


def _ripple_return(x, pk):
    # one broad excursion, then a recovery of decaying ripples
    assert x.index(pk) < 256 and min(x[:256]) >= 0
    tail = [abs(v) for v in x[264:]]
    ripple = [tail[p] for p in maxima(tail, 0.005)]
    big = ripple.index(max(ripple))
    assert len(ripple) >= 5 and big <= 1 and max(ripple) < 0.3 * pk
    assert ripple[big:] == sorted(ripple[big:], reverse=True)


def _soft_teeth(x, pk):
    # three teeth, each rising quickly and falling slowly
    tops = maxima(x, 0.5 * pk)
    bottoms = minima(x, -0.5 * pk)
    assert len(tops) == len(bottoms) == 3
    rises = [(t - b) % 512 for t, b in zip(tops, bottoms[-1:] + bottoms[:-1])]
    assert all(r < 512 / 3 / 3 for r in rises)


def _warped_fold(x, pk):
    # two folded crests, each fold pulled off-centre by the warp
    tops = maxima(x, 0.5 * pk)
    assert len(tops) == 4
    for a, b in ((tops[0], tops[1]), (tops[2], tops[3])):
        seg = x[a:b]
        assert min(seg) < 0
        mid = a + seg.index(min(seg))
        assert abs((mid - a) - (b - mid)) > 10


WAVE_CLAIMS = {
    "wave_pinched": _pinched, "wave_shouldered": _shouldered,
    "wave_folded": _folded, "wave_double_fold": _double_fold,
    "wave_rounded_square": _rounded_square, "wave_soft_rectifier": _soft_rectifier,
    "wave_skew_warp": _skew_warp, "wave_scoop_warp": _scoop_warp,
    "wave_shelf_wave": _shelf_wave, "wave_notched": _notched,
    "wave_bottle": _bottle, "wave_reed": _reed,
    "wave_unequal_peaks": _unequal_peaks, "wave_ripple_return": _ripple_return,
    "wave_soft_teeth": _soft_teeth, "wave_warped_fold": _warped_fold,
}


@pytest.mark.parametrize("name", shipped(WAVE_CLAIMS))
def test_each_wave_has_the_shape_its_title_names(name, module_table):
    table = module_table(name)
    x = lane(table, X)
    assert all(v[Y] == v[Z] == 0.0 for v in table)
    WAVE_CLAIMS[name](x, ROWS_BY_NAME[name].peak)


# ---- env_ ----------------------------------------------------------------------
# Each claim gets y, its peak and its holds of at least 32 pips
# (first pip, length, level).

def _swells(y, floor=0.15):
    return [y[p] for p in maxima(y, floor * max(y))]


def _lift_hold_drop(y, pk, hs):
    # one long hold at the top (three beats), then a settle through a small
    # undershoot back to rest
    top = [h for h in hs if h[2] == pk]
    assert len(top) == 1 and top[0][1] >= 192
    end = top[0][0] + top[0][1]
    assert -0.2 * pk < min(y[end:]) < 0


def _inhale_exhale(y, pk, hs):
    top = y.index(pk)
    fall = next(p for p in range(top, 512) if y[p] == 0.0) - top
    assert top > 4 * fall


def _triple_swell(y, pk, hs):
    s = _swells(y)
    assert len(s) == 3 and len({round(v, 3) for v in s}) == 3


def _rising_echo(y, pk, hs):
    s = _swells(y)
    assert len(s) == 4 and s == sorted(s)


def _falling_echo(y, pk, hs):
    s = _swells(y)
    assert len(s) == 4 and s == sorted(s, reverse=True)


def _anticipation(y, pk, hs):
    # a dip the other way just before the reach
    top, low = y.index(pk), y.index(min(y))
    assert min(y) < -0.3 * pk and 0 < top - low <= 96


def _plateau_scoop(y, pk, hs):
    top = [h for h in hs if h[2] == pk]
    assert len(top) == 1 and top[0][1] >= 192
    assert y.index(min(y)) > top[0][0] + top[0][1] and min(y) < -0.5 * pk


def _hesitant(y, pk, hs):
    # part-way, hold, a small retreat held, then the full reach
    levels = [v for _, _, v in hs if v != 0.0]
    assert len(levels) == 3 and levels[2] == pk
    assert 0.3 * pk < levels[1] < levels[0] < 0.7 * pk


def _double_hold(y, pk, hs):
    levels = [(n, v) for _, n, v in hs if v != 0.0]
    assert [v for _, v in levels] == [pk / 2, pk] and all(n >= 128 for n, _ in levels)


def _swell_recoil(y, pk, hs):
    top = y.index(pk)
    assert top >= 192 and y.index(min(y)) > top and min(y) <= -0.45 * pk


def _late_release(y, pk, hs):
    assert min(y[32:385]) > 0.7 * pk and y.index(pk) >= 380
    assert y[448] == 0.0


def _split_attack(y, pk, hs):
    s = maxima(y, 0.2 * pk)
    assert len(s) == 2 and s[0] < s[1] <= 72 and y[s[0]] < 0.6 * pk


def _suspended(y, pk, hs):
    low = [h for h in hs if h[2] < 0]
    assert len(low) == 1 and low[0][1] >= 128 and low[0][0] > y.index(pk)


def _valley_peaks(y, pk, hs):
    s = maxima(y, 0.5 * pk)
    assert len(s) == 2 and min(y[s[0]:s[1]]) < 0


def _four_breaths(y, pk, hs):
    s = maxima(y, 0.3 * pk)
    assert len(s) == 4 and [p // 128 for p in s] == [0, 1, 2, 3]
    # each breath: a long inhale, a short exhale
    rests = [p for p in range(512) if y[p] == 0.0 and y[(p + 1) % 512] > 0.0]
    for r, t in zip(rests, s):
        end = next(q for q in range(t, t + 128) if y[q % 512] == 0.0)
        assert t - r > 1.5 * (end - t)


def _return_stair(y, pk, hs):
    levels = [v for _, _, v in hs if v != 0.0]
    assert levels == [pk, 0.75 * pk, 0.5 * pk, 0.25 * pk]


ENV_CLAIMS = {
    "env_lift_hold_drop": _lift_hold_drop, "env_inhale_exhale": _inhale_exhale,
    "env_triple_swell": _triple_swell, "env_rising_echo": _rising_echo,
    "env_falling_echo": _falling_echo, "env_anticipation": _anticipation,
    "env_plateau_scoop": _plateau_scoop, "env_hesitant": _hesitant,
    "env_double_hold": _double_hold, "env_swell_recoil": _swell_recoil,
    "env_late_release": _late_release, "env_split_attack": _split_attack,
    "env_suspended": _suspended, "env_valley_peaks": _valley_peaks,
    "env_four_breaths": _four_breaths, "env_return_stair": _return_stair,
}


@pytest.mark.parametrize("name", shipped(ENV_CLAIMS))
def test_each_envelope_realises_its_phrase_and_rests_at_the_joins(name, module_table):
    table = module_table(name)
    y = lane(table, Y)
    assert all(v[X] == v[Z] == 0.0 for v in table)
    # the phrase starts and ends at rest, arriving and leaving without a bump
    pk = max(abs(v) for v in y)
    assert y[0] == 0.0 and abs(y[-1]) < 0.01 * pk and abs(y[1]) < 0.01 * pk
    ENV_CLAIMS[name](y, pk, holds(y, 32))


# ---- seq_ ----------------------------------------------------------------------

SEQ_SHAPES = ["up_down", "pendulum", "octave", "unequal", "question", "answer",
              "ratchet", "stairs"]
SEQ_TIMING = {"even": [64] * 8, "lilt": [96, 32] * 4}


def seq_segments(table):
    """Pips where the point leaves a held position, and the position held
    after each of those glides."""
    n = len(table)
    moving = [table[(p + 1) % n] != table[p] for p in range(n)]
    starts = [p for p in range(n) if moving[p] and not moving[p - 1]]
    held = []
    for s in starts:
        q = s
        while moving[q % n]:
            q += 1
        held.append(table[q % n])
    return starts, held


@pytest.mark.parametrize("shape", [pytest.param(s, id=s, marks=pytest.mark.skipif(
    f"seq_{s}_even" not in SHIPPED or f"seq_{s}_lilt" not in SHIPPED,
    reason="not in this build")) for s in SEQ_SHAPES])
def test_sequences_visit_the_same_positions_with_even_or_lilting_segments(shape, module_table):
    visited = {}
    for timing, durations in SEQ_TIMING.items():
        starts, held = seq_segments(module_table(f"seq_{shape}_{timing}"))
        assert starts[0] == 0
        assert [b - a for a, b in zip(starts, starts[1:] + [512])] == durations
        visited[timing] = held
    assert visited["even"] == visited["lilt"]


# ---- noise_ --------------------------------------------------------------------

def seeded(key):
    """The seeded control value of `key`: the first 8 bytes of its SHA-256
    as a value in [-1, 1)."""
    n = int.from_bytes(hashlib.sha256(key.encode()).digest()[:8], "big")
    return n / 2.0 ** 63 - 1.0


def control_pips(count, period=1024):
    """Control point i sits on pip 1024 i / count, rounded half up."""
    return [(2 * period * i + count) // (2 * count) for i in range(count)]


def one_scale(pairs):
    """The common ratio table / control of (table, control) pairs, asserting
    they share it."""
    ratios = [t / c for t, c in pairs]
    assert max(ratios) - min(ratios) < 1e-9 * max(abs(r) for r in ratios)
    return ratios[0]


NOISE = [(f"noise_{kind}_{n}", kind, n) for kind, counts in (
    ("drift", (5, 7, 9, 11)), ("orbit", (6, 8, 10, 12)),
    ("ripple", (5, 7, 9, 11)), ("depth", (6, 8, 10, 12))) for n in counts]


@pytest.mark.parametrize("name, kind, count", shipped_items(NOISE))
def test_noise_paths_pass_through_their_seeded_control_points(name, kind, count, module_table):
    table = module_table(name)
    pips = control_pips(count)
    if kind == "orbit":
        # point i: angle 2 pi (i + 0.4 a_i) / count turned by the seeded turn,
        # radius 0.6 + 0.4 r_i; the path circles the centre once
        turn = math.pi * seeded(f"{name}:turn")
        for i, p in enumerate(pips):
            want = turn + 2 * math.pi * (i + 0.4 * seeded(f"{name}:a:{i}")) / count
            got = math.atan2(table[p][Y], table[p][X])
            assert abs((got - want + math.pi) % (2 * math.pi) - math.pi) < 1e-9
        one_scale([(math.hypot(table[p][X], table[p][Y]),
                    0.6 + 0.4 * seeded(f"{name}:r:{i}")) for i, p in enumerate(pips)])
        assert round(turns(table)) == 1
        return
    if kind == "ripple":
        # x sweeps across and back once; y's control values alternate sides
        k = one_scale([(table[p][X], math.cos(2 * math.pi * p / 1024))
                       for p in range(0, 1024, 37) if abs(p - 256) > 8 and abs(p - 768) > 8])
        one_scale([(table[p][Y], k * (-1) ** i * (0.35 + 0.65 * abs(seeded(f"{name}:y:{i}"))))
                   for i, p in enumerate(pips)])
        return
    axes = {"x": X, "y": Y, "z": Z} if kind == "depth" else {"x": X, "y": Y}
    scale = {a: one_scale([(table[p][i], seeded(f"{name}:{a}:{k}"))
                           for k, p in enumerate(pips)]) for a, i in axes.items()}
    if kind == "depth":
        # the depth path swings twice as far in z as across the plane
        assert abs(scale["x"] / scale["z"] - 0.5) < 1e-9
        assert abs(scale["y"] / scale["z"] - 0.5) < 1e-9
    else:
        assert abs(scale["x"] / scale["y"] - 1) < 1e-9
        assert all(v[Z] == 0.0 for v in table)


# ---- orbit_harmonic_ -----------------------------------------------------------
# member: turns of the ellipse per loop, cycles of the horizontal ripple (on
# x) and of the vertical ripple (on y), as the design note lists them

ORBITS = [("orbit_harmonic_01", 1, 3, 5), ("orbit_harmonic_02", 1, 5, 2),
          ("orbit_harmonic_03", 1, 2, 7), ("orbit_harmonic_04", 2, 6, 10),
          ("orbit_harmonic_05", 1, 7, 4), ("orbit_harmonic_06", 2, 4, 5),
          ("orbit_harmonic_07", 1, 4, 3), ("orbit_harmonic_08", 1, 9, 6),
          ("orbit_harmonic_09", 2, 3, 8), ("orbit_harmonic_10", 1, 2, 3),
          ("orbit_harmonic_11", 1, 3, 9), ("orbit_harmonic_12", 2, 8, 3),
          ("orbit_harmonic_13", 1, 6, 4), ("orbit_harmonic_14", 1, 3, 2),
          ("orbit_harmonic_15", 2, 5, 6), ("orbit_harmonic_16", 1, 5, 7)]


@pytest.mark.parametrize("name, laps, h, v", shipped_items(ORBITS))
def test_orbits_are_ellipses_with_unequal_horizontal_and_vertical_ripples(
        name, laps, h, v, module_table):
    table = module_table(name)
    x, y = lane(table, X), lane(table, Y)
    ax = {k: amplitude(x, k) for k in range(1, 16)}
    ay = {k: amplitude(y, k) for k in range(1, 16)}
    # x holds only the ellipse and its ripple, y likewise with its own
    assert all(a < 1e-9 for k, a in ax.items() if k not in (laps, h))
    assert all(a < 1e-9 for k, a in ay.items() if k not in (laps, v))
    assert min(ax[laps], ax[h], ay[laps], ay[v]) > 0.03
    # the ellipse leads both lanes; the two ripples differ in strength
    assert ax[laps] > ax[h] and ay[laps] > 0.5 * ay[v]
    assert abs(ax[h] - ay[v]) > 0.05 * ax[laps]


def largest_backward_run(table, direction):
    """Largest angle (rad) by which the (x, y) path turns back about the
    centre in one stretch, against its net direction (+1 or -1)."""
    n = len(table)
    angle = [math.atan2(v[Y], v[X]) for v in table]
    worst = run = 0.0
    for p in range(2 * n):  # twice round, so a stretch over the seam counts
        step = (angle[p % n] - angle[p % n - 1] + math.pi) % (2 * math.pi) - math.pi
        run = min(run + direction * step, 0.0)
        worst = min(worst, run)
    return -worst


@pytest.mark.parametrize("name, laps, h, v", shipped_items(ORBITS))
def test_orbits_go_round_the_centre_and_keep_clear_of_it(name, laps, h, v, module_table):
    # a ripple stronger than the ellipse's radius in its lane turns the orbit
    # into an S-shaped wiggle (winding 0, brushing the centre), a bow-tie or
    # an inner loop that runs back round the centre
    table = module_table(name)
    wound = turns(table)
    assert abs(wound) == pytest.approx(laps, abs=1e-6)
    peak = max(max(abs(v[X]), abs(v[Y])) for v in table)
    assert min(radius(table)) >= 0.25 * peak
    # small ripple loops may turn back a little, never by a visible arc
    assert largest_backward_run(table, math.copysign(1, wound)) < 0.15


# ---- weave_ --------------------------------------------------------------------

WEAVES = [(f"weave_{h}_{v}", h, v) for h, v in (
    (1, 3), (1, 4), (1, 5), (2, 5), (2, 7), (3, 4), (3, 5), (3, 7),
    (3, 8), (4, 5), (4, 7), (4, 9), (5, 6), (5, 7), (5, 8), (5, 9))]


@pytest.mark.parametrize("name, h, v", shipped_items(WEAVES))
def test_weaves_run_h_horizontal_and_v_vertical_cycles(name, h, v, module_table):
    table = module_table(name)
    x, y = lane(table, X), lane(table, Y)
    assert sign_changes(x) == 2 * h and len(maxima(x)) == h
    assert sign_changes(y) == 2 * v and len(maxima(y)) == v
    assert max(range(1, 20), key=lambda k: amplitude(x, k)) == h
    assert max(range(1, 20), key=lambda k: amplitude(y, k)) == v
    # the horizontal lane is phase-offset, so the path never folds back onto
    # itself: a retraced weave repeats half of its points
    assert y[0] == 0.0 and x[0] > 0.0
    assert len(set(table)) > 0.95 * len(table)


# ---- polar_ --------------------------------------------------------------------

def directions(angles, gap=0.1):
    """Number of distinct directions among `angles` (radians), two angles
    closer than `gap` counting as one."""
    a = sorted(x % (2 * math.pi) for x in angles)
    gaps = [(a[(i + 1) % len(a)] - a[i]) % (2 * math.pi) for i in range(len(a))]
    return sum(1 for g in gaps if g > gap) or 1


# petal tips drawn over the loop and their distinct directions: k petals for
# odd k and for k = 2m with even m; with odd m (k = 6, 10) the full turn
# retraces its m petals twice, as the formula is written
ROSES = [("polar_rose_3", 3, 3), ("polar_rose_6", 6, 3), ("polar_rose_7", 7, 7),
         ("polar_rose_8", 8, 8), ("polar_rose_9", 9, 9), ("polar_rose_10", 10, 5),
         ("polar_rose_11", 11, 11), ("polar_rose_12", 12, 12)]


@pytest.mark.parametrize("name, tips, petals", shipped_items(ROSES))
def test_roses_draw_their_petals_through_the_centre(name, tips, petals, module_table):
    table = module_table(name)
    r = radius(table)
    ends = maxima(r, 0.5)
    assert len(ends) == tips
    assert directions([math.atan2(table[p][Y], table[p][X]) for p in ends]) == petals
    # between petals the signed radius passes through the centre
    assert len(minima(r, 0.03)) == tips


SCALLOPS = [(f"polar_scallop_{n}", n) for n in range(2, 10)]


@pytest.mark.parametrize("name, lobes", shipped_items(SCALLOPS))
def test_scallops_have_n_lobes_one_bent_and_never_cross_the_centre(name, lobes, module_table):
    table = module_table(name)
    r = radius(table)
    assert min(r) > 0.3 * max(r)
    # the loop goes once round the centre, always forward
    angle = [math.atan2(v[Y], v[X]) for v in table]
    assert all((angle[(p + 1) % 1024] - angle[p]) % (2 * math.pi) < math.pi for p in range(1024))
    assert round(turns(table)) == 1
    tips, cusps = maxima(r, 0.0), minima(r)
    assert len(tips) == len(cusps) == lobes
    # where each tip sits between its two cusps, in angle: 0 is the middle
    lean = []
    for i, c in enumerate(cusps):
        nxt = cusps[(i + 1) % lobes]
        tip = next(t for t in tips if 0 < (t - c) % 1024 < (nxt - c) % 1024)
        width = (angle[nxt] - angle[c]) % (2 * math.pi)
        lean.append(((angle[tip] - angle[c]) % (2 * math.pi)) / width - 0.5)
    bent = [x for x in lean if abs(x) > 0.05]
    assert len(bent) == 1 and abs(bent[0]) > 0.1
    assert all(abs(x) < 0.02 for x in lean if abs(x) <= 0.05)


# ---- spiro_ --------------------------------------------------------------------

SPIROS = [(f"spiro_{side}_{a}_{b}", side, a, b) for side in ("inside", "outside")
          for a, b in ((3, 1), (4, 1), (5, 2), (5, 1), (7, 2), (7, 3), (8, 3), (9, 4))]


@pytest.mark.parametrize("name, side, a, b", shipped_items(SPIROS))
def test_spirographs_roll_b_round_a_with_a_pen_inside_the_rolling_circle(
        name, side, a, b, module_table):
    table = module_table(name)
    g = math.gcd(a, b)
    r = radius(table)
    outer, inner = maxima(r, 0.0), minima(r)
    # a / g lobes, drawn while the rolling circle goes round b / g times
    assert len(outer) == len(inner) == a // g
    assert round(turns(table)) == b // g
    # the pen radius from the extreme radii: centre track a -+ b, pen d
    rmax, rmin = max(r), min(r)
    track = a - b if side == "inside" else a + b
    pen = (rmax - rmin) / (rmax + rmin) * track / b
    assert 0.5 < pen < 1
    # rolling inside, the pen turns against the centre and is fastest at its
    # innermost points; rolling outside, fastest at its outermost
    speed = [math.dist(table[(p + 1) % 1024][:2], table[p - 1][:2]) for p in range(1024)]
    fast_inner = min(speed[p] for p in inner) > max(speed[p] for p in outer)
    assert fast_inner == (side == "inside")
