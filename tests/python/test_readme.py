"""The README's C++ example is the consumer project that the tests build, and
the code of its guide to driving fixtures runs and holds what the text says."""

from __future__ import annotations

import math
import re
from pathlib import Path
from types import SimpleNamespace

import pytest

import velmora

ROOT = Path(__file__).resolve().parents[2]


def test_readme_shows_the_tested_cmake_consumer():
    readme = (ROOT / "README.md").read_text()
    consumer = ROOT / "tests" / "package" / "consumer"
    assert re.findall(r"```cmake\n(.*?)```", readme, re.S) == [(consumer / "CMakeLists.txt").read_text()]
    assert re.findall(r"```cpp\n(.*?)```", readme, re.S) == [(consumer / "main.cpp").read_text()]


# ---- Driving fixtures ------------------------------------------------------------------

def fixture_section() -> str:
    readme = (ROOT / "README.md").read_text()
    return re.search(r"^## Driving fixtures\n(.*?)^## ", readme, re.S | re.M).group(1)


@pytest.fixture(scope="module")
def guide():
    """The names that the section's code defines, after running it."""
    (code,) = re.findall(r"```python\n(.*?)```", fixture_section(), re.S)
    names: dict[str, object] = {}
    exec(compile(code, "README.md: Driving fixtures", "exec"), names)
    return SimpleNamespace(**names)


def test_the_guide_fills_a_universe(guide):
    assert len(guide.dmx) == 8 * 4 and all(0 <= v <= 255 for v in guide.dmx)
    assert guide.spread == 8


def test_a_float_clock_drifts_where_the_frame_count_does_not():
    # The figures the section gives for 128 BPM and 40 fps, computed as it says.
    text = " ".join(fixture_section().split())
    bpm, fps, t = 128.0, 40, 0.0
    short = on_beat = 0
    for frame in range(1, 10 * 60 * fps + 1):
        t += 1 / fps
        drifting = math.floor(t * bpm / 60 * velmora.PIPS_PER_BEAT)
        counted = frame * velmora.PIPS_PER_BEAT * bpm / (60.0 * fps)
        exact, rest = divmod(frame * velmora.PIPS_PER_BEAT * 128, 60 * fps)
        if rest == 0:
            on_beat += 1
            short += drifting == exact - 1
            assert counted == exact
        if frame == 75:
            assert (repr(t), drifting, counted) == ("1.8749999999999973", 255, 256.0)
            assert f"{t!r} s, which gives pip 255 instead of 256" in text
    assert f"{short} of the {on_beat} frames that fall exactly on a beat are a pip short" in text


def test_whole_pip_steps_are_three_or_four(guide):
    text = " ".join(fixture_section().split())
    pips = [math.floor(guide.frame_pip(f, 128.0, 40)) for f in range(2401)]
    steps = {b - a for a, b in zip(pips, pips[1:])}
    rate = guide.frame_pip(1, 128.0, 40)
    assert steps == {3, 4}
    assert f"a frame lasts {rate:.2f} pips" in text
    assert f"{round(100 * (1 - 3 / rate))} % slower or {round(100 * (4 / rate - 1))} % faster" in text


def test_interpolation_meets_the_whole_pips_and_blends_between(guide):
    for pip in (-65, 0, 13, 40):
        a = velmora.sample("circle", pip).as_tuple()
        b = velmora.sample("circle", pip + 1).as_tuple()
        assert guide.offset_between_pips("circle", float(pip)) == a
        half = guide.offset_between_pips("circle", pip + 0.5)
        assert half == pytest.approx(tuple((p + q) / 2 for p, q in zip(a, b)))


def test_bounce_goes_to_tilt_and_circle_to_pan_and_tilt(guide):
    assert [r["dimensions"] for r in velmora.catalogue() if r["name"] == "bounce"] == [1]
    for pip in (0, 16, 40):
        assert guide.pan_tilt("bounce", pip) == (0.0, velmora.bounce(pip).x)
        assert guide.pan_tilt("circle", pip) == velmora.circle(pip).as_tuple()[:2]


@pytest.mark.parametrize("degrees, full, pair", [
    (0.0, 540.0, (0, 0)), (540.0, 540.0, (255, 255)), (270.0, 540.0, (128, 0)),
    (-5.0, 540.0, (0, 0)), (600.0, 540.0, (255, 255)), (1.0, 270.0, (0, 243)),
])
def test_coarse_fine_is_a_clamped_16_bit_split(guide, degrees, full, pair):
    assert guide.coarse_fine(degrees, full) == pair


def test_home_swing_and_inversion(guide):
    plain = guide.MovingHead(270.0, 135.0, swing=30.0)
    mirrored = guide.MovingHead(270.0, 135.0, swing=30.0, invert_pan=True, invert_tilt=True)
    home = guide.coarse_fine(270.0, 540.0) + guide.coarse_fine(135.0, 270.0)
    assert plain.channels(0.0, 0.0) == mirrored.channels(0.0, 0.0) == list(home)
    assert plain.channels(1.0, -0.5) == list(guide.coarse_fine(300.0, 540.0) + guide.coarse_fine(120.0, 270.0))
    assert mirrored.channels(1.0, -0.5) == list(guide.coarse_fine(240.0, 540.0)
                                                + guide.coarse_fine(150.0, 270.0))


def test_a_lagging_spread_runs_from_fixture_zero_to_the_last(guide):
    # sway peaks once per cycle; with `pip - k * spread` each fixture peaks later than the one before.
    def first_peak(k: int) -> int:
        return next(p for p in range(256) if velmora.sway(p - k * 8).x == 1.0)
    peaks = [first_peak(k) for k in range(8)]
    assert peaks == sorted(peaks) and len(set(peaks)) == 8
    assert "pip - k * spread" in fixture_section()
