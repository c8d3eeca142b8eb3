"""Table designs of the atlas motion families: space_, mech_, euclid_, poly_,
meter_, swing_, stick_study_ and gesture_.

Beat = 64 pips, eighth = 32. Each family is one design function (or a few)
with its members' parameters as data beside it; the section comment says how
the tables meet the family's text and what varies between members. Event
times that fall between pips are rounded to the nearest pip, halves up
(`nearest_pip`, `on_pip`). Events are hits (`hit_lane`: peak on the onset
pip, evaluated only inside their window) or sin^2 strokes; hits on one lane
never overlap, so every hit's peak sits exactly on its onset pip. Every table
is a loop of periodic pieces or keyframes that wrap around the seam, scaled
to the row's peak by one factor for all axes.
"""

from __future__ import annotations

import math

from blocks import (TAU, bjorklund, chained, curve_to_peak, Designs, hit_lane,
                    lanes, nearest_pip, on_pip, periodic_hermite, sample_curve,
                    scale_to_peak, smoothstep, stroke)

TABLES = Designs()

BEAT = 64
EIGHTH = 32


design = TABLES.design
_register = TABLES.member
_finish = curve_to_peak


def _lane_hits(period, events, attack, longest):
    """One lane of non-overlapping hits from [(onset, amplitude)]: each rises
    `attack` pips into its onset and decays until the next hit's attack
    begins, but for at most `longest` pips."""
    events = sorted(events)
    if not events:
        return [0.0] * period
    onsets = [o for o, _ in events]
    decays = [min(d, longest) for d in chained(onsets, period, attack)]
    return hit_lane(period, [(o, a, attack, d)
                             for (o, a), d in zip(events, decays)])


# ---- space_: torus knots and three-lane weaves -----------------------------
# space_torus_p_q is the (p, q) torus knot on a torus of radii R = 1 (axis to
# tube centre) and r = 0.42, t = 2 pi pip / 1024:
#   x = (R + r cos q t) cos p t,  y = (R + r cos q t) sin p t,  z = r sin q t
# so the angle about the z axis winds p times and the angle around the tube
# (atan2(z, rho - R)) winds q times in the loop; R > r keeps the path off the
# axis. Members vary p (turns about the axis: 2 to 5) and q (tube turns: 4
# to 7). space_weave_a_b_c runs a, b and c sine cycles on x, y and z with
# phase offsets 0, pi/3 and 2 pi/3 (distinct in every member); no triple has
# a common factor, so the path first closes at the loop's end, and they span
# slow (1, 2, 3) to dense (4, 5, 7) weaves.

TORUS = [(2, 5), (2, 7), (3, 4), (3, 5), (3, 7), (4, 5), (4, 7), (5, 6)]
SPACE_WEAVES = [(1, 2, 3), (1, 3, 4), (2, 3, 4), (2, 3, 7), (2, 5, 7),
                (3, 4, 5), (3, 5, 7), (4, 5, 7)]
TORUS_TUBE = 0.42
WEAVE_PHASES = (0.0, math.pi / 3, 2 * math.pi / 3)


def _torus(row, p_turns, q_turns):
    def at(p):
        t = TAU * p / row.period
        rho = 1.0 + TORUS_TUBE * math.cos(q_turns * t)
        return (rho * math.cos(p_turns * t), rho * math.sin(p_turns * t),
                TORUS_TUBE * math.sin(q_turns * t))
    return _finish(row, at)


def _space_weave(row, cycles):
    def at(p):
        t = TAU * p / row.period
        return tuple(math.sin(c * t + ph) for c, ph in zip(cycles, WEAVE_PHASES))
    return _finish(row, at)


for _p, _q in TORUS:
    _register(f"space_torus_{_p}_{_q}", _torus, _p, _q)
for _c in SPACE_WEAVES:
    _register("space_weave_" + "_".join(map(str, _c)), _space_weave, _c)


# ---- mech_: kinematic studies ----------------------------------------------
# Each member is its mechanism's own equations in units of its crank (or cam
# base) radius, sampled over eight beats and scaled to the peak as a whole.
# theta is the crank angle, 2 pi revs pip / 512.
#   piston_short / piston_long: vertical slider-crank, crank r = 1, rod
#     L = 1.2 and two revolutions (short: a quick engine) or L = 4 and one
#     revolution (long). x is the crank pin's lateral sin theta, y the
#     slider height cos theta + sqrt(L^2 - sin^2 theta) - L; the short
#     rod's slider lingers round the bottom and snaps over the top, the long
#     rod's runs nearly harmonic.
#   offset_crank: horizontal slider line 0.7 above the crank axis, r = 1,
#     L = 2.2, one revolution: x the slider, y the rod's mid point height;
#     the offset makes the out and back strokes unequal (289 : 223 pips).
#   scotch_yoke: yoke x = cos theta drives a slotted lever pivoted 1.2 below
#     the yoke line; the point is the lever tip (length 1.6), which swings on
#     an arc about the pivot, lifting at both ends of the stroke.
#   whitworth: crank r = 1 turns about a centre 0.5 above the slotted link's
#     pivot; the link (length 1) drives a ram by a rod of 2.4 along the
#     pivot's line. x is the ram, y the link tip height. The link sweeps its
#     outward half in 240 degrees of crank and returns in 120: the ram's
#     forward stroke takes twice its return.
#   elliptic_cam / two_lobe_cam / three_lobe_cam: flat-faced followers on
#     cams turning twice per loop. y is the follower lift, the cam's support
#     function h(psi); x is the contact point's travel along the face,
#     h'(psi). The elliptic cam (axes 1 and 0.6) turns about a focus: one
#     lobe per turn. The lobed cams are h = R0 + H ((1 + cos n psi)/2)^m
#     with n = 2, m = 2 and n = 3, m = 3 (R0 large enough to stay convex).
#     Their flanks are steep, so at full size the contact's sideways slide
#     would outgrow the lift; it is drawn at 0.3 (two lobes) and 0.15 (three)
#     of its size, and the x-y picture is the follower rising and falling.
#   escapement: a point on the escape wheel rim; the wheel advances one of
#     eight teeth per beat, a small recoil (pips 0-8) then a smoothstep
#     advance over pips 4-24, and rests for the rest of the beat.
#   paddle: the tip of a feathering paddle-wheel blade: the blade (0.55)
#     hangs from a rim pin (radius 1) and an eccentric rocks it 0.6 rad
#     around the vertical; three turns.
#   wobble_plate: a rim point of a plate tilted 0.45 rad on its shaft; the
#     tilt precesses three times while the plate creeps once round: a
#     circle whose depth rises and falls twice per lap.
#   rocking_beam: a beam (half length 1) rolling without slip on a drum of
#     radius 0.35, tilting 0.55 sin theta, four rocks per loop; the point is
#     the beam end on its rolling-contact curve.
#   coupled_cranks: cranks on centres 2 apart, radii 0.55 and 0.4, geared
#     1 : 2 and joined by a slotted link; the point is the link's mid point.
#   crank_rocker: Grashof four-bar, ground 1.2, crank 0.4, coupler 1.2,
#     rocker 1.0; x, y the coupler point half way along the coupler and 0.8
#     below it, whose coupler curve is a figure eight; z the rocker's swing,
#     0.3 per radian.
#   piston_balance: a short-rod slider-crank (L = 1.4, one revolution) on
#     y, whose slider lingers round the bottom and turns quickly over the
#     top, with a balance mass on a shaft geared to twice crank speed (it
#     answers the short rod's strong second-order shake). The mass swings
#     0.8 through depth, z = -0.8 cos 2 theta, and its shaft lies obliquely,
#     so 0.35 of its counter-motion shows on x against the crank pin:
#     x = sin theta - 0.35 sin 2 theta. The x-y picture is a tent, narrow
#     over the top dead centre and broad and flat along the bottom, unlike
#     the round loops of the plain pistons.
#   cam_return: a pivoted roller-follower arm on a dwell-rise-dwell-return
#     cam, two turns: cycloidal rise over 120 degrees, dwell 60, cycloidal
#     return 120, dwell 60. The point is the arm tip (length 1) rocking 0.9
#     rad upward from horizontal.

PISTON_SHORT_ROD = 1.2
PISTON_LONG_ROD = 4.0


def _crank_angle(p, revs, period=512):
    return TAU * revs * p / period


def _slider(theta, rod):
    """Slider height over the crank axis of a vertical slider-crank, r = 1."""
    s = math.sin(theta)
    return math.cos(theta) + math.sqrt(rod * rod - s * s)


def _piston(row, rod, revs):
    def at(p):
        a = _crank_angle(p, revs)
        return (math.sin(a), _slider(a, rod) - rod, 0.0)
    return _finish(row, at)


_register("mech_piston_short", _piston, PISTON_SHORT_ROD, 2)
_register("mech_piston_long", _piston, PISTON_LONG_ROD, 1)

OFFSET = 0.7
OFFSET_ROD = 2.2


@design
def mech_offset_crank(row):
    def at(p):
        a = _crank_angle(p, 1)
        pin_x, pin_y = math.cos(a), math.sin(a)
        s = pin_x + math.sqrt(OFFSET_ROD ** 2 - (pin_y - OFFSET) ** 2)
        return (s - OFFSET_ROD, 0.5 * (pin_y + OFFSET) - 0.5 * OFFSET, 0.0)
    return _finish(row, at)


@design
def mech_scotch_yoke(row):
    drop, arm = 1.2, 1.6

    def at(p):
        yoke = math.cos(_crank_angle(p, 1))
        lever = math.atan2(yoke, drop)
        return (arm * math.sin(lever), arm * math.cos(lever) - arm, 0.0)
    return _finish(row, at)


WHITWORTH_CENTRE = 0.5
WHITWORTH_LINK = 1.0
WHITWORTH_ROD = 2.4


@design
def mech_whitworth(row):
    def at(p):
        a = _crank_angle(p, 1)
        link = math.atan2(WHITWORTH_CENTRE + math.sin(a), math.cos(a))
        tip_x = WHITWORTH_LINK * math.cos(link)
        tip_y = WHITWORTH_LINK * math.sin(link)
        ram = tip_x + math.sqrt(WHITWORTH_ROD ** 2 - tip_y ** 2)
        return (ram - WHITWORTH_ROD, tip_y, 0.0)
    return _finish(row, at)


def _flat_follower(row, support, travel=1.0, revs=2):
    """Flat-faced follower: lift h(psi), and the contact point's travel
    h'(psi) (central difference of the closed profile) drawn at `travel` of
    its size."""
    eps = 1e-6
    lifts = [support(_crank_angle(p, revs)) for p in range(row.period)]
    mean = sum(lifts) / len(lifts)

    def at(p):
        psi = _crank_angle(p, revs)
        slope = (support(psi + eps) - support(psi - eps)) / (2 * eps)
        return (travel * slope, lifts[p] - mean, 0.0)
    return _finish(row, at)


@design
def mech_elliptic_cam(row):
    a, b = 1.0, 0.6
    c = math.sqrt(a * a - b * b)

    def support(psi):
        # support function of the ellipse about its focus
        return math.sqrt((a * math.cos(psi)) ** 2 + (b * math.sin(psi)) ** 2) + c * math.cos(psi)
    return _flat_follower(row, support)


def _lobed_cam(row, lobes, sharpness, travel):
    def support(psi):
        return 4.0 + ((1.0 + math.cos(lobes * psi)) / 2) ** sharpness
    return _flat_follower(row, support, travel)


# the contact travel drawn at 0.3 and 0.15 of its size (the three-lobe
# cam's steeper flanks slide the contact nearly twice as far), so that the
# lift spans 1.3 and 1.4 times the travel, where at full size it spanned
# under half of it
_register("mech_two_lobe_cam", _lobed_cam, 2, 2, 0.3)
_register("mech_three_lobe_cam", _lobed_cam, 3, 3, 0.15)


@design
def mech_escapement(row):
    teeth = 8

    def at(p):
        beat, u = divmod(p, BEAT)
        # a small recoil over the first 8 pips, then the soft advance
        advance = smoothstep((u - 4) / 20)
        if u < 8:
            advance -= 0.06 * math.sin(math.pi * u / 8)
        w = TAU * (beat + advance) / teeth
        return (math.cos(w), math.sin(w), 0.0)
    return _finish(row, at)


@design
def mech_paddle(row):
    blade, rock = 0.55, 0.6

    def at(p):
        a = _crank_angle(p, 3)
        tilt = -math.pi / 2 + rock * math.sin(a)
        return (math.cos(a) + blade * math.cos(tilt),
                math.sin(a) + blade * math.sin(tilt) + blade, 0.0)
    return _finish(row, at)


@design
def mech_wobble_plate(row):
    tilt = 0.45

    def at(p):
        spin = _crank_angle(p, 1)     # the plate creeps round once
        psi = _crank_angle(p, 3)      # the tilt precesses three times
        # rim point at plate angle `spin`, tilted about the axis at psi:
        # Rz(psi) Ry(tilt) Rz(-psi) applied to (cos spin, sin spin, 0)
        u = spin - psi
        cx, cy = math.cos(u), math.sin(u)
        tx, tz = cx * math.cos(tilt), -cx * math.sin(tilt)
        c, s = math.cos(psi), math.sin(psi)
        return (c * tx - s * cy, s * tx + c * cy, tz)
    return _finish(row, at)


@design
def mech_rocking_beam(row):
    drum, half, swing = 0.35, 1.0, 0.55

    def at(p):
        b = swing * math.sin(_crank_angle(p, 4))
        cb, sb = math.cos(b), math.sin(b)
        mid_x = -drum * sb + drum * b * cb
        mid_y = drum * cb + drum * b * sb
        return (mid_x + half * cb - half, mid_y + half * sb - drum, 0.0)
    return _finish(row, at)


@design
def mech_coupled_cranks(row):
    def at(p):
        a = _crank_angle(p, 1)
        left = (-1.0 + 0.55 * math.cos(a), 0.55 * math.sin(a))
        right = (1.0 + 0.4 * math.cos(2 * a + math.pi / 2), 0.4 * math.sin(2 * a + math.pi / 2))
        return (0.5 * (left[0] + right[0]), 0.5 * (left[1] + right[1]), 0.0)
    return _finish(row, at)


FOUR_BAR = (1.2, 0.4, 1.2, 1.0)  # ground, crank, coupler, rocker


def _four_bar(a):
    """Crank pin B and rocker pin C of the crank-rocker at crank angle a
    (open branch: C above the ground line)."""
    g, crank, coupler, rocker = FOUR_BAR
    bx, by = crank * math.cos(a), crank * math.sin(a)
    dx, dy = g - bx, -by
    d = math.hypot(dx, dy)
    along = (coupler ** 2 - rocker ** 2 + d * d) / (2 * d)
    h = math.sqrt(coupler ** 2 - along ** 2)
    ux, uy = dx / d, dy / d
    return (bx, by), (bx + along * ux - h * uy, by + along * uy + h * ux)


@design
def mech_crank_rocker(row):
    g = FOUR_BAR[0]

    def at(p):
        (bx, by), (cx, cy) = _four_bar(_crank_angle(p, 1))
        ex, ey = cx - bx, cy - by
        px, py = bx + 0.5 * ex + 0.8 * ey, by + 0.5 * ey - 0.8 * ex
        return (px, py, 0.3 * math.atan2(cy, cx - g))
    values = sample_curve(row.period, at)
    mean = [sum(v[i] for v in values) / len(values) for i in range(3)]
    return scale_to_peak([tuple(c - m for c, m in zip(v, mean)) for v in values], row.peak)


PISTON_BALANCE_ROD = 1.4
# the balance mass's swing on its twice-speed shaft: lateral, depth
BALANCE_SWING = (0.35, 0.8)


@design
def mech_piston_balance(row):
    rod = PISTON_BALANCE_ROD
    lateral, depth = BALANCE_SWING

    def at(p):
        a = _crank_angle(p, 1)
        return (math.sin(a) - lateral * math.sin(2 * a), _slider(a, rod) - rod,
                -depth * math.cos(2 * a))
    return _finish(row, at)


def _cycloidal(u):
    """Cycloidal rise 0 -> 1 over u in [0, 1], zero speed and acceleration
    at both ends."""
    return u - math.sin(TAU * u) / TAU


@design
def mech_cam_return(row):
    swing = 0.9

    def at(p):
        deg = (720.0 * p / row.period) % 360.0
        if deg < 120:
            lift = _cycloidal(deg / 120)
        elif deg < 180:
            lift = 1.0
        elif deg < 300:
            lift = 1.0 - _cycloidal((deg - 180) / 120)
        else:
            lift = 0.0
        arm = swing * lift
        return (math.cos(arm) - 1.0 + 0.4, math.sin(arm) - 0.45, 0.0)
    return _finish(row, at)


# ---- euclid_k_n: Euclidean accents on n eighths ----------------------------
# The loop is n eighth notes (P = 32 n). The k onsets are the Bjorklund
# rhythm E(k, n) on that eighth grid, each a hit peaking on its onset pip
# (6-pip rise, decay to the next onset or 40 pips at most). Sides alternate
# from onset to onset, +x first; the first onset is the phrase accent (full
# size, high lift on y), the others are 0.6 of it with a low lift. For odd
# k the last onset and the next loop's first share a side. Members vary k
# and n: sparse (2 of 5, 3 of 10) to dense (7 of 12, 11 of 24).

EUCLID = [(2, 5), (3, 7), (3, 10), (4, 9), (4, 11), (5, 9), (5, 11), (5, 13),
          (5, 14), (6, 13), (7, 12), (7, 15), (7, 17), (8, 19), (9, 20), (11, 24)]


def _euclid(row, k, n):
    onsets = [EIGHTH * s for s in bjorklund(k, n)]
    x = _lane_hits(row.period, [(o, (1.0 if i == 0 else 0.6) * (-1) ** i)
                                for i, o in enumerate(onsets)], 6, 40)
    y = _lane_hits(row.period, [(o, 0.7 if i == 0 else 0.25)
                                for i, o in enumerate(onsets)], 6, 40)
    return scale_to_peak(lanes(row.period, x, y), row.peak)


for _k, _n in EUCLID:
    _register(f"euclid_{_k}_{_n}", _euclid, _k, _n)


# ---- poly_a_b: two pulse trains over eight beats ---------------------------
# The left lane has a pulses and the right lane b pulses in the 512-pip loop,
# pulse k on the nearest pip of 512 k / a (or b); both start together on the
# shared boundary, pip 0, and the pairs are coprime, so that is their only
# common onset. A left pulse leans hard left (-x) and lifts y; a right pulse
# leans a little right (+x, half as far) and pushes through depth (z), so y
# carries the left lane alone and z the right lane alone. Each pulse there
# rises 8 pips into its onset and decays over 0.6 of its lane's spacing (64
# pips at most); the first pulse of each lane is full size, the rest 0.7.
# On x the two lanes take turns: every onset of either lane is one lean, and
# each lean has eased back to the centre before the next onset's rise (its
# decay capped as on its own lane; where two onsets fall closer than 16
# pips, the rise shortens to half the gap). So no slow left decay can hide
# or shift a right lean: x dips at every left onset and peaks at every
# right one, on the onset pip, and the shared downbeat leans left by the
# difference, -1 + 0.5. Members vary a (2 to 7) against b (5 to 10).

POLY = [(2, 5), (2, 7), (2, 9), (3, 5), (3, 7), (3, 8), (3, 10), (4, 5),
        (4, 7), (4, 9), (5, 6), (5, 7), (5, 8), (5, 9), (6, 7), (7, 8)]

POLY_ATTACK = 8


def _pulses(period, count):
    """(onset, amplitude, longest decay) of a train of `count` pulses."""
    decay = min(0.6 * period / count, 64)
    return [(nearest_pip(period * k, count), 1.0 if k == 0 else 0.7, decay)
            for k in range(count)]


def _pulse_lane(period, pulses):
    return hit_lane(period, [(o, amp, POLY_ATTACK, d) for o, amp, d in pulses])


def _turn_taking(period, *trains):
    """One lane of the trains' pulses that never overlap: pulses on one pip
    merge (amplitudes add, the shorter decay), and each decays out before
    the next one's rise begins."""
    merged = {}
    for o, amp, d in (p for train in trains for p in train):
        a0, d0 = merged.get(o, (0.0, d))
        merged[o] = (a0 + amp, min(d0, d))
    onsets = sorted(merged)
    gaps = [(onsets[(i + 1) % len(onsets)] - o) % period or period
            for i, o in enumerate(onsets)]
    rises = [min(POLY_ATTACK, gaps[i - 1] // 2) for i in range(len(onsets))]
    return hit_lane(period, [
        (o, merged[o][0], rises[i],
         min(merged[o][1], gaps[i] - rises[(i + 1) % len(onsets)]))
        for i, o in enumerate(onsets)])


def _poly(row, a, b):
    n = row.period
    left, right = _pulses(n, a), _pulses(n, b)
    x = _turn_taking(n, [(o, -amp, d) for o, amp, d in left],
                     [(o, 0.5 * amp, d) for o, amp, d in right])
    y = [0.7 * v for v in _pulse_lane(n, left)]
    return scale_to_peak(lanes(n, x, y, _pulse_lane(n, right)), row.peak)


for _a, _b in POLY:
    _register(f"poly_{_a}_{_b}", _poly, _a, _b)


# ---- meter_<groups>: eighth-note groups, leaning side to side --------------
# One bar of the groups (P = 32 x their sum). Each group start leans to a
# side, +x for the first group and alternating after it, rising 10 pips into
# the start and easing back to the centre by the next group's rise; it also
# nods forward on z, the bar's downbeat fully and later starts at 0.45. The
# other eighths tick on y at 0.3, quieter than any lean. With an odd number
# of groups the last group and the next bar's first lean the same way, each
# from the centre. Members vary the group sizes and their order (2+3 vs 3+2
# vs 3+2+2 ...), so the leans fall at different eighths.

METERS = [(2, 3), (3, 2), (3, 2, 2), (2, 3, 2), (3, 4), (4, 3), (2, 2, 2, 3),
          (2, 3, 2, 2), (3, 2, 3, 2), (3, 3, 2, 3), (2, 2, 3, 2, 3), (3, 3, 3, 2),
          (4, 3, 3), (3, 4, 4), (2, 3, 3, 2, 3), (3, 3, 3, 4)]


def _meter(row, groups):
    n = row.period
    starts = [EIGHTH * sum(groups[:i]) for i in range(len(groups))]
    x = _lane_hits(n, [(s, (-1.0) ** i) for i, s in enumerate(starts)], 10, n)
    z = _lane_hits(n, [(s, 1.0 if i == 0 else 0.45) for i, s in enumerate(starts)], 10, 40)
    ticks = [e for e in range(0, n, EIGHTH) if e not in starts]
    y = _lane_hits(n, [(t, 0.3) for t in ticks], 5, 16)
    return scale_to_peak(lanes(n, x, y, z), row.peak)


for _g in METERS:
    _register("meter_" + "_".join(map(str, _g)), _meter, _g)


# ---- swing_<kind>_a_b: four swung scores ------------------------------------
# Each beat's offbeat sits at a/b of the beat: pip 64 a / b rounded to the
# nearest pip (3/5 -> 38, 2/3 -> 43, 5/7 -> 46, 3/4 -> 48). A kind is a score
# of eight beats written as data: per beat, the downbeat's and the offbeat's
# (x, y, z) gesture, or None for a rest. Hits rise 5 pips into the onset;
# a downbeat rings for at most the long part of the beat (a/b of it), an
# offbeat for at most the short part, and neither past the next hit of its
# lane, so the swing ratio shapes every hit, not only where the offbeat
# falls. The peak falls on the score's loudest hit.
#   push: offbeats push through depth (+z), the pushes into beats 4 and 8
#     strongest, and lean x right in bar one, left in bar two; downbeats
#     only dip y.
#   answer (D 2): downbeats call on +x (every beat of bar one, beats 5 and
#     7 of bar two), offbeats answer on -x with a lift on y, growing
#     through the phrase.
#   skip: downbeats step side to side (+-x); offbeats hop (y, with depth)
#     on beats 1, 2, 4, 5, 7 and 8, skipping 3 and 6.
#   shuffle: downbeats swing x side to side, every offbeat lifts y and pulls
#     x back, and the offbeats of the backbeats (2, 4, 6, 8) kick z.

SWING_RATIOS = [(3, 5), (2, 3), (5, 7), (3, 4)]

SWING_SCORES = {
    "push": [((0.0, -0.4, 0.0), (0.5 * (1 if b < 4 else -1), 0.0,
                                 1.0 if b in (2, 6) else 0.65))
             for b in range(8)],
    "answer": [((0.6, 0.0, 0.0) if b < 4 or b in (4, 6) else None,
                (-0.6 - 0.06 * b, 0.35 + 0.08 * b, 0.0)) for b in range(8)],
    "skip": [((0.45 * (-1) ** b, 0.0, 0.0),
              (0.0, 1.0, 0.6) if b not in (2, 5) else None) for b in range(8)],
    "shuffle": [((0.6 * (-1) ** b, 0.0, 0.0),
                 (-0.4 * (-1) ** b, 0.8, 1.0 if b % 2 else 0.0)) for b in range(8)],
}

SWING_ATTACK = 5


def _swing(row, kind, a, b):
    n = row.period
    off = nearest_pip(BEAT * a, b)
    events = []  # (onset, gesture, longest decay)
    for beat, (down, up) in enumerate(SWING_SCORES[kind]):
        if down:
            events.append((BEAT * beat, down, off))
        if up:
            events.append((BEAT * beat + off, up, BEAT - off))
    axes = []
    for i in range(3):
        mine = [(o, v[i], cap) for o, v, cap in events if v[i]]
        if not mine:
            axes.append([0.0] * n)
            continue
        onsets = [o for o, _, _ in mine]
        decays = chained(onsets, n, SWING_ATTACK)
        axes.append(hit_lane(n, [(o, amp, SWING_ATTACK, min(cap, d))
                                 for (o, amp, cap), d in zip(mine, decays)]))
    return scale_to_peak(lanes(n, *axes), row.peak)


for _a, _b in SWING_RATIOS:
    for _kind in SWING_SCORES:
        _register(f"swing_{_kind}_{_a}_{_b}", _swing, _kind, _a, _b)


# ---- stick_study_01 to 16: R/L stickings and their answers -----------------
# Each study is a sticking over four beats on its grid (strokes per beat),
# then the same sticking with hands swapped over the next four. R strokes
# are +x and L strokes -x, sin^2 strokes peaking on the grid pips (nearest
# pip). The first stroke of each group (the groups are the words below) is
# the accent: full size with a lift on y; the other strokes are taps at 0.45
# with no lift. The sixteen span eighths, triplets, sixteenths, quintuplets
# and sextuplets, with group lengths from 2 to 6:
#   01 eighths      RLL RLL RL            09 sixteenths   RLL RLL RLL RLL RL RL
#   02 eighths      RLRR LRLL             10 sixteenths   RRLLR LLRRL RRLLRR
#   03 eighths      RR LRL RLL            11 sixteenths   RLLR LRRL RLLR LRRL
#   04 triplets     RLL RLL RLL RLL       12 sixteenths   RRLRLL RRLRLL RLRL
#   05 triplets     RLR LRL RLR LRL       13 quintuplets  RLRRL LRLLR RLRRL LRLLR
#   06 triplets     RLRLL RLRLL RL        14 sextuplets   RLRLRR LRLRLL RLRLRR LRLRLL
#   07 triplets     RRLL RRLL RLRL        15 sextuplets   RLRRL RLRRL RLRRL RLRRL RLRL
#   08 sixteenths   RLRR LRLL RLRR LRLL   16 sextuplets   RRLL RRLL RRLL RLRL RLRL RLRL

STICK_STUDIES = [
    (2, "RLL RLL RL"), (2, "RLRR LRLL"), (2, "RR LRL RLL"),
    (3, "RLL RLL RLL RLL"), (3, "RLR LRL RLR LRL"), (3, "RLRLL RLRLL RL"),
    (3, "RRLL RRLL RLRL"), (4, "RLRR LRLL RLRR LRLL"),
    (4, "RLL RLL RLL RLL RL RL"), (4, "RRLLR LLRRL RRLLRR"),
    (4, "RLLR LRRL RLLR LRRL"), (4, "RRLRLL RRLRLL RLRL"),
    (5, "RLRRL LRLLR RLRRL LRLLR"), (6, "RLRLRR LRLRLL RLRLRR LRLRLL"),
    (6, "RLRRL RLRRL RLRRL RLRRL RLRL"), (6, "RRLL RRLL RRLL RLRL RLRL RLRL"),
]

SWAP = str.maketrans("RL", "LR")


def _stick_study(row, per_beat, sticking):
    n = row.period
    half = sticking + " " + sticking.translate(SWAP)
    strokes = []
    for group in half.split():
        strokes += [(hand, i == 0) for i, hand in enumerate(group)]
    count = len(strokes)
    assert count == 8 * per_beat
    length = 2 * int(0.9 * BEAT / per_beat / 2)
    centres = [on_pip(k, count, n) for k in range(count)]

    def at(p):
        x = y = 0.0
        # only the strokes around p: the k whose centre is within one stroke
        k0 = int(p * count / n)
        for k in (k0 - 1, k0, k0 + 1, k0 + 2):
            hand, accent = strokes[k % count]
            e = stroke(p, centres[k % count], length, n)
            if e:
                amp = 1.0 if accent else 0.45
                x += (amp if hand == "R" else -amp) * e
                y += 0.6 * e if accent else 0.0
        return (x, y, 0.0)
    return _finish(row, at)


for _i, (_per_beat, _sticking) in enumerate(STICK_STUDIES, 1):
    _register(f"stick_study_{_i:02d}", _stick_study, _per_beat, _sticking)


# ---- gesture_<move>: single-point gestures ---------------------------------
# Each move is a short choreography for one point over eight beats, either
# poses joined by smoothstep moves (the point stops on every pose; a repeated
# pose is a hold) or a closed curve. The section per move says how it plays
# its words.

def _poses(period, keys):
    """Piecewise smoothstep between (pip, (x, y, z)) poses, wrapping from the
    last pose back to the first at pip `period`."""
    keys = sorted(keys)
    times = [t for t, _ in keys] + [keys[0][0] + period]
    poses = [v for _, v in keys] + [keys[0][1]]

    def at(p):
        t = p if p >= times[0] else p + period
        i = 0
        while times[i + 1] <= t:
            i += 1
        u = smoothstep((t - times[i]) / (times[i + 1] - times[i]))
        a, b = poses[i], poses[i + 1]
        return tuple(a[j] + (b[j] - a[j]) * u for j in range(3))
    return at


def _register_gesture(move, fn):
    _register(f"gesture_{move}", _finish, fn)


# side_reach: from the centre, reach out right (with a slight lift), hold,
# come back; then the same to the left.
_register_gesture("side_reach", _poses(512, [
    (0, (0, 0, 0)), (48, (0, 0, 0)), (112, (1, 0.2, 0)), (176, (1, 0.2, 0)),
    (240, (0, 0, 0)), (304, (0, 0, 0)), (368, (-1, 0.2, 0)), (432, (-1, 0.2, 0))]))

# cross_reach: one flowing stroke per bar through four waypoints: the point
# crosses low over the body to the far side, swings up and reaches high and
# out on its own side, then sweeps back through the centre; bar two mirrors
# bar one (periodic Catmull-Rom, so the path never stops).
_CROSS_KEYS = [(0, (0.0, 0.0)), (64, (-0.6, -0.55)), (176, (0.95, 0.85)),
               (224, (0.6, 0.95)), (256, (0.0, 0.0)), (320, (0.6, -0.55)),
               (432, (-0.95, 0.85)), (480, (-0.6, 0.95))]
_CROSS_X = [(t, v[0]) for t, v in _CROSS_KEYS]
_CROSS_Y = [(t, v[1]) for t, v in _CROSS_KEYS]


def _cross_reach(p):
    return (periodic_hermite(_CROSS_X, 512, p), periodic_hermite(_CROSS_Y, 512, p), 0.0)


_register_gesture("cross_reach", _cross_reach)


def _low_scoop(p):
    # two scoops, left to right then back, each a half ellipse under the
    # line, easing to rest at the high ends
    half, local = divmod(p, 256)
    u = smoothstep(local / 256)
    x = -math.cos(math.pi * u) * (1 if half == 0 else -1)
    return (x, 0.35 - 1.25 * math.sin(math.pi * u), 0.0)


_register_gesture("low_scoop", _low_scoop)


def _high_arc(p):
    # one high arc from left to right over five beats, then a low, flat
    # glide back over three
    if p < 320:
        u = smoothstep(p / 320)
        return (-math.cos(math.pi * u), -0.35 + 1.35 * math.sin(math.pi * u), 0.0)
    u = smoothstep((p - 320) / 192)
    return (math.cos(math.pi * u), -0.35 - 0.15 * math.sin(math.pi * u), 0.0)


_register_gesture("high_arc", _high_arc)


def _corner_taps(p):
    # visit the corners clockwise from top left, two beats each: glide there
    # in 40 pips, then tap twice outward (a 16-pip stroke at +64 and +96)
    corners = [(-0.85, 0.85), (0.85, 0.85), (0.85, -0.85), (-0.85, -0.85)]
    at = _CORNER_PATH(p)
    k = (p // 128) % 4
    tap = stroke(p, 128 * k + 64, 16, 512) + stroke(p, 128 * k + 96, 16, 512)
    cx, cy = corners[k]
    return (at[0] + 0.17 * tap * math.copysign(1, cx),
            at[1] + 0.17 * tap * math.copysign(1, cy), 0.0)


_CORNER_PATH = _poses(512, [
    (0, (-0.85, -0.85, 0)), (40, (-0.85, 0.85, 0)), (128, (-0.85, 0.85, 0)),
    (168, (0.85, 0.85, 0)), (256, (0.85, 0.85, 0)), (296, (0.85, -0.85, 0)),
    (384, (0.85, -0.85, 0)), (424, (-0.85, -0.85, 0))])
_register_gesture("corner_taps", _corner_taps)

# diagonal_touch: out from the centre along each diagonal in turn (up right,
# down left, up left, down right), a short touch and back to the centre.
_register_gesture("diagonal_touch", _poses(512, [
    (t0 + dt, v) for t0, d in zip((0, 128, 256, 384),
                                  ((1, 1), (-1, -1), (-1, 1), (1, -1)))
    for dt, v in ((0, (0, 0, 0)), (48, (0.75 * d[0], 0.75 * d[1], 0)),
                  (64, (0.75 * d[0], 0.75 * d[1], 0)), (112, (0, 0, 0)))]))

# box_return: from the centre to the top left corner, round the box
# clockwise one edge per beat, back to the centre and hold there.
_register_gesture("box_return", _poses(512, [
    (0, (0, 0, 0)), (64, (-0.8, 0.8, 0)), (128, (0.8, 0.8, 0)),
    (192, (0.8, -0.8, 0)), (256, (-0.8, -0.8, 0)), (320, (-0.8, 0.8, 0)),
    (384, (0, 0, 0))]))

# zigzag_lift: six zigzag strokes side to side, each landing a step higher,
# from low left to high right, then a smooth sweep down to the start.
_register_gesture("zigzag_lift", _poses(512, [
    (48 * k, ((-0.8 if k % 2 == 0 else 0.8), -0.9 + 0.3 * k, 0)) for k in range(7)]
    + [(400, (0.0, 0.9, 0))]))


def _duck_sway(p):
    # duck down over the first beat, sway side to side twice while low,
    # rise again over the last beat
    low = smoothstep(p / 64) - smoothstep((p - 448) / 64)
    sway = math.sin(TAU * 2 * (p - 64) / 384) if 64 <= p < 448 else 0.0
    return (0.85 * sway * low, -low + 0.15 * abs(sway) * low, 0.0)


_register_gesture("duck_sway", _duck_sway)

# push_pull: push forward through depth and hold, pull back behind the
# start and hold, twice, the body easing slightly the other way on x and
# rising a little with each push.
_register_gesture("push_pull", _poses(512, [
    (0, (0, 0, 0)), (64, (-0.25, 0.15, 1)), (112, (-0.25, 0.15, 1)),
    (176, (0.2, -0.1, -0.7)), (224, (0.2, -0.1, -0.7)), (256, (0, 0, 0)),
    (320, (0.25, 0.15, 1)), (368, (0.25, 0.15, 1)), (432, (-0.2, -0.1, -0.7)),
    (480, (-0.2, -0.1, -0.7))]))

# reach_depth: three reaches through depth, forward right, forward left, and
# a long central reach that goes highest, each returning to the start.
_register_gesture("reach_depth", _poses(512, [
    (0, (0, 0, 0)), (64, (0.5, 0.1, 1)), (96, (0.5, 0.1, 1)), (160, (0, 0, 0)),
    (224, (-0.5, 0.1, 1)), (256, (-0.5, 0.1, 1)), (320, (0, 0, 0)),
    (400, (0, 0.45, 1)), (448, (0, 0.45, 1))]))


def _bow_turn(p):
    # bow: down and forward over beats 1-2, hold, rise by beat 4; turn: a
    # full circle through the x-z plane over beats 5-8
    if p < 256:
        bow = smoothstep(p / 96) - smoothstep((p - 160) / 96)
        return (0.0, -0.9 * bow, 0.6 * bow)
    u = smoothstep((p - 256) / 256)
    return (0.8 * math.sin(TAU * u), 0.1 * math.sin(math.pi * u),
            0.4 * (1 - math.cos(TAU * u)) * -1)


_register_gesture("bow_turn", _bow_turn)


def _heel_toe(p):
    # per two beats on one side: step out (x), toe tap up, heel tap down,
    # then the other side
    side = 0.7 * (_HEEL_TOE_SIDE(p)[0])
    y = 0.0
    for beat in range(0, 512, 128):
        y += 0.8 * stroke(p, beat + 48, 24, 512) - 0.8 * stroke(p, beat + 96, 24, 512)
    return (side, y, 0.0)


_HEEL_TOE_SIDE = _poses(512, [(0, (-1, 0, 0)), (32, (1, 0, 0)), (128, (1, 0, 0)),
                              (160, (-1, 0, 0)), (256, (-1, 0, 0)), (288, (1, 0, 0)),
                              (384, (1, 0, 0)), (416, (-1, 0, 0))])
_register_gesture("heel_toe", _heel_toe)


def _hop_answer(p):
    # three hops straight up (parabolic flights of 48 pips on beats 1, 2 and
    # 3), then a lateral answer: a swing right, left and home over beats 5-8
    y = 0.0
    for start in (0, 64, 128):
        u = (p - start) / 48
        if 0 < u < 1:
            y += 4 * u * (1 - u)
    x = 0.0
    if 256 <= p:
        u = (p - 256) / 256
        x = math.sin(TAU * u) * math.sin(math.pi * u) ** 0.5
    return (0.9 * x, y - 0.15 * abs(x), 0.0)


_register_gesture("hop_answer", _hop_answer)


def _spiral_reach(p):
    # three turns in the x-y plane whose radius widens from 0.15 to 1 over
    # six beats while the point reaches forward in depth, then winds in and
    # draws back over the last two
    u = p / 512
    grow = smoothstep(u / 0.75) - smoothstep((u - 0.75) / 0.25)
    r = 0.15 + 0.85 * grow
    a = TAU * 3 * u
    return (r * math.cos(a), r * math.sin(a), 0.9 * grow)


_register_gesture("spiral_reach", _spiral_reach)

# diamond_depth: a diamond laid in the x-z plane: front, right, back, left
# vertices, two beats per edge and a brief stop on each, lifting slightly
# at the front vertex.
_register_gesture("diamond_depth", _poses(512, [
    (0, (0, 0.25, 1)), (24, (0, 0.25, 1)), (128, (1, 0, 0)), (152, (1, 0, 0)),
    (256, (0, -0.1, -1)), (280, (0, -0.1, -1)), (384, (-1, 0, 0)), (408, (-1, 0, 0))]))
