"""The initial rows drawn from outside sources, read back from the module:
the D3 easing loops, the AKWF waveforms and the funk groove excerpts."""

from __future__ import annotations

import json
import math
from pathlib import Path

import pytest

import initial_sources
import rows as pack_rows

ROWS = {r.name: r for r in pack_rows.all_rows()}
AKWF_FILE = Path(__file__).resolve().parents[2] / "data" / "akwf" / "waveforms.json"
REST = 0.65


def lane(module_table, name, axis=0):
    return [v[axis] for v in module_table(name)]


def local_extremes(values, sign, floor=0.01):
    """Pips where sign * value is a (plateau-left) local maximum above
    `floor`, neighbours taken around the seam."""
    n = len(values)
    return [p for p in range(n)
            if sign * values[p] > floor
            and sign * values[p] > sign * values[p - 1]
            and sign * values[p] >= sign * values[(p + 1) % n]]


# ---- easing loops -------------------------------------------------------------

@pytest.mark.parametrize("name", ["ease_rebound", "ease_anticipate", "ease_overshoot"])
def test_ease_loop_travels_out_rests_and_returns(module_table, name):
    x = lane(module_table, name)
    assert x[0] == -REST and x[64] == REST and x[128] == REST and x[192] == -REST
    assert set(x[64:129]) == {REST}
    assert set(x[192:256]) == {-REST}


@pytest.mark.parametrize("name, beyond_start", [
    ("ease_anticipate", True),   # winds back before it moves
    ("ease_overshoot", False),   # runs past the target, then settles
])
def test_back_ease_overshoots_on_its_own_side(module_table, name, beyond_start):
    x = lane(module_table, name)
    peak = ROWS[name].peak
    for start, direction in ((0, 1.0), (128, -1.0)):
        seg = [direction * v for v in x[start:start + 65]]
        lo, hi = min(seg), max(seg)
        if beyond_start:
            assert lo == -peak and hi == REST
            assert seg.index(lo) < 32
        else:
            assert hi == peak and lo == -REST
            assert seg.index(hi) > 32


def test_rebound_lands_and_bounces_without_passing_the_target(module_table):
    x = lane(module_table, "ease_rebound")
    for start, direction in ((0, 1.0), (128, -1.0)):
        seg = [direction * v for v in x[start:start + 65]]
        assert max(seg) == REST
        landings = [p for p in range(1, 64) if seg[p - 1] < seg[p] >= seg[p + 1]]
        dips = [p for p in range(1, 64) if seg[p - 1] > seg[p] <= seg[p + 1]]
        assert len(landings) == 3 and len(dips) == 3
        depths = [REST - seg[p] for p in dips]
        assert depths == sorted(depths, reverse=True) and depths[-1] > 0


def test_elastic_rings_eight_decaying_cycles_from_rest_to_rest(module_table):
    x = lane(module_table, "ease_elastic")
    assert x[0] == 0.0
    assert max(abs(v) for v in x[-16:]) < 0.01
    crests = local_extremes(x, 1.0, 1e-6)
    troughs = local_extremes(x, -1.0, 1e-6)
    assert len(crests) == 8 and len(troughs) == 8
    tops = [abs(x[p]) for p in sorted(crests + troughs)]
    assert tops[0] == 0.8
    assert all(b < a for a, b in zip(tops, tops[1:]))


# ---- AKWF waveforms -----------------------------------------------------------

AKWF_NAMES = ["akwf_round_saw", "akwf_quick_return", "akwf_multi_lobe", "akwf_plateau"]
SAWS = ["akwf_round_saw", "akwf_quick_return"]


def source_cycle(name):
    key = ROWS[name].description.split("_256.h:")[0]
    samples = json.loads(AKWF_FILE.read_text(encoding="utf-8"))[key]["samples"]
    return samples[:256]


def correlation(a, b):
    ma, mb = sum(a) / len(a), sum(b) / len(b)
    cov = sum((u - ma) * (v - mb) for u, v in zip(a, b))
    return cov / math.sqrt(sum((u - ma) ** 2 for u in a) * sum((v - mb) ** 2 for v in b))


@pytest.mark.parametrize("name", AKWF_NAMES)
def test_akwf_follows_its_waveform_point_per_pip(module_table, name):
    x = lane(module_table, name)
    src = source_cycle(name)
    keep = 256 - 32 if name in SAWS else 256  # the saws end in a designed return
    assert correlation(x[:keep], src[:keep]) > 0.999
    assert max(x) == 0.85 and min(x) == -0.85  # centred on its range


@pytest.mark.parametrize("name", SAWS)
def test_saw_reset_becomes_a_smooth_return(module_table, name):
    x = lane(module_table, name)
    tail = x[-32:] + [x[0]]
    assert all(b <= a for a, b in zip(tail, tail[1:]))
    assert abs(x[0] - x[-1]) < 0.01  # lands on the start at rest: no jump


# ---- funk grooves -------------------------------------------------------------

GROOVES = [("groove_a_played", "a", True), ("groove_a_grid", "a", False),
           ("groove_b_played", "b", True), ("groove_b_grid", "b", False)]


def kick_strokes(module_table, name):
    """(pip, depth) of every downward kick stroke: the minima of y."""
    y = lane(module_table, name, 1)
    return [(p, -y[p]) for p in local_extremes(y, -1.0)]


def score_kicks(excerpt, played):
    return [(step * 16 + (offset if played else 0)) % 512
            for inst, step, _, offset in initial_sources.GROOVES[excerpt] if inst == "kick"]


@pytest.mark.parametrize("name, excerpt, played", GROOVES)
def test_groove_kicks_stroke_down_at_the_score_positions(module_table, name, excerpt, played):
    strokes = kick_strokes(module_table, name)
    pips = [p for p, _ in strokes]
    assert pips == sorted(score_kicks(excerpt, played))
    if played:
        assert any(p % 16 for p in pips)
        assert all(abs(p - 16 * round(p / 16)) <= 4 for p in pips)
    else:
        assert all(p % 16 == 0 for p in pips)
    assert all(v[2] == 0.0 for v in module_table(name))
    # the loudest kick opens the excerpt
    assert max(strokes, key=lambda s: s[1])[0] == 0


@pytest.mark.parametrize("excerpt", ["a", "b"])
def test_played_and_grid_share_the_same_hits(module_table, excerpt):
    played = kick_strokes(module_table, f"groove_{excerpt}_played")
    grid = kick_strokes(module_table, f"groove_{excerpt}_grid")
    assert len(played) == len(grid)
    ratios = [p[1] / g[1] for p, g in zip(played, grid)]
    assert max(ratios) - min(ratios) < 1e-9  # same velocities, only timing moves
