"""SampledRecording: constructor checks in their order, size limits, reading
rows back inside the recorded range only, and the read-only properties."""

from __future__ import annotations

import math

import pytest

import velmora

IDENT = "Invalid identifier"
TEMPO = "A finite positive BPM and beat origin are required"
SIZE = "Empty recording or recording resource limit exceeded"
DUP = "Duplicate axis"
RAGGED = "Ragged recording"
VALUE = "Invalid sample"
OUTSIDE = "Pip outside non-looping recording"

NAN = float("nan")
INF = float("inf")
SMALLEST_BPM = 3.3376107877608025e-307

BAD_NAMES = ["", "a" * 129, "Abc", "aBc", "1abc", "_abc", "a-b", "a b", "a.b", "a\x00b",
             "caf\u00e9", "\u00e9t\u00e9"]
GOOD_NAMES = ["a", "z", "a1_b2", "abc_", "a9", "m" * 128]


def record(name="rec", dimensions=("x",), samples=((0.0,),), bpm=120.0, **kw):
    return velmora.SampledRecording(name, list(dimensions), [list(r) for r in samples], bpm, **kw)


def message(**kw):
    with pytest.raises(ValueError) as err:
        record(**kw)
    return str(err.value)


@pytest.fixture
def four_rows():
    rows = [[0.1, -0.1], [0.2, -0.2], [0.3, -0.3], [0.4, -0.4]]
    return rows, record(dimensions=["x", "y"], samples=rows, start_pip=10)


def test_defaults_and_properties():
    r = velmora.SampledRecording("take_1", ["x"], [[0.0]], 120)
    assert r.beat_zero_seconds == 0.0 and type(r.beat_zero_seconds) is float
    assert r.start_pip == 0 and type(r.start_pip) is int
    assert r.bpm == 120.0 and type(r.bpm) is float
    assert (r.name, r.dimensions, r.sample_count) == ("take_1", ["x"], 1)

    k = velmora.SampledRecording(name="k", dimensions=["b", "a"], samples=[[0.5, -0.5]] * 3,
                                 bpm=93.5, beat_zero_seconds=-12.5, start_pip=-7)
    assert (k.name, k.dimensions, k.sample_count, k.bpm, k.beat_zero_seconds, k.start_pip) == (
        "k", ["b", "a"], 3, 93.5, -12.5, -7)


@pytest.mark.parametrize("name", GOOD_NAMES)
def test_valid_identifiers(name):
    assert record(name=name).name == name
    assert record(dimensions=[name, "other"], samples=[[0.0, 0.0]]).dimensions == [name, "other"]


@pytest.mark.parametrize("name", BAD_NAMES)
def test_invalid_identifiers(name):
    assert message(name=name) == IDENT
    assert message(dimensions=[name]) == IDENT
    assert message(dimensions=["x", name], samples=[[0.0, 0.0]]) == IDENT


@pytest.mark.parametrize("kw", [
    {"bpm": 0.0}, {"bpm": -0.0}, {"bpm": -120.0}, {"bpm": -INF}, {"bpm": INF}, {"bpm": NAN},
    {"bpm": 1e-308}, {"bpm": 5e-324}, {"bpm": math.nextafter(SMALLEST_BPM, 0.0)},
    {"beat_zero_seconds": NAN}, {"beat_zero_seconds": INF}, {"beat_zero_seconds": -INF},
], ids=repr)
def test_tempo_and_origin_refused(kw):
    assert message(**kw) == TEMPO


@pytest.mark.parametrize("kw", [
    {"bpm": SMALLEST_BPM}, {"bpm": 1.7976931348623157e308}, {"bpm": 120},
    {"beat_zero_seconds": -12.5}, {"beat_zero_seconds": -0.0}, {"beat_zero_seconds": 1e300},
], ids=repr)
def test_tempo_and_origin_accepted(kw):
    r = record(**kw)
    assert r.bpm == kw.get("bpm", 120.0)
    assert r.beat_zero_seconds == kw.get("beat_zero_seconds", 0.0)


@pytest.mark.parametrize("kw, expected", [
    # sizes
    ({"dimensions": []}, SIZE),
    ({"samples": []}, SIZE),
    ({"start_pip": 2147483647}, SIZE),
    ({"start_pip": 2147483646, "samples": [[0.0], [0.0]]}, SIZE),
    # axis names
    ({"dimensions": ["x", "x", "Y"], "samples": [[0.0] * 3]}, DUP),
    ({"dimensions": ["x", "Y", "x"], "samples": [[0.0] * 3]}, IDENT),
    ({"dimensions": ["x", "y", "z", "y"], "samples": [[0.0] * 4]}, DUP),
    # rows
    ({"samples": [[]]}, RAGGED),
    ({"samples": [[0.1, 0.2]]}, RAGGED),
    ({"samples": [[0.1], [0.2], [0.3, 0.4], [0.5]]}, RAGGED),
    ({"dimensions": ["x", "y"], "samples": [[0.1, 0.2], [0.3]]}, RAGGED),
    ({"samples": [[1.0000000000000002]]}, VALUE),
    ({"samples": [[-1.0000000000000002]]}, VALUE),
    ({"samples": [[-1.5]]}, VALUE),
    ({"samples": [[NAN]]}, VALUE),
    ({"samples": [[INF]]}, VALUE),
    ({"samples": [[-INF]]}, VALUE),
    ({"dimensions": ["x", "y"], "samples": [[0.0, 0.0], [0.5, NAN]]}, VALUE),
    # the first failing check decides
    ({"name": "Bad", "bpm": NAN, "dimensions": []}, IDENT),
    ({"bpm": NAN, "samples": []}, TEMPO),
    ({"bpm": 0.0, "dimensions": ["Bad"]}, TEMPO),
    ({"dimensions": [], "samples": [[0.1, 0.2], []]}, SIZE),
    ({"dimensions": ["x", "x"], "samples": []}, SIZE),
    ({"dimensions": ["Bad"], "samples": []}, SIZE),
    ({"start_pip": 2147483647, "samples": [[0.1, 0.2]]}, SIZE),
    ({"dimensions": ["x", "x"], "samples": [[0.0]]}, DUP),
    ({"dimensions": ["x", "Bad"], "samples": [[NAN, 0.0]]}, IDENT),
    ({"samples": [[NAN], [0.1, 0.2]]}, VALUE),
    ({"samples": [[0.1, 0.2], [NAN]]}, RAGGED),
    ({"dimensions": ["x", "y"], "samples": [[NAN, 0.1, 0.2]]}, RAGGED),
], ids=repr)
def test_constructor_failures(kw, expected):
    assert message(**kw) == expected


@pytest.mark.parametrize("axes, rows, accepted", [
    (1, 8388608, True),
    (2, 4194305, False),
    (3, 2796202, True),
    (3, 2796203, False),
])
def test_value_count_limit(axes, rows, accepted):
    dims = [f"a{i}" for i in range(axes)]
    row = [0.5] * axes
    if accepted:
        r = velmora.SampledRecording("big", dims, [row] * rows, 120.0)
        assert r.sample_count == rows
        assert r.sample(rows - 1) == row
    else:
        with pytest.raises(ValueError) as err:
            velmora.SampledRecording("big", dims, [row] * rows, 120.0)
        assert str(err.value) == SIZE


@pytest.mark.parametrize("start, rows", [(2147483646, 1), (2147483637, 10), (-2147483648, 1),
                                         (-2147483648, 1000)])
def test_start_pip_bounds_accepted(start, rows):
    samples = [[i / rows] for i in range(rows)]
    r = record(samples=samples, start_pip=start)
    assert r.start_pip == start
    assert r.sample(start) == samples[0]
    assert r.sample(start + rows - 1) == samples[-1]


def test_extreme_values_are_kept_bit_for_bit():
    r = record(dimensions=["x", "y", "z"], samples=[[1.0, -1.0, -0.0], [5e-324, 0.0, -5e-324]])
    assert r.sample(0) == [1.0, -1.0, 0.0]
    assert math.copysign(1.0, r.sample(0)[2]) == -1.0
    assert math.copysign(1.0, r.sample(1)[1]) == 1.0
    assert r.sample(1) == [5e-324, 0.0, -5e-324]


def test_sample_inside_and_outside_the_range(four_rows):
    rows, r = four_rows
    for pip in range(10, 14):
        assert r.sample(pip) == rows[pip - 10]
        assert r.sample(pip=pip) == rows[pip - 10]
    for pip in (9, 14, -(2**31), 2**31 - 1, 0):
        with pytest.raises(IndexError) as err:
            r.sample(pip)
        assert str(err.value) == OUTSIDE


def test_no_wrap_around():
    r = record(samples=[[0.1], [0.2]])
    for pip in (-1, -2, 2, 2**31 - 1):
        with pytest.raises(IndexError, match=f"^{OUTSIDE}$"):
            r.sample(pip)


def test_extreme_start_pips():
    low = record(samples=[[0.1], [0.2]], start_pip=-(2**31))
    assert low.sample(-(2**31)) == [0.1]
    assert low.sample(-(2**31) + 1) == [0.2]
    with pytest.raises(IndexError):
        low.sample(2**31 - 1)

    high = record(samples=[[0.1], [0.2]], start_pip=2**31 - 3)
    assert high.sample(2**31 - 2) == [0.2]
    with pytest.raises(IndexError):
        high.sample(2**31 - 1)
    with pytest.raises(IndexError):
        high.sample(-(2**31))


def test_tempo_and_origin_do_not_affect_lookup(four_rows):
    rows, r = four_rows
    other = record(dimensions=["x", "y"], samples=rows, start_pip=10, bpm=7.25,
                   beat_zero_seconds=-300.0)
    assert [other.sample(p) for p in range(10, 14)] == [r.sample(p) for p in range(10, 14)]


def test_results_are_new_lists(four_rows):
    rows, r = four_rows
    got = r.sample(11)
    got[0] = 9.0
    got.append(1.0)
    assert r.sample(11) == rows[1]
    dims = r.dimensions
    dims.append("z")
    dims[0] = "changed"
    assert r.dimensions == ["x", "y"]


def test_recording_does_not_follow_later_changes_to_its_input():
    dims, rows = ["x"], [[0.5], [0.25]]
    r = velmora.SampledRecording("rec", dims, rows, 120.0)
    dims.append("y")
    rows[0][0] = -0.5
    rows.append([0.0])
    assert (r.dimensions, r.sample_count, r.sample(0)) == (["x"], 2, [0.5])


@pytest.mark.parametrize("attr, value", [
    ("name", "q"), ("dimensions", ["q"]), ("sample_count", 3), ("bpm", 60.0),
    ("beat_zero_seconds", 1.0), ("start_pip", 5),
])
def test_properties_are_read_only(attr, value):
    r = record()
    with pytest.raises(AttributeError):
        setattr(r, attr, value)


class Pip:
    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value

    def __repr__(self):
        return f"Pip({self.value})"


class IntOnly:
    def __int__(self):
        return 0

    def __repr__(self):
        return "IntOnly()"


@pytest.mark.parametrize("pip", [3.0, 0.0, "0", None, IntOnly(), 2**31, -(2**31) - 1, Pip(2**31)],
                         ids=repr)
def test_sample_refuses_non_int_pips(pip):
    r = record(samples=[[0.1]] * 5)
    with pytest.raises(TypeError):
        r.sample(pip)


def test_sample_accepts_index_objects(four_rows):
    rows, r = four_rows
    assert r.sample(Pip(12)) == rows[2]
    assert r.sample(pip=Pip(13)) == rows[3]
    with pytest.raises(TypeError):
        r.sample(pip_count=12)


@pytest.mark.parametrize("kw", [
    {"samples": "abc"},
    {"samples": [0.1]},
    {"samples": [["0.1"]]},
    {"dimensions": "x"},
    {"dimensions": [1]},
    {"start_pip": 1.0},
    {"start_pip": 2**31},
    {"start_pip": -(2**31) - 1},
    {"bpm": "120"},
    {"name": None},
], ids=repr)
def test_conversion_failures_are_type_errors(kw):
    args = {"name": "rec", "dimensions": ["x"], "samples": [[0.0]], "bpm": 120.0}
    args.update(kw)
    with pytest.raises(TypeError):
        velmora.SampledRecording(**args)


def _rows(*rows, then=None):
    """A generator of `rows`, raising `then` after the last."""
    yield from rows
    if then is not None:
        raise then


class RowFault(Exception):
    pass


class ReadFault(Exception):
    pass


@pytest.mark.parametrize("dims, rows, expected", [
    # reading the rows comes first, as when they are all read before any is converted
    (["x"], lambda: _rows(["a"], then=ReadFault()), ReadFault),
    ([3], lambda: _rows([0.0], then=ReadFault()), ReadFault),
    (["x"], lambda: _rows(_rows(then=RowFault()), then=ReadFault()), ReadFault),
    # then the first row that fails to convert, before any check of the values
    (["x"], lambda: _rows([2.0], _rows(then=RowFault()), ["a"]), RowFault),
    (["x"], lambda: _rows([], ["a"], _rows(then=RowFault())), TypeError),
    ([3], lambda: _rows(_rows(then=RowFault())), TypeError),
], ids=["row-then-read", "axis-then-read", "row-fault-then-read", "row-fault-before-type",
        "type-after-ragged", "axis-before-row-fault"])
def test_conversion_failures_of_read_rows_keep_their_order(dims, rows, expected):
    with pytest.raises(expected):
        velmora.SampledRecording("rec", dims, rows(), 120.0)


class Meddler:
    """A value whose conversion changes the list of rows it stands in."""

    def __init__(self, rows):
        self.rows = rows

    def __float__(self):
        self.rows[2] = [0.75]
        self.rows.append([0.0])
        del self.rows[0]
        return 0.5


@pytest.mark.parametrize("first", [[0.125], (0.125,), [1]], ids=["plain-list", "plain-tuple", "int-row"])
def test_rows_are_read_as_given_when_a_conversion_changes_the_list(first):
    rows = [first, [0.0], [0.25]]
    rows[1] = [Meddler(rows)]
    r = velmora.SampledRecording("rec", ["x"], rows, 120.0)
    assert [r.sample(p) for p in range(r.sample_count)] == [[float(first[0])], [0.5], [0.25]]


def test_only_the_listed_members_are_bound():
    r = record()
    with pytest.raises(TypeError):
        len(r)
    for absent in ("samples", "loop", "end_pip"):
        assert not hasattr(r, absent)
