"""Table designs of the continuum vertex-path families: tour_, scan_, reach_,
packet_ and dwell_phrase_.

Each family is one function of a member's parameters; the tables below the
family's section comment list every member's set. Holds and dwells are runs
of exactly equal entries, so a hold of h pips is h + 1 equal entries (h zero
steps). Tours and scans are scaled to their row's exact peak; the reaches,
packets and dwell phrases sample a continuous curve whose peak between pips,
found on a fine grid around the highest pips, is 0.82.
"""

from __future__ import annotations

import math

from blocks import TAU, Designs, scale_to_peak, sha256_unit, smoothstep

TABLES = Designs()


def _register(make, members):
    """One table design per member: make(row, **params)."""
    for name, params in members.items():
        TABLES[name] = (lambda params: lambda row: make(row, **params))(params)


# ---- shared pieces -----------------------------------------------------------

def _ease(kind: str, u: float) -> float:
    """Ease in and out over [0, 1], clamped: zero slope at both ends."""
    if u <= 0.0:
        return 0.0
    if u >= 1.0:
        return 1.0
    if kind == "smooth":
        return u * u * (3.0 - 2.0 * u)
    if kind == "quintic":
        return u * u * u * (u * (6.0 * u - 15.0) + 10.0)
    return 0.5 - 0.5 * math.cos(math.pi * u)  # "sine"


def _lerp(a, b, s):
    return tuple(a[i] + (b[i] - a[i]) * s for i in range(3))


def _peak_082(period: int, fn, peak: float = 0.82):
    """fn(t) at every pip, scaled by one factor so that the curve's largest
    |component| between pips is `peak`. Pips within 0.5 % of the largest
    sampled value (except inside a still run) are refined on a 1/32-pip grid
    either side; the table's own peak is then `peak` or a hair below it."""
    values = [fn(float(p)) for p in range(period)]
    tops = [max(abs(c) for c in v) for v in values]
    top = max(tops)
    true = top
    for p, t in enumerate(tops):
        # inside a run of equal pips (a hold) the curve is flat between them
        flat = tops[p - 1] == t == tops[(p + 1) % period]
        if t >= 0.995 * top and not flat:
            for j in range(1, 32):
                for q in (p + j / 32, p - j / 32):
                    true = max(true, max(abs(c) for c in fn(q % period)))
    k = peak / true
    return [(x * k, y * k, z * k) for x, y, z in values]


def _settle(v: float, omega: float, beta: float) -> float:
    """Damped ringing from 1 at v = 0 (zero slope there) to exactly 0 at
    v = 1, where a smoothstep window over the last half closes it with zero
    slope: the step response of a damped spring, cut to a finite time."""
    if v <= 0.0:
        return 1.0
    if v >= 1.0:
        return 0.0
    ring = math.exp(-beta * v) * (math.cos(omega * v) + beta / omega * math.sin(omega * v))
    return ring * (1.0 - smoothstep((v - 0.5) / 0.5))


def _open_spline(points, u: float):
    """Catmull-Rom through `points` (2-D) at u in [0, 1], one equal share of
    u per segment; the end tangents mirror the neighbouring point."""
    n = len(points) - 1
    s = min(max(u, 0.0), 1.0) * n
    i = min(int(s), n - 1)
    f = s - i
    p1, p2 = points[i], points[i + 1]
    p0 = points[i - 1] if i > 0 else tuple(2 * a - b for a, b in zip(p1, p2))
    p3 = points[i + 2] if i + 2 <= n else tuple(2 * a - b for a, b in zip(p2, p1))
    f2, f3 = f * f, f * f * f
    return tuple(0.5 * (2 * b + (c - a) * f + (2 * a - 5 * b + 4 * c - d) * f2
                        + (3 * b - a - 3 * c + d) * f3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


# ---- tour_ -------------------------------------------------------------------
# tour_n_k visits n vertices in the order of the star polygon {n/k}: visit i
# dwells still on vertex i k mod n, then an eased move (the member's easing)
# carries it to the next vertex along a slightly bowed edge. The vertices sit
# at equal angles 2 pi j / n but on a rotated ellipse (axis ratio `aspect`,
# major axis at `tilt` degrees) whose radii are further varied by SHA-256 of
# "name:j" (`wobble`), so they never lie on a circle. Dwells alternate long and
# short. An odd n tours its star twice in the loop (2 n visits), so that the
# alternation also holds across the seam and every vertex is held once long
# and once short; an even n (odd k) tours it once. `dwell` is the share of the
# loop spent still, `ratio` the long : short length; the many-vertex stars
# with long edges (9_4, 11_4, 13_4, 13_5) spend less of the loop still, so
# their moves have the time to cross the figure without a jump. The deep
# members also give each vertex a depth of `depth` sin(3 theta - tilt).

TOURS = {
    # (n, k): dwell share, long:short, aspect, tilt deg, wobble, easing, bow, depth
    (5, 2): (0.55, 3.0, 0.62, 15, 0.10, "smooth", 0.00, 0.0),
    (7, 2): (0.40, 2.0, 0.80, -30, 0.18, "quintic", 0.05, 0.0),
    (7, 3): (0.60, 4.0, 0.50, 60, 0.06, "sine", -0.03, 0.0),
    (8, 3): (0.45, 1.7, 0.70, 0, 0.15, "smooth", 0.06, 0.0),
    (9, 2): (0.35, 2.5, 0.85, 80, 0.20, "sine", 0.00, 0.0),
    (9, 4): (0.38, 3.5, 0.58, -50, 0.08, "quintic", 0.03, 0.0),
    (10, 3): (0.42, 2.2, 0.66, 35, 0.14, "smooth", -0.05, 0.0),
    (11, 2): (0.38, 1.8, 0.75, -10, 0.16, "quintic", 0.04, 0.0),
    (11, 3): (0.45, 3.0, 0.55, 25, 0.10, "sine", 0.00, 0.55),
    (11, 4): (0.34, 2.0, 0.80, -65, 0.12, "smooth", 0.03, 0.40),
    (12, 5): (0.40, 4.0, 0.60, 5, 0.16, "quintic", -0.03, 0.70),
    (13, 2): (0.36, 2.4, 0.72, 45, 0.20, "smooth", 0.05, 0.35),
    (13, 3): (0.50, 1.8, 0.52, -20, 0.07, "sine", 0.00, 0.60),
    (13, 4): (0.32, 3.2, 0.86, 70, 0.14, "sine", 0.04, 0.45),
    (13, 5): (0.28, 2.6, 0.64, -40, 0.11, "smooth", -0.04, 0.65),
    (14, 3): (0.34, 1.6, 0.68, 90, 0.18, "sine", 0.04, 0.50),
}


def _tour(row, n, k, dwell, ratio, aspect, tilt, wobble, ease, bow, depth):
    period = row.period
    visits = n if n % 2 == 0 else 2 * n
    both = round(dwell * 2 * period / visits)
    long_ = round(both * ratio / (1 + ratio))
    lengths = [long_ if i % 2 == 0 else both - long_ for i in range(visits)]
    moving = period - sum(lengths)
    starts = [sum(lengths[:i]) + (2 * i * moving + visits) // (2 * visits)
              for i in range(visits + 1)]
    tilt = math.radians(tilt)
    verts = []
    for j in range(n):
        th = TAU * j / n
        c, s = math.cos(th - tilt), math.sin(th - tilt)
        r = (1.0 + wobble * sha256_unit(f"{row.name}:{j}")) / math.sqrt(c * c + (s / aspect) ** 2)
        verts.append((r * math.cos(th), r * math.sin(th), depth * math.sin(3 * th - tilt)))
    out = []
    for i in range(visits):
        a = verts[i * k % n]
        b = verts[(i + 1) * k % n]
        hold_end = starts[i] + lengths[i]
        out += [a] * (hold_end - starts[i])
        span = starts[i + 1] - hold_end
        # the bow pushes the edge sideways, perpendicular to it in the plane
        nx, ny = -(b[1] - a[1]), b[0] - a[0]
        for p in range(span):
            u = p / span
            e = _ease(ease, u)
            side = bow * math.sin(math.pi * e)
            v = _lerp(a, b, e)
            out.append((v[0] + side * nx, v[1] + side * ny, v[2]))
    return scale_to_peak(out, row.peak)


_register(lambda row, nk, params: _tour(row, *nk, *params),
          {f"tour_{n}_{k}": {"nk": (n, k), "params": p} for (n, k), p in TOURS.items()})


# ---- scan_ -------------------------------------------------------------------
# scan_<kind>_<count>: `count` rows swept alternately left-to-right and back,
# each eased from end to end, joined by rounded U-turns that bulge outward.
# After the last row an explicit return travels outside the scanned field,
# round its outer contour (a squircle 1.3 x 1.0 about the field of 1 x 0.65),
# back to the start: from a right-hand end it rises round the right side and
# passes over the top row; from a left-hand end it runs up outside the left
# side.
# The kinds: `flat` rows are level and evenly spaced; `bowed` rows sag in
# the middle; `tilted` rows slope, all parallel; `depth` rows are level and
# recede row by row in z and narrow as they go back (`taper`), the return
# bringing z forward again. Kinds differ in their time split between rows,
# turns and the return (row : turn : return weights below), so equal counts of
# different kinds do not share an x lane.

SCAN_KINDS = {
    # row weight, turn weight, return weight, easing, bow, tilt, depth, turn
    # bulge, taper
    "flat": (1.0, 0.45, 1.6, "smooth", 0.0, 0.0, 0.0, 0.12, 0.0),
    "bowed": (1.0, 0.25, 1.1, "sine", 0.22, 0.0, 0.0, 0.08, 0.0),
    "tilted": (1.0, 0.60, 2.2, "quintic", 0.0, 0.22, 0.0, 0.16, 0.0),
    "depth": (1.0, 0.35, 1.4, "smooth", 0.0, 0.0, 0.9, 0.10, 0.3),
}

_FIELD_W, _FIELD_H = 1.0, 0.65
_OUTER_W, _OUTER_H = 1.3, 1.0


def _squircle(phi):
    c, s = math.cos(phi), math.sin(phi)
    return (_OUTER_W * math.copysign(abs(c) ** 0.5, c), _OUTER_H * math.copysign(abs(s) ** 0.5, s))


def _scan(row, kind, count):
    w_row, w_turn, w_ret, ease, bow, tilt, depth, bulge, taper = SCAN_KINDS[kind]
    period = row.period
    h = _FIELD_H - (bow if bow else 0.0) / 2 - tilt
    levels = [h - 2 * h * j / (count - 1) for j in range(count)]
    depths = [depth * (2 * j / (count - 1) - 1) for j in range(count)]

    def on_row(j, big_x):
        y = levels[j] + tilt * big_x - bow * (1 - big_x * big_x) + bow / 2
        return (_FIELD_W * (1 - taper * j / (count - 1)) * big_x, y, depths[j])

    # segments in order: row 0, turn 0, row 1, ..., row count-1, return
    weights = []
    for j in range(count):
        weights.append(w_row)
        weights.append(w_turn if j < count - 1 else w_ret)
    total = sum(weights)
    bounds = [0]
    acc = 0.0
    for wgt in weights:
        acc += wgt
        bounds.append(math.floor(period * acc / total + 0.5))

    end_side = 1 if count % 2 else -1
    e_pt = on_row(count - 1, end_side)
    s_pt = on_row(0, -1)
    # the return's way points on the outer contour, from the end's corner to
    # the start's, turning the outer way round the field
    phi_e = math.atan2(e_pt[1] / _OUTER_H, e_pt[0] / _OUTER_W)
    phi_s = math.atan2(s_pt[1] / _OUTER_H, s_pt[0] / _OUTER_W)
    if end_side > 0:
        sweep = (phi_s - phi_e) % TAU
    else:
        sweep = -((phi_e - phi_s) % TAU)
    steps = max(2, round(abs(sweep) / (math.pi / 6)))
    way = ([e_pt[:2]] + [_squircle(phi_e + sweep * i / steps) for i in range(1, steps)]
           + [s_pt[:2]])

    out = []
    for seg in range(2 * count):
        a, b = bounds[seg], bounds[seg + 1]
        j = seg // 2
        for p in range(a, b):
            u = (p - a) / (b - a)
            e = _ease(ease, u)
            if seg % 2 == 0:
                d = 1 if j % 2 == 0 else -1
                out.append(on_row(j, d * (2 * e - 1)))
            elif j < count - 1:
                side = 1 if j % 2 == 0 else -1
                a_pt, b_pt = on_row(j, side), on_row(j + 1, side)
                v = _lerp(a_pt, b_pt, e)
                s = math.sin(math.pi * u)
                out.append((v[0] + side * bulge * s * s, v[1], v[2]))
            else:
                x, y = _open_spline(way, e)
                out.append((x, y, depths[-1] + (depths[0] - depths[-1]) * e))
    return scale_to_peak(out, row.peak)


_register(_scan, {f"scan_{kind}_{c}": {"kind": kind, "count": c}
                  for c in (3, 4, 5, 6) for kind in SCAN_KINDS})


# ---- reach_ ------------------------------------------------------------------
# reach_<kind>_<count>: `count` separate reaches out of the shared centre (the
# origin) and back into it, one per equal slot of the loop; each takes the
# kind's share of its slot and the point rests exactly on the centre for the
# rest. Every reach starts and ends with zero speed, so no reset jumps. Reach
# i points at 2 pi (i step mod count) / count turned by the kind's rotation
# and jittered by up to 0.3 of half a spacing, length 0.75 to 1; jitter and
# length come from SHA-256 of "name:i". The shapes, in the reach's own frame
# (out along a, sideways c):
#   scoop   out low and back high: a = sin^2(pi u), c = -0.45 sin(2 pi u)
#           sin(pi u), a teardrop loop, its time warped (u + 0.18 sin(2 pi u)
#           / 2 pi) so it leaves and arrives briskly and lingers round the
#           far end;
#   hook    a straight shaft out and back with a curl at its end: round the
#           tip the point swings sideways and back onto the shaft (c a
#           raised cosine over u in 0.4 to 0.7, height 0.32);
#   lift    directions in the x-z plane, y lifts 0.7 of the reach and peaks
#           before the tip (sin^2(pi u^0.75)), so out high, back low;
#   recoil  a quick eased thrust over 30 % of the reach, then a damped spring
#           back that swings RECOIL_OVERSHOOT of the reach past the centre,
#           rings once more, faintly, and settles; the swing past the centre
#           stays short, so each reach reads as one spoke and not as a line
#           through the centre.
# Steps through the directions: scoop 1 (anticlockwise), hook -1
# (clockwise), lift 2 where count is odd, recoil (count - 1) // 2 (opposite
# sides in turn).

REACH_KINDS = {
    # share of slot, rotation deg, step rule
    "scoop": (0.78, 10),
    "hook": (0.72, 55),
    "lift": (0.82, -20),
    "recoil": (0.66, 100),
}


# the recoil's first swing past the centre, as a share of its reach
RECOIL_OVERSHOOT = 0.16
_RECOIL_OMEGA = 3 * math.pi
_RECOIL_BETA = -_RECOIL_OMEGA * math.log(RECOIL_OVERSHOOT) / math.pi


def _reach_step(kind: str, count: int) -> int:
    if kind == "hook":
        return -1
    if kind == "lift":
        return 2 if count % 2 else 1
    if kind == "recoil":
        return max(1, (count - 1) // 2)
    return 1


def _reach_shape(kind: str, u: float):
    """(out, sideways, lift) of one reach at u in [0, 1]."""
    if kind == "scoop":
        w = u + 0.18 * math.sin(TAU * u) / TAU   # brisk ends, slow far end
        s = math.sin(math.pi * w)
        return (s * s, -0.45 * math.sin(TAU * w) * s, 0.0)
    if kind == "hook":
        s = math.sin(math.pi * u)
        curl = 0.5 - 0.5 * math.cos(TAU * (u - 0.4) / 0.3) if 0.4 < u < 0.7 else 0.0
        return (s * s, 0.32 * curl, 0.0)
    if kind == "lift":
        s = math.sin(math.pi * u)
        h = math.sin(math.pi * u ** 0.75)
        return (s * s, 0.0, 0.7 * h * h)
    # recoil
    if u < 0.3:
        return (_ease("smooth", u / 0.3), 0.0, 0.0)
    return (_settle((u - 0.3) / 0.7, _RECOIL_OMEGA, _RECOIL_BETA), 0.0, 0.0)


def _reach(row, kind, count):
    share, rot = REACH_KINDS[kind]
    period = row.period
    spacing = TAU / count
    step_ = _reach_step(kind, count)
    reaches = []
    for i in range(count):
        start = (2 * i * period + count) // (2 * count)
        # a whole multiple of ten pips, so the tip (u = 0.5, or 0.3 for the
        # recoil's thrust) falls on a pip
        length = 10 * round(share * period / count / 10)
        th = (math.radians(rot) + spacing * (i * step_ % count)
              + 0.15 * spacing * sha256_unit(f"{row.name}:{i}"))
        size = 0.875 + 0.125 * sha256_unit(f"{row.name}:{i}:length")
        reaches.append((start, length, math.cos(th), math.sin(th), size))

    def at(t):
        for start, length, c, s, size in reaches:
            u = (t - start) / length
            if 0.0 < u < 1.0:
                a, side, lift = _reach_shape(kind, u)
                a, side, lift = a * size, side * size, lift * size
                if kind == "lift":
                    # out along (c, s) in the x-z plane, lifted in y
                    return (a * c, lift, a * s)
                return (a * c - side * s, a * s + side * c, 0.0)
        return (0.0, 0.0, 0.0)
    return _peak_082(period, at, 0.82)


_register(_reach, {f"reach_{kind}_{c}": {"kind": kind, "count": c}
                   for c in (3, 4, 5, 7) for kind in REACH_KINDS})


# ---- packet_ -----------------------------------------------------------------
# packet_<kind>_<count>: `count` compact oscillation packets, one per equal
# slot of the 512-pip phrase, each a carrier cos(2 pi m (u - 1/2)) under a
# raised-cosine window that is exactly zero outside the packet (zero value
# and slope at both edges). Between packets the packet lane is still; the
# side motion is eased (smoothstep) and runs in the gaps:
#   alternating  vertical packets, carrier sign alternating, held on
#                alternate sides of the centre (x = +-0.6), swapping in the
#                gaps; m = 4;
#   cascading    vertical packets that shrink (0.68 per packet), quicken
#                (m = 3, 4, 5, ...) and shorten, each a step further right,
#                with a long eased return left after the last;
#   crossing     packets along diagonals that alternate +-40 degrees from
#                vertical, all through the centre so they cross; in each gap
#                the point swings out to alternate sides (x = +-0.7 sin^2)
#                and back; m = 3;
#   depth        packets in z at stations round an ellipse (0.75 x 0.55 in
#                x-y), the point easing round it station to station in the
#                gaps; m = 5.
# Packets take 0.62 of their slot (cascading: 0.7 shrinking by 0.1 a packet).

PACKET_KINDS = {
    # window share of a slot, carrier cycles
    "alternating": (0.62, 4),
    "cascading": (0.70, 3),
    "crossing": (0.62, 3),
    "depth": (0.62, 5),
}


def _packet(row, kind, count):
    share, cycles = PACKET_KINDS[kind]
    period = row.period
    slot = period / count
    packets = []   # (centre, length, amplitude, cycles, sign, angle)
    for i in range(count):
        centre = math.floor(slot * (i + 0.5) + 0.5)
        if kind == "cascading":
            # packets bunch up towards the start, leaving a long last gap
            centre = math.floor(slot * (0.4 + 0.8 * i) + 0.5)
            packets.append((centre, share * slot * (1 - 0.1 * i), 0.68 ** i,
                            cycles + i, 1.0, math.pi / 2))
        elif kind == "crossing":
            packets.append((centre, share * slot, 1.0, cycles, 1.0,
                            math.pi / 2 + math.radians(40) * (-1) ** i))
        else:
            packets.append((centre, share * slot, 1.0, cycles, (-1.0) ** i, math.pi / 2))
    windows = [(c - n / 2, c + n / 2) for c, n, *_ in packets]

    def side(i):
        """Side position held during packet i."""
        if kind == "alternating":
            return (0.6 * (-1) ** i, 0.0)
        if kind == "cascading":
            return (-0.6 + 1.2 * i / (count - 1), 0.0)
        if kind == "depth":
            phi = TAU * i / count + 0.3
            return (0.75 * math.cos(phi), 0.55 * math.sin(phi))
        return (0.0, 0.0)

    def at(t):
        for i, (centre, length, amp, m, sign, angle) in enumerate(packets):
            u = (t - centre) / length + 0.5
            if 0.0 < u < 1.0:
                w = 0.5 - 0.5 * math.cos(TAU * u)
                v = sign * amp * w * math.cos(TAU * m * (u - 0.5))
                sx, sy = side(i)
                if kind == "depth":
                    return (sx, sy, v)
                return (sx + v * math.cos(angle), sy + v * math.sin(angle), 0.0)
        # in the gap after packet i (circularly)
        for i in range(count):
            a = windows[i][1]
            b = windows[(i + 1) % count][0]
            span = (b - a) % period
            g = ((t - a) % period) / span
            if g <= 1.0:
                break
        if kind == "crossing":
            s = math.sin(math.pi * g)
            return (0.7 * (-1) ** i * s * s, 0.0, 0.0)
        e = smoothstep(g)
        if kind == "depth":
            # along the ellipse, not across it
            phi = TAU * (i + e) / count + 0.3
            return (0.75 * math.cos(phi), 0.55 * math.sin(phi), 0.0)
        p0, p1 = side(i), side((i + 1) % count)
        return (p0[0] + (p1[0] - p0[0]) * e, p0[1] + (p1[1] - p0[1]) * e, 0.0)
    return _peak_082(period, at, 0.82)


_register(_packet, {f"packet_{kind}_{c}": {"kind": kind, "count": c}
                    for c in (2, 3, 4, 5) for kind in PACKET_KINDS})


# ---- dwell_phrase_ -----------------------------------------------------------
# dwell_phrase_NN: rest at home, lift one (eased up to A), hold one, a
# transfer that carries the point across to the far side along an arc that
# dips in y and swings in z, lift two (eased up to B), hold two, then a
# settling return from B to home. Each hold is a run of equal entries lasting
# a whole number of sixteenths (16 pips); the two gestures differ in height
# and in hold length. The time left after the holds is shared by rest : lift
# one : transfer : lift two : return in the weights.
# The return settles like a damped spring, in half-swings that each start and
# end at rest: one long swing from B that carries the point `overshoot` of the
# way past home, then `rings` shorter ones (RING_LENGTH of the first), each
# RING_DECAY of the one before, onto home, where it arrives still as the loop
# closes. The long swing gets what the rings leave of the return and lasts
# at least RETURN_SWING pips, a beat and a half, so the point never snaps home.
# Home is (home x, -0.3, 0). Members (holds in pips, heights in y, x of home
# and of the two holds, z of the holds, transfer dip and z swing, rings and
# first overshoot of the return, weights, easing):

RETURN_SWING = 96
RING_LENGTH = 0.55
RING_DECAY = 0.45

DWELL_PHRASES = {
    #    H1   H2   h1    h2    home   xA     xB     zA    zB   dip   swing ring over  weights        easing
    1: (128, 48, 0.75, 0.35, -0.5, -0.42, 0.55, 0.3, -0.2, 0.20, 0.40, 2, 0.10, (1, 2, 3, 2, 3), "smooth"),
    2: (48, 160, 0.30, 0.80, 0.5, 0.42, -0.60, -0.4, 0.3, 0.10, -0.50, 3, 0.07, (2, 1, 2, 3, 4), "quintic"),
    3: (96, 32, 0.90, 0.55, 0.0, -0.10, 0.60, 0.6, 0.6, 0.35, 0.20, 1, 0.12, (1, 3, 2, 1, 2), "sine"),
    4: (32, 96, 0.45, 0.70, 0.6, 0.50, -0.40, -0.6, -0.1, 0.05, 0.60, 1, 0.05, (3, 1, 3, 1, 2), "smooth"),
    5: (192, 64, 0.60, 0.25, 0.6, 0.55, -0.50, 0.2, -0.5, 0.25, -0.30, 2, 0.08, (1, 1, 2, 2, 3), "quintic"),
    6: (64, 192, 0.20, 0.65, -0.6, -0.52, 0.45, 0.5, 0.1, 0.15, 0.45, 3, 0.14, (2, 2, 1, 1, 3), "sine"),
    7: (80, 144, 0.85, 0.40, 0.2, 0.30, -0.55, -0.2, 0.5, 0.30, -0.55, 1, 0.09, (1, 2, 4, 2, 3), "smooth"),
    8: (160, 80, 0.35, 0.95, -0.3, -0.38, 0.50, 0.0, -0.6, 0.05, 0.35, 1, 0.11, (2, 3, 2, 2, 3), "quintic"),
    9: (112, 32, 0.55, 0.85, 0.4, 0.48, -0.45, 0.4, -0.4, 0.20, -0.20, 3, 0.06, (1, 1, 1, 3, 3), "sine"),
    10: (48, 128, 0.95, 0.50, -0.4, -0.30, 0.60, -0.5, 0.2, 0.40, 0.55, 2, 0.08, (2, 1, 3, 1, 3), "smooth"),
    11: (144, 96, 0.40, 0.60, 0.0, 0.12, -0.55, 0.6, -0.3, 0.10, -0.45, 3, 0.13, (1, 2, 2, 2, 4), "quintic"),
    12: (64, 112, 0.70, 0.30, 0.55, 0.45, -0.60, -0.3, -0.6, 0.25, 0.30, 2, 0.05, (3, 2, 1, 2, 3), "sine"),
    13: (96, 176, 0.50, 0.90, -0.55, -0.48, 0.40, 0.1, 0.6, 0.15, -0.60, 1, 0.10, (1, 3, 3, 1, 3), "smooth"),
    14: (176, 48, 0.80, 0.45, 0.3, 0.38, -0.35, -0.6, 0.0, 0.30, 0.25, 2, 0.07, (2, 1, 2, 3, 3), "quintic"),
    15: (32, 64, 0.25, 0.75, -0.1, 0.0, 0.60, 0.3, 0.4, 0.05, -0.35, 2, 0.12, (1, 2, 3, 3, 3), "sine"),
    16: (128, 208, 0.65, 0.20, 0.45, 0.35, -0.55, -0.4, -0.2, 0.20, 0.50, 1, 0.06, (2, 2, 2, 1, 3), "smooth"),
}


def _spring_return(back: int, rings: int, overshoot: float):
    """r(t) over t in [0, back] pips for the settling return, 1 at B and 0 at
    home: half-swings between the turning points 1, -overshoot, +overshoot
    RING_DECAY, ..., 0, each a half cosine (still at both ends)."""
    ring = round(RING_LENGTH * back / (1 + RING_LENGTH * rings))
    first = back - rings * ring
    if first < RETURN_SWING:
        raise ValueError(f"return of {back} pips too short for {rings} rings")
    turns = [1.0] + [-overshoot * (-RING_DECAY) ** j for j in range(rings)] + [0.0]
    bounds = [0, first] + [first + ring * (j + 1) for j in range(rings)]

    def r(t):
        for j in range(rings + 1):
            if t < bounds[j + 1]:
                u = (t - bounds[j]) / (bounds[j + 1] - bounds[j])
                return turns[j] + (turns[j + 1] - turns[j]) * (0.5 - 0.5 * math.cos(math.pi * u))
        return 0.0
    return r


def _dwell_phrase(row, h1, h2, y1, y2, home_x, xa, xb, za, zb, dip, swing, rings,
                  overshoot, weights, ease):
    period = row.period
    free = period - h1 - h2
    total = sum(weights)
    cut = [0]
    acc = 0
    for wgt in weights:
        acc += wgt
        cut.append((2 * free * acc + total) // (2 * total))
    rest, lift1, transfer, lift2, back = (cut[i + 1] - cut[i] for i in range(5))
    home = (home_x, -0.3, 0.0)
    a_pt = (xa, y1, za)
    b_pt = (xb, y2, zb)
    # the transfer ends under B, at the lower of the two heights less a little
    low = (xb, min(y1, y2) - 0.15, zb)
    t1 = rest
    t2 = t1 + lift1
    t3 = t2 + h1
    t4 = t3 + transfer
    t5 = t4 + lift2
    t6 = t5 + h2
    settle = _spring_return(back, rings, overshoot)

    def at(t):
        if t < t1:
            return home
        if t < t2:
            return _lerp(home, a_pt, _ease(ease, (t - t1) / lift1))
        if t <= t3:
            return a_pt
        if t < t4:
            u = (t - t3) / transfer
            e = _ease(ease, u)
            s = math.sin(math.pi * e)
            v = _lerp(a_pt, low, e)
            return (v[0], v[1] - dip * s, v[2] + swing * s)
        if t < t5:
            return _lerp(low, b_pt, _ease(ease, (t - t4) / lift2))
        if t <= t6:
            return b_pt
        return _lerp(home, b_pt, settle(t - t6))
    return _peak_082(period, at, 0.82)


_register(lambda row, params: _dwell_phrase(row, *params),
          {f"dwell_phrase_{k:02d}": {"params": p} for k, p in DWELL_PHRASES.items()})
