"""Measured claims of the continuum vertex paths, read back from the module:
the tours' star order and alternating dwells, the scans' rows and outer
return, the reaches out of a shared centre, the packets' count and edges,
and the dwell phrases' two holds."""

from __future__ import annotations

import math

import pytest

from conftest import SHIPPED_ROWS

X, Y, Z = 0, 1, 2
SHIPPED = {r.name for r in SHIPPED_ROWS}
ORIGIN = (0.0, 0.0, 0.0)


def shipped(name):
    if name not in SHIPPED:
        pytest.skip(f"{name} is not in this build")
    return name


def still_runs(table):
    """Circular runs of two or more equal entries, in time order from pip 0,
    as (first pip, pips held, entry); pips held = equal entries - 1."""
    n = len(table)
    first = next((p for p in range(n) if table[p] != table[p - 1]), None)
    if first is None:
        return [(0, n, table[0])]
    runs = []
    p = first
    while p < first + n:
        q = p
        while q + 1 < first + n and table[(q + 1) % n] == table[p % n]:
            q += 1
        if q > p:
            runs.append((p % n, q - p, table[p % n]))
        p = q + 1
    return sorted(runs)


def circular_runs(flags):
    """(start, length) of the circular runs of True in `flags`, by start."""
    n = len(flags)
    if all(flags):
        return [(0, n)]
    first = next(p for p in range(n) if not flags[p])
    runs, start = [], None
    for i in range(first + 1, first + n + 1):
        p = i % n
        if flags[p] and start is None:
            start = i
        if not flags[p] and start is not None:
            runs.append((start % n, i - start))
            start = None
    return sorted(runs)


def run_entries(table, start, length):
    return [table[(start + i) % len(table)] for i in range(length)]


def step(a, b):
    return max(abs(a[i] - b[i]) for i in range(3))


def sign_changes(values):
    s = [v > 0 for v in values if v != 0.0]
    return sum(1 for i in range(1, len(s)) if s[i] != s[i - 1])


# ---- tour_ -------------------------------------------------------------------

TOURS = [(5, 2), (7, 2), (7, 3), (8, 3), (9, 2), (9, 4), (10, 3), (11, 2),
         (11, 3), (11, 4), (12, 5), (13, 2), (13, 3), (13, 4), (13, 5), (14, 3)]


@pytest.mark.parametrize("n, k", TOURS, ids=[f"tour_{n}_{k}" for n, k in TOURS])
def test_tour_visits_n_vertices_in_star_order_with_alternating_dwells(n, k, module_table):
    t = module_table(shipped(f"tour_{n}_{k}"))
    dwells = still_runs(t)
    # an odd star is toured twice so that long and short alternate round the loop
    visits = n if n % 2 == 0 else 2 * n
    assert len(dwells) == visits
    lengths = [d for _, d, _ in dwells]
    long_, short = lengths[0], lengths[1]
    assert lengths == [long_, short] * (visits // 2)
    assert long_ >= 1.5 * short
    vertices = [v for _, _, v in dwells]
    assert len(set(vertices)) == n
    # each dwell is k / n of a turn on from the one before, as in {n/k}
    angles = [math.atan2(y, x) for x, y, _ in vertices]
    for a, b in zip(angles, angles[1:] + angles[:1]):
        assert (b - a) % math.tau == pytest.approx(math.tau * k / n, abs=1e-9)
    radii = [math.hypot(x, y) for x, y, _ in vertices]
    assert max(radii) > 1.1 * min(radii), "vertices on a circle"
    if (n, k) in TOURS[8:]:
        # the deep tours hold their vertices at several depths
        assert len({z for _, _, z in vertices}) >= 3
    # eased corners: the point slows right down into and out of every dwell
    steps = [step(t[p - 1], t[p]) for p in range(len(t))]
    for start, held, _ in dwells:
        into, out = steps[start], steps[(start + held + 1) % len(t)]
        assert max(into, out) < 0.25 * max(steps)


# ---- scan_ -------------------------------------------------------------------

SCANS = [(kind, c) for c in (3, 4, 5, 6) for kind in ("flat", "bowed", "tilted", "depth")]


def x_crossings(t):
    """(pip, direction, y, z) wherever x crosses zero, in time order."""
    out = []
    for p in range(len(t)):
        a, b = t[p - 1], t[p]
        if (a[X] < 0 <= b[X]) or (a[X] > 0 >= b[X]):
            f = a[X] / (a[X] - b[X])
            out.append((p, 1 if b[X] > a[X] else -1,
                        a[Y] + f * (b[Y] - a[Y]), a[Z] + f * (b[Z] - a[Z])))
    return sorted(out)


@pytest.mark.parametrize("kind, count", SCANS, ids=[f"scan_{k}_{c}" for k, c in SCANS])
def test_scan_sweeps_its_rows_then_returns_outside_them(kind, count, module_table):
    t = module_table(shipped(f"scan_{kind}_{count}"))
    crossings = x_crossings(t)
    rows, rest = crossings[:count], crossings[count:]
    # serpentine: row j crosses the middle rightwards for even j, leftwards for odd
    assert [d for _, d, _, _ in rows] == [(-1) ** j for j in range(count)]
    ys = [y for _, _, y, _ in rows]
    assert all(a > b for a, b in zip(ys, ys[1:])), "rows do not step down"
    if kind in ("flat", "depth"):
        gaps = [a - b for a, b in zip(ys, ys[1:])]
        assert gaps == pytest.approx([gaps[0]] * (count - 1), abs=1e-9)
    if kind == "depth":
        zs = [z for _, _, _, z in rows]
        assert all(a < b for a, b in zip(zs, zs[1:])), "rows do not recede"
    # the return: from a right-hand end it passes back over the top row, from
    # a left-hand end it stays on the left; either way it reaches further out
    # than any row, where the loop's largest lateral excursion lies
    if count % 2:
        assert len(rest) == 1
        _, d, y, _ = rest[0]
        assert d == -1 and y > ys[0] + 0.1
    else:
        assert rest == []
    last_row = rows[-1][0]
    widest = max(range(len(t)), key=lambda p: abs(t[p][X]))
    assert widest > last_row and abs(t[widest][X]) == 0.82


@pytest.mark.parametrize("kind", ["flat", "tilted", "bowed"])
def test_scan_rows_are_level_sloped_or_sagging(kind, module_table):
    t = module_table(shipped(f"scan_{kind}_4"))
    # the first row from its start (pip 0) to the middle of the field
    p, _, y_mid, _ = x_crossings(t)[0]
    x0, y0 = t[0][X], t[0][Y]
    xq, yq = t[p // 2][X], t[p // 2][Y]
    slope = (y_mid - y0) / -x0
    off_line = yq - (y0 + slope * (xq - x0))
    if kind == "flat":
        assert slope == pytest.approx(0, abs=1e-9) and off_line == pytest.approx(0, abs=1e-9)
    elif kind == "tilted":
        assert slope > 0.1 and off_line == pytest.approx(0, abs=1e-9)
    else:
        assert slope < -0.1 and abs(off_line) > 0.01


# ---- reach_ ------------------------------------------------------------------

REACHES = [(kind, c) for c in (3, 4, 5, 7) for kind in ("scoop", "hook", "lift", "recoil")]


def cross2(a, b):
    return a[0] * b[1] - a[1] * b[0]


@pytest.mark.parametrize("kind, count", REACHES, ids=[f"reach_{k}_{c}" for k, c in REACHES])
def test_reaches_leave_and_settle_at_the_shared_centre(kind, count, module_table):
    t = module_table(shipped(f"reach_{kind}_{count}"))
    runs = circular_runs([v != ORIGIN for v in t])
    assert len(runs) == count
    # separate reaches: still on the centre for at least a sixteenth between them
    ends = [(start + length) % len(t) for start, length in runs]
    starts = [start for start, _ in runs[1:] + runs[:1]]
    assert all((s - e) % len(t) >= 16 for e, s in zip(ends, starts))
    plane = (X, Z) if kind == "lift" else (X, Y)
    directions = []
    for start, length in runs:
        path = run_entries(t, start, length)
        # no reset jump: it leaves and arrives gently
        assert step(ORIGIN, path[0]) < 0.01 and step(path[-1], ORIGIN) < 0.01
        flat = [(v[plane[0]], v[plane[1]]) for v in path]
        tip = max(flat, key=lambda f: math.hypot(*f))
        size = math.hypot(*tip)
        # a hook's tip is on its curl: its heading is that of the shaft
        head = flat[int(0.3 * length)] if kind == "hook" else tip
        u = (head[0] / math.hypot(*head), head[1] / math.hypot(*head))
        directions.append(math.atan2(u[1], u[0]))
        along = [a * u[0] + b * u[1] for a, b in flat]
        side = [cross2(u, f) for f in flat]
        if kind == "recoil":
            # a quick thrust out, then a spring back that swings a little past
            # the centre: short enough that the reach stays one spoke and does
            # not become a line through the centre
            assert flat.index(tip) < 0.35 * length, "the thrust is not quick"
            assert 0.05 * size < -min(along) <= 0.2 * size
            assert max(abs(s) for s in side) < 1e-9 * size
        if kind == "lift":
            ys = [v[Y] for v in path]
            assert min(ys) >= 0 and max(ys) > 0.4 * size
        if kind == "hook":
            # a straight shaft out, the curl only round the tip
            assert max(abs(s) for s in side[:int(0.4 * length)]) < 1e-9 * size
            assert max(abs(s) for s in side) > 0.2 * size
        if kind == "scoop":
            area = 0.5 * sum(cross2(flat[i - 1], flat[i]) for i in range(length))
            assert abs(area) > 0.15 * size * size
    # each reach goes its own way
    gaps = sorted(d % math.tau for d in directions)
    spread = [(b - a) % math.tau for a, b in zip(gaps, gaps[1:] + gaps[:1])]
    assert min(spread) > 0.4 * math.tau / count


# ---- packet_ -----------------------------------------------------------------

PACKETS = [(kind, c) for c in (2, 3, 4, 5)
           for kind in ("alternating", "cascading", "crossing", "depth")]


@pytest.mark.parametrize("kind, count", PACKETS, ids=[f"packet_{k}_{c}" for k, c in PACKETS])
def test_packets_are_compact_smooth_edged_oscillations(kind, count, module_table):
    t = module_table(shipped(f"packet_{kind}_{count}"))
    lane = [v[Z if kind == "depth" else Y] for v in t]
    runs = circular_runs([v != 0.0 for v in lane])
    assert len(runs) == count
    peaks, centres = [], []
    for start, length in runs:
        values = [lane[(start + i) % len(t)] for i in range(length)]
        top = max(abs(v) for v in values)
        # compact and smooth-edged: it grows out of rest and dies back to it
        assert abs(values[0]) < 0.01 * top and abs(values[-1]) < 0.01 * top
        assert sign_changes(values) >= 4
        peaks.append(top)
        mid = (start + max(range(length), key=lambda i: abs(values[i]))) % len(t)
        centres.append(mid)
        if kind in ("alternating", "cascading"):
            # vertical packets: the side stays put while the packet plays
            assert len({t[(start + i) % len(t)][X] for i in range(length)}) == 1
        if kind == "depth":
            assert len({t[(start + i) % len(t)][:2] for i in range(length)}) == 1
    sides = [t[c][X] for c in centres]
    if kind == "alternating":
        assert all(a * b < 0 for a, b in zip(sides, sides[1:]))
    if kind == "cascading":
        assert all(a > b for a, b in zip(peaks, peaks[1:]))
        assert all(a < b for a, b in zip(sides, sides[1:]))
    if kind == "crossing":
        # each packet runs along a diagonal through the centre, the next along
        # the crossing one
        slopes = []
        for c in centres:
            slopes.append(math.copysign(1.0, t[c][X] * t[c][Y]))
            assert abs(t[c][X]) < abs(t[c][Y])
        assert all(a != b for a, b in zip(slopes, slopes[1:]))
    if kind == "depth":
        stations = [math.atan2(t[c][Y], t[c][X]) for c in centres]
        turns = [(b - a) % math.tau for a, b in zip(stations, stations[1:] + stations[:1])]
        assert sum(turns) == pytest.approx(math.tau)


# ---- dwell_phrase_ -------------------------------------------------------------

# the two holds of each member, in pips (sixteenths of 16 pips)
DWELL_HOLDS = {1: (128, 48), 2: (48, 160), 3: (96, 32), 4: (32, 96), 5: (192, 64),
               6: (64, 192), 7: (80, 144), 8: (160, 80), 9: (112, 32), 10: (48, 128),
               11: (144, 96), 12: (64, 112), 13: (96, 176), 14: (176, 48), 15: (32, 64),
               16: (128, 208)}


@pytest.mark.parametrize("k, holds", DWELL_HOLDS.items(), ids=[f"dwell_phrase_{k:02d}" for k in DWELL_HOLDS])
def test_dwell_phrase_holds_twice_then_settles_home(k, holds, module_table):
    t = module_table(shipped(f"dwell_phrase_{k:02d}"))
    home = t[0]
    runs = still_runs(t)
    # the settling return comes to rest on home as the loop closes, and the
    # phrase waits there before the first lift
    assert runs[0][0] == 0 and runs[0][1] >= 16
    assert step(t[-1], home) < 0.05 * max(step(t[p - 1], t[p]) for p in range(len(t)))
    lifted = [(start, held, v) for start, held, v in runs if v != home]
    assert [held for _, held, _ in lifted] == list(holds)
    (s1, _, a), (s2, h2, b) = lifted
    assert a[Y] > home[Y] and b[Y] > home[Y]
    assert a[Y] != b[Y], "the two gestures lift to the same height"
    # a transfer between the holds carries the point across
    assert abs(b[X] - a[X]) > 0.4
    # the return swings past home before it settles, but only a little
    ret = t[s2 + h2 + 1:]
    drop = b[Y] - home[Y]
    assert home[Y] - 0.15 * drop < min(v[Y] for v in ret) < home[Y] - 0.03 * drop
    # and it settles rather than snaps: at least a beat from B until it first
    # reaches home, no step faster than a half-cosine swing over that beat
    assert next(i for i, v in enumerate(ret, 1) if v[Y] <= home[Y]) >= 64
    span = max(abs(b[i] - home[i]) for i in range(3))
    assert max(step(p, q) for p, q in zip([b] + ret, ret)) < 0.03 * span
