"""Within a family, no two members' tables are near copies.

The measure: resample each table to N = 256 points over its loop (periodic
linear interpolation), subtract each axis's mean, and scale the whole 3 x N
array to unit length. The likeness of two tables a and b is

    likeness(a, b) = sum over the axes of |<a_axis, b_axis>|

which lies in [0, 1] and ignores scale and the sign of each axis, so a
mirrored or rescaled copy scores like an exact one. Two members are near
copies when their likeness exceeds THRESHOLD. A family that is one shape
with a parameter that barely moves it fails (see the self-test below).

Families: the sixteen-row blocks of atlas and continuum, and the motions of
each club and dancefloor style.

Across the beat styles, one motion must draw two scores apart. There the
measure is taken on the velocity, so that a large slow shape cannot hide the
rhythm riding on it: the per-pip first difference of each table (periodic),
both tiled to the least common multiple of their periods, each axis's mean
subtracted and the 3 x L array scaled to unit length; the likeness is the
same sum of |<a_axis, b_axis>|. No two styles of club and dancefloor exceed
THRESHOLD in any motion.
"""

from __future__ import annotations

import itertools
import math

import pytest

import rows as pack_rows

from conftest import SHIPPED_ROWS

np = pytest.importorskip("numpy")

N = 256
THRESHOLD = 0.97


def normalised(table) -> "np.ndarray":
    """3 x N: the table resampled to N points, centred per axis, unit norm."""
    a = np.asarray(table, dtype=float)  # P x 3
    period = len(a)
    t = np.arange(N) * period / N
    i0 = np.floor(t).astype(int)
    frac = (t - i0)[:, None]
    r = a[i0 % period] * (1 - frac) + a[(i0 + 1) % period] * frac
    r = (r - r.mean(axis=0)).T
    norm = np.linalg.norm(r)
    return r / norm if norm else r


def likeness(a: "np.ndarray", b: "np.ndarray") -> float:
    return float(np.abs((a * b).sum(axis=1)).sum())


def pairs_above(shapes: dict, measure) -> list[tuple[str, str, float]]:
    """(a, b, likeness) of every pair of `shapes` whose likeness by
    `measure` exceeds THRESHOLD."""
    out = []
    for (na, a), (nb, b) in itertools.combinations(shapes.items(), 2):
        s = measure(a, b)
        if s > THRESHOLD:
            out.append((na, nb, round(s, 4)))
    return out


def near_copies(tables: dict) -> list[tuple[str, str, float]]:
    return pairs_above({name: normalised(t) for name, t in tables.items()}, likeness)


def velocity(table) -> "np.ndarray":
    """3 x P: the periodic first difference of a table, per pip."""
    a = np.asarray(table, dtype=float)
    return (np.roll(a, -1, axis=0) - a).T


def velocity_likeness(va: "np.ndarray", vb: "np.ndarray") -> float:
    """The likeness of two velocities (see `velocity`), tiled to the least
    common multiple of their periods, centred per axis, unit norm."""
    n = math.lcm(va.shape[1], vb.shape[1])
    out = []
    for v in (va, vb):
        t = np.tile(v, n // v.shape[1])
        t = t - t.mean(axis=1, keepdims=True)
        norm = np.linalg.norm(t)
        out.append(t / norm if norm else t)
    return likeness(*out)


def velocity_twins(tables: dict) -> list[tuple[str, str, float]]:
    return pairs_above({name: velocity(t) for name, t in tables.items()}, velocity_likeness)


FAMILIES = {k: v for k, v in pack_rows.families(SHIPPED_ROWS).items() if len(v) > 1}


@pytest.mark.parametrize("family", sorted(FAMILIES))
def test_family_members_are_not_near_copies(family, module_table):
    tables = {r.name: module_table(r.name) for r in FAMILIES[family]}
    assert near_copies(tables) == []


BEAT_MOTIONS = {
    motion: [r for r in SHIPPED_ROWS
             if r.pack in ("club", "dancefloor") and r.name.endswith("_" + motion)]
    for motion in pack_rows.BEAT_MOTIONS}


@pytest.mark.parametrize("motion", pack_rows.BEAT_MOTIONS)
def test_one_motion_draws_every_pair_of_styles_apart(motion, module_table):
    """Club and dancefloor together: the velocity likeness of two styles'
    tables of one motion stays at or below THRESHOLD."""
    tables = {r.name: module_table(r.name) for r in BEAT_MOTIONS[motion]}
    assert velocity_twins(tables) == []


def test_measure_catches_one_shape_with_a_parameter_that_barely_moves_it():
    import math
    one_shape = {
        f"m{k}": [(0.8 * math.sin(math.tau * p / 512) + (0.1 + 0.01 * k) * math.sin(3 * math.tau * p / 512),
                   0.3 * math.cos(math.tau * p / 512), 0.0) for p in range(512)]
        for k in range(16)}
    assert len(near_copies(one_shape)) == 120
    mirrored = {"a": one_shape["m3"], "b": [(-2 * x, 2 * y, 0.0) for x, y, _ in one_shape["m3"]]}
    assert near_copies(mirrored) == [("a", "b", 1.0)]
    distinct = {f"h{h}": [(math.sin(h * math.tau * p / 512), 0.0, 0.0) for p in range(512)]
                for h in range(1, 5)}
    assert near_copies(distinct) == []


def test_velocity_measure_sees_the_rhythm_under_a_slow_shape_and_tiles_to_the_common_loop():
    import math
    tau = math.tau

    def groove(onsets, period=512):
        # one large slow circle with short sharp ticks riding on it
        def tick(p):
            return sum(0.12 * math.exp(-((p - t) % period) / 3.0) for t in onsets)
        return [(math.cos(tau * p / period), math.sin(tau * p / period), tick(p))
                for p in range(period)]

    straight = groove(range(0, 512, 64))
    broken = groove([0, 96, 160, 256, 304, 416])
    # on position the slow circle makes them one shape; on velocity they differ
    assert likeness(normalised(straight), normalised(broken)) > THRESHOLD
    assert velocity_likeness(velocity(straight), velocity(broken)) < THRESHOLD
    # a loop and the same loop played twice are one velocity, mirrored or scaled
    short = groove(range(0, 256, 64), 256)
    twice = [(-2 * x, 2 * y, 2 * z) for x, y, z in short + short]
    assert velocity_twins({"a": short, "b": twice}) == [("a", "b", 1.0)]
    # tiled to their common loop of twelve bars, one steady pulse over three
    # and over four bars is one velocity; moved by an eighth it is another
    def pulse(period, shift=0):
        return [(0.0, 0.0, math.exp(-((p - shift) % 64) / 3.0)) for p in range(period)]
    assert velocity_likeness(velocity(pulse(768)), velocity(pulse(1024))) == pytest.approx(1.0)
    assert velocity_likeness(velocity(pulse(768)), velocity(pulse(1024, 32))) < THRESHOLD
