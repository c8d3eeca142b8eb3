"""Table designs of the atlas families (being designed)."""

from __future__ import annotations

TABLES = {}


def design(fn):
    TABLES[fn.__name__] = fn
    return fn
