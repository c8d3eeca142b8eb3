"""Shared fixtures: the pack rows of the generator and tables read back from
the built module."""

from __future__ import annotations

import struct
import sys
from pathlib import Path

import pytest
from hypothesis import settings

# `pytest --hypothesis-profile=deep` runs 10^5 examples per property test.
settings.register_profile("deep", max_examples=100_000, deadline=None)

GEN = Path(__file__).resolve().parents[2] / "src" / "packs" / "gen"
sys.path.insert(0, str(GEN))

import rows as pack_rows  # noqa: E402

import velmora  # noqa: E402


def _shipped_rows():
    names = {e["name"] for e in velmora.catalogue()}
    return [r for r in pack_rows.all_rows() if r.name in names]


SHIPPED_ROWS = _shipped_rows()
ROWS_BY_NAME = {r.name: r for r in pack_rows.all_rows()}


def read_table(name: str) -> list[tuple[float, float, float]]:
    """One loop of a built-in sampled pattern, read through velmora.sample."""
    period = ROWS_BY_NAME[name].period
    return [velmora.sample(name, p).as_tuple() for p in range(period)]


def lane(table, axis):
    """One axis (0 x, 1 y, 2 z) of a table."""
    return [v[axis] for v in table]


def extrema(values, floor):
    """Pips of the circular local maxima of |v| that reach `floor`."""
    n = len(values)
    a = [abs(v) for v in values]
    return [p for p in range(n)
            if a[p] >= floor and a[p] > a[p - 1] and a[p] >= a[(p + 1) % n]]


def bits(v: float) -> int:
    return struct.unpack("<Q", struct.pack("<d", v))[0]


@pytest.fixture(scope="session")
def module_table():
    """module_table(name) -> the shipped table of `name`, cached per run."""
    cache = {}

    def get(name):
        if name not in cache:
            cache[name] = read_table(name)
        return cache[name]

    return get
