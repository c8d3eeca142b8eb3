"""Catalogue rows of the six packs: name, description, period, dimensions, peak.

Rows are in record order. The two small packs are listed one by one; the
families of the four large packs are built from their naming rules in
rows_families.py and rows_beats.py.
"""

from __future__ import annotations

from row import Row
from rows_beats import beat_rows
from rows_families import family_rows

PACKS = ("initial", "expansion", "atlas", "continuum", "club", "dancefloor")

# (pack, name, period, dims, peak, description)
_LISTED = [
    ('initial', 'lfo_breathe', 256, 1, 0.8, 'A four-beat, single-axis sine. The quiet reference for judging busier shapes.'),
    ('initial', 'lfo_surge', 256, 1, 0.8, 'A long rounded sweep and short recovery; an independently authored smooth-reset shape.'),
    ('initial', 'lfo_soft_gate', 256, 1, 0.8, 'Short smooth transitions separated by long stationary dwells. No square-wave teleport.'),
    ('initial', 'lfo_double_pump', 256, 2, 0.85, 'Two unequal pumps and a breathing space within four beats.'),
    ('initial', 'lfo_ratchet', 256, 2, 0.8, 'A four-hit decaying burst, then a rest. Every event is peak-aligned.'),
    ('initial', 'lfo_glide_stair', 256, 1, 0.8, 'Five rounded steps traverse the field, then a smooth return.'),
    ('initial', 'lfo_morph', 512, 2, 0.8, 'An eight-beat blend between a sine and skewed triangle; movement changes within the phrase.'),
    ('initial', 'lfo_flower', 512, 2, 0.84, 'Related rotations form an original three-lobed XY loop over eight beats.'),
    ('initial', 'rhythm_euclid_3_8', 256, 2, 0.8, '3 evenly distributed onsets on a 8-step grid. Alternating lateral gestures.'),
    ('initial', 'rhythm_euclid_5_12', 256, 2, 0.8, '5 evenly distributed onsets on a 12-step grid. Alternating lateral gestures.'),
    ('initial', 'rhythm_three_two', 256, 2, 0.78, 'Three horizontal gestures interlock with two vertical gestures in one four-beat cycle.'),
    ('initial', 'rhythm_half_time', 256, 2, 0.85, 'A strong downbeat, snare-like accent on beat three, and smaller offbeat shuffles.'),
    ('initial', 'rudiment_double_paradiddle', 256, 2, 0.82, 'Visual sticking study RLRLRR LRLRLL; equal triplet spacing over four beats. This is a movement interpretation, not a complete drum-performance notation.'),
    ('initial', 'rudiment_paradiddle_diddle', 256, 2, 0.82, 'Visual sticking study RLRRLL LRLLRR; equal triplet spacing over four beats. This is a movement interpretation, not a complete drum-performance notation.'),
    ('initial', 'rudiment_six_stroke', 256, 2, 0.82, 'Visual sticking study RLLRRL LRRLLR; equal triplet spacing over four beats. This is a movement interpretation, not a complete drum-performance notation.'),
    ('initial', 'rudiment_flam_accent', 256, 2, 0.82, 'Opposite-hand grace gestures lead accented groups of three; deliberately expanded for visible motion.'),
    ('initial', 'ease_rebound', 256, 1, 0.65, 'An attributed D3 easing curve, assembled into a closed outward-and-return loop.'),
    ('initial', 'ease_anticipate', 256, 1, 0.779996614616, 'An attributed D3 easing curve, assembled into a closed outward-and-return loop.'),
    ('initial', 'ease_overshoot', 256, 1, 0.779996614616, 'An attributed D3 easing curve, assembled into a closed outward-and-return loop.'),
    ('initial', 'ease_elastic', 256, 1, 0.8, 'Original windowed, decaying oscillation; not a copied D3 curve. Peak scaled to .8.'),
    ('initial', 'akwf_round_saw', 256, 1, 0.85, 'AKWF_R_asym_saw_05_256.h: an actual CC0 waveform slowed to a four-beat position loop.'),
    ('initial', 'akwf_quick_return', 256, 1, 0.85, 'AKWF_R_asym_saw_15_256.h: an actual CC0 waveform slowed to a four-beat position loop.'),
    ('initial', 'akwf_multi_lobe', 256, 1, 0.85, 'AKWF_0001_256.h: an actual CC0 waveform slowed to a four-beat position loop.'),
    ('initial', 'akwf_plateau', 256, 1, 0.85, 'AKWF_0010_256.h: an actual CC0 waveform slowed to a four-beat position loop.'),
    ('initial', 'groove_a_played', 512, 2, 0.674498025546, 'Two-bar funk excerpt A (4–12 source beats), performed microtiming.'),
    ('initial', 'groove_a_grid', 512, 2, 0.648818897638, 'Two-bar funk excerpt A (4–12 source beats), same hits quantised to sixteenths.'),
    ('initial', 'groove_b_played', 512, 2, 1.0, 'Two-bar funk excerpt B (36–44 source beats), performed microtiming.'),
    ('initial', 'groove_b_grid', 512, 2, 1.0, 'Two-bar funk excerpt B (36–44 source beats), same hits quantised to sixteenths.'),
    ('expansion', 'lfo_twin_swell', 512, 2, 0.85, 'Two broad swells of unequal depth, with a gentle lateral answer. Eight beats.'),
    ('expansion', 'lfo_pulse_hold', 256, 1, 0.8, 'A smooth outward pulse, sustained plateau, smaller opposite recoil, and rest.'),
    ('expansion', 'lfo_sweep_ratchet', 512, 2, 0.75, 'A slow lateral sweep followed by three decaying vertical ratchets; no reset jump.'),
    ('expansion', 'lfo_triplet_wobble', 512, 2, 0.804210297254, 'Three rounded oscillations per two beats, breathing in depth over an eight-beat phrase.'),
    ('expansion', 'lfo_breathing_orbit', 512, 2, 0.78, 'A closed ellipse expands and contracts twice during its eight-beat revolution.'),
    ('expansion', 'lfo_seeded_drift', 1024, 2, 0.787097347851, 'Two independently seeded smooth random lanes; irregular-looking but exactly periodic and seekable.'),
    ('expansion', 'lfo_pendulum_dwell', 512, 2, 0.78, 'Rounded saturation slows the pendulum near either side; a shallow arc connects the turns.'),
    ('expansion', 'lfo_reverse_swell', 512, 2, 0.82, 'A long anticipatory rise, quick softened return, and two diminishing aftershocks.'),
    ('expansion', 'path_lissajous_2_3', 512, 2, 0.78, 'Two horizontal cycles cross three vertical cycles in a closed eight-beat Lissajous path.'),
    ('expansion', 'path_rose_4', 512, 2, 0.82, 'A signed radial oscillation draws four petals, passing through the centre between them.'),
    ('expansion', 'path_rose_5', 512, 2, 0.82, 'Five petals in one complete eight-beat traversal; the odd-petal parameter runs through pi, not two pi.'),
    ('expansion', 'path_bowed_diamond', 512, 2, 0.8, 'An astroid-shaped loop with inward-curved edges and naturally slow corners.'),
    ('expansion', 'path_orbit_dwell', 512, 2, 0.8, 'An ellipse whose phase slows to zero speed at the loop boundary and accelerates through the opposite side.'),
    ('expansion', 'path_torus_knot', 1024, 3, 0.76, 'Two turns around the axis and three through the tube. XYZ is retained; the demo projects depth.'),
    ('expansion', 'path_woven_3d', 1024, 3, 0.72, 'Independent two-, three-, and five-cycle XYZ oscillations close after sixteen beats.'),
    ('expansion', 'path_crank_slider', 256, 2, 0.78, 'Horizontal slider-crank travel with rod length three and crank radius one; vertical motion follows the crank tip.'),
    ('expansion', 'rhythm_five_four', 512, 2, 0.72, '5 lateral hits against four vertical hits per four beats; two bars preserve alternating directions.'),
    ('expansion', 'rhythm_seven_four', 512, 2, 0.72, '7 lateral hits against four vertical hits per four beats; two bars preserve alternating directions.'),
    ('expansion', 'rhythm_euclid_7_16', 512, 2, 0.76, '7 evenly distributed onsets on a sixteen-step grid, repeated with alternating sides over eight beats.'),
    ('expansion', 'rhythm_euclid_5_16', 512, 2, 0.76, '5 evenly distributed onsets on a sixteen-step grid, repeated with alternating sides over eight beats.'),
    ('expansion', 'rhythm_swung_answer', 256, 2, 0.78, 'A two-to-one swung call on the right, answered on the left; four beats and eight peak-aligned gestures.'),
    ('expansion', 'rhythm_group_332', 512, 2, 0.76, 'Groups of three, three, and two eighth notes. Six alternating accents make an eight-beat loop.'),
    ('expansion', 'rhythm_group_223', 448, 2, 0.74, 'Two 7/8 bars grouped as 2+2+3 eighth notes: a seven-quarter-note loop, not forced into four beats.'),
    ('expansion', 'rhythm_three_four_five', 512, 3, 0.7, 'Three X, four Y, and five Z gestures share an eight-beat phrase, with exact rational peak times.'),
]

# Rows of the listed packs whose x is zero throughout (only y moves).
_LISTED_X_ZERO = {"lfo_double_pump"}


def listed_rows() -> list[Row]:
    return [
        Row(pack, name, desc, period, dims, peak, name in _LISTED_X_ZERO)
        for pack, name, period, dims, peak, desc in _LISTED
    ]


def all_rows() -> list[Row]:
    """Every row of the six packs, in record order."""
    return listed_rows() + family_rows() + beat_rows()


BEAT_MOTIONS = ("bounce", "step", "orbit", "glide", "surge", "recoil", "flutter",
                "dive", "pendulum", "figure8", "box", "corkscrew", "spiral",
                "slalom", "spring", "ricochet")


def family_of(row: Row, position: int) -> str:
    """The family a pack row belongs to: the sixteen-row block of atlas and
    continuum (named by its first word, e.g. `wave` or `accent`), or the
    style of a club or dancefloor row (`beat_house_classic`). The listed
    packs are families of one."""
    if row.pack in ("club", "dancefloor"):
        for motion in BEAT_MOTIONS:
            if row.name.endswith("_" + motion):
                return row.name[: -len(motion) - 1]
        raise ValueError(f"{row.name} names no motion")
    if row.pack in ("atlas", "continuum"):
        start = 52 if row.pack == "atlas" else 308
        first = all_rows()[start + (position - start) // 16 * 16]
        return first.name.split("_")[0]
    return row.name


def families(rows=None) -> dict[str, list[Row]]:
    """Rows of atlas, continuum, club and dancefloor grouped by family, in
    record order."""
    every = all_rows()
    rows = every if rows is None else rows
    position = {r.name: i for i, r in enumerate(every)}
    first_word = {}
    for start, count in ((52, 256), (308, 320)):
        for k in range(start, start + count, 16):
            first_word[k] = every[k].name.split("_")[0]
    out: dict[str, list[Row]] = {}
    for r in rows:
        if r.pack in ("initial", "expansion"):
            continue
        i = position[r.name]
        if r.pack in ("atlas", "continuum"):
            start = 52 if r.pack == "atlas" else 308
            key = first_word[start + (i - start) // 16 * 16]
        else:
            key = family_of(r, i)
        out.setdefault(key, []).append(r)
    return out
