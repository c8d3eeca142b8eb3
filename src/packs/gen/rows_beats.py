"""Rows of the packs club and dancefloor: styles crossed with motions.

Every name is beat_<style>_<motion>. A description is the style title, an em
dash with a blank each side, the motion title, ". ", then the style's note
(club) or the motion's sentence (dancefloor). A club style without a note
leaves the description ending in ". ".
"""

from __future__ import annotations

from row import Row

CLUB_PEAK = (0.3108, 0.7464)
DANCEFLOOR_PEAK = (0.1553, 0.92)

# (style, title, note or None, P, D of bounce step orbit glide)
CLUB_STYLES = [
    ("four_floor", "Four to the floor / bare pulse",
     "Equal quarter-note kicks only. This shared foundation is not itself a complete genre.", 256, "2223"),
    ("house_classic", "House / kick-clap-offbeat hat", None, 512, "2233"),
    ("house_shuffle", "House / shuffled hats", None, 512, "2233"),
    ("house_jack", "Jackin house / ghost-kick turnaround",
     "Original swung variant: extra ghost kicks and claps; not a transcription of a named track.", 512, "2233"),
    ("techno_drive", "Techno / straight driving pulse", None, 512, "2233"),
    ("techno_toms", "Techno / tom conversation", None, 512, "2233"),
    ("techno_broken", "Techno / broken kick study",
     "A deliberately broken alternative; not all techno uses a quarter-note kick.", 512, "2233"),
    ("techno_polymeter", "Techno / three-step percussion cycle",
     "Original three-sixteenth percussion cycle over 4/4: both layers close after three bars.", 768, "2233"),
    ("ukg_two_step", "UK garage / two-step foundation",
     "Backbeats on 2/4; the second kick sits on the & of 3. Off-grid hats supply shuffle.", 512, "2233"),
    ("ukg_skip", "UK garage / skipping answer", None, 512, "2233"),
    ("ukg_four_four", "UK garage / four-four shuffle",
     "Garage also has a four-to-the-floor branch; it is not all two-step.", 512, "2233"),
    ("speed_garage", "Speed garage / offbeat bass answers",
     "Bass onsets are included as movement cues. Audio uses a simple synth, not a sampled Reese patch.",
     512, "3333"),
    ("bassline", "Bassline / syncopated low-end hooks", None, 512, "3333"),
    ("grime_sparse", "Grime / sparse square-cut backbeat", None, 512, "2233"),
    ("grime_syncopated", "Grime / displaced snare conversation",
     "A 140 BPM syncopated study; grime has no single mandatory snare pattern.", 512, "2233"),
    ("grime_half", "Grime / half-time negative space", None, 512, "3333"),
    ("drill_tresillo", "UK drill / grouped hats",
     "3+3+2 sixteenth grouping is not a tuplet: the grid here remains straight.", 512, "3333"),
    ("drill_displaced", "UK drill / moving second-bar snare",
     "Snare: beat 3 in bar one, beat 4 in bar two. This is one common design, not a rule for all drill.",
     512, "3333"),
    ("drill_rolls", "UK drill / true triplet hat fill",
     "The added hat fill uses rational tuplets; grouped hats and triplet rolls remain distinct concepts.",
     512, "3333"),
    ("amen_four_bar", "Amen / four-bar structural study",
     "Varnholm / The Winstons, Amen, Brother. Four bars, not a generic 2-bar loop. Timing/velocity are "
     "approximations; no original recording or measured human microtiming.", 1024, "3333"),
    ("amen_no_ghosts", "Amen / remove the ghost snares",
     "A/B study: only quiet snares removed. This deliberately simplified version is not the complete Amen.",
     1024, "3333"),
    ("jungle_chops", "Jungle / rearranged break fragments",
     "Original chopped-break-style arrangement, not the original Amen sequence.", 512, "2233"),
    ("jungle_ghosts", "Jungle / ghosts and snare rolls", None, 512, "2233"),
    ("jungle_switch", "Jungle / full-time to half-time answer",
     "Four-bar original phrase: the final half uses fewer main snares, not a tempo change.", 1024, "2233"),
    ("dnb_two_step", "Drum & bass / two-step foundation", None, 512, "2233"),
    ("dnb_rolling", "Drum & bass / rolling ghosts", None, 512, "2233"),
    ("dnb_half", "Drum & bass / half-time space", None, 512, "3333"),
    ("dubstep_half", "Dubstep / half-step anchor", None, 512, "3333"),
    ("dubstep_skip", "Dubstep / skippy half-step", None, 512, "3333"),
    ("trap_trills", "Trap / half-time and hat trills", None, 512, "3333"),
    ("electro", "Electro / broken machine groove", None, 512, "2233"),
    ("trance", "Trance / offbeat lift",
     "Offbeat bass/pulse is included. A rhythmic sketch cannot supply trance harmony, timbre or arrangement.",
     512, "3333"),
    ("rave_breaks", "Rave / four-floor plus break layer", None, 512, "2233"),
    ("dembow", "Reggaeton / dembow answer",
     "Quarter-note kick version with offbeat snare answers; one useful dembow foundation, not every "
     "dancehall rhythm.", 512, "2233"),
    ("disco", "Disco / lively hat accents", None, 512, "2233"),
    ("amapiano", "Amapiano / shaker and bass-percussion study",
     "An original percussion and log-drum-style bass rhythm. Pitched bass is a cue lane, not a downloaded "
     "sample.", 512, "3333"),
]

CLUB_MOTIONS = [
    ("bounce", "Kick-led bounce"), ("step", "Snare side-step"),
    ("orbit", "Percussion orbit"), ("glide", "Bass-and-phrase glide"),
]

# (motion, title, sentence). The first four serve only the styles of the
# second dancefloor part; their glide title differs from club's.
DANCEFLOOR_CLUB_MOTIONS = [
    ("bounce", "Kick-led bounce", "Original Club 05 kick-led downstroke and side accents."),
    ("step", "Snare side-step", "Original Club 05 alternating lateral kick and snare gestures."),
    ("orbit", "Percussion orbit", "Original Club 05 event-weighted orbital speed, radius and depth."),
    ("glide", "Bass / phrase glide", "Original Club 05 continuous phrase path with bass excursions."),
]
DANCEFLOOR_MOTIONS = [
    ("surge", "Forward surge", "Kick thrust through depth with contrasting snare lift and hat detail."),
    ("recoil", "Backbeat recoil", "Snare pushes sideways; kick counters downward; delayed echo draws back."),
    ("flutter", "Upper-percussion flutter", "Hat and shaker tremors over a wider kick/snare arc."),
    ("dive", "Bass-led dive", "Bass drives a broad depth plunge with alternating drum counterweight."),
    ("pendulum", "Weighted pendulum", "A hanging arc whose amplitude and angular speed respond to the score."),
    ("figure8", "Woven figure eight", "Two crossing lobes expand at kicks with a lifted snare crossing."),
    ("box", "Rounded corner tour", "Rhythm-weighted phase travels around four softened corners."),
    ("corkscrew", "Closed corkscrew", "Two orbital turns ride a depth wave with percussion-driven radius."),
    ("spiral", "Breathing spiral", "A contracting and expanding double-turn path with a continuous seam."),
    ("slalom", "Drum slalom", "S-shaped travel with kick lift, snare cutbacks and depth counter-motion."),
    ("spring", "Causal spring", "An event starts at rest, then drives a damped ringing excursion."),
    ("ricochet", "Directional ricochet",
     "Successive onsets send smooth excursions toward a cyclic series of targets."),
]

# Styles of dancefloor positions 1204-1715: P 512, sixteen motions each.
DANCEFLOOR_STYLES = [
    ("jersey_five", "Jersey / five-kick foundation"),
    ("jersey_call", "Jersey / call and turnaround"),
    ("footwork_triplet", "Footwork / triplet bass reply"),
    ("footwork_sparse", "Footwork / interrupted half-time"),
    ("funky_toms", "UK funky / tom-led skips"),
    ("funky_syncopated", "UK funky / broken response"),
    ("broken_push", "Broken beat / early-and-late answers"),
    ("broken_shuffle", "Broken beat / shuffled rim circuit"),
    ("afro_bell", "Afro house / bell and kick weave"),
    ("afro_cross", "Afro house / three-over-four percussion"),
    ("gqom_space", "Gqom / broken-kick space study"),
    ("gqom_exchange", "Gqom / staggered drum exchange"),
    ("baile_toms", "Baile funk / low-drum conversation"),
    ("baile_response", "Baile funk / syncopated answer"),
    ("reggae_one_drop", "Reggae / one-drop foundation"),
    ("reggae_steppers", "Dub / steppers foundation"),
    ("reggae_rockers", "Reggae / kick-on-one-and-three study"),
    ("son_clave_32", "Latin club / 3-2 son clave"),
    ("son_clave_23", "Latin club / 2-3 son clave"),
    ("psy_rolling", "Psy / straight rolling bass gaps"),
    ("psy_offbeat", "Trance / offbeat bass exchange"),
    ("hard_reverse", "Hard dance / delayed bass swell cues"),
    ("italo_machine", "Italo / machine rim conversation"),
    ("electro_robot", "Electro / asymmetric machine break"),
    ("acid_percussion", "Acid house / syncopated machine accents"),
    ("techno_rumble", "Techno / delayed low-end answer"),
    ("ukg_rim_shuffle", "Garage / rim-led skipping pocket"),
    ("dnb_push", "DnB / kick pickup and ghost reply"),
    ("jungle_switchback", "Jungle / two-bar switchback"),
    ("amapiano_answer", "Amapiano / log-like bass answer"),
    ("dancehall_space", "Dancehall / spacious offbeat replies"),
    ("dembow_push", "Reggaeton / dembow with pickup answer"),
]

# Dancefloor rows are D 3, except these, which keep z still.
DANCEFLOOR_FLAT = {
    "beat_jersey_five_bounce", "beat_jersey_five_step",
    "beat_baile_toms_bounce", "beat_baile_toms_step",
}

# The one club row that moves only y: the bare pulse has no lateral lane.
X_ZERO = {"beat_four_floor_bounce"}


def _description(style_title: str, motion_title: str, tail: str) -> str:
    return f"{style_title} \u2014 {motion_title}. {tail}"


def _club() -> list[Row]:
    return [
        Row("club", f"beat_{style}_{motion}", _description(title, mtitle, note or ""),
            period, int(dims[m]), CLUB_PEAK, f"beat_{style}_{motion}" in X_ZERO)
        for style, title, note, period, dims in CLUB_STYLES
        for m, (motion, mtitle) in enumerate(CLUB_MOTIONS)
    ]


def _dancefloor() -> list[Row]:
    def row(style, title, period, motion, mtitle, sentence):
        name = f"beat_{style}_{motion}"
        return Row("dancefloor", name, _description(title, mtitle, sentence), period,
                   2 if name in DANCEFLOOR_FLAT else 3, DANCEFLOOR_PEAK)

    out = [row(style, title, period, *m)
           for style, title, _, period, _ in CLUB_STYLES
           for m in DANCEFLOOR_MOTIONS]
    out += [row(style, title, 512, *m)
            for style, title in DANCEFLOOR_STYLES
            for m in DANCEFLOOR_CLUB_MOTIONS + DANCEFLOOR_MOTIONS]
    return out


def beat_rows() -> list[Row]:
    """The 144 club rows (positions 628-771) and the 944 dancefloor rows
    (772-1715), in record order."""
    return _club() + _dancefloor()
