"""Measured claims of the continuum path families, read back from the module:
windings and cycle counts of ribbons, surfaces and braids, the braids'
rolling section and over-and-under crossings, the harmonics and crossed
phases of the silhouettes, the smoothness, asymmetry and own outlines of the
splines, the contours' single oval, depth bow and steady speed, and the link
geometry of the two-link arms. The table rules are checked for every table
in test_pack_tables.py."""

from __future__ import annotations

import math

import pytest

from conftest import SHIPPED_ROWS

np = pytest.importorskip("numpy")

SHIPPED = {r.name for r in SHIPPED_ROWS}
PAIRS = [(1, 2), (1, 3), (1, 4), (1, 5), (2, 3), (2, 5), (3, 4), (3, 5)]
BRAIDS = PAIRS + [(1, 6), (2, 7), (3, 7), (4, 5), (4, 7), (5, 6), (5, 7), (5, 8)]


@pytest.fixture
def table(module_table):
    """table(name) -> the shipped table as a P x 3 array; skips a member that
    this build does not ship."""
    def get(name):
        if name not in SHIPPED:
            pytest.skip(f"{name} is not in this build")
        return np.asarray(module_table(name))
    return get


def turns(u, v):
    """Net turns of the closed path (u, v) around the origin."""
    a = np.arctan2(v, u)
    d = np.diff(np.append(a, a[0]))
    return float(((d + np.pi) % (2 * np.pi) - np.pi).sum() / (2 * np.pi))


def amplitudes(lane):
    """Amplitude of each whole number of cycles over the loop, 0 to P/2."""
    return np.abs(np.fft.rfft(lane)) * 2 / len(lane)


def harmonics_above(lane, share):
    """Cycle counts whose amplitude exceeds `share` of the largest."""
    amp = amplitudes(lane)
    amp[0] = 0.0
    return [int(k) for k in np.nonzero(amp > share * amp.max())[0]]


def sign_changes(lane):
    s = np.sign(lane[lane != 0.0])
    return int((s != np.roll(s, 1)).sum())


def pip_steps(t):
    """Length of each pip's step, the seam included."""
    return np.linalg.norm(np.roll(t, -1, axis=0) - t, axis=1)


def self_crossings(t):
    """[(i, j, depth gap)] for each place where the x-y trace crosses itself:
    the step from pip i crosses the step from pip j > i + 1, and the depth gap
    is the difference in z between the two steps where they cross."""
    p = t[:, :2]
    d = np.roll(p, -1, axis=0) - p
    n = len(t)
    out = []
    for i in range(n - 2):
        j = np.arange(i + 2, n if i else n - 1)
        den = d[i, 0] * d[j, 1] - d[i, 1] * d[j, 0]
        ok = np.abs(den) > 1e-15
        den = np.where(ok, den, 1.0)
        q = p[j] - p[i]
        u = (q[:, 0] * d[j, 1] - q[:, 1] * d[j, 0]) / den
        v = (q[:, 0] * d[i, 1] - q[:, 1] * d[i, 0]) / den
        hit = ok & (u >= 0) & (u < 1) & (v >= 0) & (v < 1)
        for k, uu, vv in zip(j[hit], u[hit], v[hit]):
            z1 = t[i, 2] + uu * (t[(i + 1) % n, 2] - t[i, 2])
            z2 = t[k, 2] + vv * (t[(k + 1) % n, 2] - t[k, 2])
            out.append((i, int(k), abs(z1 - z2)))
    return out


# ---- ribbon_ --------------------------------------------------------------------

@pytest.mark.parametrize("style", ["slim", "deep"])
@pytest.mark.parametrize("a, b", PAIRS)
def test_ribbon_spine_laps_a_times_and_the_depth_weave_crosses_b_times(a, b, style, table):
    t = table(f"ribbon_{a}_{b}_{style}")
    # the elliptical spine laps the centre a times
    assert round(turns(t[:, 0], t[:, 1]), 6) == a
    # depth is the tilted cross-ribbon offset: b weaves per loop, each crossing
    # the spine twice, with the width only scaling it
    z = t[:, 2]
    assert sign_changes(z) == 2 * b
    assert int(np.argmax(amplitudes(z)[1:])) + 1 == b


@pytest.mark.parametrize("a, b", PAIRS)
def test_deep_ribbons_move_depth_far_more_than_slim_ones(a, b, table):
    slim, deep = table(f"ribbon_{a}_{b}_slim"), table(f"ribbon_{a}_{b}_deep")
    # the slim rows' linked depth is small but visible; the deep rows' is
    # several times larger
    assert np.abs(slim[:, 2]).max() > 0.08
    assert np.abs(deep[:, 2]).max() > 3 * np.abs(slim[:, 2]).max()


# ---- contour_shaped_ ------------------------------------------------------------

@pytest.mark.parametrize("k", range(1, 17))
def test_contour_is_one_oval_with_its_bow_on_one_side_of_the_plane(k, table):
    t = table(f"contour_shaped_{k:02d}")
    cx, cy = t[:, 0].mean(), t[:, 1].mean()
    assert abs(round(turns(t[:, 0] - cx, t[:, 1] - cy), 6)) == 1
    z = t[:, 2]
    if k <= 8:
        assert not z.any()
    else:
        # a bow, not a wave: depth keeps one side of the plane, except where
        # a ripple carries the edge a little past the oval's ends
        side = np.sign(z[np.argmax(np.abs(z))])
        assert (np.sign(z) == side).mean() > 0.9
        assert np.abs(z).max() > 0.3


@pytest.mark.parametrize("k", range(1, 17))
def test_contour_ripples_are_local(k, table):
    t = table(f"contour_shaped_{k:02d}")
    r = np.hypot(t[:, 0] - t[:, 0].mean(), t[:, 1] - t[:, 1].mean())
    # the ripple is what a smooth, slowly varying radius does not explain:
    # keep harmonics above 24 cycles, where the oval itself has little left
    high = np.fft.rfft(r)
    high[:25] = 0.0
    ripple = np.abs(np.fft.irfft(high, len(r)))
    assert ripple.max() > 0.01
    assert (ripple > 0.25 * ripple.max()).mean() < 0.45


@pytest.mark.parametrize("k", range(1, 17))
def test_contour_speed_stays_near_its_median(k, table):
    t = table(f"contour_shaped_{k:02d}")
    step = pip_steps(t)
    median = np.median(step)
    # even angle steps on a high-exponent oval would jump across the middle
    # of each edge in a few pips and crawl round the corners; the contour
    # moves at a steady speed and eases into its corners to half of it (a
    # step that cuts a diamond's sharp corner is shorter again)
    assert step.max() < 3 * median
    assert step.min() > median / 4


# ---- silhouette_harmonic_ -------------------------------------------------------

SILHOUETTE_HARMONICS = {
    1: (1, 2, 3), 2: (1, 2, 5), 3: (1, 3, 4), 4: (1, 3, 5), 5: (1, 4, 6), 6: (1, 2, 4),
    7: (1, 3, 7), 8: (1, 4, 5), 9: (1, 5, 6), 10: (2, 3, 5), 11: (1, 2, 6), 12: (1, 4, 7),
    13: (2, 3, 4), 14: (1, 5, 7), 15: (1, 3, 8), 16: (2, 5, 7),
}


@pytest.mark.parametrize("k, h", SILHOUETTE_HARMONICS.items())
def test_silhouette_has_three_unequal_harmonics_with_crossed_phases(k, h, table):
    t = table(f"silhouette_harmonic_{k:02d}")
    n = len(t)
    fx, fy, fz = (np.fft.rfft(t[:, i]) * 2 / n for i in range(3))
    for f in (fx, fy):
        assert harmonics_above(t[:, 0] if f is fx else t[:, 1], 1e-6) == list(h)
    ax = sorted(abs(fx[list(h)]))
    assert ax[1] > 1.1 * ax[0] and ax[2] > 1.1 * ax[1]
    # y's harmonic h_i (a sine) carries the phase of x's next harmonic h_i+1
    for i in range(3):
        phase_y = np.angle(fy[h[i]]) + np.pi / 2
        phase_x = np.angle(fx[h[(i + 1) % 3]])
        assert math.remainder(phase_y - phase_x, 2 * math.pi) == pytest.approx(0, abs=1e-6)
    # the depth term is small and linked to x's middle harmonic, in quadrature
    assert harmonics_above(t[:, 2], 1e-6) == [h[1]]
    assert np.abs(t[:, 2]).max() < 0.3 * np.abs(t).max()
    assert math.remainder(np.angle(fz[h[1]]) + np.pi / 2 - np.angle(fx[h[1]]),
                          2 * math.pi) == pytest.approx(0, abs=1e-6)


# ---- spline_ --------------------------------------------------------------------

SPLINES = ["kite", "hourglass", "hook", "crown", "bow", "crooked_cross", "asymmetric_star", "scoop",
           "rising_kite", "twisted_bow", "cup", "bridge", "double_bay", "slanted_loop", "fork",
           "folded_crown"]


@pytest.mark.parametrize("shape", SPLINES)
def test_spline_is_smooth_through_the_seam_and_has_no_mirror_line(shape, table):
    t = table(f"spline_{shape}")
    step = np.roll(t, -1, axis=0) - t
    # cubic tangents: the velocity turns gradually everywhere, seam included;
    # a corner would turn a whole step's worth in one pip
    bend = np.abs(np.roll(step, -1, axis=0) - step).max(axis=1)
    assert bend.max() < 0.6 * np.abs(step).max()
    # asymmetric controls: mirroring the path about the vertical line through
    # its centre, or the horizontal one, does not land it on itself
    xy = t[:, :2]
    centre = xy.mean(axis=0)
    for flip in ((-1, 1), (1, -1)):
        mirrored = (xy - centre) * flip + centre
        gap = np.sqrt(((mirrored[:, None, :] - xy[None, :, :]) ** 2).sum(axis=2)).min(axis=1)
        assert gap.max() > 0.05


def outline_gap(a, b):
    """Hausdorff distance between two x-y traces, each centred and scaled to
    unit root-mean-square radius: how far apart their outlines are."""
    def unit(t):
        xy = t[:, :2] - t[:, :2].mean(axis=0)
        return xy / np.sqrt((xy ** 2).sum(axis=1).mean())
    d = np.sqrt(((unit(a)[:, None, :] - unit(b)[None, :, :]) ** 2).sum(axis=2))
    return max(d.min(axis=1).max(), d.min(axis=0).max())


@pytest.mark.parametrize("shape", ["kite", "bow", "crown"])
def test_spline_depth_variant_has_its_own_outline(shape, table):
    depth_name = {"kite": "rising_kite", "bow": "twisted_bow", "crown": "folded_crown"}[shape]
    # not the planar shape with depth added: the outline itself differs
    # (different shapes of the planar eight lie 0.5 or more apart)
    assert outline_gap(table(f"spline_{shape}"), table(f"spline_{depth_name}")) > 0.25


def test_spline_rising_kite_climbs_in_height_and_depth_together(table):
    t = table("spline_rising_kite")
    y, z = t[:, 1], t[:, 2]
    # it starts at the tail and climbs to the lifted top for a good part of
    # the loop, height and depth rising together nearly all the way
    assert y[0] < y.min() + 0.1 * np.ptp(y)
    top = int(np.argmax(y))
    assert top > 0.4 * len(t)
    climb = np.diff(t[:top + 1], axis=0)
    assert ((climb[:, 1] > 0) & (climb[:, 2] > 0)).mean() > 0.9
    # not a tilted kite, where depth would follow height: on the way down
    # depth stays forward, so the y-z trace encloses a broad loop
    area = abs(0.5 * (y * np.roll(z, -1) - np.roll(y, -1) * z).sum())
    assert area > 0.15 * np.ptp(y) * np.ptp(z)


def test_spline_twisted_bow_has_unequal_lobes_crossing_off_centre(table):
    t = table("spline_twisted_bow")
    crossings = self_crossings(t)
    assert len(crossings) == 1
    i, j, _ = crossings[0]
    x, y = t[:, 0], t[:, 1]
    # the two lobes are the loops on either side of the crossing
    lobes = [np.arange(i + 1, j + 1), np.r_[np.arange(j + 1, len(t)), np.arange(0, i + 1)]]
    areas = [abs(0.5 * (x[k] * np.roll(y[k], -1) - np.roll(x[k], -1) * y[k]).sum()) for k in lobes]
    assert max(areas) > 2 * min(areas)
    width = np.ptp(x)
    assert abs(x[i] - (x.max() + x.min()) / 2) > 0.1 * width
    # twisted: each lobe leans the other way in depth about the x axis
    leans = [np.corrcoef(y[k], t[k, 2])[0, 1] for k in lobes]
    assert min(leans) < -0.3 and max(leans) > 0.3


def test_spline_folded_crown_has_four_points_folded_alternately(table):
    t = table("spline_folded_crown")
    y, z = t[:, 1], t[:, 2]
    # the points are the local maxima of height above the crown's middle,
    # each with its own fold in depth
    high = y > np.median(y)
    tips = [p for p in range(len(t)) if high[p] and y[p] == y[np.arange(p - 20, p + 21) % len(t)].max()]
    assert len(tips) == 4
    folds = np.sign(z[tips])
    assert (folds != np.roll(folds, 1)).all()
    assert np.abs(z[tips]).min() > 0.2


# ---- surface_ -------------------------------------------------------------------

@pytest.mark.parametrize("style, widest", [("low", 0.5), ("wide", 1.3)])
@pytest.mark.parametrize("a, b", PAIRS)
def test_surface_path_couples_a_longitude_turns_with_b_latitude_swings(a, b, style, widest, table):
    t = table(f"surface_{a}_{b}_{style}")
    r = np.linalg.norm(t, axis=1)
    # longitude about the vertical axis: a turns, never turning back
    lon = np.unwrap(np.arctan2(t[:, 2], t[:, 0]))
    assert round(turns(t[:, 0], t[:, 2]), 6) == a
    assert (np.diff(lon) > 0).all()
    # latitude: one pure swing of b cycles, wide rows reaching far higher
    lat = np.arcsin(t[:, 1] / r)
    assert harmonics_above(lat, 1e-6) == [b]
    assert widest - 0.2 < np.abs(lat).max() < widest
    # the surface's radius varies
    assert r.max() > 1.2 * r.min()


# ---- braid_ ---------------------------------------------------------------------

# pair: (turns of the section's roll per loop, the centreline is a
# figure-eight)
BRAID_DESIGNS = {
    (1, 2): (3, True), (1, 3): (1, True), (1, 4): (1, True), (1, 5): (2, True),
    (2, 3): (1, False), (2, 5): (1, False), (3, 4): (1, False), (3, 5): (1, True),
    (1, 6): (2, True), (2, 7): (1, False), (3, 7): (1, False), (4, 5): (1, False),
    (4, 7): (2, False), (5, 6): (1, False), (5, 7): (1, True), (5, 8): (2, False),
}


@pytest.mark.parametrize("a, b", BRAIDS)
def test_braid_centreline_laps_a_times_while_the_point_circles_the_tube_b_times(a, b, table):
    t = table(f"braid_{a}_{b}")
    roll, eight = BRAID_DESIGNS[(a, b)]
    n = len(t)
    cx, cy = t[:, 0].mean(), t[:, 1].mean()
    # the tube's centreline is offset from the origin
    assert math.hypot(cx, cy) > 0.05
    # its a laps are the strongest line of x + iy: at +a for a loop that
    # turns one way round its centre, at both +a and -a for a figure-eight
    c = np.abs(np.fft.fft(t[:, 0] + 1j * t[:, 1]))
    c[0] = 0.0
    strongest = int(np.argmax(c))
    assert min(strongest, n - strongest) == a
    if eight:
        assert 0.7 < c[n - a] / c[a] < 1 / 0.7
    else:
        assert c[n - a] < 0.2 * c[a]
        assert round(turns(t[:, 0] - cx, t[:, 1] - cy), 6) == a
    # depth: the centreline's one rise and fall per loop, then the section:
    # b turns around the tube, the roll's line of |2r - b| cycles at a third
    # of it (a 2:1 ellipse rolling r times), and the second ripple of 2b + 1
    z = t[:, 2]
    rolled = abs(2 * roll - b)
    assert set(harmonics_above(z, 1e-6)) == {1, b, rolled, 2 * b + 1}
    amp = amplitudes(z)
    amp[0] = 0.0
    section = amp.copy()
    section[1] = 0.0
    assert int(np.argmax(section)) == b
    if rolled != 1:
        assert amp[rolled] / amp[b] == pytest.approx(1 / 3, rel=1e-6)
    assert amp[2 * b + 1] > 0.15 * amp[b]


@pytest.mark.parametrize("a, b", BRAIDS)
def test_braid_strands_pass_over_and_under(a, b, table):
    t = table(f"braid_{a}_{b}")
    crossings = self_crossings(t)
    # the strands cross in the x-y view, and where they cross one is clearly
    # nearer than the other
    assert crossings
    assert np.median([gap for _, _, gap in crossings]) > 0.2
    # the tube is deep: the point moves through a depth range like its
    # lateral and vertical ones
    assert np.ptp(t[:, 2]) > 0.5 * max(np.ptp(t[:, 0]), np.ptp(t[:, 1]))


# ---- arm_coupled_ ---------------------------------------------------------------

# member: link lengths L1, L2, the elbow's range in degrees (None: it turns
# whole turns) and its cycles per loop
ARMS = {
    1: (1.0, 0.7, (25, 115), 2), 2: (0.8, 0.55, None, 3), 3: (1.0, 0.45, None, 5),
    4: (0.6, 1.0, (60, 140), 2), 5: (1.0, 0.9, (-120, 0), 3), 6: (0.9, 0.5, None, 3),
    7: (1.0, 0.8, (-10, 90), 1), 8: (0.7, 0.7, (30, 150), 3), 9: (1.0, 0.6, (30, 130), 2),
    10: (0.8, 0.5, None, 4), 11: (1.0, 0.75, None, 3), 12: (0.5, 1.0, (-10, 130), 2),
    13: (1.0, 0.4, (10, 170), 5), 14: (0.9, 0.7, None, 3), 15: (1.0, 0.85, (65, 135), 4),
    16: (0.75, 0.6, (30, 110), 1),
}


def reach_squared(l1, l2, elbow_degrees):
    return l1 * l1 + l2 * l2 + 2 * l1 * l2 * math.cos(math.radians(elbow_degrees))


@pytest.mark.parametrize("k, l1, l2, elbow, cycles", [(k, *v) for k, v in ARMS.items()])
def test_arm_tip_keeps_the_reach_of_its_two_links(k, l1, l2, elbow, cycles, table):
    t = table(f"arm_coupled_{k:02d}")
    # shoulder at the origin: the tip's distance depends on the elbow alone,
    # |tip|^2 = L1^2 + L2^2 + 2 L1 L2 cos(elbow), whatever the shoulder and yaw do
    r2 = (t ** 2).sum(axis=1)
    if elbow is None:
        lo, hi = reach_squared(l1, l2, 180), reach_squared(l1, l2, 0)
    else:
        ends = [reach_squared(l1, l2, e) for e in elbow]
        lo = min(ends)
        hi = reach_squared(l1, l2, 0) if elbow[0] < 0 < elbow[1] else max(ends)
    assert r2.max() / r2.min() == pytest.approx(hi / lo, rel=1e-3)
    # the elbow's drive sets the rhythm of the reach
    amp = amplitudes(r2)
    amp[0] = 0.0
    assert int(np.argmax(amp)) == cycles
    assert bool(t[:, 2].any()) == (k > 8)


@pytest.mark.parametrize("k, l1, l2, elbow_turns", [(2, 0.8, 0.55, 3), (6, 0.9, 0.5, -3)])
def test_arm_with_two_cranks_is_the_sum_of_its_two_link_circles(k, l1, l2, elbow_turns, table):
    t = table(f"arm_coupled_{k:02d}")
    # shoulder one turn, elbow n turns on top of it: the tip is
    # L1 e^(it) + L2 e^(i(1 + n)t), two lines in the spectrum of x + iy whose
    # sizes are the link lengths, in order
    c = np.fft.fft(t[:, 0] + 1j * t[:, 1]) / len(t)
    lines = {int(f): abs(c[f]) for f in np.nonzero(np.abs(c) > 1e-9)[0]}
    outer = (1 + elbow_turns) % len(t)
    assert set(lines) == {1, outer}
    assert lines[outer] / lines[1] == pytest.approx(l2 / l1, rel=1e-9)
