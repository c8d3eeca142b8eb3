"""Rows of the packs atlas and continuum, built from their family rules.

Each family holds sixteen rows. Its member keys are listed as data and one
small builder turns them into names, descriptions, periods and dimensions.
Where a family crosses two lists, the outer list changes slowest.
"""

from __future__ import annotations

from row import Row

# The largest |component| of a curve sampled between pips: the curve peaks at
# 0.82, the table somewhere in this range.
AT_MOST_082 = (0.8196, 0.82)


def _joined(nums) -> str:
    return "_".join(str(n) for n in nums)


def _numbered(prefix: str, count: int = 16) -> list[str]:
    return [f"{prefix}{i:02d}" for i in range(1, count + 1)]


def _crossed(outer, inner, make) -> list[str]:
    """Names over two lists, outer slowest: make(outer_item, inner_item)."""
    return [make(o, i) for o in outer for i in inner]


def _family(pack, names, period, dims, peak, description, x_zero=False):
    """Rows of one family. period, dims and description are constants or
    functions of the member's position in the family."""
    def at(v, k):
        return v(k) if callable(v) else v

    return [
        Row(pack, name, at(description, k), at(period, k), at(dims, k), peak, x_zero)
        for k, name in enumerate(names)
    ]


# ---------------------------------------------------------------- atlas

WAVES = [
    ("pinched", "Pinched sine"), ("shouldered", "Shouldered sine"),
    ("folded", "Folded sine"), ("double_fold", "Double-fold wave"),
    ("rounded_square", "Rounded square"), ("soft_rectifier", "Soft rectified swell"),
    ("skew_warp", "Phase-skew sweep"), ("scoop_warp", "Scooped return"),
    ("shelf_wave", "Shelf and scoop"), ("notched", "Notched crest"),
    ("bottle", "Bottle-neck swell"), ("reed", "Reed flutter"),
    ("unequal_peaks", "Unequal double crest"), ("ripple_return", "Rippled recovery"),
    ("soft_teeth", "Soft triple teeth"), ("warped_fold", "Warped wave fold"),
]

ENVELOPES = [
    ("lift_hold_drop", "Lift, hold, settle"), ("inhale_exhale", "Long inhale, short exhale"),
    ("triple_swell", "Three unequal swells"), ("rising_echo", "Rising echo ladder"),
    ("falling_echo", "Falling echo ladder"), ("anticipation", "Backward anticipation"),
    ("plateau_scoop", "Plateau then scoop"), ("hesitant", "Hesitant reach"),
    ("double_hold", "Two-height hold"), ("swell_recoil", "Deep swell and recoil"),
    ("late_release", "Late release"), ("split_attack", "Split attack"),
    ("suspended", "Suspended answer"), ("valley_peaks", "Valley between peaks"),
    ("four_breaths", "Four breathing accents"), ("return_stair", "Stepped soft recovery"),
]
ENV_PEAK = (0.7, 0.82)

SEQ_SHAPES = ["up_down", "pendulum", "octave", "unequal", "question", "answer", "ratchet", "stairs"]
SEQ_TIMINGS = ["even", "lilt"]

# Noise paths: kind and its four control-point counts; depth paths use z.
NOISE = [("drift", (5, 7, 9, 11)), ("orbit", (6, 8, 10, 12)),
         ("ripple", (5, 7, 9, 11)), ("depth", (6, 8, 10, 12))]

WEAVE_PAIRS = [(1, 3), (1, 4), (1, 5), (2, 5), (2, 7), (3, 4), (3, 5), (3, 7),
               (3, 8), (4, 5), (4, 7), (4, 9), (5, 6), (5, 7), (5, 8), (5, 9)]

ROSE_PETALS = [3, 6, 7, 8, 9, 10, 11, 12]
SCALLOP_LOBES = range(2, 10)
ROSE_TEXT = "A complete signed-radius rose traversal; odd-petal roses use a half-turn parameter."
SCALLOP_TEXT = "A positive-radius scalloped loop; no centre crossings, with an asymmetrically bent lobe."

SPIRO_PAIRS = [(3, 1), (4, 1), (5, 2), (5, 1), (7, 2), (7, 3), (8, 3), (9, 4)]

TORUS_PAIRS = [(2, 5), (2, 7), (3, 4), (3, 5), (3, 7), (4, 5), (4, 7), (5, 6)]
SPACE_WEAVES = [(1, 2, 3), (1, 3, 4), (2, 3, 4), (2, 3, 7), (2, 5, 7), (3, 4, 5), (3, 5, 7), (4, 5, 7)]
TORUS_TEXT = "A genuine XYZ closed torus-knot trajectory. The demo uses an oblique projection."
SPACE_WEAVE_TEXT = "Three coprime-frequency coordinate lanes with distinct phase offsets."

MECH_PARTS = [
    ("piston_short", "Short-rod piston"), ("piston_long", "Long-rod piston"),
    ("offset_crank", "Offset crank"), ("scotch_yoke", "Yoke with rocking linkage"),
    ("whitworth", "Quick-return linkage study"), ("elliptic_cam", "Elliptic cam follower"),
    ("two_lobe_cam", "Two-lobe cam follower"), ("three_lobe_cam", "Three-lobe cam follower"),
    ("escapement", "Soft escapement study"), ("paddle", "Paddle-wheel tip"),
    ("wobble_plate", "Wobble-plate trace"), ("rocking_beam", "Rocking beam"),
    ("coupled_cranks", "Coupled cranks"), ("crank_rocker", "Crank and rocker study"),
    ("piston_balance", "Piston and balance mass"), ("cam_return", "Cam rise and return"),
]
MECH_DEPTH = {"wobble_plate", "crank_rocker", "piston_balance"}

EUCLID_PAIRS = [(2, 5), (3, 7), (3, 10), (4, 9), (4, 11), (5, 9), (5, 11), (5, 13),
                (5, 14), (6, 13), (7, 12), (7, 15), (7, 17), (8, 19), (9, 20), (11, 24)]

POLY_PAIRS = [(2, 5), (2, 7), (2, 9), (3, 5), (3, 7), (3, 8), (3, 10), (4, 5),
              (4, 7), (4, 9), (5, 6), (5, 7), (5, 8), (5, 9), (6, 7), (7, 8)]

METERS = [(2, 3), (3, 2), (3, 2, 2), (2, 3, 2), (3, 4), (4, 3), (2, 2, 2, 3), (2, 3, 2, 2),
          (3, 2, 3, 2), (3, 3, 2, 3), (2, 2, 3, 2, 3), (3, 3, 3, 2), (4, 3, 3), (3, 4, 4),
          (2, 3, 3, 2, 3), (3, 3, 3, 4)]

SWING_RATIOS = [(3, 5), (2, 3), (5, 7), (3, 4)]
SWING_KINDS = ["push", "answer", "skip", "shuffle"]

GESTURES = [
    ("side_reach", "side reach"), ("cross_reach", "cross and reach"),
    ("low_scoop", "low scoop"), ("high_arc", "high arc"),
    ("corner_taps", "corner taps"), ("diagonal_touch", "diagonal touch"),
    ("box_return", "box and centre"), ("zigzag_lift", "zigzag lift"),
    ("duck_sway", "duck and sway"), ("push_pull", "push and pull"),
    ("reach_depth", "reach through depth"), ("bow_turn", "bow and turn"),
    ("heel_toe", "heel-toe abstract"), ("hop_answer", "hop and answer"),
    ("spiral_reach", "spiral reach"), ("diamond_depth", "depth diamond"),
]
GESTURE_DEPTH = {"push_pull", "reach_depth", "bow_turn", "spiral_reach", "diamond_depth"}


def _atlas() -> list[Row]:
    A = "atlas"
    out = []
    out += _family(
        A, [f"wave_{s}" for s, _ in WAVES], 512, 1, 0.82,
        lambda k: WAVES[k][1] + "; a continuous shaped control wave, mapped to horizontal displacement.")
    out += _family(
        A, [f"env_{s}" for s, _ in ENVELOPES], 512, 2, ENV_PEAK,
        lambda k: ENVELOPES[k][1] + " over an eight-beat phrase; smooth, resting joins.",
        x_zero=True)
    seq = [(s, t) for s in SEQ_SHAPES for t in SEQ_TIMINGS]
    out += _family(
        A, [f"seq_{s}_{t}" for s, t in seq], 512, 2, 0.82,
        lambda k: f"A programmed position sequence with {seq[k][1]} segment durations and softened transitions.")
    noise = [(kind, n) for kind, counts in NOISE for n in counts]
    out += _family(
        A, [f"noise_{kind}_{n}" for kind, n in noise], 1024,
        lambda k: 3 if noise[k][0] == "depth" else 2, 0.82,
        lambda k: f"Indexed SHA-256 control points in a closed {noise[k][0]} path. No mutable random state.")
    out += _family(
        A, _numbered("orbit_harmonic_"), 512, 2, 0.82,
        "An ellipse combined with unequal horizontal and vertical harmonic ripples.")
    out += _family(
        A, [f"weave_{h}_{v}" for h, v in WEAVE_PAIRS], 1024, 2, 0.82,
        lambda k: "%d horizontal and %d vertical cycles; a phase-offset, closed 16-beat traversal." % WEAVE_PAIRS[k])
    polar = [(f"polar_rose_{k}", ROSE_TEXT) for k in ROSE_PETALS]
    polar += [(f"polar_scallop_{k}", SCALLOP_TEXT) for k in SCALLOP_LOBES]
    out += _family(A, [n for n, _ in polar], 1024, 2, 0.82, lambda k: polar[k][1])
    spiro = [(side, a, b) for side in ("inside", "outside") for a, b in SPIRO_PAIRS]
    out += _family(
        A, [f"spiro_{s}_{a}_{b}" for s, a, b in spiro], 1024, 2, 0.82,
        lambda k: f"A closed {spiro[k][0]}-rolling circle trace, with pen radius smaller than the rolling radius.")
    space = [("space_torus_" + _joined(p), TORUS_TEXT) for p in TORUS_PAIRS]
    space += [("space_weave_" + _joined(t), SPACE_WEAVE_TEXT) for t in SPACE_WEAVES]
    out += _family(A, [n for n, _ in space], 1024, 3, 0.82, lambda k: space[k][1])
    out += _family(
        A, [f"mech_{p}" for p, _ in MECH_PARTS], 512,
        lambda k: 3 if MECH_PARTS[k][0] in MECH_DEPTH else 2, 0.82,
        lambda k: MECH_PARTS[k][1] + "; an original kinematic-style position study, not an engineering simulation.")
    # One eighth note (32 pips) per grid step.
    out += _family(
        A, [f"euclid_{k}_{n}" for k, n in EUCLID_PAIRS], lambda k: 32 * EUCLID_PAIRS[k][1], 2, 0.75,
        "Evenly distributed accents with alternating sides; first onset is the phrase accent.")
    out += _family(
        A, [f"poly_{a}_{b}" for a, b in POLY_PAIRS], 512, 3, 0.52,
        "Two independent pulse trains share an eight-beat boundary. Each right-lane gesture includes depth.")
    out += _family(
        A, ["meter_" + _joined(g) for g in METERS], lambda k: 32 * sum(METERS[k]), 3, 0.72,
        "Group starts lean alternately left and right; quieter subdivisions mark the eighth-note grid.")
    swing = [(kind, a, b) for a, b in SWING_RATIOS for kind in SWING_KINDS]
    out += _family(
        A, [f"swing_{kind}_{a}_{b}" for kind, a, b in swing], 512,
        lambda k: 2 if swing[k][0] == "answer" else 3, 0.585,
        lambda k: "Eight-beat %s score with offbeats at %d/%d of each beat; peaks follow the score." % swing[k])
    out += _family(
        A, _numbered("stick_study_"), 512, 2, 0.74,
        "Original R/L movement study with accented group leads, followed by its hand-swapped answer. "
        "Not an official rudiment transcription.")
    out += _family(
        A, [f"gesture_{m}" for m, _ in GESTURES], 512,
        lambda k: 3 if GESTURES[k][0] in GESTURE_DEPTH else 2, 0.82,
        lambda k: f"An original single-point {GESTURES[k][1]} gesture. "
                  "Abstract motion, not a full-body dance or biomechanical recording.")
    return out


# ------------------------------------------------------------ continuum

# The pairs shared by the ribbons, surfaces and the first half of the braids.
PAIRS = [(1, 2), (1, 3), (1, 4), (1, 5), (2, 3), (2, 5), (3, 4), (3, 5)]
BRAID_MORE = [(1, 6), (2, 7), (3, 7), (4, 5), (4, 7), (5, 6), (5, 7), (5, 8)]

SPLINES = ["kite", "hourglass", "hook", "crown", "bow", "crooked_cross", "asymmetric_star", "scoop",
           "rising_kite", "twisted_bow", "cup", "bridge", "double_bay", "slanted_loop", "fork",
           "folded_crown"]
TOURS = [(5, 2), (7, 2), (7, 3), (8, 3), (9, 2), (9, 4), (10, 3), (11, 2),
         (11, 3), (11, 4), (12, 5), (13, 2), (13, 3), (13, 4), (13, 5), (14, 3)]
SCAN_KINDS = ["flat", "bowed", "tilted", "depth"]
REACH_KINDS = ["scoop", "hook", "lift", "recoil"]
PACKET_KINDS = ["alternating", "cascading", "crossing", "depth"]
CANON_VARIANTS = ["close", "late"]
ECHO_KINDS = ["regular", "shrinking", "expanding", "crossed"]
LADDERS = [(2, 3, 4, 6), (3, 5, 4, 2), (2, 5, 3, 7), (4, 3, 6, 5), (2, 4, 7, 3), (3, 6, 2, 5),
           (5, 3, 7, 4), (6, 4, 3, 2), (2, 7, 4, 5), (7, 3, 5, 2), (4, 7, 3, 6), (5, 2, 6, 3),
           (3, 4, 5, 7), (6, 5, 4, 3), (7, 5, 3, 4), (4, 6, 7, 5)]
ACCENT_WALKS = [(5, 1), (5, 2), (7, 1), (7, 2), (7, 3), (8, 1), (8, 3), (9, 1),
                (9, 2), (9, 4), (10, 3), (11, 2), (11, 3), (12, 5), (13, 3), (13, 5)]
TRIPLET_VARIANTS = ["answer", "turnaround"]
DIALOGUES = [(3, 4, 5), (5, 3, 4), (3, 5, 2), (2, 5, 4), (4, 3, 2), (3, 2, 4, 5), (5, 2, 3, 4),
             (2, 3, 5, 3), (3, 4, 3, 5), (5, 4, 2, 3), (2, 4, 5, 2), (4, 5, 3, 2), (3, 5, 4, 3),
             (5, 3, 2, 5), (2, 5, 3, 5), (4, 3, 5, 4)]
BURSTS = [(3, 5, 2), (4, 3, 6), (5, 2, 4), (2, 7, 3), (3, 4, 5), (5, 3, 7), (6, 2, 5), (4, 7, 2),
          (7, 3, 4), (2, 5, 6), (5, 7, 3), (3, 6, 4), (4, 5, 7), (6, 3, 5), (7, 4, 3), (5, 6, 2)]


def _flat_then_deep(k: int) -> int:
    """D 2 for the first eight members of a family, D 3 for the last eight."""
    return 2 if k < 8 else 3


def _continuum() -> list[Row]:
    C = "continuum"

    def kinds(prefix, counts, kind_list, depth_kind):
        names = _crossed(counts, kind_list, lambda c, kind: f"{prefix}_{kind}_{c}")
        dims = [3 if n.split("_")[1] == depth_kind else 2 for n in names]
        return names, (lambda k: dims[k])

    scan_names, scan_dims = kinds("scan", (3, 4, 5, 6), SCAN_KINDS, "depth")
    reach_names, reach_dims = kinds("reach", (3, 4, 5, 7), REACH_KINDS, "lift")
    packet_names, packet_dims = kinds("packet", (2, 3, 4, 5), PACKET_KINDS, "depth")

    families = [
        # (names, P, D, peak, description)
        (_crossed(("slim", "deep"), PAIRS, lambda w, p: f"ribbon_{_joined(p)}_{w}"), 1024, 3, 0.82,
         "A curved elliptical spine with variable radial width and linked depth deflection."),
        (_numbered("contour_shaped_"), 1024, _flat_then_deep, AT_MOST_082,
         "Signed-power oval edges with local ripples and an asymmetric bow."),
        (_numbered("silhouette_harmonic_"), 1024, 3, AT_MOST_082,
         "Three unequal harmonic components, with cross-axis phases and a small linked depth term."),
        ([f"spline_{s}" for s in SPLINES], 512, _flat_then_deep, AT_MOST_082,
         "Periodic cubic tangents connect asymmetrical controls with unequal segment times."),
        ([f"tour_{n}_{k}" for n, k in TOURS], 1024, _flat_then_deep, 0.82,
         "A noncircular vertex tour with eased corners and alternating dwell lengths."),
        (scan_names, 1024, scan_dims, 0.82,
         "An eased serpentine scan and an explicit outer return to the starting point."),
        (reach_names, 1024, reach_dims, AT_MOST_082,
         "Separate shaped reaches depart from and settle at a shared centre, without reset jumps."),
        (_crossed(("low", "wide"), PAIRS, lambda w, p: f"surface_{_joined(p)}_{w}"), 1024, 3, 0.82,
         "A varying-radius surface path with coupled longitude and latitude; all three coordinates are retained."),
        (["braid_" + _joined(p) for p in PAIRS + BRAID_MORE], 1024, 3, AT_MOST_082,
         "An offset tube centreline and a rolling cross-section with a second depth ripple."),
        (_numbered("arm_coupled_"), 1024, _flat_then_deep, AT_MOST_082,
         "Tip position of two kinematically driven links; not a dynamics simulation or anatomical model."),
        (_numbered("dwell_phrase_"), 1024, 3, AT_MOST_082,
         "Two unequal lift-and-hold gestures, a transfer and a settling return; holds have finite musical duration."),
        (packet_names, 512, packet_dims, AT_MOST_082,
         "Compact, smooth-edged oscillation packets arranged around a closed phrase, with shaped side motion."),
        (_crossed(range(1, 9), CANON_VARIANTS, lambda n, v: f"canon_{n:02d}_{v}"), 512, 3,
         (0.279, 0.310948250239),
         "A rational-beat motif passes between lateral and depth lanes, with an altered second-half response."),
        (_crossed((3, 4, 5, 6), ECHO_KINDS, lambda c, kind: f"echo_{kind}_{c}"), 512, 3,
         (0.248918518519, 0.31),
         "An original decaying call and a differently directed answer; echo spacing is preserved as fractions."),
        (["ladder_" + _joined(g) for g in LADDERS], 512, 3, 0.32,
         "Four two-beat regions change subdivision density while accents mark region starts."),
        (_numbered("necklace_"), 512, 3, 0.248,
         "A hand-authored binary accent word; its complement moves the other side and rising accents add depth."),
        (["accent_walk_" + _joined(p) for p in ACCENT_WALKS], 1024, 3, (0.2561, 0.3139),
         "A four-bar grid keeps its pulse spacing while a two-accent motif migrates between bars."),
        (_crossed(range(1, 9), TRIPLET_VARIANTS, lambda n, v: f"triplet_{n:02d}_{v}"), 512, 3, 0.2945,
         "Triplet-grid gestures with deliberate omissions; gaps either answer off-grid or rotate after four beats."),
        # One eighth note (32 pips) per unit of the groups.
        (["dialogue_" + _joined(g) for g in DIALOGUES], lambda k: 32 * sum(DIALOGUES[k]), 3, 0.32,
         "Different eighth-note group lengths pass a phrase between directions, with late pickup responses."),
        (["burst_" + _joined(g) for g in BURSTS], 512, 3, 0.288,
         "Three unevenly subdivided directional bursts, deliberate gaps and a late settling accent."),
    ]
    out = []
    for names, period, dims, peak, description in families:
        out += _family(C, names, period, dims, peak, description)
    return out


def family_rows() -> list[Row]:
    """The 576 rows of atlas (positions 52-307) and continuum (308-627)."""
    return _atlas() + _continuum()
