"""Table designs of the pack club: every style's score (scores.toml) rendered
by the motions bounce, step, orbit and glide (beats.py). A style whose score
is not yet written has no designs."""

from __future__ import annotations

from beats import designs
from rows_beats import CLUB_MOTIONS, CLUB_STYLES

TABLES = designs([s[0] for s in CLUB_STYLES], [m[0] for m in CLUB_MOTIONS])
