"""The motion renderers of the packs club and dancefloor, and the score loader.

Small score fixtures show each renderer's behaviour in isolation; the shipped
tables are checked for the claims that hold for every style: where the peak
falls and what the loudest kick does.
"""

from __future__ import annotations

import itertools
import math
import re

import pytest

import beats
import rows as pack_rows
from row import Row

from conftest import SHIPPED_ROWS
from test_pack_distinct import likeness, normalised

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


# A two-step bar pair with an odd number of drum onsets: a ghost kick just
# before the seam, and a kick shared with a snare. Alternating by event number
# would send the ghost kick and the kick on pip 0 to the same side as the
# snares half the time; by lane, kicks hold left and the backbeat right.
TWO_STEP = """
[s]
period = 512
kick = [[0, 1.0], [160, 0.8], [256, 0.9], [320, 0.8], [496, 0.3]]
snare = [[64, 0.8], [192, 0.8], [320, 0.8], [448, 0.8]]
"""


def test_the_step_side_follows_the_lane_not_the_event_number():
    x = axis(render("step", score_of(TWO_STEP), dims=2), 0)
    kicks, backs = (0, 160, 256, 496), (64, 192, 320, 448)
    assert all(x[(t + 14) % 512] < 0 for t in kicks)
    assert all(x[(t + 14) % 512] > 0 for t in backs)  # 320 is shared: the snare wins


def test_the_flutter_arc_swings_left_on_a_lone_kick_and_right_on_the_backbeat():
    score = score_of("[s]\nperiod = 256\nkick = [[0, 1.0], [128, 0.9]]\nsnare = [[64, 0.8]]")
    x = axis(render("flutter", score), 0)
    assert x[0] < 0 < x[64]


# Scores whose backbeat is not heard apart from the kicks: none at all, a
# one-drop (every kick under the snare), a quiet rim under every other kick,
# and a dense conga round every kick. (score, drum onsets that must fall to
# alternate sides; in the dense conga the loud slaps swamp the quiet notes
# between them, so only its reach both ways is checked)
NO_BACKBEAT = {
    "kick only": ("kick = [[0, 0.9], [64, 0.9], [128, 0.9], [192, 0.9]]", (0, 64, 128, 192)),
    "one-drop": ("kick = [[64, 1.0], [192, 0.9]]\nsnare = [[64, 0.8], [192, 0.8]]\n"
                 "hat = [[32, 0.4], [160, 0.4]]", (64, 192)),
    "quiet rim": ("kick = [[0, 0.9], [64, 0.9], [128, 0.9], [192, 0.9]]\n"
                  "rim = [[64, 0.35], [192, 0.35]]", (0, 64, 128, 192)),
    "dense conga": ("kick = [[0, 1.0], [128, 0.85]]\nconga = [[0, 0.75], [43, 0.35], [64, 0.35], "
                    "[85, 0.75], [128, 0.35], [171, 0.75], [192, 0.35], [213, 0.35]]", ()),
}


@pytest.mark.parametrize("motion", ["flutter", "dive"])
@pytest.mark.parametrize("case", sorted(NO_BACKBEAT))
def test_without_a_distinct_backbeat_the_arc_alternates_sides_and_is_centred(motion, case):
    lanes, onsets = NO_BACKBEAT[case]
    x = axis(render(motion, score_of("[s]\nperiod = 256\n" + lanes)), 0)
    signs = [x[t] > 0 for t in onsets]
    assert all(a != b for a, b in zip(signs, signs[1:])), signs
    assert max(x) > 0 and max(x) == pytest.approx(-min(x), rel=1e-9)


# (lanes, the lane whose onsets must tremble): hats lead; a score without
# them trembles with its hand percussion, and a kick-only score with its kicks
TREMORS = [
    ("kick = [[0, 1.0], [128, 0.8]]\nsnare = [[64, 0.8], [192, 0.8]]\n"
     "hat = [[32, 0.4], [96, 0.4], [160, 0.4], [224, 0.4]]\nconga = [[112, 0.7]]", "hat", 0.15),
    ("kick = [[0, 1.0], [128, 0.8]]\nsnare = [[64, 0.8], [192, 0.8]]\n"
     "conga = [[32, 0.6], [96, 0.6], [160, 0.6], [224, 0.6]]", "conga", 0.15),
    ("kick = [[0, 0.9], [64, 0.9], [128, 0.9], [192, 0.9]]", "kick", 0.05),
]


@pytest.mark.parametrize("lanes, lane, share", TREMORS)
def test_the_flutter_tremor_follows_the_quickest_lanes_the_score_has(lanes, lane, share):
    score = score_of("[s]\nperiod = 256\n" + lanes)
    table = render("flutter", score)
    x, y = axis(table, 0), axis(table, 1)
    reach = max(abs(c) for c in x)
    starts = {t for t, _ in score.lanes[lane]}
    # each tremor sets off on one of the lane's onsets ...
    for p in range(256):
        if y[p] != 0.0 and y[p - 1] == 0.0:
            assert p - 1 in starts or p in starts, p
    # ... and is a visible share of the arc, smaller than it
    assert share * reach <= max(abs(c) for c in y) < 0.5 * reach


def groove_with(lane, pip, velocity):
    """GROOVE with one more onset of `lane`."""
    lines = GROOVE.strip().split("\n")
    for i, line in enumerate(lines):
        if line.startswith(lane + " "):
            onsets = sorted(eval(line.split("=", 1)[1]) + [[pip, velocity]])
            lines[i] = f"{lane} = {onsets}"
            return score_of("\n".join(lines))
    return score_of("\n".join(lines + [f"{lane} = [[{pip}, {velocity}]]"]))


def change(motion, score):
    """Per pip, how far `score` moves the motion's table from GROOVE's, as a
    share of GROOVE's peak."""
    base, table = render(motion, score_of(GROOVE)), render(motion, score)
    peak = max(abs(c) for v in base for c in v)
    return [max(abs(a - b) for a, b in zip(u, w)) / peak for u, w in zip(table, base)]


@pytest.mark.parametrize("motion", sorted(beats.RENDERERS))
@pytest.mark.parametrize("lane, velocity", [(lane, 0.5) for lane in beats.LANES] + [("snare", 0.3)])
def test_every_lane_leaves_its_mark_in_every_motion(motion, lane, velocity):
    """One more onset of any lane, a ghost snare among them, moves the table
    visibly."""
    assert max(change(motion, groove_with(lane, 296, velocity))) >= 0.05


LOCAL_MOTIONS = ["bounce", "step", "surge", "recoil", "flutter", "dive", "spring"]


@pytest.mark.parametrize("motion", LOCAL_MOTIONS)
def test_an_open_hat_is_a_longer_gesture_than_a_closed_hat(motion):
    """Where a motion's gestures stay local, a lone open hat moves it for
    longer than a closed hat of the same velocity on the same pip."""
    spans = []
    for lane in ("hat", "open_hat"):
        moved = change(motion, groove_with(lane, 296, 0.5))
        spans.append(sum(1 for c in moved if c > 0.25 * max(moved)))
    assert spans[0] < spans[1], spans


@pytest.mark.parametrize("motion", ["step", "recoil", "flutter", "figure8", "slalom", "surge"])
def test_a_clave_stands_in_for_the_missing_backbeat(motion):
    """3-2 and 2-3 son clave over the same kicks are different tables."""
    base = "[s]\nperiod = 512\nkick = [[0, 0.85], [128, 0.85], [256, 0.85], [384, 0.85]]\n"
    three_two = score_of(base + "clave = [[0, 0.9], [96, 0.9], [192, 0.9], [320, 0.9], [384, 0.9]]")
    two_three = score_of(base + "clave = [[64, 0.9], [128, 0.9], [256, 0.9], [352, 0.9], [448, 0.9]]")
    kicks = score_of(base)
    tables = [render(motion, s) for s in (three_two, two_three, kicks)]
    assert tables[0] != tables[1]
    assert all(t != tables[2] for t in tables[:2])


def test_bounce_side_accents_go_by_lane_and_the_downstroke_stays_the_peak():
    # snares louder than the kick and overlapping bass notes
    score = score_of("[s]\nperiod = 256\nkick = [[0, 0.6], [128, 0.6]]\n"
                     "snare = [[64, 1.0], [192, 1.0]]\nhat = [[32, 0.9], [160, 0.9]]\n"
                     "bass = [[0, 0.9], [8, 0.9], [16, 0.9]]")
    table = render("bounce", score)
    x, y, z = (axis(table, k) for k in range(3))
    assert x[64] > 0 > x[32]
    assert max(abs(c) for c in x + z) <= -min(y) == max(abs(c) for v in table for c in v)
    assert y.index(min(y)) in (0, 128)


def test_surge_lift_stays_below_the_kick_thrust():
    # pickup snares close together around a louder snare, louder than any kick
    score = score_of("[s]\nperiod = 256\nkick = [[0, 0.7], [128, 0.7]]\n"
                     "snare = [[224, 1.0], [232, 1.0], [240, 1.0], [248, 1.0]]")
    table = render("surge", score)
    y, z = axis(table, 1), axis(table, 2)
    assert max(y) <= 0.6 * max(z) + 1e-12
    assert z.index(max(z)) in (0, 128)


def test_each_bass_note_is_its_own_dive():
    # notes a sixteenth and a beat apart: the plunge is back at rest by the
    # next note instead of merging into a plateau
    score = score_of("[s]\nperiod = 256\nkick = [[0, 1.0], [128, 1.0]]\n"
                     "bass = [[32, 0.5], [48, 0.5], [112, 0.5], [176, 0.5]]")
    z = axis(render("dive", score), 2)
    x = axis(render("dive", score), 0)
    assert max(z) == max(abs(c) for c in x + z)  # the bass, not the louder kick, leads
    for t in (48, 112, 176):
        assert z[t] < 0.1 * max(z)


def test_box_onsets_sit_on_the_corners_of_a_square_that_keeps_its_size():
    # four equal kicks: each moves the phase a quarter tour, corner to corner
    score = score_of("[s]\nperiod = 256\nkick = [[0, 0.9], [64, 0.9], [128, 0.9], [192, 0.9]]")
    table = render("box", score)
    for t in (0, 64, 128, 192):
        x, y, _ = table[(t - 1) % 256]  # resting on the corner just before the onset
        assert abs(x) == pytest.approx(abs(y), rel=0.05)
    # the size of the rounded square (|x|^6 + |y|^6 = size^6) changes by at
    # most a tenth round the tour: no clover
    size = [(abs(x) ** 6 + abs(y) ** 6) ** (1 / 6) for x, y, _ in table]
    assert max(size) / min(size) <= 1.1 + 1e-9


def test_the_orbit_radius_swells_only_after_an_onset():
    score = score_of("[s]\nperiod = 256\nkick = [[128, 1.0]]")
    table = render("orbit", score)
    radius = [round(math.hypot(x, y), 9) for x, y, _ in table]
    assert len(set(radius[60:129])) == 1
    assert max(radius[129:]) > radius[128]


def test_the_slalom_traces_an_s_wider_than_the_kick_lift():
    score = score_of("[s]\nperiod = 512\nkick = [[0, 1.0], [128, 0.8], [256, 0.9], [384, 0.8]]")
    table = render("slalom", score)
    x, y, z = (axis(table, k) for k in range(3))
    # the sway is a function of depth (an S traced down and back), not a
    # quarter-turn behind it (an ellipse): it keeps the sign of depth and is
    # back at the centre where depth turns round
    assert all(a * b >= 0 for a, b in zip(x, z))
    assert all(abs(x[p]) < 0.05 * max(x) for p in (z.index(max(z)), z.index(min(z))))
    assert max(abs(c) for c in x) > max(abs(c) for c in y)


def test_a_kick_with_the_snare_puts_the_figure8_crossing_on_it():
    score = score_of("[s]\nperiod = 512\nkick = [[128, 1.0], [384, 0.9]]\nsnare = [[128, 0.8], [384, 0.8]]")
    table = render("figure8", score)
    x, y = axis(table, 0), axis(table, 1)
    assert abs(x[128]) < 0.05 * max(abs(c) for c in x)
    assert y[128] == max(y)


def test_the_spring_is_at_rest_before_its_first_event_then_rings():
    score = score_of("[s]\nperiod = 512\nkick = [[128, 1.0]]\nsnare = [[256, 0.8]]")
    y = axis(render("spring", score), 1)
    assert all(c == 0.0 for c in y[:129])
    assert y[132] < 0  # the kick drives it down first ...
    signs = {c > 0 for c in y[128:248] if abs(c) > 1e-3}
    assert signs == {True, False}  # ... then it rings through rest


def test_a_spring_strike_eases_out_of_rest_and_a_strike_into_strong_ringing_is_weaker():
    lone = score_of("[s]\nperiod = 512\nkick = [[128, 1.0]]\nhat = [[300, 0.5]]")
    y = axis(render("spring", lone), 1)
    swing = [abs(c) for c in y[128:200]]
    top = swing.index(max(swing))
    assert top >= 8 and swing[:top + 1] == sorted(swing[:top + 1])  # eased, not snapped
    # two equal hats 4 pips apart: the second lands on the first one's swing
    pair = score_of("[s]\nperiod = 512\nkick = [[128, 1.0]]\nhat = [[300, 0.5], [304, 0.5]]")
    one, two = (max(abs(c) for c in axis(render("spring", s), 2)[296:360]) for s in (lone, pair))
    assert two < 1.6 * one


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
    ("flutter", 3, "snare", "y"),      # no hats, percussion or kicks to tremble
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


def test_a_ricochet_excursion_eases_out_over_eight_pips():
    score = score_of("[s]\nperiod = 256\nkick = [[0, 1.0], [128, 0.8]]")
    x = axis(render("ricochet", score), 0)
    assert all(abs(x[d]) < abs(x[d + 1]) for d in range(8))
    assert max(abs(x[d + 1] - x[d]) for d in range(255)) < 0.25 * max(abs(c) for c in x)


@pytest.mark.parametrize("motion", sorted(beats.RENDERERS))
def test_a_louder_score_peaks_higher_within_the_pack_range(motion):
    loud = score_of(GROOVE)
    quiet = score_of(re.sub(r", ([0-9.]+)\]", lambda m: f", {float(m[1]) / 2}]", GROOVE))
    row = fixture_row()
    peaks = [max(abs(c) for v in beats.RENDERERS[motion](s, row) for c in v) for s in (loud, quiet)]
    assert 0.1553 <= peaks[1] < peaks[0] <= 0.92


# ---- the shipped tables ---------------------------------------------------------

def loudest_onsets(score, group):
    top = score.loudest(group)[1]
    return [t for t, v in score.events(group) if v == top]


# Where each motion's peak may fall, in pips from one of the loudest onsets
# it hears: on the onset for the gestures that peak there; after it where the
# largest excursion is held (step) or comes a little later (dive plunges
# after its note, a ricochet eases out over 8 to 16 pips, the phase paths
# reach their widest point on the way out).
PEAK_WINDOW = {
    "bounce": (-16, 6), "step": (0, 24), "orbit": (-26, 16), "glide": (-8, 40),
    "surge": (-2, 2), "recoil": (-2, 2), "flutter": (-32, 48), "dive": (-14, 48),
    "pendulum": (-2, 2), "figure8": (-2, 34), "box": (-2, 8), "corkscrew": (-2, 32),
    "spiral": (-2, 10), "slalom": (-8, 40), "spring": (-41, 56), "ricochet": (-24, 16),
}


@pytest.mark.parametrize("row", BEAT_ROWS, ids=lambda r: r.name)
def test_the_peak_falls_at_the_loudest_onset_the_motion_hears(row, module_table):
    """Within the motion's window around one of the loudest onsets of the
    lanes it follows."""
    style, motion = motion_of(row)
    score = beats.load_scores()[style]
    table = module_table(row.name)
    peak = max(abs(c) for v in table for c in v)
    at_peak = [p for p, v in enumerate(table) if max(abs(c) for c in v) == peak]
    n = row.period
    lo, hi = PEAK_WINDOW[motion]
    onsets = loudest_onsets(score, beats.listens(motion, row, score))
    near = [(p - t + n // 2) % n - n // 2 for p in at_peak for t in onsets]
    assert any(lo <= d <= hi for d in near), near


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



@pytest.mark.parametrize("motion", pack_rows.BEAT_MOTIONS)
def test_no_two_styles_give_one_motion_the_same_shape(motion, module_table):
    """Styles differ through their scores, so a motion's tables differ from
    style to style beyond scale and mirroring (likeness below 0.99999)."""
    tables = {motion_of(r)[0]: module_table(r.name) for r in BEAT_ROWS if motion_of(r)[1] == motion}
    shapes = {style: normalised(t) for style, t in tables.items()}
    same = [(a, b) for (a, sa), (b, sb) in itertools.combinations(shapes.items(), 2)
            if len(tables[a]) == len(tables[b]) and likeness(sa, sb) > 0.99999]
    assert same == []


@pytest.mark.parametrize("motion", pack_rows.BEAT_MOTIONS)
def test_no_style_is_another_a_whole_bar_later(motion, module_table):
    """A style that only starts another's loop at a different bar would give
    every motion the same table, rotated by whole bars."""
    tables = {motion_of(r)[0]: module_table(r.name) for r in BEAT_ROWS if motion_of(r)[1] == motion}
    shifted = []
    for (a, ta), (b, tb) in itertools.combinations(sorted(tables.items()), 2):
        n = len(ta)
        if n == len(tb):
            shifted += [(a, b, k) for k in range(beats.BAR, n, beats.BAR)
                        if all(math.isclose(c, d, abs_tol=1e-9)
                               for u, w in zip(ta[k:] + ta[:k], tb) for c, d in zip(u, w))]
    assert shifted == []


@pytest.mark.parametrize("motion", ["spring", "ricochet"])
def test_the_eased_motions_never_jump_within_one_pip(motion, module_table):
    """Their excursions ease out of rest, so no shipped table moves more than
    a third of its peak from one pip to the next."""
    worst = {}
    for r in BEAT_ROWS:
        if motion_of(r)[1] == motion:
            t = module_table(r.name)
            peak = max(abs(c) for v in t for c in v)
            jump = max(abs(c - d) for p in range(len(t)) for c, d in zip(t[p], t[p - 1]))
            if jump > peak / 3:
                worst[r.name] = round(jump / peak, 3)
    assert worst == {}
