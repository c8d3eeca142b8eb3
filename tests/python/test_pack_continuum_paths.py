"""Measured claims of the continuum path families, read back from the module:
windings and cycle counts of ribbons, surfaces and braids, the harmonics and
crossed phases of the silhouettes, the smoothness and asymmetry of the
splines, the contours' single oval and depth bow, and the link geometry of
the two-link arms. The table rules are checked for every table in
test_pack_tables.py."""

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
    assert np.abs(deep[:, 2]).max() > 4 * np.abs(slim[:, 2]).max()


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

@pytest.mark.parametrize("a, b", BRAIDS)
def test_braid_centreline_laps_a_times_while_the_point_circles_the_tube_b_times(a, b, table):
    t = table(f"braid_{a}_{b}")
    cx, cy = t[:, 0].mean(), t[:, 1].mean()
    # the tube's centreline is offset from the origin, and laps its own centre
    assert math.hypot(cx, cy) > 0.05
    assert round(turns(t[:, 0] - cx, t[:, 1] - cy), 6) == a
    # depth: b turns around the rolling section, plus the second ripple of
    # 2b + 1 cycles
    amp = amplitudes(t[:, 2])
    amp[0] = 0.0
    assert int(np.argmax(amp)) == b
    assert amp[2 * b + 1] > 0.15 * amp[b]
    assert set(harmonics_above(t[:, 2], 1e-6)) <= {b - 2, b, 2 * b + 1}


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
