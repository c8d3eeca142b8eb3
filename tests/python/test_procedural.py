"""The procedural patterns: exact values compared by bits, and periodicity
over the whole int range."""

from __future__ import annotations

import math

import pytest

import velmora

from conftest import bits

INT_MIN = -(2**31)
INT_MAX = 2**31 - 1

PERIODS = {
    "bounce": 64, "sway": 128, "circle": 64, "figure_eight": 128,
    "step_touch": 128, "box_step": 256, "helix": 256, "clay_background": 256,
    "single_stroke_roll": 64, "double_stroke_roll": 64, "multiple_bounce_roll": 64,
    "single_paradiddle": 128, "flam": 64, "drag": 64, "five_stroke_roll": 128,
}

# Values that need no sin or cos (or only sin of an exact zero).
EXACT = [
    ("bounce", 0, (-1.0, 0.0, 0.0)),
    ("bounce", 64, (-1.0, 0.0, 0.0)),
    ("bounce", INT_MIN, (-1.0, 0.0, 0.0)),
    ("bounce", 32, (1.0, 0.0, 0.0)),
    ("bounce", -1, (-0.9375, 0.0, 0.0)),
    ("bounce", INT_MAX, (-0.9375, 0.0, 0.0)),
    ("step_touch", 32, (0.0, -0.0, 0.0)),
    ("box_step", 96, (1.0, 0.0, 0.0)),
    ("box_step", 255, (-1.0, -0.9985504150390625, 0.0)),
    ("clay_background", 23, (0.14285714285714285, -0.1, 0.0)),
    ("clay_background", 100, (-1.0, 0.8999999999999999, 0.0)),
    ("clay_background", 255, (-0.00360881721828467, -0.005052344105598538, 0.0)),
    ("clay_background", 256, (0.0, 0.0, 0.0)),
    ("multiple_bounce_roll", 27, (0.0, 0.0, 0.0)),
    ("flam", 23, (0.0, 0.0, 0.0)),
    ("five_stroke_roll", 63, (0.0, 0.0, 0.0)),
]

# Values through sin and cos: exact where the C library rounds them correctly.
TRIGONOMETRIC = [
    ("sway", 32, (1.0, 0.0, 0.0)),
    ("step_touch", 16, (-0.5, -0.35, 0.0)),
    ("single_paradiddle", 100, (-1.0, -0.72, 0.0)),
    ("sway", 64, (1.2246467991473532e-16, 0.0, 0.0)),
    ("circle", 0, (6.123233995736766e-17, -1.0, 0.0)),
    ("circle", 16, (1.0, 0.0, 0.0)),
    ("figure_eight", 16, (0.7071067811865475, 1.0, 0.0)),
    ("helix", 64, (-1.0, 1.2246467991473532e-16, 1.0)),
    ("single_stroke_roll", 4, (0.92, -0.6624, 0.0)),
    ("single_stroke_roll", 63, (-0.13473088065418823, -0.09700623407101552, 0.0)),
    ("flam", 8, (0.23239846876339948, -0.3364795372866606, 0.0)),
    ("drag", 8, (-0.2731370849898476, -0.19665870119269027, 0.0)),
    ("five_stroke_roll", 40, (0.6112604669781572, -0.4401075362242731, 0.0)),
]


@pytest.mark.parametrize("name, pip, expected", EXACT + TRIGONOMETRIC)
def test_value_bits(name, pip, expected):
    got = getattr(velmora, name)(pip).as_tuple()
    assert [bits(v) for v in got] == [bits(v) for v in expected], got


def test_step_touch_segment_start_is_negative_zero():
    y = velmora.step_touch(32).y
    assert y == 0.0 and math.copysign(1.0, y) == -1.0


PIPS = [INT_MIN, INT_MIN + 1, -257, -1, 0, 1, 31, 63, 127, 255, 1000, INT_MAX - 256, INT_MAX]


@pytest.mark.parametrize("name", PERIODS)
def test_periodic_across_the_int_range(name):
    fn = getattr(velmora, name)
    period = PERIODS[name]
    for pip in PIPS:
        for other in (pip + period, pip - period):
            if INT_MIN <= other <= INT_MAX:
                assert list(map(bits, fn(pip).as_tuple())) == list(map(bits, fn(other).as_tuple())), (pip, other)
    # pip -1 continues the loop backwards
    assert fn(-1).as_tuple() == fn(period - 1).as_tuple()


@pytest.mark.parametrize("name", PERIODS)
def test_one_loop_is_bounded_and_uses_only_its_axes(name):
    fn = getattr(velmora, name)
    dims = next(e["dimensions"] for e in velmora.catalogue() if e["name"] == name)
    for pip in range(PERIODS[name]):
        v = fn(pip).as_tuple()
        assert all(math.isfinite(c) and -1.0 <= c <= 1.0 for c in v)
        assert all(c == 0.0 for c in v[dims:]), (pip, v)


@pytest.mark.parametrize("name", PERIODS)
def test_sample_by_name_is_bit_identical(name):
    fn = getattr(velmora, name)
    for pip in (INT_MIN, -1, 0, 7, 33, 100, INT_MAX):
        assert list(map(bits, velmora.sample(name, pip).as_tuple())) == list(map(bits, fn(pip).as_tuple()))


def test_rudiments_rest_between_strokes():
    # pips 24..31 and 56..63 of the multiple bounce roll hold no stroke
    for pip in list(range(24, 33)) + list(range(56, 64)):
        assert velmora.multiple_bounce_roll(pip).as_tuple() == (0.0, 0.0, 0.0)
