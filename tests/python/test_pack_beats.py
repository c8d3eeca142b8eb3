"""The motion renderers of the packs club and dancefloor, and the score loader.

Small score fixtures show each renderer's behaviour in isolation; the shipped
tables are checked for the claims that hold for every style: where the peak
falls and what the loudest kick does.
"""

from __future__ import annotations

import pytest

import beats
import rows as pack_rows
from row import Row

from conftest import SHIPPED_ROWS

BEAT_ROWS = [r for r in SHIPPED_ROWS if r.pack in ("club", "dancefloor")]


def motion_of(row) -> tuple[str, str]:
    for motion in pack_rows.BEAT_MOTIONS:
        if row.name.endswith("_" + motion):
            return row.name[len("beat_"):-len(motion) - 1], motion
    raise ValueError(row.name)


def score_of(text: str) -> beats.Score:
    return beats.parse_scores(text)["s"]


def fixture_row(dims=3, period=512):
    return Row("dancefloor", "fixture", "", period, dims, (0.1553, 0.92))


def render(motion, score, dims=3):
    return beats.RENDERERS[motion](score, fixture_row(dims, score.period))


# A two-bar groove: the loudest kick on beat 1, quieter kicks on beats 2-4,
# snares on 2 and 4, offbeat hats, a bell and two bass notes.
GROOVE = """
[s]
period = 512
kick = [[0, 1.0], [64, 0.7], [128, 0.7], [192, 0.7], [256, 0.8], [320, 0.7], [384, 0.7], [448, 0.7]]
snare = [[64, 0.8], [192, 0.8], [320, 0.8], [448, 0.8]]
hat = [[32, 0.4], [96, 0.4], [160, 0.4], [224, 0.4], [288, 0.4], [352, 0.4], [416, 0.4], [480, 0.4]]
bell = [[112, 0.5], [368, 0.5]]
bass = [[128, 0.9], [400, 0.6]]
"""


def axis(table, k):
    return [v[k] for v in table]


# ---- loading --------------------------------------------------------------------

@pytest.mark.parametrize("text, fault", [
    ("[s]\nperiod = 256\ncowbell = [[0, 0.5]]", "unknown lane"),
    ("[s]\nperiod = 256\nkick = [[256, 0.5]]", "outside [0, 256)"),
    ("[s]\nperiod = 256\nkick = [[-1, 0.5]]", "outside [0, 256)"),
    ("[s]\nperiod = 256\nkick = [[0, 0.0]]", "velocity"),
    ("[s]\nperiod = 256\nkick = [[0, 1.5]]", "velocity"),
    ("[s]\nperiod = 256\nkick = [[0, 0.5], [0, 0.7]]", "twice"),
    ("[s]\nperiod = 256\nkick = [[0.5, 0.5]]", "not [pip, velocity]"),
    ("[s]\nperiod = 256\nkick = [[0, 0.5, 1]]", "not [pip, velocity]"),
    ("[s]\nperiod = 256\nkick = []", "non-empty"),
    ("[s]\nperiod = 256.0\nkick = [[0, 0.5]]", "period"),
    ("[s]\nkick = [[0, 0.5]]", "period"),
    ("[s]\nperiod = 256", "no lanes"),
    ("[s\nperiod = 256", "scores.toml"),
])
def test_a_broken_score_is_refused_with_its_fault(text, fault):
    with pytest.raises(beats.ScoreError, match=fault.replace("[", r"\[").replace(")", r"\)")):
        beats.parse_scores(text)


def test_a_score_reads_back_sorted_and_is_loaded_once_per_process():
    s = score_of("[s]\nperiod = 256\nkick = [[128, 1], [0, 0.5]]\nclap = [[128, 0.75]]")
    assert s.period == 256
    assert s.lanes == {"kick": ((0, 0.5), (128, 1.0)), "clap": ((128, 0.75),)}
    assert s.events(beats.KIT) == [(0, 0.5), (128, 1.0)]
    assert beats.load_scores() is beats.load_scores()


# ---- what each motion does at its lanes' events ---------------------------------
# (motion, axis, sign, lane, window): the axis reaches its extreme of that
# sign over the loop within `window` pips of one of the loudest onsets of
# `lane`.

@pytest.mark.parametrize("motion, k, sign, lane, window", [
    ("bounce", 1, -1, "kick", (-2, 2)),      # the kick's downstroke
    ("step", 0, -1, "kick", (18, 26)),       # the kick steps to one side and holds
    ("surge", 2, +1, "kick", (-2, 2)),       # the kick thrusts into depth
    ("recoil", 1, -1, "kick", (-2, 2)),      # the kick counters downward
    ("recoil", 0, +1, "snare", (-4, 4)),     # the snare pushes sideways
    ("flutter", 0, -1, "kick", (-4, 4)),     # the kick swings the arc to its end
    ("dive", 2, +1, "bass", (0, 40)),        # the bass plunges into depth, broadly
    ("figure8", 0, +1, "kick", (-2, 2)),     # a lobe tip on the loudest kick
    ("slalom", 1, +1, "kick", (-2, 2)),      # the kick lifts
])
def test_at_its_lanes_loudest_onset_the_motion_reaches_its_extreme(motion, k, sign, lane, window):
    score = score_of(GROOVE)
    table = render(motion, score)
    top_vel = max(v for _, v in score.lanes[lane])
    onsets = [t for t, v in score.lanes[lane] if v == top_vel]
    values = [sign * c for c in axis(table, k)]
    top = max(values)
    assert top > 0
    lo, hi = window
    assert any(values[(t + d) % score.period] == top for t in onsets for d in range(lo, hi + 1))


def test_the_step_alternates_sides_from_one_drum_onset_to_the_next():
    score = score_of("[s]\nperiod = 256\nkick = [[0, 0.9], [128, 0.6]]\nsnare = [[64, 0.8], [192, 0.8]]")
    x = axis(render("step", score, dims=2), 0)
    held = [x[t + 40] for t in (0, 64, 128, 192)]
    assert [h > 0 for h in held] == [False, True, False, True]
    # held at a distance that follows the velocity
    assert abs(held[0]) > abs(held[2])


def test_the_spring_is_at_rest_before_its_first_event_then_rings():
    score = score_of("[s]\nperiod = 512\nkick = [[128, 1.0]]\nsnare = [[256, 0.8]]")
    y = axis(render("spring", score), 1)
    assert all(c == 0.0 for c in y[:129])
    assert y[132] < 0  # the kick drives it down first ...
    signs = {c > 0 for c in y[128:248] if abs(c) > 1e-3}
    assert signs == {True, False}  # ... then it rings through rest


def test_a_spring_struck_near_the_loop_end_rings_on_across_the_seam():
    import checks
    score = score_of("[s]\nperiod = 512\nkick = [[500, 1.0]]")
    row = fixture_row()
    table = [tuple(checks.round12(c) for c in v) for v in beats.spring(score, row)]
    assert any(c != 0.0 for c in table[0])
    assert all(c == 0.0 for v in table[120:500] for c in v)
    assert checks.table_faults(row, table) == []


# (motion, dims, the lanes of the score, the axes that must stay still)
@pytest.mark.parametrize("motion, dims, lanes, still", [
    ("bounce", 3, "kick", "xz"),       # no side accents, no bass depth
    ("bounce", 2, "kick bass snare", "z"),  # a D 2 row ignores the bass
    ("step", 3, "kick snare", "z"),
    ("orbit", 3, "kick", "z"),         # only kicks: the orbit stays flat
    ("surge", 3, "kick hat", "y"),     # no snare or clap to lift
    ("recoil", 3, "snare hat", "y"),   # no kick to counter downward
    ("flutter", 3, "kick snare", "y"),  # no hats or shaker to tremble
    ("figure8", 3, "kick", "y"),       # no snare crossing to lift
    ("slalom", 3, "snare bass", "y"),  # no kick to lift
])
def test_an_axis_driven_by_lanes_the_score_lacks_stays_still(motion, dims, lanes, still):
    onsets = {"kick": "[[0, 1.0], [128, 0.8]]", "snare": "[[64, 0.8], [192, 0.8]]",
              "hat": "[[32, 0.5], [96, 0.5], [160, 0.5]]", "bass": "[[16, 0.9], [144, 0.6]]"}
    text = "[s]\nperiod = 256\n" + "\n".join(f"{lane} = {onsets[lane]}" for lane in lanes.split())
    table = render(motion, score_of(text), dims)
    for k, name in enumerate("xyz"):
        moved = any(v[k] != 0.0 for v in table)
        assert moved == (name not in still and (k < 2 or dims == 3)), name


@pytest.mark.parametrize("motion", sorted(beats.RENDERERS))
def test_a_louder_score_peaks_higher_within_the_pack_range(motion):
    loud = score_of(GROOVE)
    quiet = score_of(GROOVE.replace("1.0]", "0.5]"))
    row = fixture_row()
    peaks = [max(abs(c) for v in beats.RENDERERS[motion](s, row) for c in v) for s in (loud, quiet)]
    assert 0.1553 <= peaks[1] < peaks[0] <= 0.92


# ---- the shipped tables ---------------------------------------------------------

def loudest_onsets(score, group):
    top = score.loudest(group)[1]
    return [t for t, v in score.events(group) if v == top]


@pytest.mark.parametrize("row", BEAT_ROWS, ids=lambda r: r.name)
def test_the_peak_falls_at_the_loudest_onset_the_motion_hears(row, module_table):
    """Within half a beat before to 56 pips after one of the loudest onsets
    of the lanes the motion follows."""
    style, motion = motion_of(row)
    score = beats.load_scores()[style]
    table = module_table(row.name)
    peak = max(abs(c) for v in table for c in v)
    at_peak = [p for p, v in enumerate(table) if max(abs(c) for c in v) == peak]
    n = row.period
    near = [(p - t) % n for p in at_peak for t in loudest_onsets(score, beats.listens(motion, row))]
    assert any(d <= 56 or d >= n - 32 for d in near)


KICK_CLAIMS = {"bounce": (1, -1), "surge": (2, +1), "recoil": (1, -1), "slalom": (1, +1)}


@pytest.mark.parametrize("row", [r for r in BEAT_ROWS if motion_of(r)[1] in KICK_CLAIMS],
                         ids=lambda r: r.name)
def test_at_a_styles_loudest_kick_the_motion_moves_as_its_title_says(row, module_table):
    """bounce goes down, surge into depth, recoil down, slalom up."""
    style, motion = motion_of(row)
    score = beats.load_scores()[style]
    k, sign = KICK_CLAIMS[motion]
    t = score.loudest(beats.KICK)[0]
    values = axis(module_table(row.name), k)
    assert sign * values[t] > 0.5 * max(abs(c) for c in values)

