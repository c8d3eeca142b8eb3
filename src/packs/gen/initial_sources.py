"""Designs of the initial rows drawn from outside sources: the D3 easing
loops, the AKWF waveforms and the funk groove excerpts."""

from __future__ import annotations

TABLES = {}
