"""Table designs of the pack club (being designed)."""

from __future__ import annotations

TABLES = {}
