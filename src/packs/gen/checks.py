"""The rules every sampled table meets, shared by the generator (which
refuses to emit a table that breaks them) and the tests (which apply them to
the tables read back from the built module)."""

from __future__ import annotations

import math
from typing import Sequence

Triple = tuple[float, float, float]


def round12(v: float) -> float:
    """Round to 12 decimal places and store every zero as +0."""
    r = round(v, 12)
    return 0.0 if r == 0.0 else r


def step(a: Triple, b: Triple) -> float:
    return max(abs(a[i] - b[i]) for i in range(3))


def highest_axis(values: Sequence[Triple]) -> int:
    if any(v[2] != 0.0 for v in values):
        return 3
    if any(v[1] != 0.0 for v in values):
        return 2
    return 1


def table_faults(row, values: Sequence[Triple]) -> list[str]:
    """Every rule `values` breaks for catalogue row `row`; empty when sound."""
    faults = []
    if len(values) != row.period:
        return [f"{len(values)} entries for period {row.period}"]
    for p, v in enumerate(values):
        for axis, c in zip("xyz", v):
            if not math.isfinite(c) or abs(c) > 1.0:
                faults.append(f"pip {p} {axis}={c!r} outside [-1, 1]")
            elif c == 0.0 and math.copysign(1.0, c) < 0:
                faults.append(f"pip {p} {axis} is a negative zero")
            elif round(c, 12) != c:
                faults.append(f"pip {p} {axis}={c!r} has more than 12 decimals")
        if len(faults) > 8:
            return faults
    inner = max(step(values[p], values[p + 1]) for p in range(len(values) - 1))
    seam = step(values[-1], values[0])
    if seam > inner:
        faults.append(f"seam step {seam} exceeds largest inner step {inner}")
    if all(c == 0.0 for v in values for c in v):
        faults.append("zero throughout")
    dims = highest_axis(values)
    if dims != row.dims:
        faults.append(f"highest axis in use is {dims}, row says {row.dims}")
    if row.x_zero and any(v[0] != 0.0 for v in values):
        faults.append("x must stay zero throughout")
    if not row.x_zero and all(v[0] == 0.0 for v in values):
        faults.append("x never moves")
    peak = max(abs(c) for v in values for c in v)
    if isinstance(row.peak, tuple):
        lo, hi = row.peak
        if not lo <= peak <= hi:
            faults.append(f"peak {peak!r} outside [{lo}, {hi}]")
    elif peak != row.peak:
        faults.append(f"peak {peak!r}, row says {row.peak!r}")
    return faults
