"""Table designs of the continuum path families: ribbon_, contour_shaped_,
silhouette_harmonic_, spline_, surface_, braid_ and arm_coupled_.

Each family is one function of its member's parameters; the parameter set of
every member is listed as data next to the function. t = 2 pi p / P is the
loop angle. Rows whose peak is "at most" 0.82 sample a continuous curve
scaled so that its true peak (found on a 32x finer grid around the sampled
maxima) is 0.82; the ribbons and surfaces are scaled so that the table's own
peak is exactly 0.82.
"""

from __future__ import annotations

import math

from blocks import TAU, periodic_hermite, raised_cosine, sample_curve, scale_to_peak, sha256_unit
from rows_families import BRAID_MORE, PAIRS, SPLINES

TABLES = {}

AT_MOST = 0.82
FINE = 32


def design(fn):
    TABLES[fn.__name__] = fn
    return fn


def _family(names, fn):
    for name in names:
        TABLES[name] = fn


def _spow(c: float, e: float) -> float:
    """The signed power sign(c) |c|^e."""
    return math.copysign(abs(c) ** e, c) if c else 0.0


def _true_peak_scaled(period: int, at, peak: float = AT_MOST):
    """Samples of the curve at(u) (u in pips, real) on every pip, scaled so the
    curve's true peak is `peak`: each sampled local maximum of |component|
    near the table's largest is refined on a FINE-times finer grid over the
    pip on either side."""
    values = [at(float(p)) for p in range(period)]
    top = max(abs(c) for v in values for c in v)
    true = top
    for axis in range(3):
        lane = [abs(v[axis]) for v in values]
        for p in range(period):
            a = lane[p]
            if a >= 0.95 * top and a >= lane[p - 1] and a >= lane[(p + 1) % period]:
                for j in range(1 - FINE, FINE):
                    true = max(true, abs(at(p + j / FINE)[axis]))
    k = peak / true
    return [(v[0] * k, v[1] * k, v[2] * k) for v in values]


def _rotate(x: float, y: float, angle: float) -> tuple[float, float]:
    c, s = math.cos(angle), math.sin(angle)
    return (c * x - s * y, s * x + c * y)


# ---- ribbon_ ------------------------------------------------------------------
# A point rides a ribbon laid along an elliptical spine. The spine is traversed
# a times per loop; the point weaves across the ribbon b times per loop, along
# the spine's outward normal, so the a laps fill out the band. The ribbon's
# width varies along the spine (widest at the ends of the major axis, 0.35 of
# it at the flanks). The depth deflection is the same cross-ribbon offset
# times a depth gain, so depth is linked to the width and crosses zero where
# the point crosses the spine. Slim rows keep the offset in the plane (share
# 0.95, gain 0.3); deep rows turn it into depth (share 0.55, gain 1.9, a
# slightly wider ribbon), so they move z several times more.
# Per pair (a, b): the spine's minor/major axis ratio and the angle of its
# major axis, (e, psi in degrees):
RIBBON_SPINES = {
    (1, 2): (0.55, 0), (1, 3): (0.75, 30), (1, 4): (0.45, -20), (1, 5): (0.85, 60),
    (2, 3): (0.6, 15), (2, 5): (0.7, -40), (3, 4): (0.5, 45), (3, 5): (0.8, -10),
}
# (ribbon width, in-plane share of the cross offset, depth gain)
RIBBON_STYLES = {"slim": (0.3, 0.95, 0.3), "deep": (0.36, 0.55, 1.9)}


def ribbon(row):
    _, a, b, style = row.name.split("_")
    a, b = int(a), int(b)
    e, psi = RIBBON_SPINES[(a, b)]
    w0, ct, st = RIBBON_STYLES[style]
    psi = math.radians(psi)

    def at(p):
        t = TAU * p / row.period
        s = a * t
        cs, ss = math.cos(s), math.sin(s)
        nx, ny = e * cs, ss
        nn = math.hypot(nx, ny)
        width = w0 * (0.35 + 0.65 * cs * cs)
        q = width * math.sin(b * t)
        x, y = _rotate(cs + q * ct * nx / nn, e * ss + q * ct * ny / nn, psi)
        return (x, y, q * st)
    return scale_to_peak(sample_curve(row.period, at), row.peak)


_family([f"ribbon_{a}_{b}_{s}" for s in RIBBON_STYLES for a, b in PAIRS], ribbon)


# ---- contour_shaped_ ------------------------------------------------------------
# A signed-power oval: x = A spow(cos u, 2/n), y = B spow(sin u, 2/n), so n < 2
# pinches it towards a diamond and n > 2 squares it off; u starts at 45
# degrees, between the steep flanks. Local ripples: a few raised-cosine
# windows along the edge (placed in turns of the loop, none across the
# seam), inside each of which the radius ripples with k cycles. The asymmetric bow bends the oval by
# bow (1 - xh^2)(1 + skew xh), xh = x / A, heavier on one side; members 01-08
# bow in the plane (y), members 09-16 bow out of it (z) and keep a small
# planar bow. The whole contour is turned by `rot` degrees.
# (n, A, B, [(centre of a ripple window in turns, half-width in turns)],
#  ripple cycles per window, ripple depth, bow, skew, rot)
CONTOURS = {
    1: (2.0, 1.0, 0.62, [(0.125, 0.07)], 5, 0.1, 0.3, 0.6, 0),
    2: (4.0, 1.0, 0.8, [(0.3, 0.06), (0.7, 0.09)], 4, 0.09, 0.22, -0.8, 20),
    3: (1.3, 0.7, 1.0, [(0.5, 0.08)], 6, 0.1, 0.4, 0.5, 0),
    4: (6.0, 1.0, 0.5, [(0.6, 0.12)], 7, 0.08, -0.35, 0.9, -15),
    5: (2.6, 0.85, 1.0, [(0.2, 0.05), (0.45, 0.05), (0.8, 0.05)], 3, 0.12, 0.25, -0.5, 35),
    6: (1.0, 1.0, 0.75, [(0.375, 0.09)], 5, 0.1, 0.2, 1.0, 10),
    7: (3.2, 1.0, 0.9, [(0.85, 0.1)], 8, 0.07, -0.45, -0.3, 60),
    8: (1.7, 1.0, 0.45, [(0.15, 0.05), (0.55, 0.05)], 3, 0.14, 0.4, 0.2, -40),
    9: (2.2, 0.7, 1.0, [(0.25, 0.07)], 5, 0.1, 0.55, 0.7, 0),
    10: (5.0, 0.75, 1.0, [(0.5, 0.09), (0.85, 0.05)], 4, 0.09, -0.6, -0.6, 0),
    11: (1.2, 1.0, 0.85, [(0.15, 0.07)], 4, 0.12, 0.45, -1.0, 25),
    12: (3.0, 1.0, 0.55, [(0.65, 0.1)], 6, 0.09, 0.7, 0.3, -25),
    13: (1.5, 0.9, 1.0, [(0.4, 0.05), (0.88, 0.08)], 3, 0.12, -0.5, 0.9, 45),
    14: (8.0, 1.0, 0.6, [(0.1, 0.06), (0.35, 0.06), (0.6, 0.06)], 3, 0.08, 0.5, -0.4, 10),
    15: (1.1, 0.65, 1.0, [(0.75, 0.12)], 7, 0.07, 0.65, 0.5, -70),
    16: (2.8, 0.6, 1.0, [(0.1, 0.05), (0.6, 0.05)], 4, 0.1, -0.45, -0.8, -60),
}


def contour(row):
    k = int(row.name.rsplit("_", 1)[1])
    n, A, B, windows, cycles, depth, bow, skew, rot = CONTOURS[k]
    e = 2.0 / n
    rot = math.radians(rot)
    deep = row.dims == 3

    def ripple(turn):
        r = 1.0
        for centre, half in windows:
            d = (turn - centre + 0.5) % 1.0 - 0.5
            if abs(d) < half:
                r += depth * raised_cosine(0.5 + 0.5 * d / half) * math.sin(
                    math.pi * cycles * (d / half + 1.0))
        return r

    def at(p):
        # start between the steep signed-power flanks, at 45 degrees
        u = TAU * p / row.period + math.pi / 4
        r = ripple(p / row.period)
        x = A * r * _spow(math.cos(u), e)
        y = B * r * _spow(math.sin(u), e)
        xh = x / A
        bend = bow * (1.0 - xh * xh) * (1.0 + skew * xh)
        if deep:
            y += 0.25 * bend
            z = bend
        else:
            y += bend
            z = 0.0
        x, y = _rotate(x, y, rot)
        return (x, y, z)
    return _true_peak_scaled(row.period, at)


_family([f"contour_shaped_{k:02d}" for k in CONTOURS], contour)


# ---- silhouette_harmonic_ ---------------------------------------------------------
# x = sum_k A_k cos(h_k t + phi_k), y = sum_k B_k sin(h_k t + phi_{k+1}): three
# harmonics h of unequal amplitudes, and the phase of each harmonic on y is the
# phase of the next harmonic on x, so the phases cross between the axes. The
# small linked depth term is the middle harmonic of x in quadrature,
# z = 0.3 A_2 sin(h_2 t + phi_2).
# (h1, h2, h3), (A1, A2, A3), (B1, B2, B3), (phi1, phi2, phi3) in degrees
SILHOUETTES = {
    1: ((1, 2, 3), (1.0, 0.45, 0.2), (0.9, 0.3, 0.15), (0, 40, 100)),
    2: ((1, 2, 5), (1.0, 0.3, 0.15), (0.8, 0.4, 0.12), (0, 90, 30)),
    3: ((1, 3, 4), (0.9, 0.35, 0.18), (1.0, 0.22, 0.3), (20, 0, 70)),
    4: ((1, 3, 5), (1.0, 0.5, 0.1), (0.7, 0.2, 0.25), (0, 60, 150)),
    5: ((1, 4, 6), (1.0, 0.28, 0.12), (1.0, 0.35, 0.1), (45, 0, 0)),
    6: ((1, 2, 4), (0.7, 0.55, 0.25), (1.0, 0.3, 0.2), (0, 120, 60)),
    7: ((1, 3, 7), (1.0, 0.4, 0.08), (0.85, 0.25, 0.12), (0, 30, 200)),
    8: ((1, 4, 5), (1.0, 0.2, 0.3), (0.6, 0.3, 0.2), (90, 10, 40)),
    9: ((1, 5, 6), (1.0, 0.3, 0.2), (1.0, 0.12, 0.25), (0, 0, 90)),
    10: ((2, 3, 5), (1.0, 0.6, 0.25), (0.9, 0.5, 0.3), (0, 50, 110)),
    11: ((1, 2, 6), (1.0, 0.5, 0.1), (0.55, 0.45, 0.14), (30, 80, 0)),
    12: ((1, 4, 7), (1.0, 0.35, 0.15), (1.0, 0.2, 0.1), (0, 140, 20)),
    13: ((2, 3, 4), (1.0, 0.45, 0.3), (0.7, 0.6, 0.2), (0, 20, 160)),
    14: ((1, 5, 7), (0.8, 0.3, 0.2), (1.0, 0.25, 0.15), (60, 0, 100)),
    15: ((1, 3, 8), (1.0, 0.6, 0.08), (1.0, 0.15, 0.1), (0, 100, 45)),
    16: ((2, 5, 7), (1.0, 0.4, 0.35), (0.8, 0.55, 0.2), (10, 70, 0)),
}


def silhouette(row):
    h, amp_x, amp_y, phases = SILHOUETTES[int(row.name.rsplit("_", 1)[1])]
    ph = [math.radians(v) for v in phases]

    def at(p):
        t = TAU * p / row.period
        x = sum(amp_x[k] * math.cos(h[k] * t + ph[k]) for k in range(3))
        y = sum(amp_y[k] * math.sin(h[k] * t + ph[(k + 1) % 3]) for k in range(3))
        z = 0.3 * amp_x[1] * math.sin(h[1] * t + ph[1])
        return (x, y, z)
    return _true_peak_scaled(row.period, at)


_family([f"silhouette_harmonic_{k:02d}" for k in SILHOUETTES], silhouette)


# ---- spline_ --------------------------------------------------------------------
# Each shape is a closed list of control points, drawn as its name says, and
# deliberately asymmetric (no mirror line). Polygonal shapes add control
# points along every edge (the kites two, the others one), so edges stay
# nearly straight and corners rounded. Each lane is a periodic Catmull-Rom (cubic Hermite) spline: the
# tangents wrap around the seam. Segment times are unequal: each segment's
# duration is its chord length times 1 + 0.4 u, u = sha256_unit("<name>:<i>"),
# normalised to the loop. The first eight shapes are planar, the last eight
# give every control a depth as well.
def _mids(vertices, fractions=(0.5,)):
    """The closed polygon with points at `fractions` of every edge inserted."""
    out = []
    for i, v in enumerate(vertices):
        w = vertices[(i + 1) % len(vertices)]
        out.append(v)
        out.extend(tuple(a + f * (b - a) for a, b in zip(v, w)) for f in fractions)
    return out


def _crooked_cross():
    # arm lengths up, right, down, left; half-widths; each tip leans sideways
    arms = [(0.95, 0.16, 0.12), (0.55, 0.2, -0.1), (0.8, 0.14, 0.15), (0.9, 0.22, 0.05)]
    pts = []
    for k, (length, half, lean) in enumerate(arms):
        nxt = arms[(k + 1) % 4][1]
        # in the arm's own frame: along = outward, across = to the left
        local = [(length, -half + lean), (length, half + lean), (nxt, half)]
        c, s = math.cos(k * -math.pi / 2 + math.pi / 2), math.sin(k * -math.pi / 2 + math.pi / 2)
        for along, across in local:
            pts.append((c * along + s * across, s * along - c * across))
    return [(x - 0.04, y - 0.05) for x, y in pts]


def _star(radii, inner, offsets):
    pts = []
    for k, r in enumerate(radii):
        a = math.pi / 2 - TAU * k / len(radii) + offsets[k]
        pts.append((r * math.cos(a), r * math.sin(a)))
        b = a - math.pi / len(radii) + 0.5 * offsets[k]
        pts.append((inner[k] * math.cos(b), inner[k] * math.sin(b)))
    return pts


SPLINE_SHAPES = {
    "kite": _mids([(0.05, 0.95), (0.58, 0.32), (-0.04, -1.0), (-0.46, 0.4)], (0.3, 0.7)),
    "hourglass": _mids([(-0.62, 0.9), (0.55, 0.95), (0.1, 0.02), (0.66, -0.88),
                        (-0.58, -0.95), (-0.14, -0.05)]),
    "hook": [(0.22, 0.95), (0.3, 0.3), (0.28, -0.4), (0.05, -0.85), (-0.4, -0.75),
             (-0.58, -0.3), (-0.4, -0.32), (-0.12, -0.55), (0.06, -0.3), (0.04, 0.9)],
    "crown": _mids([(-0.75, -0.7), (0.72, -0.62), (0.85, 0.55), (0.38, 0.0), (0.05, 0.88),
                    (-0.3, 0.05), (-0.8, 0.62)]),
    "bow": _mids([(0.05, 0.06), (0.85, 0.6), (0.78, -0.5), (-0.06, -0.04), (-0.92, 0.48),
                  (-0.72, -0.64)]),
    "crooked_cross": _crooked_cross(),
    "asymmetric_star": _mids(_star([0.95, 0.68, 0.86, 0.58, 0.8], [0.3, 0.36, 0.26, 0.4, 0.32],
                                   [0.0, 0.12, -0.08, 0.1, -0.05])),
    "scoop": [(-0.88, 0.55), (-0.72, -0.2), (-0.3, -0.82), (0.25, -0.9), (0.7, -0.45),
              (0.82, 0.65), (0.5, 0.28), (0.1, -0.3), (-0.35, -0.2), (-0.62, 0.3)],
    "rising_kite": _mids([(0.05, 0.95, 0.7), (0.58, 0.32, 0.1), (-0.04, -1.0, -0.8),
                          (-0.46, 0.4, 0.35)], (0.3, 0.7)),
    "twisted_bow": _mids([(0.05, 0.06, 0.0), (0.85, 0.6, 0.75), (0.78, -0.5, 0.3),
                          (-0.06, -0.04, 0.0), (-0.92, 0.48, -0.35), (-0.72, -0.64, -0.8)]),
    "cup": [(0.0, 0.72, 0.62), (0.62, 0.78, 0.1), (0.05, 0.74, -0.55), (-0.66, 0.7, 0.02),
            (-0.1, 0.72, 0.6), (-0.55, 0.1, 0.35), (-0.3, -0.62, 0.2), (0.1, -0.82, 0.15),
            (0.48, -0.5, 0.3), (0.5, 0.2, 0.5)],
    "bridge": [(-0.9, 0.45, -0.25), (-0.3, 0.52, -0.3), (0.35, 0.5, -0.28), (0.92, 0.42, -0.2),
               (0.88, -0.8, 0.0), (0.7, -0.78, 0.05), (0.5, -0.05, 0.45), (0.15, 0.2, 0.7),
               (-0.3, -0.15, 0.45), (-0.52, -0.8, 0.05), (-0.9, -0.82, 0.0)],
    "double_bay": [(-0.9, 0.5, 0.0), (-0.4, 0.72, 0.1), (-0.15, 0.3, -0.6), (0.15, 0.75, 0.15),
                   (0.55, 0.8, 0.1), (0.9, 0.3, 0.0), (0.75, -0.55, 0.05), (0.3, -0.75, 0.0),
                   (0.05, -0.2, -0.45), (-0.35, -0.65, 0.1), (-0.85, -0.45, 0.05)],
    "slanted_loop": [(-0.85, -0.75, -0.6), (-0.2, -0.1, -0.2), (0.35, 0.5, 0.25),
                     (0.2, 0.9, 0.5), (-0.15, 0.65, 0.45), (0.1, 0.25, 0.15),
                     (0.75, 0.55, -0.1), (0.9, 0.2, -0.3), (0.2, -0.55, -0.55),
                     (-0.45, -0.95, -0.7)],
    "fork": [(0.06, -0.95, 0.0), (0.1, -0.15, 0.0), (0.48, 0.1, 0.4), (0.52, 0.9, 0.65),
             (0.38, 0.88, 0.6), (0.3, 0.28, 0.35), (0.2, 0.26, 0.1), (0.17, 0.95, 0.05),
             (0.03, 0.95, 0.0), (0.0, 0.26, -0.05), (-0.12, 0.26, -0.25), (-0.2, 0.85, -0.55),
             (-0.34, 0.82, -0.6), (-0.4, 0.08, -0.35), (-0.06, -0.15, 0.0), (-0.1, -0.95, 0.0)],
    "folded_crown": _mids([(-0.75, -0.7, 0.0), (0.72, -0.62, 0.0), (0.85, 0.55, 0.7),
                           (0.38, 0.0, -0.2), (0.05, 0.88, -0.75), (-0.3, 0.05, 0.2),
                           (-0.8, 0.62, 0.6)]),
}


def _spline_times(name, pts, period):
    """Control times: chord lengths weighted by 1 + 0.4 u per segment."""
    durations = []
    for i, v in enumerate(pts):
        w = pts[(i + 1) % len(pts)]
        chord = math.dist(v, w)
        durations.append(chord * (1.0 + 0.4 * sha256_unit(f"{name}:{i}")))
    total = sum(durations)
    times, t = [], 0.0
    for d in durations:
        times.append(t)
        t += period * d / total
    return times


def spline(row):
    pts = SPLINE_SHAPES[row.name[len("spline_"):]]
    n = row.period
    times = _spline_times(row.name, pts, n)
    lanes3 = [[(times[i], v[axis]) for i, v in enumerate(pts)] for axis in range(len(pts[0]))]
    if len(lanes3) == 2:
        lanes3.append(None)

    def at(p):
        return tuple(periodic_hermite(lane, n, p) if lane else 0.0 for lane in lanes3)
    return _true_peak_scaled(n, at)


_family([f"spline_{s}" for s in SPLINES], spline)


# ---- surface_ -------------------------------------------------------------------
# A point on a surface of varying radius r(lon, lat) = 1 + eps cos(m lon + beta)
# cos(lat) + 0.12 sin(lat): m lobes around the vertical axis and a fuller top.
# Longitude and latitude are coupled through the loop angle: lon = a t +
# (a / 2b) sin(b t), so the longitude slows and hurries with each latitude
# swing, and lat = lat0 sin(b t + beta). x = r cos(lat) cos(lon), y = r sin(lat),
# z = r cos(lat) sin(lon): all three coordinates carry the path. Low rows swing
# 23 degrees of latitude, wide rows 66.
# Per pair (a, b): (m, eps, beta in degrees)
SURFACE_LOBES = {
    (1, 2): (3, 0.22, 0), (1, 3): (2, 0.3, 40), (1, 4): (5, 0.18, -30), (1, 5): (4, 0.25, 70),
    (2, 3): (3, 0.2, 20), (2, 5): (2, 0.28, -50), (3, 4): (4, 0.22, 10), (3, 5): (5, 0.2, 90),
}
SURFACE_LATITUDE = {"low": 0.4, "wide": 1.15}


def surface(row):
    _, a, b, style = row.name.split("_")
    a, b = int(a), int(b)
    m, eps, beta = SURFACE_LOBES[(a, b)]
    beta = math.radians(beta)
    lat0 = SURFACE_LATITUDE[style]

    def at(p):
        t = TAU * p / row.period
        lon = a * t + a / (2 * b) * math.sin(b * t)
        lat = lat0 * math.sin(b * t + beta)
        r = 1.0 + eps * math.cos(m * lon + beta) * math.cos(lat) + 0.12 * math.sin(lat)
        c = r * math.cos(lat)
        return (c * math.cos(lon), r * math.sin(lat), c * math.sin(lon))
    return scale_to_peak(sample_curve(row.period, at), row.peak)


_family([f"surface_{a}_{b}_{s}" for s in SURFACE_LATITUDE for a, b in PAIRS], surface)


# ---- braid_ -----------------------------------------------------------------------
# The tube's centreline is an ellipse (axes 1 and e, turned by psi) centred off
# the origin at (0.14, -0.1), traversed a times. Its cross-section is an
# ellipse (0.4 across by 0.32) that rolls once around the tube per loop, and
# the point runs b times around the tube per loop: with the roll counted in,
# its angle on the section is (b - 1) t. The second depth ripple adds
# 0.07 sin((2b + 1) t) to z. Per pair (a, b): (e, psi in degrees).
BRAID_TUBES = {
    (1, 2): (0.6, 0), (1, 3): (0.8, 35), (1, 4): (0.45, -25), (1, 5): (0.7, 70),
    (2, 3): (0.65, 10), (2, 5): (0.75, -45), (3, 4): (0.55, 30), (3, 5): (0.85, -15),
    (1, 6): (0.5, 50), (2, 7): (0.7, 20), (3, 7): (0.6, -60), (4, 5): (0.8, 8),
    (4, 7): (0.5, -30), (5, 6): (0.65, 40), (5, 7): (0.75, 80), (5, 8): (0.55, -5),
}
BRAID_OFFSET = (0.14, -0.1)
BRAID_SECTION = (0.4, 0.32)


def braid(row):
    _, a, b = row.name.split("_")
    a, b = int(a), int(b)
    e, psi = BRAID_TUBES[(a, b)]
    psi = math.radians(psi)
    w, h = BRAID_SECTION

    def at(p):
        t = TAU * p / row.period
        s = a * t
        cs, ss = math.cos(s), math.sin(s)
        nx, ny = e * cs, ss
        nn = math.hypot(nx, ny)
        nx, ny = nx / nn, ny / nn
        sigma, roll = (b - 1) * t, t
        u, v = w * math.cos(sigma), h * math.sin(sigma)
        # section axes: rolled by `roll` in the plane of the normal and depth
        out = u * math.cos(roll) - v * math.sin(roll)
        z = u * math.sin(roll) + v * math.cos(roll) + 0.07 * math.sin((2 * b + 1) * t)
        x, y = _rotate(cs + out * nx, e * ss + out * ny, psi)
        return (x + BRAID_OFFSET[0], y + BRAID_OFFSET[1], z)
    return _true_peak_scaled(row.period, at)


_family([f"braid_{a}_{b}" for a, b in PAIRS + BRAID_MORE], braid)


# ---- arm_coupled_ -------------------------------------------------------------------
# Forward kinematics of a two-link arm with its shoulder at the origin:
# elbow = L1 (cos q1, sin q1), tip = elbow + L2 (cos(q1 + q2), sin(q1 + q2)).
# Each joint is driven either as a crank turning whole turns ("turn", n: q = n t)
# or as a swing about a centre angle ("swing", n, centre, amplitude, phase:
# q = centre + amplitude sin(n t + phase)), n cycles per loop. The drive ratio
# is the elbow's cycles over the shoulder's. Members 09-16 also yaw the arm's
# plane about the vertical axis, ("swing", n, 0, amplitude, phase) or
# ("turn", n), so x becomes x cos(yaw) and z = x sin(yaw). The table is the
# tip's position, scaled as a whole (link lengths keep their ratio).
# member: (L1, L2, shoulder drive, elbow drive, yaw drive or None)
ARMS = {
    1: (1.0, 0.7, ("swing", 1, 90, 50, 0), ("swing", 2, 70, 45, 0), None),
    2: (0.8, 0.55, ("turn", 1), ("turn", 3), None),
    3: (1.0, 0.45, ("swing", 1, 0, 70, 0), ("turn", 5), None),
    4: (0.6, 1.0, ("turn", 1), ("swing", 2, 100, 40, 0), None),
    5: (1.0, 0.9, ("swing", 1, 120, 35, 0), ("swing", 3, -60, 60, 90), None),
    6: (0.9, 0.5, ("turn", 1), ("turn", -3), None),
    7: (1.0, 0.8, ("swing", 1, -90, 80, 0), ("swing", 1, 40, 50, 90), None),
    8: (0.7, 0.7, ("swing", 2, 45, 45, 0), ("swing", 3, 90, 60, 0), None),
    9: (1.0, 0.6, ("swing", 1, 30, 50, 0), ("swing", 2, 80, 50, 0), ("swing", 1, 0, 60, 90)),
    10: (0.8, 0.5, ("turn", 1), ("turn", 4), ("swing", 2, 0, 35, 0)),
    11: (1.0, 0.75, ("swing", 1, 0, 60, 0), ("turn", 3), ("swing", 1, 0, 70, 0)),
    12: (0.5, 1.0, ("swing", 1, 90, 70, 0), ("swing", 2, 60, 70, 0), ("swing", 3, 0, 50, 0)),
    13: (1.0, 0.4, ("turn", 1), ("swing", 5, 90, 80, 0), ("swing", 1, 0, 40, 45)),
    14: (0.9, 0.7, ("swing", 2, -45, 40, 0), ("turn", -3), ("swing", 1, 0, 80, 0)),
    15: (1.0, 0.85, ("swing", 1, 15, 25, 0), ("swing", 4, 100, 35, 0), ("turn", 1)),
    16: (0.75, 0.6, ("swing", 3, 10, 80, 0), ("swing", 1, 70, 40, 0), ("swing", 2, 0, 45, 0)),
}


def _drive(drive):
    """Joint angle (radians) as a function of the loop angle t."""
    if drive[0] == "turn":
        n = drive[1]
        return lambda t: n * t
    _, n, centre, amp, phase = drive
    centre, amp, phase = math.radians(centre), math.radians(amp), math.radians(phase)
    return lambda t: centre + amp * math.sin(n * t + phase)


def arm(row):
    l1, l2, shoulder, elbow, yaw = ARMS[int(row.name.rsplit("_", 1)[1])]
    q1, q2 = _drive(shoulder), _drive(elbow)
    qy = _drive(yaw) if yaw else None

    def at(p):
        t = TAU * p / row.period
        a1 = q1(t)
        a2 = a1 + q2(t)
        x = l1 * math.cos(a1) + l2 * math.cos(a2)
        y = l1 * math.sin(a1) + l2 * math.sin(a2)
        if qy is None:
            return (x, y, 0.0)
        g = qy(t)
        return (x * math.cos(g), y, x * math.sin(g))
    return _true_peak_scaled(row.period, at)


_family([f"arm_coupled_{k:02d}" for k in ARMS], arm)
