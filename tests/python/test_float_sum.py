"""The generator's stand-in for sum() on Python 3.11 returns what the builtin
returns on this interpreter (3.13), bit for bit, so a table design that sums
floats gives the committed tables under either."""

from __future__ import annotations

import math
import struct
import sys

import pytest
from hypothesis import given
from hypothesis import strategies as st

from conftest import GEN  # noqa: F401  (puts the generator on sys.path)
from float_sum import compensated_sum

assert sys.version_info >= (3, 12), "the builtin sum() is the reference only from 3.12 on"


def same(a, b) -> bool:
    if isinstance(a, float) and isinstance(b, float):
        return math.isnan(a) and math.isnan(b) or struct.pack("<d", a) == struct.pack("<d", b)
    return type(a) is type(b) and a == b


floats = st.floats(allow_nan=True, allow_infinity=True, allow_subnormal=True)
numbers = st.one_of(floats, floats, st.integers(-(2**70), 2**70), st.booleans(),
                    st.sampled_from([0.0, -0.0, 1e308, -1e308, 2.0**-1074]))


@given(st.lists(numbers, max_size=40), st.sampled_from([0, 0.0, -0.0, 1.5, 2**64]))
def test_matches_the_builtin(items, start):
    assert same(compensated_sum(items, start), sum(items, start))
    assert same(compensated_sum(iter(items), start=start), sum(items, start=start))


@pytest.mark.parametrize("items", [
    [0.1] * 10,                       # 1.0 compensated, 0.9999999999999999 plain
    [1e100, 1.0, -1e100],             # the 1.0 survives
    [1e100, 1, -1e100],               # an int is added uncompensated: 0.0
    [-0.0], [-0.0, -0.0],             # the int start 0 turns -0.0 into +0.0
    [1e308, 1e308, -1e308],           # overflow stays inf
    [0.5, 2**80, 0.25],               # an int beyond a C long leaves the fast path
    [0.5, 1 + 0j, 0.25],              # so does a complex
    [2**62, 2**62, 1e100, 1.0, -1e100],       # an int total beyond a C long: no compensation after
    [-5, 2**63 + 2, 1e100, 1.0, -1e100],      # nor after an int item beyond it
    [1, 2, 3], [],
])
def test_the_cases_where_summation_orders_differ(items):
    assert same(compensated_sum(items), sum(items))
