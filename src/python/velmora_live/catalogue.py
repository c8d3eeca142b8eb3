"""`list`: catalogue rows with their pack and family.

velmora's catalogue is in record order: the fifteen procedural patterns, then
each pack's rows in turn. A pack is known by its first row's name, so a module
built with fewer packs is still tagged right. Families follow the packs'
naming rules: atlas and continuum come in blocks of sixteen rows named by the
block's first word, club and dancefloor rows are <style>_<motion>, and each
row of initial and expansion is a family of its own.
"""

from __future__ import annotations

from dataclasses import dataclass

import velmora

PROCEDURAL_COUNT = 15
PACK_FIRST_ROWS = {
    "lfo_breathe": "initial",
    "lfo_twin_swell": "expansion",
    "wave_pinched": "atlas",
    "ribbon_1_2_slim": "continuum",
    "beat_four_floor_bounce": "club",
    "beat_four_floor_surge": "dancefloor",
}
BLOCK_PACKS = ("atlas", "continuum")
BLOCK = 16
BEAT_PACKS = ("club", "dancefloor")
BEAT_MOTIONS = ("bounce", "step", "orbit", "glide", "surge", "recoil", "flutter", "dive",
                "pendulum", "figure8", "box", "corkscrew", "spiral", "slalom", "spring", "ricochet")


@dataclass(frozen=True)
class Entry:
    name: str
    description: str
    period_pips: int
    dimensions: int
    pack: str
    family: str


def entries() -> list[Entry]:
    out = []
    pack, pack_start = "procedural", 0
    rows = velmora.catalogue()
    for i, row in enumerate(rows):
        name = row["name"]
        if i >= PROCEDURAL_COUNT and name in PACK_FIRST_ROWS:
            pack, pack_start = PACK_FIRST_ROWS[name], i
        if pack in BLOCK_PACKS:
            family = rows[pack_start + (i - pack_start) // BLOCK * BLOCK]["name"].split("_")[0]
        elif pack in BEAT_PACKS:
            family = next((name[: -len(m) - 1] for m in BEAT_MOTIONS if name.endswith("_" + m)),
                          name)
        else:
            family = name
        out.append(Entry(name, row["description"], row["period_pips"], row["dimensions"],
                         pack, family))
    return out


def matching(query: str | None) -> list[Entry]:
    """Rows whose name or description contains the query (case-insensitive)."""
    if not query:
        return entries()
    q = query.lower()
    return [e for e in entries() if q in e.name.lower() or q in e.description.lower()]
