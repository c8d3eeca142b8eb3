"""Table designs of the pack continuum: twenty families of sixteen, in three
modules (paths, vertex paths, rhythmic families)."""

from __future__ import annotations

from continuum_paths import TABLES as _PATHS
from continuum_rhythm import TABLES as _RHYTHM
from continuum_vertex import TABLES as _VERTEX

TABLES = {**_PATHS, **_VERTEX, **_RHYTHM}
