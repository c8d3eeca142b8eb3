"""PatternLibrary: limits and their order, refusal of any change to a built-in
name, exact repeats of built-ins, sampling with fallback, and the catalogue."""

from __future__ import annotations

import math

import pytest

import velmora

TOO_MANY = "Too many patterns"
TOO_LARGE = "Pattern pack is too large"

DEFAULTS = {e["name"]: e for e in velmora.catalogue()}
PROCEDURAL = "bounce"
SAMPLED = "lfo_breathe"


def make(name, rows=1, description="", x=0.5):
    return velmora.SampledPattern(name, description, [[x, 0.0, 0.0]] * rows)


def default_rows(name):
    return [list(velmora.sample(name, p).as_tuple()) for p in range(DEFAULTS[name]["period_pips"])]


def repeat_of(name, rows=None, description=None):
    """A user pattern that repeats the built-in `name`, optionally altered."""
    return velmora.SampledPattern(
        name,
        DEFAULTS[name]["description"] if description is None else description,
        default_rows(name) if rows is None else rows)


def build_error(patterns):
    with pytest.raises(ValueError) as err:
        velmora.PatternLibrary(patterns)
    return str(err.value)


def bits(offset):
    return tuple(math.copysign(1.0, v) for v in offset.as_tuple()), offset.as_tuple()


@pytest.fixture(scope="module")
def full_rows():
    """Sixteen distinct patterns of 65535 rows: 16 rows short of the limit."""
    row = [0.25, 0.0, 0.0]
    return [velmora.SampledPattern(f"big{i}", "", [row] * 65535) for i in range(16)]


@pytest.mark.parametrize("build", [
    lambda: velmora.PatternLibrary(),
    lambda: velmora.PatternLibrary([]),
    lambda: velmora.PatternLibrary(patterns=[]),
    lambda: velmora.PatternLibrary(()),
])
def test_empty_library_is_the_module(build):
    lib = build()
    assert lib.catalogue() == velmora.catalogue()
    for name in DEFAULTS:
        for pip in (-1, 0, 37, 2**31 - 1):
            assert bits(lib.sample(name, pip)) == bits(velmora.sample(name, pip)), (name, pip)


def test_catalogue_rows_follow_the_defaults_in_input_order():
    user = [
        velmora.SampledPattern("zeta", "last name first", [[0.1, 0.0, 0.0]] * 3),
        velmora.SampledPattern("alpha", "", [[0.0, 0.2, 0.0], [0.0, 0.0, 0.0]]),
        velmora.SampledPattern("mid", "\u2713", [[0.0, 0.0, -0.3]] * 70),
    ]
    rows = velmora.PatternLibrary(user).catalogue()
    assert rows[:len(DEFAULTS)] == velmora.catalogue()
    assert rows[len(DEFAULTS):] == [
        {"name": "zeta", "description": "last name first", "period_pips": 3, "dimensions": 1},
        {"name": "alpha", "description": "", "period_pips": 2, "dimensions": 2},
        {"name": "mid", "description": "\u2713", "period_pips": 70, "dimensions": 3},
    ]
    assert all(list(r) == ["name", "description", "period_pips", "dimensions"] for r in rows)


def test_catalogue_is_a_new_list_each_call():
    lib = velmora.PatternLibrary([make("u")])
    first = lib.catalogue()
    first[-1]["name"] = "changed"
    first.clear()
    assert lib.catalogue()[-1]["name"] == "u"


def test_sample_finds_user_patterns_and_falls_back_to_defaults():
    rows = [[0.1, 0.0, 0.0], [0.2, 0.0, 0.0], [0.3, 0.0, 0.0]]
    lib = velmora.PatternLibrary([make("other"), velmora.SampledPattern("three", "", rows)])
    for pip, row in [(0, 0), (2, 2), (3, 0), (-1, 2), (-3, 0), (2**31 - 1, (2**31 - 1) % 3)]:
        assert lib.sample("three", pip).x == rows[row][0]
        assert lib.sample(name="three", pip_count=pip).x == rows[row][0]
    assert lib.sample(PROCEDURAL, 5).as_tuple() == velmora.sample(PROCEDURAL, 5).as_tuple()
    assert lib.sample(SAMPLED, 300).as_tuple() == velmora.sample(SAMPLED, 300).as_tuple()


@pytest.mark.parametrize("name", ["nope", "Three", "thre", "threee", ""])
def test_sample_unknown_name(name):
    lib = velmora.PatternLibrary([make("three", 3)])
    with pytest.raises(ValueError) as err:
        lib.sample(name, 0)
    assert str(err.value) == "Unknown velmora: " + name


def test_patterns_are_copied_and_the_callers_objects_stay_usable():
    p = make("u", 2, "d", x=-0.5)
    velmora.PatternLibrary([p, make("v")])
    build_error([p, p])
    assert (p.name, p.description, p.period_pips, p.sample(1).x) == ("u", "d", 2, -0.5)


def test_pattern_count_limit():
    distinct = [make(f"u{i}") for i in range(1024)]
    assert len(velmora.PatternLibrary(distinct).catalogue()) == len(DEFAULTS) + 1024
    assert build_error(distinct + [make("one_more")]) == TOO_MANY


@pytest.mark.parametrize("extra", [
    [],
    [velmora.SampledPattern("x", "", [[0.0, 0.0, 0.0]])],
    [velmora.SampledPattern(PROCEDURAL, "not the default", [[0.0, 0.0, 0.0]])],
])
def test_too_many_is_checked_before_anything_else(extra):
    # 1025 copies of one object: duplicates and overrides must not be reported
    assert build_error([make("same")] * (1025 - len(extra)) + extra) == TOO_MANY


def test_total_row_limit(full_rows):
    assert velmora.PatternLibrary(full_rows + [make("last", 16)]).catalogue()[-1]["period_pips"] == 16
    assert build_error(full_rows + [make("last", 17)]) == TOO_LARGE


def test_duplicate_names():
    assert build_error([make("a"), make("b"), make("a", 2)]) == "Duplicate pattern name: a"
    assert build_error([repeat_of(SAMPLED), make("b"), repeat_of(SAMPLED)]) == (
        "Duplicate pattern name: " + SAMPLED)


@pytest.mark.parametrize("case", [
    "duplicate before later override",
    "override before later duplicate",
    "duplicate before size",
    "size before override",
    "dropped repeat counts towards size",
])
def test_first_faulty_pattern_decides(case, full_rows):
    bad_override = repeat_of(PROCEDURAL, description="changed")
    cases = {
        "duplicate before later override": ([make("x"), make("x"), bad_override],
                                            "Duplicate pattern name: x"),
        "override before later duplicate": ([bad_override, make("x"), make("x")],
                                            "Cannot override default pattern: " + PROCEDURAL),
        "duplicate before size": (full_rows + [full_rows[3]], "Duplicate pattern name: big3"),
        "size before override": (full_rows + [bad_override], TOO_LARGE),
        "dropped repeat counts towards size": (full_rows + [repeat_of(SAMPLED)], TOO_LARGE),
    }
    patterns, message = cases[case]
    assert build_error(patterns) == message


@pytest.mark.parametrize("name", [PROCEDURAL, SAMPLED])
def test_exact_repeat_of_a_default_is_accepted_and_dropped(name):
    before = make("before", 2)
    after = make("after", 5)
    lib = velmora.PatternLibrary([before, repeat_of(name), after])
    rows = lib.catalogue()
    assert len(rows) == len(DEFAULTS) + 2
    assert [r["name"] for r in rows[len(DEFAULTS):]] == ["before", "after"]
    period = DEFAULTS[name]["period_pips"]
    for pip in (-1, 0, period - 1, period, 12345):
        assert lib.sample(name, pip).as_tuple() == velmora.sample(name, pip).as_tuple()


def test_repeat_compares_components_by_value_so_signed_zero_matches():
    rows = default_rows(PROCEDURAL)
    zero_axis = next(a for a in range(3) if all(r[a] == 0.0 for r in rows))
    flipped = [r[:] for r in rows]
    for r in flipped:
        r[zero_axis] = -0.0 if math.copysign(1.0, r[zero_axis]) > 0 else 0.0
    lib = velmora.PatternLibrary([repeat_of(PROCEDURAL, rows=flipped)])
    assert len(lib.catalogue()) == len(DEFAULTS)


def _one_ulp_off(name, row, axis):
    rows = default_rows(name)
    row = len(rows) // 2 if row == "middle" else row
    v = rows[row][axis]
    rows[row][axis] = math.nextafter(v, -2.0 if v > 0 else 2.0)
    return repeat_of(name, rows=rows)


def _changed_byte(name, index):
    text = bytearray(DEFAULTS[name]["description"].encode())
    text[index] ^= 0x01
    return repeat_of(name, description=text.decode())


def _other_count(name, delta):
    period = DEFAULTS[name]["period_pips"]
    rows = [list(velmora.sample(name, p).as_tuple()) for p in range(period + delta)]
    return repeat_of(name, rows=rows)


OVERRIDES = [
    ("first description byte", lambda n: _changed_byte(n, 0)),
    ("last description byte", lambda n: _changed_byte(n, -1)),
    ("description one byte longer", lambda n: repeat_of(n, description=DEFAULTS[n]["description"] + " ")),
    ("description one byte shorter", lambda n: repeat_of(n, description=DEFAULTS[n]["description"][:-1])),
    ("empty description", lambda n: repeat_of(n, description="")),
    ("one row fewer", lambda n: _other_count(n, -1)),
    ("one row more", lambda n: _other_count(n, +1)),
    ("first row x one ulp off", lambda n: _one_ulp_off(n, 0, 0)),
    ("last row x one ulp off", lambda n: _one_ulp_off(n, -1, 0)),
    ("middle row y one ulp off", lambda n: _one_ulp_off(n, "middle", 1)),
    ("last row z one ulp off", lambda n: _one_ulp_off(n, -1, 2)),
]


@pytest.mark.parametrize("name", [PROCEDURAL, SAMPLED])
@pytest.mark.parametrize("label, alter", OVERRIDES, ids=[o[0] for o in OVERRIDES])
def test_any_difference_under_a_default_name_is_refused(name, label, alter):
    assert build_error([make("fine"), alter(name)]) == "Cannot override default pattern: " + name


class Pip:
    def __index__(self):
        return 4


@pytest.mark.parametrize("pip", [1.0, "1", None, 2**31, -(2**31) - 1])
def test_sample_refuses_non_int_pips(pip):
    lib = velmora.PatternLibrary([make("u", 3)])
    with pytest.raises(TypeError):
        lib.sample("u", pip)


def test_sample_accepts_index_objects():
    lib = velmora.PatternLibrary([velmora.SampledPattern("u", "", [[0.0, 0.0, 0.0], [0.5, 0.0, 0.0]] * 3)])
    assert lib.sample("u", Pip()).x == 0.0
    assert lib.sample("u", pip_count=Pip()).x == 0.0
    assert lib.sample(PROCEDURAL, Pip()).as_tuple() == velmora.sample(PROCEDURAL, 4).as_tuple()
    with pytest.raises(TypeError):
        lib.sample("u", pip=1)


@pytest.mark.parametrize("patterns", [
    ["u"],
    [None],
    [("u", "", [[0.0, 0.0, 0.0]])],
    "abc",
    3,
    [velmora.PatternLibrary()],
])
def test_elements_that_are_not_patterns_are_type_errors(patterns):
    if isinstance(patterns, list):
        patterns = [make("ok")] + patterns
    with pytest.raises(TypeError):
        velmora.PatternLibrary(patterns)


def test_only_the_listed_members_are_bound():
    lib = velmora.PatternLibrary([make("u")])
    with pytest.raises(TypeError):
        len(lib)
    with pytest.raises(TypeError):
        "u" in lib
    assert not hasattr(lib, "patterns")
