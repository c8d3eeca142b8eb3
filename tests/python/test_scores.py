"""The drum scores of the beat styles, read straight from scores.toml: their
shape (periods, lanes, onsets, velocities), which styles carry a bass lane,
and the placements that the style titles and notes name."""

from __future__ import annotations

import math
import sys
import tomllib
from pathlib import Path

import pytest

GEN = Path(__file__).resolve().parents[2] / "src" / "packs" / "gen"
sys.path.insert(0, str(GEN))

import rows_beats  # noqa: E402

SCORES = tomllib.loads((GEN / "scores.toml").read_text(encoding="utf-8"))

LANES = {"kick", "snare", "clap", "hat", "open_hat", "tom", "rim", "shaker",
         "bell", "clave", "conga", "perc", "bass"}

# style -> (P, D of bounce and step)
STYLES = {s: (p, dims[:2]) for s, _, _, p, dims in rows_beats.CLUB_STYLES}
STYLES |= {s: (512, "22" if s in ("jersey_five", "baile_toms") else "33")
           for s, _ in rows_beats.DANCEFLOOR_STYLES}
ORDER = [s[0] for s in rows_beats.CLUB_STYLES] + [s[0] for s in rows_beats.DANCEFLOOR_STYLES]

BEAT, BAR = 64, 256
MAIN = 0.5      # at or above: a main hit; below: a ghost or a soft layer
GHOST = 0.35    # at or below: a ghost note


def pips(style, lane, lo=0.0, hi=1.0):
    """Onset pips of `lane` whose velocity lies in [lo, hi]."""
    return [p for p, v in SCORES[style].get(lane, []) if lo <= v <= hi]


def in_bar(ps, bar):
    return [p - bar * BAR for p in ps if bar * BAR <= p < (bar + 1) * BAR]


def bar_sets(ps, period):
    return [set(in_bar(ps, b)) for b in range(period // BAR)]


def on_tuplet(p, n):
    """p is the nearest pip of some k * 64 / n."""
    return abs(p - round(p * n / BEAT) * BEAT / n) <= 0.5


def tuplet_beats(ps, n):
    """Beats whose onsets are exactly the n nearest pips of an n-tuplet."""
    out = []
    for b in sorted({p // BEAT for p in ps}):
        got = sorted(p for p in ps if p // BEAT == b)
        if got == [b * BEAT + round(k * BEAT / n) for k in range(n)]:
            out.append(b)
    return out


# ---- shape ---------------------------------------------------------------------

def test_every_style_has_one_score_in_table_order():
    assert list(SCORES) == ORDER


@pytest.mark.parametrize("style", ORDER)
def test_score_shape(style):
    score = SCORES[style]
    period = score["period"]
    assert period == STYLES[style][0]
    lanes = set(score) - {"period"}
    assert lanes and lanes <= LANES
    for lane in lanes:
        events = score[lane]
        assert events, lane
        for event in events:
            assert len(event) == 2, (lane, event)
            p, v = event
            assert isinstance(p, int) and 0 <= p < period, (lane, event)
            assert isinstance(v, float) and 0.0 < v <= 1.0, (lane, event)
        ps = [p for p, _ in events]
        assert ps == sorted(set(ps)), f"{lane} not strictly sorted"


def test_every_score_is_introduced_by_a_comment():
    lines = (GEN / "scores.toml").read_text(encoding="utf-8").splitlines()
    heads = [i for i, line in enumerate(lines) if line.startswith("[")]
    assert len(heads) == len(ORDER)
    assert all(lines[i - 1].startswith("# ") for i in heads)


@pytest.mark.parametrize("style", ORDER)
def test_bass_lane_exactly_where_bounce_and_step_move_in_depth(style):
    assert ("bass" in SCORES[style]) == (STYLES[style][1] == "33")


def test_velocities_shape_the_scores():
    """Accents, main hits and ghosts differ: no score is at one level
    except the bare pulse, and ghosts exist where the texts name them."""
    flat = [s for s in ORDER
            if len({v for k, lane in SCORES[s].items() if k != "period" for _, v in lane}) == 1]
    assert flat == ["four_floor"]
    for style in ("amen_four_bar", "jungle_ghosts", "dnb_rolling", "dnb_push", "house_jack"):
        lanes = ("snare", "clap", "kick")
        assert any(pips(style, lane, hi=GHOST) for lane in lanes), style


# ---- placements named by the titles and notes ------------------------------------

def test_four_floor_is_equal_quarter_kicks_only():
    score = SCORES["four_floor"]
    assert set(score) == {"period", "kick"}
    assert [p for p, _ in score["kick"]] == [0, 64, 128, 192]
    assert len({v for _, v in score["kick"]}) == 1


def test_house_classic_kick_clap_offbeat_hat():
    assert pips("house_classic", "kick") == list(range(0, 512, BEAT))
    assert pips("house_classic", "clap") == [64, 192, 320, 448]
    hats = pips("house_classic", "hat") + pips("house_classic", "open_hat")
    assert sorted(hats) == list(range(32, 512, BEAT))


@pytest.mark.parametrize("style", [
    "house_classic", "house_shuffle", "house_jack", "techno_drive", "techno_toms",
    "techno_polymeter", "ukg_four_four", "speed_garage", "bassline", "trance",
    "rave_breaks", "dembow", "disco", "funky_toms", "afro_bell", "afro_cross",
    "reggae_steppers", "son_clave_32", "son_clave_23", "psy_rolling", "psy_offbeat",
    "hard_reverse", "italo_machine", "acid_percussion", "techno_rumble", "dembow_push",
])
def test_four_floor_kick_under_the_style(style):
    period = SCORES[style]["period"]
    assert set(range(0, period, BEAT)) <= set(pips(style, "kick", lo=MAIN))


@pytest.mark.parametrize("style", [
    "techno_broken", "ukg_two_step", "electro", "electro_robot", "gqom_space",
    "gqom_exchange", "funky_syncopated", "broken_push", "reggae_one_drop", "reggae_rockers",
])
def test_broken_styles_leave_quarters_without_a_kick(style):
    kicks = set(pips(style, "kick"))
    assert len(set(range(0, 512, BEAT)) - kicks) >= 3


@pytest.mark.parametrize("style", ["ukg_two_step", "dnb_two_step", "dnb_rolling",
                                   "jungle_ghosts", "dnb_push", "jungle_switchback"])
def test_two_step_kick_on_1_and_the_and_of_3_with_backbeats(style):
    """Bar one: main kicks on 1 and the & of 3 (plus at most a pickup on the a
    of 4), main snares on 2 and 4."""
    kicks = set(in_bar(pips(style, "kick", lo=MAIN), 0))
    assert {0, 160} <= kicks <= {0, 160, 240}
    assert set(in_bar(pips(style, "snare", lo=MAIN), 0)) == {64, 192}


def test_dnb_push_pickup_kick_into_every_bar():
    kicks = pips("dnb_push", "kick", lo=MAIN)
    assert all(b * BAR - 16 in kicks for b in (1, 2))
    assert pips("dnb_push", "snare", hi=GHOST)


def test_ukg_two_step_second_kick_on_the_and_of_3_in_both_bars():
    kicks = bar_sets(pips("ukg_two_step", "kick", lo=MAIN), 512)
    assert kicks == [{0, 160}, {0, 160}]
    assert bar_sets(pips("ukg_two_step", "snare"), 512) == [{64, 192}] * 2


@pytest.mark.parametrize("style, lane, late", [
    ("ukg_two_step", "hat", 6), ("ukg_skip", "hat", 6), ("ukg_four_four", "hat", 6),
    ("house_shuffle", "hat", 5), ("house_jack", "hat", 6), ("ukg_rim_shuffle", "hat", 6),
    ("broken_shuffle", "rim", 5),
])
def test_swing_drags_the_odd_sixteenths(style, lane, late):
    """Even sixteenths stay on the grid; every odd one lands `late` pips after."""
    ps = pips(style, lane)
    odd = [p for p in ps if p % 32 != 0]
    assert odd and all(p % 32 == 16 + late for p in odd)
    assert all(p % 16 == 0 for p in ps if p % 32 == 0)


def test_drill_displaced_snare_moves_from_3_to_4():
    assert pips("drill_displaced", "snare", lo=MAIN) == [128, 256 + 192]


@pytest.mark.parametrize("style, bars", [("drill_tresillo", (0, 1)), ("drill_rolls", (0,))])
def test_drill_hats_grouped_3_3_2_on_a_straight_grid(style, bars):
    hats = pips(style, "hat")
    for bar in bars:
        got = sorted(in_bar(hats, bar))
        assert all(p % 16 == 0 for p in got)
        gaps = [b - a for a, b in zip(got, got[1:] + [got[0] + BAR])]
        assert gaps == [48, 48, 32, 48, 48, 32]


def test_drill_rolls_true_triplet_fill():
    hats = pips("drill_rolls", "hat")
    sixes, threes = tuplet_beats(hats, 6), tuplet_beats(hats, 3)
    assert sixes and threes
    fill = [p for p in hats if p // BEAT in sixes + threes]
    assert any(p % 16 for p in fill)         # off the sixteenth grid
    rest = [p for p in hats if p // BEAT not in sixes + threes]
    assert all(p % 16 == 0 for p in rest)


def test_trap_trills_32nds_and_triplets_over_half_time():
    hats = pips("trap_trills", "hat")
    runs = [p for p in hats if p + 8 in hats and p + 16 in hats and p + 24 in hats]
    assert runs
    assert tuplet_beats(hats, 6)
    assert pips("trap_trills", "clap") == [128, 384]


@pytest.mark.parametrize("style, lane", [
    ("grime_half", "snare"), ("dnb_half", "snare"), ("dubstep_half", "snare"),
    ("dubstep_skip", "snare"), ("trap_trills", "clap"), ("drill_tresillo", "snare"),
    ("footwork_sparse", "clap"),
])
def test_half_time_backbeat_on_3_of_every_bar(style, lane):
    assert pips(style, lane, lo=MAIN) == [128, 384]


def test_techno_polymeter_three_sixteenth_cycle_closes_after_three_bars():
    score = SCORES["techno_polymeter"]
    assert score["period"] == 768 == math.lcm(BAR, 48)
    assert pips("techno_polymeter", "perc") == list(range(0, 768, 48))
    assert pips("techno_polymeter", "kick") == list(range(0, 768, BEAT))


def test_amen_is_a_four_bar_study_with_ghost_snares():
    kicks = bar_sets(pips("amen_four_bar", "kick"), 1024)
    snares = bar_sets(pips("amen_four_bar", "snare", lo=MAIN), 1024)
    ghosts = bar_sets(pips("amen_four_bar", "snare", hi=GHOST), 1024)
    assert kicks[0] == kicks[1] and snares[0] == snares[1] == {64, 192}
    assert {0, 32} <= kicks[0]
    assert kicks[2:] != kicks[:2] or snares[2:] != snares[:2]    # not a 2-bar loop
    assert all(len(g) >= 2 for g in ghosts)


def test_amen_no_ghosts_removes_only_the_quiet_snares():
    full, bare = SCORES["amen_four_bar"], SCORES["amen_no_ghosts"]
    assert set(full) == set(bare)
    for lane in full:
        if lane != "snare":
            assert bare[lane] == full[lane], lane
    quiet = [e for e in full["snare"] if e[1] <= GHOST]
    assert quiet
    assert bare["snare"] == [e for e in full["snare"] if e[1] > GHOST]


def test_jungle_switch_last_half_has_fewer_main_snares_same_tempo():
    snares = pips("jungle_switch", "snare", lo=MAIN)
    first = [p for p in snares if p < 512]
    last = [p for p in snares if p >= 512]
    assert 0 < len(last) < len(first)
    hats = pips("jungle_switch", "hat")
    spacing = {b - a for a, b in zip(hats, hats[1:])}
    assert len(spacing) == 1                                      # no tempo change


def test_jungle_ghosts_snare_roll_builds():
    snares = SCORES["jungle_ghosts"]["snare"]
    best = []
    for i in range(len(snares)):
        run = [snares[i]]
        while i + len(run) < len(snares) and snares[i + len(run)][0] - run[-1][0] == 8:
            run.append(snares[i + len(run)])
        best = max(best, run, key=len)
    assert len(best) >= 6
    vs = [v for _, v in best[1:]]
    assert vs == sorted(vs) and vs[-1] > vs[0]


def test_reggae_one_drop_beat_one_empty_kick_and_snare_on_3():
    score = SCORES["reggae_one_drop"]
    for lane in set(score) - {"period"}:
        assert all(p % BAR for p in pips("reggae_one_drop", lane)), lane
    assert pips("reggae_one_drop", "kick") == pips("reggae_one_drop", "snare") == [128, 384]


def test_reggae_steppers_and_rockers_kicks():
    assert pips("reggae_steppers", "kick") == list(range(0, 512, BEAT))
    assert pips("reggae_rockers", "kick") == [0, 128, 256, 384]


@pytest.mark.parametrize("style, clave", [
    ("son_clave_32", [0, 96, 192, 256 + 64, 256 + 128]),
    ("son_clave_23", [64, 128, 256, 256 + 96, 256 + 192]),
])
def test_son_clave(style, clave):
    assert pips(style, "clave") == clave


def test_clave_23_is_32_shifted_by_a_bar():
    three_two = pips("son_clave_32", "clave")
    assert sorted((p + BAR) % 512 for p in three_two) == pips("son_clave_23", "clave")


@pytest.mark.parametrize("style", ["dembow", "dembow_push"])
def test_dembow_quarter_kicks_with_snare_answers(style):
    assert set(range(0, 512, BEAT)) <= set(pips(style, "kick"))
    snares = bar_sets(pips(style, "snare", lo=0.7), 512)
    assert snares == [{48, 96, 176, 224}] * 2


def test_dembow_push_pickup_answer():
    """Bar two adds soft snares beyond the dembow answers."""
    assert set(in_bar(pips("dembow_push", "snare"), 1)) > {48, 96, 176, 224}
    assert in_bar(pips("dembow", "snare"), 1) == [48, 96, 176, 224]


@pytest.mark.parametrize("style", ["trance", "psy_offbeat", "speed_garage"])
def test_bass_on_the_offbeats(style):
    bass = pips(style, "bass")
    kicks = set(pips(style, "kick"))
    if style == "speed_garage":        # bar one states it; bar two answers
        bass = [p for p in bass if p < BAR]
        assert bass == list(range(32, BAR, BEAT))
    else:
        assert bass == list(range(32, 512, BEAT))
    assert not kicks & set(bass)


def test_psy_rolling_bass_fills_the_sixteenths_after_the_kick_with_gaps():
    bass = pips("psy_rolling", "bass")
    assert all(p % BEAT in (16, 32, 48) for p in bass)
    beats = {p // BEAT for p in bass}
    assert 0 < len(beats) < 8
    for b in beats:
        assert {b * BEAT + o for o in (16, 32, 48)} <= set(bass)


def test_hard_reverse_bass_swells_after_each_kick():
    kicks = set(pips("hard_reverse", "kick"))
    events = SCORES["hard_reverse"]["bass"]
    for b in range(8):
        swell = [(p, v) for p, v in events if p // BEAT == b]
        assert len(swell) >= 2 and all(p % BEAT > 32 for p, _ in swell)
        assert [v for _, v in swell] == sorted(v for _, v in swell)
        assert b * BEAT in kicks


def test_jersey_five_kick_figure_in_every_bar():
    assert bar_sets(pips("jersey_five", "kick"), 512) == [{0, 64, 128, 160, 224}] * 2


def test_jersey_call_states_the_figure_then_turns_around():
    kicks = bar_sets(pips("jersey_call", "kick"), 512)
    assert kicks[0] == {0, 64, 128, 160, 224}
    assert kicks[1] != kicks[0]


def test_footwork_triplet_bass():
    bass = pips("footwork_triplet", "bass")
    assert all(on_tuplet(p, 3) for p in bass)
    assert sum(p % 16 != 0 for p in bass) >= len(bass) // 2
    assert len(tuplet_beats(bass, 3)) >= 4


def test_afro_cross_three_over_four():
    congas = SCORES["afro_cross"]["conga"]
    assert [p for p, _ in congas] == [round(k * BEAT / 3) for k in range(24)]
    assert pips("afro_cross", "shaker") == list(range(0, 512, 16))
    accents = [p for p, v in congas if v >= MAIN]
    assert accents == [round(k * BAR / 3) for k in range(6)]


def test_electro_robot_asymmetric_kick_groups():
    kicks = bar_sets(pips("electro_robot", "kick"), 512)
    gaps = []
    for ks in kicks:
        ks = sorted(ks)
        gaps.append([(b - a) // 16 for a, b in zip(ks, ks[1:] + [ks[0] + BAR])])
    assert gaps == [[3, 3, 4, 6], [5, 5, 6]]


def test_broken_push_answers_early_and_late():
    """Each backbeat snare is off its beat by a few pips, early in one place
    and late in another."""
    snares = pips("broken_push", "snare", lo=MAIN)
    offsets = [p - round(p / BEAT) * BEAT for p in snares]
    assert len(snares) == 4 and all(0 < abs(o) <= 8 for o in offsets)
    assert min(offsets) < 0 < max(offsets)


@pytest.mark.parametrize("style", ["amapiano", "amapiano_answer"])
def test_amapiano_log_drum_bass_leads(style):
    """The log-drum cue is the loudest event and lands off the kicks."""
    score = SCORES[style]
    top = max(v for lane in set(score) - {"period"} for _, v in score[lane])
    assert max(v for _, v in score["bass"]) == top
    assert max(v for lane in ("kick", "rim", "shaker") for _, v in score[lane]) < top
    loud = pips(style, "bass", lo=top)
    assert not set(loud) & set(pips(style, "kick"))


def test_gqom_exchange_swaps_kick_and_tom_between_bars():
    kicks = bar_sets(pips("gqom_exchange", "kick"), 512)
    toms = bar_sets(pips("gqom_exchange", "tom"), 512)
    assert kicks[0] == toms[1] and not kicks[0] & toms[0]
