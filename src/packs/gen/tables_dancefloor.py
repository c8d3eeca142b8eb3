"""Table designs of the pack dancefloor (being designed)."""

from __future__ import annotations

TABLES = {}
