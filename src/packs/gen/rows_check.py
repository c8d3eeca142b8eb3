"""Checks the catalogue rows against the figures they must meet.

check(rows) stops with SystemExit on the first figure that fails. The
figures are written out here a second time, independently of the builders in
rows.py, rows_families.py and rows_beats.py, so that a slip in either place
shows up.
"""

from __future__ import annotations

import re

TOTAL = 1716
TOTAL_ENTRIES = 1_022_912  # sum of all periods: the size of the sample tables

PACK_RANGES = [
    ("initial", 0, 27), ("expansion", 28, 51), ("atlas", 52, 307),
    ("continuum", 308, 627), ("club", 628, 771), ("dancefloor", 772, 1715),
]

PROCEDURAL = {
    "bounce", "sway", "circle", "figure_eight", "step_touch", "box_step", "helix",
    "clay_background", "single_stroke_roll", "double_stroke_roll", "multiple_bounce_roll",
    "single_paradiddle", "flam", "drag", "five_stroke_roll",
}

PERIODS = {160, 224, 256, 288, 320, 352, 384, 416, 448, 480, 512, 544, 608, 640, 768, 1024}

NAME_RE = re.compile(r"[a-z][a-z0-9_]*\Z")
NAME_BYTES = (8, 32)
DESCRIPTION_BYTES = (43, 235)
# Longest description the rows hold today (beat_amen_four_bar_glide); a
# regression figure below the 235-byte bound, not the bound itself.
LONGEST_DESCRIPTION = 225
ALLOWED_NON_ASCII = {"\u2014", "\u2013"}
DASH = " \u2014 "

X_ZERO = {"lfo_double_pump", "beat_four_floor_bounce"} | {
    "env_" + s for s in (
        "lift_hold_drop", "inhale_exhale", "triple_swell", "rising_echo", "falling_echo",
        "anticipation", "plateau_scoop", "hesitant", "double_hold", "swell_recoil",
        "late_release", "split_attack", "suspended", "valley_peaks", "four_breaths",
        "return_stair")
}

# The adjacent prefix pairs of the byte-sorted name order.
PREFIX_PAIRS = {
    ("meter_2_3", "meter_2_3_2"), ("meter_2_3_2", "meter_2_3_2_2"), ("meter_3_2", "meter_3_2_2"),
    ("meter_3_4", "meter_3_4_4"), ("meter_4_3", "meter_4_3_3"),
}

POSITIONS = {
    0: "lfo_breathe", 27: "groove_b_grid", 28: "lfo_twin_swell", 51: "rhythm_three_four_five",
    # atlas: first, last and, for crossed lists, second member of each family
    52: "wave_pinched", 67: "wave_warped_fold", 68: "env_lift_hold_drop", 83: "env_return_stair",
    84: "seq_up_down_even", 85: "seq_up_down_lilt", 99: "seq_stairs_lilt",
    100: "noise_drift_5", 115: "noise_depth_12", 116: "orbit_harmonic_01", 131: "orbit_harmonic_16",
    132: "weave_1_3", 147: "weave_5_9", 148: "polar_rose_3", 156: "polar_scallop_2",
    163: "polar_scallop_9", 164: "spiro_inside_3_1", 172: "spiro_outside_3_1",
    179: "spiro_outside_9_4", 180: "space_torus_2_5", 188: "space_weave_1_2_3",
    195: "space_weave_4_5_7", 196: "mech_piston_short", 211: "mech_cam_return",
    212: "euclid_2_5", 227: "euclid_11_24", 228: "poly_2_5", 243: "poly_7_8",
    244: "meter_2_3", 259: "meter_3_3_3_4", 260: "swing_push_3_5", 261: "swing_answer_3_5",
    275: "swing_shuffle_3_4", 276: "stick_study_01", 291: "stick_study_16",
    292: "gesture_side_reach", 307: "gesture_diamond_depth",
    # continuum
    308: "ribbon_1_2_slim", 316: "ribbon_1_2_deep", 323: "ribbon_3_5_deep",
    324: "contour_shaped_01", 339: "contour_shaped_16",
    340: "silhouette_harmonic_01", 355: "silhouette_harmonic_16",
    356: "spline_kite", 371: "spline_folded_crown", 372: "tour_5_2", 387: "tour_14_3",
    388: "scan_flat_3", 389: "scan_bowed_3", 403: "scan_depth_6",
    404: "reach_scoop_3", 405: "reach_hook_3", 419: "reach_recoil_7",
    420: "surface_1_2_low", 428: "surface_1_2_wide", 435: "surface_3_5_wide",
    436: "braid_1_2", 444: "braid_1_6", 451: "braid_5_8",
    452: "arm_coupled_01", 467: "arm_coupled_16", 468: "dwell_phrase_01", 483: "dwell_phrase_16",
    484: "packet_alternating_2", 485: "packet_cascading_2", 499: "packet_depth_5",
    500: "canon_01_close", 501: "canon_01_late", 515: "canon_08_late",
    516: "echo_regular_3", 517: "echo_shrinking_3", 531: "echo_crossed_6",
    532: "ladder_2_3_4_6", 547: "ladder_4_6_7_5", 548: "necklace_01", 563: "necklace_16",
    564: "accent_walk_5_1", 579: "accent_walk_13_5",
    580: "triplet_01_answer", 581: "triplet_01_turnaround", 595: "triplet_08_turnaround",
    596: "dialogue_3_4_5", 611: "dialogue_4_3_5_4", 612: "burst_3_5_2", 627: "burst_5_6_2",
    # club and dancefloor
    628: "beat_four_floor_bounce", 629: "beat_four_floor_step", 630: "beat_four_floor_orbit",
    631: "beat_four_floor_glide", 771: "beat_amapiano_glide",
    772: "beat_four_floor_surge", 773: "beat_four_floor_recoil", 1203: "beat_amapiano_ricochet",
    1204: "beat_jersey_five_bounce", 1715: "beat_dembow_push_ricochet",
}

EXAMPLES = {
    "wave_pinched": "Pinched sine; a continuous shaped control wave, mapped to horizontal displacement.",
    "weave_1_3": "1 horizontal and 3 vertical cycles; a phase-offset, closed 16-beat traversal.",
    "swing_push_3_5": "Eight-beat push score with offbeats at 3/5 of each beat; peaks follow the score.",
    "beat_house_classic_bounce": "House / kick-clap-offbeat hat \u2014 Kick-led bounce. ",
    "beat_four_floor_glide": "Four to the floor / bare pulse \u2014 Bass-and-phrase glide. Equal "
                             "quarter-note kicks only. This shared foundation is not itself a complete genre.",
    "beat_four_floor_surge": "Four to the floor / bare pulse \u2014 Forward surge. Kick thrust through "
                             "depth with contrasting snare lift and hat detail.",
    "beat_jersey_five_glide": "Jersey / five-kick foundation \u2014 Bass / phrase glide. Original Club 05 "
                              "continuous phrase path with bass excursions.",
}
HOUSE_CLASSIC_BOUNCE_BYTES = 51
BLANK_ENDINGS = 72  # 18 club styles without a note, times four motions

# Where the glide title differs between the packs.
GLIDE_TITLES = {
    "beat_house_classic_glide": " \u2014 Bass-and-phrase glide. ",
    "beat_jersey_five_glide": " \u2014 Bass / phrase glide. ",
}

PERIOD_EXAMPLES = {"euclid_2_5": 160, "euclid_11_24": 768, "meter_2_2_3_2_3": 384,
                   "rhythm_group_223": 448}

AT_MOST_082 = (0.8196, 0.82)


def _nums(name: str) -> list[int]:
    return [int(t) for t in name.split("_") if t.isdigit()]


def _eighths_last(name, k):  # euclid_<k>_<n>: n eighth notes
    return 32 * _nums(name)[-1]


def _eighths_sum(name, k):  # meter_/dialogue_ groups in eighth notes
    return 32 * sum(_nums(name))


def _depth_if(*words):
    """D 3 where one of `words` is a whole token of the name, else D 2."""
    return lambda name, k: 3 if set(words) & set(name.split("_")) else 2


def _first_eight_flat(name, k):
    return 2 if k < 8 else 3


# (first position, name prefix, P, D, peak) of the sixteen-row families. P
# and D are numbers or functions of (name, index in family).
FAMILIES = [
    (52, "wave_", 512, 1, 0.82),
    (68, "env_", 512, 2, (0.7, 0.82)),
    (84, "seq_", 512, 2, 0.82),
    (100, "noise_", 1024, _depth_if("depth"), 0.82),
    (116, "orbit_harmonic_", 512, 2, 0.82),
    (132, "weave_", 1024, 2, 0.82),
    (148, "polar_", 1024, 2, 0.82),
    (164, "spiro_", 1024, 2, 0.82),
    (180, "space_", 1024, 3, 0.82),
    (196, "mech_", 512, lambda n, k: 3 if n in {"mech_wobble_plate", "mech_crank_rocker",
                                                 "mech_piston_balance"} else 2, 0.82),
    (212, "euclid_", _eighths_last, 2, 0.75),
    (228, "poly_", 512, 3, 0.52),
    (244, "meter_", _eighths_sum, 3, 0.72),
    (260, "swing_", 512, lambda n, k: 2 if n.startswith("swing_answer_") else 3, 0.585),
    (276, "stick_study_", 512, 2, 0.74),
    (292, "gesture_", 512, lambda n, k: 3 if n[len("gesture_"):] in {
        "push_pull", "reach_depth", "bow_turn", "spiral_reach", "diamond_depth"} else 2, 0.82),
    (308, "ribbon_", 1024, 3, 0.82),
    (324, "contour_shaped_", 1024, _first_eight_flat, AT_MOST_082),
    (340, "silhouette_harmonic_", 1024, 3, AT_MOST_082),
    (356, "spline_", 512, _first_eight_flat, AT_MOST_082),
    (372, "tour_", 1024, _first_eight_flat, 0.82),
    (388, "scan_", 1024, _depth_if("depth"), 0.82),
    (404, "reach_", 1024, _depth_if("lift"), AT_MOST_082),
    (420, "surface_", 1024, 3, 0.82),
    (436, "braid_", 1024, 3, AT_MOST_082),
    (452, "arm_coupled_", 1024, _first_eight_flat, AT_MOST_082),
    (468, "dwell_phrase_", 1024, 3, AT_MOST_082),
    (484, "packet_", 512, _depth_if("depth"), AT_MOST_082),
    (500, "canon_", 512, 3, (0.279, 0.310948250239)),
    (516, "echo_", 512, 3, (0.248918518519, 0.31)),
    (532, "ladder_", 512, 3, 0.32),
    (548, "necklace_", 512, 3, 0.248),
    (564, "accent_walk_", 1024, 3, (0.2561, 0.3139)),
    (580, "triplet_", 512, 3, 0.2945),
    (596, "dialogue_", _eighths_sum, 3, 0.32),
    (612, "burst_", 512, 3, 0.288),
]
FAMILY_SIZE = 16
# Families whose sixteen rows share one description.
ONE_DESCRIPTION = {"orbit_harmonic_", "euclid_", "poly_", "meter_", "stick_study_"} | {
    prefix for first, prefix, *_ in FAMILIES if first >= 308}
# Period ranges stated for the families with a computed period.
PERIOD_RANGES = {"euclid_": (160, 768), "meter_": (160, 416), "dialogue_": (288, 512)}

CLUB_STYLE_COUNT, CLUB_MOTIONS = 36, ("bounce", "step", "orbit", "glide")
CLUB_MOTION_TITLES = {"bounce": "Kick-led bounce", "step": "Snare side-step",
                      "orbit": "Percussion orbit", "glide": "Bass-and-phrase glide"}
DANCE_MOTIONS = ("surge", "recoil", "flutter", "dive", "pendulum", "figure8", "box",
                 "corkscrew", "spiral", "slalom", "spring", "ricochet")
DANCE_STYLE_COUNT = 32
CLUB_PEAK, DANCE_PEAK = (0.3108, 0.7464), (0.1553, 0.92)
CLUB_PERIODS = {"four_floor": 256, "techno_polymeter": 768, "amen_four_bar": 1024,
                "amen_no_ghosts": 1024, "jungle_switch": 1024}  # every other style: 512
# Club styles whose bounce and step rows use depth (D 3); the rest have D 2.
CLUB_DEEP_BASS = {"speed_garage", "bassline", "grime_half", "drill_tresillo", "drill_displaced",
                  "drill_rolls", "amen_four_bar", "amen_no_ghosts", "dnb_half", "dubstep_half",
                  "dubstep_skip", "trap_trills", "trance", "amapiano"}
DANCE_FLAT = {"beat_jersey_five_bounce", "beat_jersey_five_step",
              "beat_baile_toms_bounce", "beat_baile_toms_step"}


class _Fail(Exception):
    pass


def _expect(ok: bool, message: str) -> None:
    if not ok:
        raise _Fail(message)


def check(rows) -> None:
    """Stop with SystemExit on the first figure the rows fail."""
    try:
        _check(list(rows))
    except _Fail as e:
        raise SystemExit(f"catalogue rows: {e}") from None


def _check(rows) -> None:
    _expect(len(rows) == TOTAL, f"{len(rows)} rows, expected {TOTAL}")
    _check_layout(rows)
    _check_names(rows)
    _check_descriptions(rows)
    _check_families(rows)
    _check_beats(rows)
    _check_values(rows)


def _check_layout(rows) -> None:
    for pack, lo, hi in PACK_RANGES:
        got = [i for i, r in enumerate(rows) if r.pack == pack]
        _expect(got == list(range(lo, hi + 1)),
                f"pack {pack} holds {len(got)} rows"
                + (f" at {got[0]}-{got[-1]}" if got else "") + f", expected {lo}-{hi}")
    for pos, name in POSITIONS.items():
        _expect(rows[pos].name == name, f"position {pos} is {rows[pos].name}, expected {name}")


def _check_names(rows) -> None:
    names = [r.name for r in rows]
    for n in names:
        _expect(NAME_BYTES[0] <= len(n.encode()) <= NAME_BYTES[1],
                f"name {n!r} is {len(n.encode())} bytes, outside {NAME_BYTES}")
        _expect(NAME_RE.match(n) is not None, f"name {n!r} breaks the identifier rule")
        _expect(n not in PROCEDURAL, f"name {n!r} is a procedural pattern's")
    if len(set(names)) != len(names):
        seen = set()
        twice = sorted({n for n in names if n in seen or seen.add(n)})
        raise _Fail("names are not unique: " + ", ".join(twice))
    # Byte order is the name order of the index (memcmp, shorter first on a tie).
    ordered = sorted(n.encode() for n in names)
    adjacent = {(a.decode(), b.decode()) for a, b in zip(ordered, ordered[1:]) if b.startswith(a)}
    _expect(adjacent == PREFIX_PAIRS,
            f"adjacent prefix pairs {sorted(adjacent)}, expected {sorted(PREFIX_PAIRS)}")


def _check_descriptions(rows) -> None:
    by_name = {r.name: r for r in rows}
    for r in rows:
        d = r.description
        n = len(d.encode("utf-8"))
        _expect(DESCRIPTION_BYTES[0] <= n <= DESCRIPTION_BYTES[1],
                f"{r.name}: description is {n} bytes, outside {DESCRIPTION_BYTES}")
        odd = {c for c in d if ord(c) > 127} - ALLOWED_NON_ASCII
        _expect(not odd, f"{r.name}: description holds {sorted(odd)!r}")
        _expect("\u2013" not in d or r.name.startswith("groove_"),
                f"{r.name}: en dash outside the groove_ rows")
    longest = max(len(r.description.encode()) for r in rows)
    _expect(longest == LONGEST_DESCRIPTION,
            f"longest description is {longest} bytes, expected {LONGEST_DESCRIPTION}")
    for r in rows:
        if r.name.startswith("groove_"):
            _expect("\u2013" in r.description, f"{r.name}: source-beat range lacks its en dash")
    for name, text in EXAMPLES.items():
        _expect(by_name[name].description == text,
                f"{name}: description {by_name[name].description!r}, expected {text!r}")
    n = len(by_name["beat_house_classic_bounce"].description.encode())
    _expect(n == HOUSE_CLASSIC_BOUNCE_BYTES,
            f"beat_house_classic_bounce: description is {n} bytes, expected {HOUSE_CLASSIC_BOUNCE_BYTES}")
    blank = [r for r in rows if r.description.endswith(" ")]
    _expect(len(blank) == BLANK_ENDINGS,
            f"{len(blank)} descriptions end in a blank, expected {BLANK_ENDINGS}")
    stray = [r.name for r in blank if r.pack != "club" or not r.description.endswith(". ")]
    _expect(not stray, f"descriptions end in a blank outside club or not after '. ': {stray}")
    for name, part in GLIDE_TITLES.items():
        _expect(part in by_name[name].description, f"{name}: glide title is not {part.strip()!r}")


def _check_values(rows) -> None:
    periods = {r.period for r in rows}
    _expect(periods == PERIODS, f"periods in use {sorted(periods)}, expected {sorted(PERIODS)}")
    for r in rows:
        _expect(r.period % 32 == 0 and 160 <= r.period <= 1024,
                f"{r.name}: period {r.period} is not a multiple of 32 in 160..1024")
        _expect(r.dims in (1, 2, 3), f"{r.name}: dimensions {r.dims}")
        p = r.peak
        if isinstance(p, tuple):
            _expect(len(p) == 2 and 0 < p[0] <= p[1] <= 1, f"{r.name}: peak range {p}")
        else:
            _expect(isinstance(p, float) and 0 < p <= 1, f"{r.name}: peak {p!r}")
    total = sum(r.period for r in rows)
    _expect(total == TOTAL_ENTRIES, f"tables hold {total} entries, expected {TOTAL_ENTRIES}")
    by_name = {r.name: r for r in rows}
    for name, period in PERIOD_EXAMPLES.items():
        _expect(by_name[name].period == period,
                f"{name}: period {by_name[name].period}, expected {period}")
    x_zero = {r.name for r in rows if r.x_zero}
    _expect(x_zero == X_ZERO, f"rows with x zero throughout: extra {sorted(x_zero - X_ZERO)}, "
                              f"missing {sorted(X_ZERO - x_zero)}")
    for name in X_ZERO:
        _expect(by_name[name].dims == 2, f"{name}: x zero throughout needs dimensions 2")


def _check_families(rows) -> None:
    for first, prefix, period, dims, peak in FAMILIES:
        members = rows[first:first + FAMILY_SIZE]
        for k, r in enumerate(members):
            _expect(r.name.startswith(prefix), f"position {first + k} is {r.name}, not a {prefix} row")
            want_p = period(r.name, k) if callable(period) else period
            want_d = dims(r.name, k) if callable(dims) else dims
            _expect(r.period == want_p, f"{r.name}: period {r.period}, expected {want_p}")
            _expect(r.dims == want_d, f"{r.name}: dimensions {r.dims}, expected {want_d}")
            _expect(r.peak == peak, f"{r.name}: peak {r.peak!r}, expected {peak!r}")
        _expect(not rows[first + FAMILY_SIZE].name.startswith(prefix),
                f"family {prefix} holds more than {FAMILY_SIZE} rows")
        if prefix in ONE_DESCRIPTION:
            texts = {r.description for r in members}
            _expect(len(texts) == 1, f"family {prefix} has {len(texts)} descriptions, expected one")
        if prefix in PERIOD_RANGES:
            lo, hi = PERIOD_RANGES[prefix]
            got = (min(r.period for r in members), max(r.period for r in members))
            _expect(got == (lo, hi), f"family {prefix} periods span {got}, expected {(lo, hi)}")


def _split_beat(name: str, motions) -> tuple[str, str]:
    for m in motions:
        if name.endswith("_" + m):
            return name[len("beat_"):-len(m) - 1], m
    raise _Fail(f"{name}: not beat_<style>_<motion>")


def _title(description: str) -> str:
    _expect(description.count(DASH) == 1, f"description {description!r} needs one ' \u2014 '")
    return description.split(DASH)[0]


def _check_beats(rows) -> None:
    club = rows[628:772]
    styles = [_split_beat(r.name, CLUB_MOTIONS)[0] for r in club[::4]]
    _expect(len(set(styles)) == CLUB_STYLE_COUNT, f"club holds {len(set(styles))} styles")
    _expect([r.name for r in club] == [f"beat_{s}_{m}" for s in styles for m in CLUB_MOTIONS],
            "club rows are not styles crossed with bounce, step, orbit, glide")
    titles, notes = {}, {}
    for r in club:
        style, motion = _split_beat(r.name, CLUB_MOTIONS)
        title = titles.setdefault(style, _title(r.description))
        _expect(_title(r.description) == title, f"{r.name}: style title differs")
        head = f"{title}{DASH}{CLUB_MOTION_TITLES[motion]}. "
        _expect(r.description.startswith(head),
                f"{r.name}: description does not start {head!r}")
        note = notes.setdefault(style, r.description[len(head):])
        _expect(r.description[len(head):] == note, f"{r.name}: style note differs")
        want_p = CLUB_PERIODS.get(style, 512)
        _expect(r.period == want_p, f"{r.name}: period {r.period}, expected {want_p}")
        if motion in ("bounce", "step"):
            want_d = 3 if style in CLUB_DEEP_BASS else 2
        else:
            want_d = 2 if r.name == "beat_four_floor_orbit" else 3
        _expect(r.dims == want_d, f"{r.name}: dimensions {r.dims}, expected {want_d}")
        _expect(r.peak == CLUB_PEAK, f"{r.name}: peak {r.peak!r}, expected {CLUB_PEAK}")
    blank_styles = {_split_beat(r.name, CLUB_MOTIONS)[0] for r in club if r.description.endswith(" ")}
    _expect(len(blank_styles) * 4 == BLANK_ENDINGS, f"{len(blank_styles)} club styles without a note")

    first, second = rows[772:1204], rows[1204:1716]
    _expect([r.name for r in first] == [f"beat_{s}_{m}" for s in styles for m in DANCE_MOTIONS],
            "dancefloor 772-1203 is not the club styles crossed with the twelve motions")
    club_period = {s: club[4 * i].period for i, s in enumerate(styles)}
    for r in first:
        style, _ = _split_beat(r.name, DANCE_MOTIONS)
        _expect(r.period == club_period[style], f"{r.name}: period differs from its club style")
        _expect(_title(r.description) == titles[style], f"{r.name}: style title differs from club")
    sixteen = CLUB_MOTIONS + DANCE_MOTIONS
    new_styles = [_split_beat(r.name, sixteen)[0] for r in second[::16]]
    _expect(len(set(new_styles)) == DANCE_STYLE_COUNT and not set(new_styles) & set(styles),
            "dancefloor 1204-1715 does not hold 32 styles of its own")
    _expect([r.name for r in second] == [f"beat_{s}_{m}" for s in new_styles for m in sixteen],
            "dancefloor 1204-1715 is not its styles crossed with the sixteen motions")
    tails = {}
    for pos, r in enumerate(first + second, start=772):
        _, motion = _split_beat(r.name, sixteen)
        tail = r.description.split(DASH)[1]
        tails.setdefault(motion, tail)
        _expect(tail == tails[motion], f"{r.name}: motion title or sentence differs")
        if pos >= 1204:
            _expect(r.period == 512, f"{r.name}: period {r.period}, expected 512")
        want_d = 2 if r.name in DANCE_FLAT else 3
        _expect(r.dims == want_d, f"{r.name}: dimensions {r.dims}, expected {want_d}")
        _expect(r.peak == DANCE_PEAK, f"{r.name}: peak {r.peak!r}, expected {DANCE_PEAK}")
