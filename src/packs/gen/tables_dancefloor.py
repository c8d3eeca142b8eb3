"""Table designs of the pack dancefloor: the twelve dancefloor motions over
the club styles, then all sixteen motions over the dancefloor styles, each
the motion's renderer (beats.py) applied to the style's score (scores.toml).
A style whose score is not yet written has no designs."""

from __future__ import annotations

from beats import designs
from rows_beats import (CLUB_STYLES, DANCEFLOOR_CLUB_MOTIONS, DANCEFLOOR_MOTIONS,
                        DANCEFLOOR_STYLES)

TABLES = {
    **designs([s[0] for s in CLUB_STYLES], [m[0] for m in DANCEFLOOR_MOTIONS]),
    **designs([s[0] for s in DANCEFLOOR_STYLES],
              [m[0] for m in DANCEFLOOR_CLUB_MOTIONS + DANCEFLOOR_MOTIONS]),
}
