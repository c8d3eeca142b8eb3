"""The gallery tool draws valid pictures and an index page that lists them."""

from __future__ import annotations

import base64
import dataclasses
import json
import math
import struct
import importlib.util
import sys
from pathlib import Path

import pytest

import velmora

TOOL = Path(__file__).resolve().parents[2] / "tools" / "gallery.py"


def load_tool():
    found = importlib.util.spec_from_file_location("velmora_gallery", TOOL)
    module = importlib.util.module_from_spec(found)
    # Dataclasses look their module up in sys.modules while it executes.
    sys.modules[found.name] = module
    found.loader.exec_module(module)
    return module


def test_render_writes_pictures_and_escaped_index(tmp_path):
    pytest.importorskip("matplotlib")
    from matplotlib.colors import to_rgb
    from matplotlib.image import imread

    gallery = load_tool()
    axis_rgb = [tuple(round(c * 255) for c in to_rgb(h)) for h in gallery.AXIS_COLOURS]
    entries = gallery.catalogue_entries(velmora)
    # One x-only, one three-axis procedural pattern and the first sampled one.
    by_name = {e.name: e for e in entries}
    picked = [by_name["bounce"], by_name["helix"], entries[15]]
    picked[2] = dataclasses.replace(picked[2], description='<b>"lift" & drop</b>')

    stats = gallery.render(picked, tmp_path, jobs=1, progress=False)

    assert stats.pictures == 3
    for e in picked:
        image = imread(tmp_path / "img" / f"{e.name}.png")
        assert image.shape[:2] == (360, 900)
        rgb = (image[:, :, :3] * 255).round().astype(int)
        # A picture that decodes wrongly is not mostly white background.
        assert (rgb == 255).all(axis=2).mean() > 0.8
        # Each axis in use is drawn in its colour; the axes above it are not.
        for axis, colour in enumerate(axis_rgb):
            drawn = (abs(rgb - colour) <= 40).all(axis=2).sum()
            assert (drawn > 100) == (axis < e.dimensions), (e.name, axis)
    for name in ("index.html", "gallery.js", "gallery.css"):
        assert (tmp_path / name).is_file()
    script = (tmp_path / "data" / "catalogue.js").read_text(encoding="ascii")
    # a description cannot close the script it travels in
    assert "</b>" not in script and "<\\/b>" in script
    content = json.loads(script[script.index("=") + 1:].rstrip().rstrip(";"))
    assert [r[0] for r in content["rows"]] == [e.name for e in picked]
    assert content["rows"][2][1] == '<b>"lift" & drop</b>'


def test_exported_samples_are_the_module_output(tmp_path):
    gallery = load_tool()
    entries = [e for e in gallery.catalogue_entries(velmora) if e.pack == "initial"][:3]
    script = gallery.samples_script(velmora, "initial", entries)
    content = json.loads(script[script.index(",") + 1:script.rindex(")")])
    values = struct.unpack(f"<{len(base64.b64decode(content['data'])) // 2}h",
                           base64.b64decode(content["data"]))
    at = 0
    for e, period in zip(entries, content["periods"]):
        assert period == e.period_pips
        for p in range(period):
            for c in velmora.sample(e.name, p).as_tuple():
                assert abs(values[at] / content["scale"] - c) <= 0.5 / content["scale"]
                at += 1
    assert at == len(values)


@pytest.mark.parametrize("name, motions, expected", [
    ("beat_four_floor_figure8", ("figure8", "box"), ("four_floor", "figure8")),
    ("beat_son_clave_32_box", ("figure8", "box"), ("son_clave_32", "box")),
    # a style may end in a word that is also a motion
    ("beat_deep_step_bounce", ("step", "bounce"), ("deep_step", "bounce")),
    # the longest motion that ends the name wins
    ("beat_deep_side_step", ("step", "side_step"), ("deep", "side_step")),
    ("beat_box", ("box",), None),
    ("beat_four_floor_wobble", ("box",), None),
    ("lfo_box", ("box",), None),
])
def test_beat_names_split_at_a_known_motion(name, motions, expected):
    assert load_tool().split_beat_name(name, motions) == expected


def test_beat_packs_group_by_style_and_motion():
    gallery = load_tool()
    motions = gallery.load_beat_motions()
    assert len(motions) == 16 and len(set(motions)) == 16
    entries = gallery.catalogue_entries(velmora)
    beats = [e for e in entries if e.pack in ("club", "dancefloor")]
    assert beats
    for e in beats:
        assert e.motion in motions and e.name == f"beat_{e.family}_{e.motion}", e
    assert all(e.motion == "" for e in entries if e.pack not in ("club", "dancefloor"))
    # every style of both packs has a dancefloor box table
    assert sum(e.pack == "dancefloor" and e.motion == "box" for e in entries) == 68
    script = gallery.catalogue_script(entries)
    content = json.loads(script[script.index("=") + 1:].rstrip().rstrip(";"))
    row = next(r for r in content["rows"] if r[0] == "beat_son_clave_32_box")
    assert row[4:] == ["dancefloor", "son_clave_32", "box"]


def _dark_near(rgb, ax, u: float, v: float, reach: int = 2) -> bool:
    """Whether the picture is dark within `reach` pixels of (u, v) in ax's data."""
    col, row = ax.transData.transform((u, v))
    r, c = round(rgb.shape[0] - row), round(col)
    patch = rgb[max(r - reach, 0):r + reach + 1, max(c - reach, 0):c + reach + 1]
    return bool((patch.max(axis=2) < 110).any())


def test_three_axis_pictures_draw_the_xz_path_beside_the_xy_path(tmp_path):
    """A path flat in y and arched in z: only a three-axis picture shows the
    arch, in the x-z plot and nowhere else."""
    pytest.importorskip("matplotlib")
    from matplotlib.image import imread

    gallery = load_tool()
    period = 256
    ts = [2 * math.pi * p / period for p in range(period)]
    points = [(0.8 * math.cos(t), 0.0, 0.6 + 0.3 * math.sin(t)) for t in ts]
    # inner points only: the frame of the plot is dark as well
    inner = [(x, z) for x, _, z in points[::8] if abs(x) < 0.7]
    painter = gallery.Painter()
    for dims in (3, 2, 3):  # the layout must come back after a flat picture
        job = gallery.Job("arch", period, dims, f"arch{dims}.png")
        painter.draw(job, points, tmp_path / job.filename)
        rgb = (imread(tmp_path / job.filename)[:, :, :3] * 255).round().astype(int)
        drawn = [_dark_near(rgb, painter.xz_ax, x, z) for x, z in inner]
        mirrored = [_dark_near(rgb, painter.xz_ax, x, -z) for x, z in inner]
        if dims == 3:
            assert all(drawn) and not any(mirrored)
        else:
            assert not any(drawn)


def test_only_renders_the_matching_patterns(tmp_path, capsys):
    pytest.importorskip("matplotlib")
    gallery = load_tool()
    assert gallery.main(["--out", str(tmp_path), "--jobs", "1", "--only", "heli?",
                         "--only", "beat_four_floor_figure8"]) == 0
    assert sorted(p.name for p in (tmp_path / "img").iterdir()) == [
        "beat_four_floor_figure8.png", "helix.png"]
    assert gallery.main(["--out", str(tmp_path), "--only", "no_such_*"]) == 1
    assert "no pattern matches --only no_such_*" in capsys.readouterr().err
