"""The default catalogue and evaluation of built-in patterns by name."""

from __future__ import annotations

import pytest

import velmora

from conftest import SHIPPED_ROWS, bits

PROCEDURAL = [
    ("bounce", "One-beat vertical bounce", 64, 1),
    ("sway", "Two-beat side-to-side sway", 128, 1),
    ("circle", "One-beat circular orbit", 64, 2),
    ("figure_eight", "Two-beat figure eight", 128, 2),
    ("step_touch", "Two-beat side step with a small lift", 128, 2),
    ("box_step", "Four-beat softened square path", 256, 2),
    ("helix", "Four-beat double-turn helix", 256, 3),
    ("clay_background", "Clay/Stars four-beat accented background drift", 256, 2),
    ("single_stroke_roll", "Alternating R/L strokes with smooth attack and decay", 64, 2),
    ("double_stroke_roll", "RRLL strokes with a softer second motion", 64, 2),
    ("multiple_bounce_roll", "Decaying same-hand bounce clusters", 64, 2),
    ("single_paradiddle", "RLRR LRLL with accented lead strokes", 128, 2),
    ("flam", "Grace motion flowing into an opposite-hand primary motion", 64, 2),
    ("drag", "Two grace motions flowing into an opposite-hand primary motion", 64, 2),
    ("five_stroke_roll", "Two diddles resolving to an accented fifth motion", 128, 2),
]


def test_rows_are_fresh_dicts_with_four_keys_in_order():
    first, second = velmora.catalogue(), velmora.catalogue()
    assert first is not second and first == second
    assert first[0] == {"name": "bounce", "description": "One-beat vertical bounce",
                        "period_pips": 64, "dimensions": 1}
    assert all(list(row) == ["name", "description", "period_pips", "dimensions"] for row in first)
    first[0]["name"] = "changed"
    first.pop()
    assert velmora.catalogue() == second


def test_procedural_entries_then_pack_records_in_record_order():
    rows = velmora.catalogue()
    assert [tuple(r.values()) for r in rows[:15]] == PROCEDURAL
    assert [tuple(r.values()) for r in rows[15:]] == [
        (r.name, r.description, r.period, r.dims) for r in SHIPPED_ROWS]
    assert rows[15]["name"] == "lfo_breathe"


def test_every_catalogue_name_samples():
    for row in velmora.catalogue():
        v = velmora.sample(row["name"], 0).as_tuple()
        assert all(-1.0 <= c <= 1.0 for c in v)


@pytest.mark.parametrize("name, pip, expected", [
    ("lfo_breathe", 64, (0.8, 0.0, 0.0)),
    ("lfo_breathe", 320, (0.8, 0.0, 0.0)),
    ("lfo_breathe", -64, (-0.8, 0.0, 0.0)),
    ("lfo_breathe", 128, (0.0, 0.0, 0.0)),
    ("path_rose_4", 0, (0.82, 0.0, 0.0)),
    ("path_rose_4", 128, (0.0, -0.82, 0.0)),
])
def test_sampled_values(name, pip, expected):
    assert [bits(c) for c in velmora.sample(name, pip).as_tuple()] == [bits(c) for c in expected]


@pytest.mark.parametrize("name", ["Bounce", "", "bounce ", " bounce", "meter_2", "lfo_breath",
                                  "lfo_breathe_", "LFO_BREATHE", "sw\u00e4y",
                                  "x" * 300])
def test_unknown_names_raise_with_the_name_unchanged(name):
    with pytest.raises(ValueError) as err:
        velmora.sample(name, 0)
    assert str(err.value) == "Unknown velmora: " + name


def test_failed_lookup_leaves_no_trace():
    with pytest.raises(ValueError):
        velmora.sample("nothing_here", 0)
    assert velmora.sample("bounce", 32).as_tuple() == (1.0, 0.0, 0.0)


def test_full_catalogue_lists_every_pack_row_in_record_order():
    import rows as pack_rows
    rows = velmora.catalogue()
    assert len(rows) == 1731
    assert [r["name"] for r in rows[15:]] == [r.name for r in pack_rows.all_rows()]
    assert rows[-1]["name"] == "beat_dembow_push_ricochet"
    assert rows[15 + 1204]["name"] == "beat_jersey_five_bounce"


@pytest.mark.parametrize("name, period, dims", [
    ("euclid_2_5", 160, 2), ("euclid_11_24", 768, 2), ("meter_2_2_3_2_3", 384, 3),
    ("rhythm_group_223", 448, 2), ("beat_four_floor_bounce", 256, 2),
    ("beat_four_floor_orbit", 256, 2), ("beat_house_classic_orbit", 512, 3),
])
def test_rows_of_the_large_packs(name, period, dims):
    row = next(r for r in velmora.catalogue() if r["name"] == name)
    assert (row["period_pips"], row["dimensions"]) == (period, dims)
    # entry 0 again one period later, and the last entry just before pip 0
    assert velmora.sample(name, period).as_tuple() == velmora.sample(name, 0).as_tuple()
    assert velmora.sample(name, -1).as_tuple() == velmora.sample(name, period - 1).as_tuple()


def test_four_floor_bounce_moves_only_y():
    table = [velmora.sample("beat_four_floor_bounce", p).as_tuple() for p in range(256)]
    assert all(x == 0.0 and z == 0.0 for x, _, z in table)
    assert any(y != 0.0 for _, y, _ in table)


def test_prefix_names_find_themselves():
    for name in ("meter_2_3", "meter_2_3_2", "meter_2_3_2_2"):
        period = next(r["period_pips"] for r in velmora.catalogue() if r["name"] == name)
        assert period == 32 * sum(int(n) for n in name.split("_")[1:])
