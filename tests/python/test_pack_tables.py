"""Every shipped table, read back from the module: the table rules, the
closed formulas, and the committed digest of its bytes."""

from __future__ import annotations

import hashlib
import math
import struct
from pathlib import Path

import pytest

import checks

from conftest import SHIPPED_ROWS

MANIFEST = Path(__file__).resolve().parents[2] / "src" / "packs" / "tables.sha256"


@pytest.mark.parametrize("row", SHIPPED_ROWS, ids=lambda r: r.name)
def test_table_meets_the_table_rules(row, module_table):
    assert checks.table_faults(row, module_table(row.name)) == []


def test_digests_match_the_committed_manifest(module_table):
    """A changed table fails here until `make digests` records it deliberately."""
    committed = {}
    for line in MANIFEST.read_text().splitlines():
        digest, name = line.split()
        committed[name] = digest
    built = {}
    for row in SHIPPED_ROWS:
        data = b"".join(struct.pack("<3d", *v) for v in module_table(row.name))
        built[row.name] = hashlib.sha256(data).hexdigest()
    changed = sorted(n for n in built if committed.get(n) != built[n])
    missing = sorted(set(committed) - set(built))
    assert not changed and not missing, f"changed: {changed}; not shipped: {missing}"


def _r12(v):
    r = round(v, 12)
    return 0.0 if r == 0.0 else r


TAU = 2 * math.pi


def _rose(m, theta):
    r = 0.82 * math.cos(m * theta)
    return (r * math.cos(theta), r * math.sin(theta), 0.0)


FORMULAS = {
    "lfo_breathe": lambda p: (0.8 * math.sin(2 * math.pi * p / 256), 0.0, 0.0),
    "path_lissajous_2_3": lambda p: (0.78 * math.sin(2 * (2 * math.pi * p / 512)),
                                     0.68 * math.sin(3 * (2 * math.pi * p / 512)), 0.0),
    "path_rose_4": lambda p: _rose(2, 2 * math.pi * p / 512),
    "path_rose_5": lambda p: _rose(5, math.pi * p / 512),
}


def _polar_rose(k):
    # odd k: k petals over a half turn; even k: k petals as an m = k/2 rose
    if k % 2:
        return lambda p: _rose(k, math.pi * p / 1024)
    return lambda p: _rose(k // 2, 2 * math.pi * p / 1024)


FORMULAS.update({f"polar_rose_{k}": _polar_rose(k) for k in (3, 6, 7, 8, 9, 10, 11, 12)})


@pytest.mark.parametrize("name", [n for n in FORMULAS if n in {r.name for r in SHIPPED_ROWS}])
def test_closed_formula_rows_equal_their_rounded_formula(name, module_table):
    table = module_table(name)
    expected = [tuple(_r12(c) for c in FORMULAS[name](p)) for p in range(len(table))]
    assert table == expected
    assert all(math.copysign(1.0, c) > 0 for v in table for c in v if c == 0.0)
