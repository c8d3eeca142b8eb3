"""Catalogue rows of the six packs, as the generator builds them."""

from __future__ import annotations

import dataclasses
import sys
from pathlib import Path

import pytest

GEN = Path(__file__).resolve().parents[2] / "src" / "packs" / "gen"
if str(GEN) not in sys.path:
    sys.path.insert(0, str(GEN))

import rows  # noqa: E402
import rows_check  # noqa: E402

ALL = rows.all_rows()
BY_NAME = {r.name: r for r in ALL}
POSITION = {r.name: i for i, r in enumerate(ALL)}


def test_rows_meet_every_stated_figure():
    rows_check.check(ALL)


# (name, position, period, dims): members past the first of crossed families
# (outer list slowest), computed periods, and the dimension exceptions.
@pytest.mark.parametrize("name, position, period, dims", [
    ("seq_up_down_lilt", 85, 512, 2),
    ("noise_depth_6", 112, 1024, 3),
    ("spiro_outside_3_1", 172, 1024, 2),
    ("swing_answer_3_5", 261, 512, 2),
    ("swing_skip_2_3", 266, 512, 3),
    ("euclid_5_13", 219, 416, 2),
    ("meter_3_3_2_3", 253, 352, 3),
    ("scan_bowed_3", 389, 1024, 2),
    ("reach_lift_4", 410, 1024, 3),
    ("packet_depth_2", 487, 512, 3),
    ("canon_01_late", 501, 512, 3),
    ("echo_regular_4", 520, 512, 3),
    ("dialogue_2_5_4", 599, 352, 3),
    ("dialogue_4_3_2", 600, 288, 3),
    ("beat_four_floor_orbit", 630, 256, 2),
    ("beat_house_classic_orbit", 634, 512, 3),
    ("beat_techno_polymeter_step", 657, 768, 2),
    ("beat_speed_garage_bounce", 672, 512, 3),
    ("beat_jungle_switch_recoil", 1049, 1024, 3),
    ("beat_jersey_five_step", 1205, 512, 2),
    ("beat_baile_toms_orbit", 1398, 512, 3),
])
def test_row_spot_checks(name, position, period, dims):
    row = BY_NAME[name]
    assert (POSITION[name], row.period, row.dims) == (position, period, dims)


@pytest.mark.parametrize("pack, title", [
    ("club", "Bass-and-phrase glide"),
    ("dancefloor", "Bass / phrase glide"),
])
def test_glide_title_per_pack(pack, title):
    glides = [r for r in ALL if r.pack == pack and r.name.endswith("_glide")]
    assert len(glides) == (36 if pack == "club" else 32)
    assert all(f" \u2014 {title}. " in r.description for r in glides)


def _replace(target, **changes):
    return [dataclasses.replace(r, **changes) if r.name == target else r for r in ALL]


def _swap(i, j):
    out = list(ALL)
    out[i], out[j] = out[j], out[i]
    return out


# Faults the check must refuse, each with a word of the message it gives.
@pytest.mark.parametrize("bad, message", [
    (lambda: _swap(389, 392), "position 389"),  # scan built kind-outer
    (lambda: _replace("euclid_3_7", period=256), "euclid_3_7: period"),
    (lambda: _replace("beat_dembow_orbit", dims=2), "beat_dembow_orbit: dimensions"),
    (lambda: _replace("env_hesitant", x_zero=False), "x zero"),
    (lambda: _replace("spline_kite", peak=0.82), "spline_kite: peak"),
    (lambda: _replace("beat_disco_glide",
                      description=BY_NAME["beat_disco_glide"].description.replace(
                          "Bass-and-phrase", "Bass / phrase")), "beat_disco_glide"),
    (lambda: _replace("beat_disco_bounce",
                      description=BY_NAME["beat_disco_bounce"].description.rstrip()), "blank"),
    (lambda: _replace("weave_1_4", name="weave_1_3"), "not unique"),
    (lambda: ALL[:-1], "1715 rows"),
])
def test_check_refuses_faults(bad, message):
    with pytest.raises(SystemExit, match=message):
        rows_check.check(bad())
