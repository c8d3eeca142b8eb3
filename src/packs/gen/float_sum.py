"""sum() as CPython 3.12 and later compute it, for the generator under 3.11.

From 3.12 on, sum() adds floats with Neumaier's compensation, so a table
design that sums floats gets different last bits on 3.11. The committed
tables are those of the compensated sum: under an older interpreter
generate.py puts `compensated_sum` in the place of the builtin, which makes
the tables the same on every supported Python.
"""

from __future__ import annotations

import math
import sys

_LONG_MIN, _LONG_MAX = -(2**63), 2**63 - 1  # a C long, where CPython keeps its fast path


def compensated_sum(iterable, /, start=0):
    """The value of CPython 3.12's sum(iterable, start), bit for bit."""
    it = iter(iterable)
    total = start
    if type(total) is int and _LONG_MIN <= total <= _LONG_MAX:
        # CPython adds ints in a C long; the first item that is no int or
        # would take the total out of it leaves the path
        for item in it:
            if ((type(item) is int or type(item) is bool) and _LONG_MIN <= item <= _LONG_MAX
                    and _LONG_MIN <= total + item <= _LONG_MAX):
                total += item
                continue
            total = total + item
            break
        else:
            return total
    if type(total) is not float:
        for item in it:
            total = total + item
        return total
    f, c = total, 0.0
    for item in it:
        if type(item) is float:
            t = f + item
            if abs(f) >= abs(item):
                c += (f - t) + item
            else:
                c += (item - t) + f
            f = t
            continue
        if isinstance(item, int) and _LONG_MIN <= item <= _LONG_MAX:
            f += float(item)  # uncompensated, as CPython adds a C long
            continue
        if c and math.isfinite(c):
            f += c
        total = f + item
        for item in it:
            total = total + item
        return total
    if c and math.isfinite(c):
        f += c
    return f


def install() -> None:
    """Make the builtin sum() the compensated one on interpreters before 3.12."""
    if sys.version_info < (3, 12):
        import builtins

        builtins.sum = compensated_sum
