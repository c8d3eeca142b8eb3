"""Every example runs to completion and prints what it says."""

from __future__ import annotations

import ast
import importlib
import subprocess
import sys
from pathlib import Path

import pytest

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"


@pytest.mark.parametrize("script, args, expect", [
    ("quickstart.py", [], "pips per beat"),
    ("tempo_loop.py", ["--seconds", "0.3", "--fps", "20"], "BPM"),
    ("fixture_array.py", [], "16 fixtures 8 pips apart"),
    ("csv_pattern.py", [], "wobble: 64 pips, dimensions 2"),
])
def test_example_runs(script, args, expect):
    out = subprocess.run([sys.executable, str(EXAMPLES / script), *args],
                         capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, out.stderr
    assert expect in out.stdout


def test_bulk_render_writes_the_whole_song(tmp_path):
    np = pytest.importorskip("numpy")
    import velmora

    out = tmp_path / "song.npz"
    run = subprocess.run([sys.executable, str(EXAMPLES / "bulk_render.py"), "--out", str(out)],
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert "bar   96 of 96 (100.0 %)" in run.stdout
    song = np.load(out)
    offsets, name = song["offsets"], str(song["pattern"])
    assert offsets.shape == (3 * 128 * 64, 64, 3)  # 3 minutes at 128 BPM, 64 fixtures
    for pip, k in [(0, 0), (1, 63), (24_575, 63), (12_345, 17)]:
        assert tuple(offsets[pip, k]) == velmora.sample(name, pip + 4 * k).as_tuple()


def example(name: str):
    sys.path.insert(0, str(EXAMPLES))
    try:
        return importlib.import_module(name)
    finally:
        sys.path.remove(str(EXAMPLES))


def test_tempo_change_keeps_the_beat_continuous():
    BeatClock = example("tempo_loop").BeatClock
    clock = BeatClock(120.0, now=0.0)
    assert clock.beat(1.0) == 2.0
    clock.set_tempo(60.0, now=2.0)          # four beats banked at 120 BPM
    assert clock.beat(2.0) == 4.0
    assert clock.beat(3.0) == 5.0           # then one beat per second


def test_fixture_k_shows_what_fixture_zero_showed_earlier():
    offsets = example("fixture_array").offsets
    for pip in (0, 40, 200):
        row = offsets("sway", pip, 8)
        assert [o.x for o in row] == [offsets("sway", pip - 8 * k, 8)[0].x for k in range(16)]
    # so the sway's peak reaches each fixture 8 pips after the one before
    peaks = [next(p for p in range(128) if offsets("sway", p, 8)[k].x == 1.0) for k in range(16)]
    assert [(b - a) % 128 for a, b in zip(peaks, peaks[1:])] == [8] * 15


def test_csv_example_prints_the_wobble_moving_in_y():
    out = subprocess.run([sys.executable, str(EXAMPLES / "csv_pattern.py")], capture_output=True, text=True,
                         timeout=120)
    wobble = [ast.literal_eval(line.split("wobble ")[1].split("  bounce")[0])
              for line in out.stdout.splitlines() if line.startswith("pip")]
    assert len({y for _, y, _ in wobble}) >= 3
