"""Properties over arbitrary pips and rows: every pattern is a loop of its
period, whatever int it is given."""

from __future__ import annotations

from hypothesis import given, settings, strategies as st

import velmora

from conftest import SHIPPED_ROWS

pips = st.integers(min_value=-(2**31), max_value=2**31 - 1)
unit = st.floats(min_value=-1.0, max_value=1.0, allow_nan=False)
rows = st.lists(st.tuples(unit, unit, unit), min_size=1, max_size=40)


@given(rows=rows, pip=pips)
def test_user_pattern_returns_the_floored_row(rows, pip):
    pattern = velmora.SampledPattern("p", "", rows)
    assert pattern.sample(pip).as_tuple() == rows[pip % len(rows)]
    library = velmora.PatternLibrary([pattern])
    assert library.sample("p", pip).as_tuple() == rows[pip % len(rows)]


@given(rows=rows)
def test_dimensions_is_the_highest_axis_in_use(rows):
    expected = 3 if any(z != 0 for _, _, z in rows) else 2 if any(y != 0 for _, y, _ in rows) else 1
    entry = velmora.PatternLibrary([velmora.SampledPattern("p", "", rows)]).catalogue()[-1]
    assert (entry["name"], entry["period_pips"], entry["dimensions"]) == ("p", len(rows), expected)


@settings(max_examples=300)
@given(row=st.sampled_from(SHIPPED_ROWS), pip=pips)
def test_built_in_tables_wrap_by_their_period(row, pip):
    assert velmora.sample(row.name, pip).as_tuple() == velmora.sample(row.name, pip % row.period).as_tuple()
