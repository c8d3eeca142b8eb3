"""The gallery tool draws valid pictures and an index page that lists them."""

from __future__ import annotations

import base64
import dataclasses
import json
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
