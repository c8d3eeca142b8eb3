"""The gallery tool draws valid pictures and an index page that lists them."""

from __future__ import annotations

import dataclasses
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
        image = imread(tmp_path / f"{e.name}.png")
        assert image.shape[:2] == (360, 900)
        rgb = (image[:, :, :3] * 255).round().astype(int)
        # A picture that decodes wrongly is not mostly white background.
        assert (rgb == 255).all(axis=2).mean() > 0.8
        # Each axis in use is drawn in its colour; the axes above it are not.
        for axis, colour in enumerate(axis_rgb):
            drawn = (abs(rgb - colour) <= 40).all(axis=2).sum()
            assert (drawn > 100) == (axis < e.dimensions), (e.name, axis)
    page = (tmp_path / "index.html").read_text(encoding="utf-8")
    for e in picked:
        assert f'<img src="{e.name}.png" loading="lazy"' in page
    assert "&lt;b&gt;&quot;lift&quot; &amp; drop&lt;/b&gt;" in page
    assert '<b>"lift"' not in page
    assert 'id="pack-procedural"' in page
    assert f'id="pack-{picked[2].pack}"' in page
