"""SampledPattern: validation order and messages, dimensions, sampling with
wrap-around, read-only properties and argument conversion."""

from __future__ import annotations

import math

import pytest

import velmora

NAME_MSG = "Invalid pattern name"
COUNT_MSG = "A pattern requires 1..65535 samples (one per pip)"
VALUE_MSG = "Pattern samples must be finite and within [-1, 1]"

ZERO = [0.0, 0.0, 0.0]
ABOVE_ONE = math.nextafter(1.0, 2.0)
NAN = float("nan")
INF = float("inf")


def make(name="p", description="", samples=(ZERO,)):
    return velmora.SampledPattern(name, description, list(samples))


def library_row(pattern):
    """The catalogue row a library lists for `pattern` (where dimensions show)."""
    return velmora.PatternLibrary([pattern]).catalogue()[-1]


class Pip:
    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


@pytest.mark.parametrize("name", ["a", "z", "a0_", "b_9", "x1y2_z3_", "q" * 128])
def test_valid_names_are_stored(name):
    assert make(name).name == name


def _with_bad_value(row, axis, value, rows=3):
    samples = [[0.25, -0.5, 0.75] for _ in range(rows)]
    samples[row][axis] = value
    return samples


BAD_INPUTS = [
    # the name rule
    ("", [ZERO], NAME_MSG),
    ("q" * 129, [ZERO], NAME_MSG),
    ("0abc", [ZERO], NAME_MSG),
    ("_abc", [ZERO], NAME_MSG),
    ("Abc", [ZERO], NAME_MSG),
    ("abC", [ZERO], NAME_MSG),
    ("a-b", [ZERO], NAME_MSG),
    ("a b", [ZERO], NAME_MSG),
    ("a.b", [ZERO], NAME_MSG),
    ("a\x00b", [ZERO], NAME_MSG),
    ("caf\u00e9", [ZERO], NAME_MSG),
    ("\u00e9t\u00e9", [ZERO], NAME_MSG),
    # the row count
    ("p", [], COUNT_MSG),
    ("p", [ZERO] * 65536, COUNT_MSG),
    # the values, wherever they stand
    ("p", [[ABOVE_ONE, 0.0, 0.0]], VALUE_MSG),
    ("p", [[0.0, -ABOVE_ONE, 0.0]], VALUE_MSG),
    ("p", [[0.0, 0.0, 1.5]], VALUE_MSG),
    ("p", _with_bad_value(0, 0, NAN), VALUE_MSG),
    ("p", _with_bad_value(1, 1, NAN), VALUE_MSG),
    ("p", _with_bad_value(2, 2, NAN), VALUE_MSG),
    ("p", _with_bad_value(2, 0, INF), VALUE_MSG),
    ("p", _with_bad_value(1, 2, -INF), VALUE_MSG),
    ("p", _with_bad_value(0, 1, -2.0), VALUE_MSG),
    # the first failing check decides
    ("", [], NAME_MSG),
    ("Bad", [[NAN, 0.0, 0.0]], NAME_MSG),
    ("p", [[NAN, 0.0, 0.0]] * 65536, COUNT_MSG),
]


@pytest.mark.parametrize("name, samples, message", BAD_INPUTS)
def test_bad_input_raises_value_error_with_exact_message(name, samples, message):
    with pytest.raises(ValueError) as err:
        velmora.SampledPattern(name, "desc", samples)
    assert str(err.value) == message


def test_row_count_limit():
    row = [0.5, 0.0, 0.0]
    assert make(samples=[row] * 65535).period_pips == 65535
    with pytest.raises(ValueError, match=r"^A pattern requires 1\.\.65535 samples \(one per pip\)$"):
        make(samples=[row] * 65536)


def test_extreme_values_are_kept_bit_for_bit():
    rows = [[1.0, -1.0, -0.0], [-0.0, 1.0, -1.0], [5e-324, -5e-324, 0.0]]
    p = make(samples=rows)
    for pip, row in enumerate(rows):
        got = p.sample(pip).as_tuple()
        assert [math.copysign(1.0, v) for v in got] == [math.copysign(1.0, v) for v in row]
        assert list(got) == row


@pytest.mark.parametrize("rows, dimensions", [
    ([ZERO], 1),
    ([[0.9, 0.0, 0.0], [-1.0, 0.0, 0.0]], 1),
    ([[0.0, -0.0, -0.0]], 1),
    ([[0.0, 0.0, 0.0], [0.0, 0.1, 0.0]], 2),
    ([[0.5, 0.1, -0.0]], 2),
    ([[0.0, 0.0, 0.1]], 3),
    ([[0.0, 0.0, -1.0], [0.0, 0.5, 0.0]], 3),
    ([[0.0, 0.5, 0.0], [0.0, 0.0, 0.0], [0.0, 0.0, 5e-324]], 3),
])
def test_dimensions_is_the_highest_axis_in_use(rows, dimensions):
    row = library_row(make("u", "d", rows))
    assert row == {"name": "u", "description": "d", "period_pips": len(rows),
                   "dimensions": dimensions}


@pytest.mark.parametrize("pip, row", [
    (0, 0), (3, 3), (4, 0), (9, 1), (-1, 3), (-4, 0), (-5, 3),
    (2**31 - 1, (2**31 - 1) % 4), (-(2**31), 0),
])
def test_sample_wraps_into_the_period(pip, row):
    rows = [[i / 8, -i / 8, i / 16] for i in range(4)]
    p = make(samples=rows)
    assert p.sample(pip).as_tuple() == tuple(rows[row])
    assert p.sample(pip_count=pip).as_tuple() == tuple(rows[row])


@pytest.mark.parametrize("period", [1, 3, 7, 65535])
def test_sample_uses_floored_remainder_for_any_period(period):
    rows = [[(i % 1000) / 1000, 0.0, 0.0] for i in range(period)]
    p = make(samples=rows)
    for pip in (-(2**31), -(2**31) + 1, -period - 1, -1, 0, period - 1, period, 2**31 - 1):
        assert p.sample(pip).x == rows[pip % period][0], pip


def test_sample_returns_a_new_offset_each_call():
    p = make(samples=[[0.5, 0.0, 0.0]])
    a, b = p.sample(0), p.sample(0)
    assert a is not b and a.as_tuple() == b.as_tuple()


@pytest.mark.parametrize("description", ["", "x" * 100000, "Zw\u00f6lf Schritte \u2713", "a\x00b"])
def test_description_is_stored_unchanged(description):
    p = make(description=description)
    assert p.description == description
    assert library_row(p)["description"] == description


def test_keyword_construction_and_int_or_tuple_rows():
    p = velmora.SampledPattern(name="k", description="d", samples=[(1, 0, -1), [0, 1, 0]])
    assert (p.name, p.description, p.period_pips) == ("k", "d", 2)
    assert p.sample(0).as_tuple() == (1.0, 0.0, -1.0)
    assert p.sample(1).as_tuple() == (0.0, 1.0, 0.0)


def test_pattern_does_not_follow_later_changes_to_its_input():
    rows = [[0.5, 0.0, 0.0]]
    p = make(samples=rows)
    rows[0][0] = -0.5
    rows.append(ZERO)
    assert p.period_pips == 1 and p.sample(0).x == 0.5


@pytest.mark.parametrize("attr, value", [("name", "q"), ("description", "q"), ("period_pips", 3)])
def test_properties_are_read_only(attr, value):
    p = make()
    with pytest.raises(AttributeError):
        setattr(p, attr, value)


def test_only_the_listed_members_are_bound():
    p = make()
    for absent in ("dimensions", "info", "samples"):
        assert not hasattr(p, absent)


@pytest.mark.parametrize("pip", [1.0, 2.5, "1", None, 2**31, -(2**31) - 1, Pip(2**31)])
def test_sample_refuses_non_int_pips(pip):
    with pytest.raises(TypeError):
        make().sample(pip)


def test_sample_accepts_index_objects_but_not_int_only_objects():
    class IntOnly:
        def __int__(self):
            return 1

    p = make(samples=[ZERO, [0.5, 0.0, 0.0]])
    assert p.sample(Pip(3)).x == 0.5
    assert p.sample(pip_count=Pip(-1)).x == 0.5
    with pytest.raises(TypeError):
        p.sample(IntOnly())
    with pytest.raises(TypeError):
        p.sample(pip=1)


@pytest.mark.parametrize("args", [
    ("p", "", [[0.0, 0.0]]),
    ("p", "", [[0.0, 0.0, 0.0, 0.0]]),
    ("p", "", [ZERO, [0.0, 0.0]]),
    ("p", "", [[0.0, "0.5", 0.0]]),
    ("p", "", [[0.0, None, 0.0]]),
    ("p", "", [None]),
    ("p", "", "abc"),
    ("p", "", 3),
    (1, "", [ZERO]),
    ("p", None, [ZERO]),
])
def test_wrong_types_or_row_shapes_are_type_errors(args):
    with pytest.raises(TypeError):
        velmora.SampledPattern(*args)
