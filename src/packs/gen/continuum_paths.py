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

import bisect
import math

from blocks import (TAU, Designs, periodic_hermite, raised_cosine,
                    sample_curve, scale_to_peak, sha256_unit)
from rows_families import BRAID_MORE, PAIRS, SPLINES

TABLES = Designs()

AT_MOST = 0.82
FINE = 32


def _family(names, fn):
    for name in names:
        TABLES[name] = fn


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


def _peak_time(period: int, at) -> float:
    """The time (in pips, real) of the curve's largest |component|: the
    sampled maxima near the largest, refined on a FINE-times finer grid and
    then by golden-section search."""
    values = [at(float(p)) for p in range(period)]
    top = max(abs(c) for v in values for c in v)
    best = (top, 0.0, 0)
    for axis in range(3):
        lane = [abs(v[axis]) for v in values]
        for p in range(period):
            if lane[p] >= 0.95 * top and lane[p] >= lane[p - 1] and lane[p] >= lane[(p + 1) % period]:
                for j in range(1 - FINE, FINE):
                    u = p + j / FINE
                    best = max(best, (abs(at(u)[axis]), u, axis))
    _, u, axis = best
    lo, hi = u - 1.0 / FINE, u + 1.0 / FINE
    g = (math.sqrt(5.0) - 1.0) / 2.0
    for _ in range(40):
        a, b = hi - g * (hi - lo), lo + g * (hi - lo)
        if abs(at(a)[axis]) >= abs(at(b)[axis]):
            hi = b
        else:
            lo = a
    return 0.5 * (lo + hi)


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
# the point crosses the spine. Slim rows keep the offset mostly in the plane
# (share 0.95) with a visible depth gain of 0.6; deep rows turn it into depth
# (share 0.45, gain 2.0, a wider ribbon), so they move z nearly five times as
# much.
# Per pair (a, b): the spine's minor/major axis ratio and the angle of its
# major axis, (e, psi in degrees):
RIBBON_SPINES = {
    (1, 2): (0.55, 0), (1, 3): (0.75, 30), (1, 4): (0.45, -20), (1, 5): (0.85, 60),
    (2, 3): (0.6, 15), (2, 5): (0.7, -40), (3, 4): (0.5, 45), (3, 5): (0.8, -10),
}
# (ribbon width, in-plane share of the cross offset, depth gain)
RIBBON_STYLES = {"slim": (0.3, 0.95, 0.6), "deep": (0.4, 0.45, 2.0)}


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
# A signed-power oval (superellipse) |x / A|^n + |y / B|^n = 1, so n < 2
# pinches it towards a diamond and n > 2 squares it off. It is drawn from its
# polar form r(phi) = (|cos phi / A|^n + |sin phi / B|^n)^(-1/n), which is
# regular everywhere (the signed-power form x = A sign(cos u) |cos u|^(2/n),
# y = B sign(sin u) |sin u|^(2/n) races through the middle of each edge at
# high n and crawls round the corners).
# The loop starts at the diagonal point (A, B) / 2^(1/n): a corner for n > 2,
# the middle of an edge for n < 2.
# Local ripples: a few raised-cosine windows placed along the outline in
# fractions of the plain oval's arc length (sigma, from the start), each on an
# edge and clear of the corners; inside each the radius ripples with k cycles.
# The asymmetric bow bends the oval by bow (1 - xh^2)(1 + skew xh), xh = x / A,
# heavier on one side; members 01-08 bow in the plane (y), members 09-16 bow
# out of it (z) and keep a small planar bow. The whole contour is turned by
# `rot` degrees.
# Timing: the point moves at a steady speed along the finished curve (its
# arc length in three dimensions, ripples and bow included), easing to as
# little as 1/CONTOUR_EASE of that speed into the corners: the time spent per
# unit length is 1 + 0.35 kappa', capped at CONTOUR_EASE, where kappa' is the
# plain oval's curvature, smoothed over CONTOUR_SPAN of its length and
# measured against a circle of the same length (kappa' = 1). So the speed
# stays within a factor CONTOUR_EASE of its steady value. The clock then
# starts a fraction of a pip late, so that the curve's peak (which may sit on
# a sharp corner or a ripple's crest) falls on a pip.
# (n, A, B, [(centre of a ripple window in sigma, half-width in sigma)],
#  ripple cycles per window, ripple depth, bow, skew, rot)
CONTOURS = {
    1: (2.0, 1.0, 0.62, [(0.14, 0.07)], 5, 0.1, 0.3, 0.6, 0),
    2: (4.0, 1.0, 0.8, [(0.387, 0.06), (0.637, 0.08)], 4, 0.09, 0.22, -0.8, 20),
    3: (1.3, 0.7, 1.0, [(0.5, 0.08)], 6, 0.1, 0.4, 0.5, 0),
    4: (6.0, 1.0, 0.5, [(0.662, 0.1)], 7, 0.08, -0.35, 0.9, -15),
    5: (2.6, 0.85, 1.0, [(0.117, 0.05), (0.367, 0.05), (0.867, 0.05)], 3, 0.12, 0.25, -0.5, 35),
    6: (1.0, 1.0, 0.75, [(0.5, 0.08)], 5, 0.1, 0.2, 1.0, -30),
    7: (3.2, 1.0, 0.9, [(0.88, 0.09)], 8, 0.07, -0.45, -0.3, 60),
    8: (1.7, 1.0, 0.45, [(0.298, 0.05), (0.798, 0.05)], 3, 0.14, 0.4, 0.2, -40),
    9: (2.2, 0.7, 1.0, [(0.25, 0.07)], 5, 0.1, 0.55, 0.7, 0),
    10: (5.0, 0.75, 1.0, [(0.109, 0.07), (0.609, 0.08)], 4, 0.09, -0.6, -0.6, -20),
    11: (1.2, 1.0, 0.85, [(0.255, 0.07)], 4, 0.12, 0.45, -1.0, 25),
    12: (3.0, 1.0, 0.55, [(0.653, 0.1)], 6, 0.09, 0.7, 0.3, -25),
    13: (1.5, 0.9, 1.0, [(0.5, 0.05), (0.744, 0.08)], 3, 0.12, -0.5, 0.9, 45),
    14: (8.0, 1.0, 0.6, [(0.154, 0.06), (0.404, 0.05), (0.654, 0.06)], 3, 0.08, 0.5, -0.4, 10),
    15: (1.1, 0.65, 1.0, [(0.743, 0.1)], 7, 0.07, 0.65, 0.5, -70),
    16: (2.8, 0.6, 1.0, [(0.101, 0.05), (0.601, 0.05)], 4, 0.1, -0.45, -0.8, -60),
}
CONTOUR_GRID = 16     # curve samples per pip for the arc-length timing
CONTOUR_EASE = 2.0    # the most time per unit length, at the corners
CONTOUR_SPAN = 1 / 50  # the corners' curvature is smoothed over this share of the loop


def _cumulative(lengths):
    out = [0.0]
    for d in lengths:
        out.append(out[-1] + d)
    return out


def _lookup(grid, values, x):
    """Linear interpolation of `values` (sampled at the increasing `grid`)."""
    i = min(max(bisect.bisect_right(grid, x) - 1, 0), len(grid) - 2)
    g0, g1 = grid[i], grid[i + 1]
    f = (x - g0) / (g1 - g0) if g1 > g0 else 0.0
    return values[i] + f * (values[i + 1] - values[i])


def _curvature(points, span):
    """Curvature at each segment of the closed polyline `points` (first point
    repeated at the end): the turning within +-span/2 of the loop's length
    around it, over that length, against a circle of the same length (1)."""
    m = len(points) - 1
    seg = [math.dist(points[i], points[i + 1]) for i in range(m)]
    heading = [math.atan2(points[i + 1][1] - points[i][1], points[i + 1][0] - points[i][0])
               for i in range(m)]
    turn = [abs(math.remainder(heading[(i + 1) % m] - heading[i], TAU)) for i in range(m)]
    spread = max(1, round(m * span / 2))
    run_turn, run_len = _cumulative(turn * 3), _cumulative(seg * 3)
    length = run_len[m]
    return [(run_turn[m + i + spread] - run_turn[m + i - spread])
            / (run_len[m + i + spread] - run_len[m + i - spread]) * length / TAU
            for i in range(m)]


def contour(row):
    k = int(row.name.rsplit("_", 1)[1])
    n, A, B, windows, cycles, depth, bow, skew, rot = CONTOURS[k]
    rot = math.radians(rot)
    deep = row.dims == 3
    m = CONTOUR_GRID * row.period
    phi0 = math.atan2(B, A)
    phis = [phi0 + TAU * i / m for i in range(m + 1)]

    def oval(phi):
        c, s = math.cos(phi), math.sin(phi)
        r = (abs(c / A) ** n + abs(s / B) ** n) ** (-1.0 / n)
        return (r * c, r * s)

    # the plain oval's arc-length fraction sigma
    plain = [oval(phi) for phi in phis]
    run = _cumulative(math.dist(plain[i], plain[i + 1]) for i in range(m))
    sigma = [v / run[-1] for v in run]

    def ripple(sg):
        r = 1.0
        for centre, half in windows:
            d = (sg - centre + 0.5) % 1.0 - 0.5
            if abs(d) < half:
                r += depth * raised_cosine(0.5 + 0.5 * d / half) * math.sin(
                    math.pi * cycles * (d / half + 1.0))
        return r

    def point(i_f):
        """The finished curve at fractional grid index i_f."""
        phi = phi0 + TAU * i_f / m
        r = ripple(_lookup(range(m + 1), sigma, i_f))
        x, y = oval(phi)
        x, y = r * x, r * y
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

    curve = [point(i) for i in range(m + 1)]
    ease = [min(CONTOUR_EASE, 1.0 + 0.35 * kappa) for kappa in _curvature(plain, CONTOUR_SPAN)]
    cost = [math.dist(curve[i], curve[i + 1]) * ease[i] for i in range(m)]
    clock = _cumulative(cost)
    pips = [row.period * v / clock[-1] for v in clock]

    def timed(p):
        return point(_lookup(pips, range(m + 1), p % row.period))
    # a sharp corner can be the peak: start the clock a fraction of a pip
    # later, so that the curve's peak falls on a pip
    shift = _peak_time(row.period, timed) % 1.0

    def at(p):
        return timed(p + shift)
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
    # the tail first: a short tail and a stretched, lifted top. The climb up
    # the right side raises height and depth together; the descent down the
    # left stays forward until the tail, so depth is not a tilt of height
    "rising_kite": _mids([(-0.06, -0.92, -0.75), (0.66, -0.26, -0.2), (0.14, 0.98, 0.8),
                          (-0.44, -0.4, 0.5)], (0.3, 0.7)),
    # a small right lobe and a large left one crossing right of centre; each
    # lobe is tilted the opposite way about the x axis, so the bow is twisted
    "twisted_bow": _mids([(0.3, 0.06, 0.0), (0.86, 0.42, -0.5), (0.8, -0.3, 0.55),
                          (0.24, -0.02, 0.0), (-0.9, 0.78, 0.75), (-0.74, -0.72, -0.6)]),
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
    # four points whose tips fold over: each leans to one side and tips
    # forward or back in depth, so it looks shorter than it is
    "folded_crown": _mids([(-0.82, -0.62, 0.0), (0.78, -0.66, 0.0), (0.84, 0.02, 0.1),
                           (0.98, 0.5, 0.65), (0.42, 0.02, 0.0), (0.3, 0.62, -0.7),
                           (-0.05, 0.1, 0.0), (-0.42, 0.8, 0.5), (-0.5, 0.05, 0.0),
                           (-1.0, 0.42, -0.6), (-0.84, -0.05, 0.0)]),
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
# A point winds around a tube. The tube's centreline is a closed plane curve
# of one of four kinds, traversed a times per loop (s = a t):
#   "eight"     a round figure-eight, x = cos s + 0.2 cos 3s + g (cos^2 s - 1/2),
#               y = q sin 2s + 0.04 sin 4s, whose lobes differ by g;
#   "triangle"  a rounded triangle, e^(is) + k e^(-2is);
#   "square"    a rounded square, e^(is) + k e^(-3is);
#   "bean"      a kidney, e^(is) + k e^(2is), dented on one side.
# It is stretched by `aspect` across its own x axis, turned by psi and laid off
# the origin by `offset`. In depth the centreline rises and falls once per
# loop, d sin t, so the a laps pass at different depths; a single-lap eight
# passes through its crossing once d above the plane and once d below.
# The cross-section is an ellipse of half-axes BRAID_SECTION = (0.34, 0.17) in
# the plane of the centreline's normal N (in x-y) and the depth axis. It rolls
# r whole turns per loop about the centreline, so its long axis turns from the
# plane into depth and back: the tube is as deep as it is wide, and its trace
# widens and narrows as it rolls. The point runs round the section (b - r)
# times, so with the roll counted in it turns b times around the tube:
#   offset = (u cos rho - v sin rho) N + (u sin rho + v cos rho) z,
#   (u, v) = (0.34 cos sigma, 0.17 sin sigma), sigma = (b - r) t, rho = r t.
# Seen from the front, strands of different laps (and the eight's two passes)
# cross with the point on opposite sides of the tube: they pass over and
# under. The second depth ripple adds BRAID_RIPPLE sin((2b + 1) t) to z.
# Per pair (a, b): (kind, k or (g, q), d, r, psi in degrees, aspect, offset).
# In z the section is two lines, ((w + h) / 2) sin(bt) and ((w - h) / 2)
# sin((2r - b) t); r is chosen with 2r != b and r != b, so the roll's line is
# neither still nor merged with the first.
BRAID_TUBES = {
    (1, 2): ("eight", (0.2, 0.55), -0.6, 3, 10, 1.0, (0.12, -0.1)),
    (1, 3): ("eight", (-0.2, 0.6), -0.55, 1, -35, 1.0, (-0.1, 0.12)),
    (1, 4): ("eight", (0.1, 0.5), -0.65, 1, 75, 1.0, (0.14, 0.08)),
    (1, 5): ("eight", (0.15, 0.6), -0.6, 2, 30, 1.0, (-0.12, -0.12)),
    (2, 3): ("triangle", 0.1, -0.8, 1, 0, 0.9, (0.16, -0.12)),
    (2, 5): ("square", 0.05, 0.5, 1, 20, 0.9, (-0.14, 0.1)),
    (3, 4): ("triangle", 0.1, 0.6, 1, 60, 1.0, (0.1, 0.14)),
    (3, 5): ("eight", (-0.15, 0.55), 0.55, 1, -60, 1.0, (0.14, -0.08)),
    (1, 6): ("eight", (0.0, 0.62), -0.65, 2, -10, 1.0, (0.1, 0.1)),
    (2, 7): ("bean", 0.3, -0.55, 1, 45, 0.9, (-0.12, -0.14)),
    (3, 7): ("bean", 0.25, -0.5, 1, -80, 0.85, (0.15, 0.1)),
    (4, 5): ("square", 0.045, 0.6, 1, -25, 0.85, (-0.1, 0.15)),
    (4, 7): ("triangle", 0.11, 0.5, 2, -40, 0.85, (0.12, 0.12)),
    (5, 6): ("bean", 0.28, 0.6, 1, 100, 1.0, (-0.15, 0.08)),
    (5, 7): ("eight", (0.2, 0.6), 0.5, 1, 45, 1.0, (0.1, -0.15)),
    (5, 8): ("triangle", 0.1, 0.55, 2, 170, 0.9, (-0.12, -0.1)),
}
BRAID_SECTION = (0.34, 0.17)
BRAID_RIPPLE = 0.06
BRAID_HARMONIC = {"triangle": -2, "square": -3, "bean": 2}


def _centreline(kind, shape, s):
    """(point, tangent) of the centreline of `kind` at s, before it is
    stretched, turned and offset."""
    if kind == "eight":
        g, q = shape
        c, sn = math.cos(s), math.sin(s)
        point = (c + 0.2 * math.cos(3 * s) + g * (c * c - 0.5),
                 q * math.sin(2 * s) + 0.04 * math.sin(4 * s))
        tangent = (-sn - 0.6 * math.sin(3 * s) - g * math.sin(2 * s),
                   2 * q * math.cos(2 * s) + 0.16 * math.cos(4 * s))
        return point, tangent
    j, k = BRAID_HARMONIC[kind], shape
    point = (math.cos(s) + k * math.cos(j * s), math.sin(s) + k * math.sin(j * s))
    tangent = (-math.sin(s) - j * k * math.sin(j * s), math.cos(s) + j * k * math.cos(j * s))
    return point, tangent


def braid(row):
    _, a, b = row.name.split("_")
    a, b = int(a), int(b)
    kind, shape, d, r, psi, aspect, offset = BRAID_TUBES[(a, b)]
    psi = math.radians(psi)
    w, h = BRAID_SECTION

    def at(p):
        t = TAU * p / row.period
        (cx, cy), (tx, ty) = _centreline(kind, shape, a * t)
        cy, ty = aspect * cy, aspect * ty
        tn = math.hypot(tx, ty)
        nx, ny = -ty / tn, tx / tn
        sigma, rho = (b - r) * t, r * t
        u, v = w * math.cos(sigma), h * math.sin(sigma)
        out = u * math.cos(rho) - v * math.sin(rho)
        z = (d * math.sin(t) + u * math.sin(rho) + v * math.cos(rho)
             + BRAID_RIPPLE * math.sin((2 * b + 1) * t))
        x, y = _rotate(cx + out * nx, cy + out * ny, psi)
        return (x + offset[0], y + offset[1], z)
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
