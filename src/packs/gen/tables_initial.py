"""Table designs of the pack initial: the motion studies (lfo_, rhythm_,
rudiment_) and the rows drawn from outside sources (ease_, akwf_, groove_)."""

from __future__ import annotations

from initial_motion import TABLES as _MOTION
from initial_sources import TABLES as _SOURCES

# name -> design: a function of the catalogue row returning `period` raw
# (x, y, z) triples; the generator rounds them.
TABLES = {**_MOTION, **_SOURCES}
