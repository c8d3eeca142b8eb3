"""Table designs of the pack atlas: sixteen families of sixteen, in two
modules (curves: waves to spirographs; motion: knots to gestures)."""

from __future__ import annotations

from atlas_curves import TABLES as _CURVES
from atlas_motion import TABLES as _MOTION

TABLES = {**_CURVES, **_MOTION}
