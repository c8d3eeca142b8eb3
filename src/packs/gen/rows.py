"""Catalogue rows of the six packs: name, description, period, dimensions, peak.

Rows are in record order. The two small packs are listed one by one; the
families of the four large packs are built from their naming rules in
rows_families.py and rows_beats.py.
"""

from __future__ import annotations

from dataclasses import dataclass
from typing import Union

PACKS = ("initial", "expansion", "atlas", "continuum", "club", "dancefloor")

# A peak is either the exact largest |component| of the table, or an
# inclusive (low, high) range it must fall in.
Peak = Union[float, tuple[float, float]]


@dataclass(frozen=True)
class Row:
    pack: str
    name: str
    description: str
    period: int
    dims: int
    peak: Peak
    # True where only y (and possibly z) moves: x stays zero throughout.
    x_zero: bool = False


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
    from rows_families import family_rows
    from rows_beats import beat_rows

    return listed_rows() + family_rows() + beat_rows()
