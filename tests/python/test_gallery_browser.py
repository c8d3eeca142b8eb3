"""The gallery page in a real browser: Debian's headless Chromium driven by
Playwright, over a localhost server and from file://.

The test installs chromium with apt when it is missing and it runs as root;
Chromium's sandbox is switched off only when running as root, where Chromium
refuses to start with it."""

from __future__ import annotations

import functools
import http.server
import os
import shutil
import subprocess
import sys
import threading
from pathlib import Path

import pytest

import velmora

playwright_api = pytest.importorskip("playwright.sync_api")
pytest.importorskip("matplotlib")

TOOL = Path(__file__).resolve().parents[2] / "tools" / "gallery.py"


def chromium_path() -> str:
    found = shutil.which("chromium")
    if found is None and os.geteuid() == 0:
        env = {**os.environ, "DEBIAN_FRONTEND": "noninteractive"}
        install = ["apt-get", "install", "-y", "-q", "chromium"]
        if subprocess.run(install, env=env, stdout=subprocess.DEVNULL).returncode != 0:
            # a fresh machine may not have the package lists yet
            subprocess.run(["apt-get", "update", "-q"], env=env, stdout=subprocess.DEVNULL, check=True)
            subprocess.run(install, env=env, stdout=subprocess.DEVNULL, check=True)
        found = shutil.which("chromium")
    if found is None:
        pytest.skip("chromium is not installed (apt-get install chromium, as root)")
    return found


@pytest.fixture(scope="module")
def gallery_dir(tmp_path_factory):
    out = tmp_path_factory.mktemp("gallery")
    subprocess.run([sys.executable, str(TOOL), "--out", str(out)], check=True, capture_output=True)
    return out


@pytest.fixture(scope="module")
def server(gallery_dir):
    handler = functools.partial(QuietHandler, directory=str(gallery_dir))
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=httpd.serve_forever, daemon=True)
    thread.start()
    yield f"http://127.0.0.1:{httpd.server_address[1]}/"
    httpd.shutdown()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@pytest.fixture(scope="module")
def browser():
    args = ["--no-sandbox"] if os.geteuid() == 0 else []
    with playwright_api.sync_playwright() as p:
        b = p.chromium.launch(executable_path=chromium_path(), args=args, headless=True)
        yield b
        b.close()


@pytest.fixture
def page(browser):
    page = browser.new_page(viewport={"width": 1400, "height": 1000})
    page.errors = []
    page.on("console", lambda m: m.type == "error" and page.errors.append(m.text))
    page.on("pageerror", lambda e: page.errors.append(str(e)))
    yield page
    page.close()


CATALOGUE = velmora.catalogue()


def shown_names(page) -> list[str]:
    return page.eval_on_selector_all(".card:not([hidden])", "cs => cs.map(c => c.dataset.name)")


def test_page_loads_without_errors_and_visible_pictures_load(page, server):
    page.goto(server)
    page.wait_for_function(
        "() => { const imgs = [...document.querySelectorAll('.card:not([hidden]) img')]"
        ".filter(i => i.getBoundingClientRect().top < innerHeight);"
        " return imgs.length > 0 && imgs.every(i => i.complete && i.naturalWidth === 900); }")
    assert page.text_content("#count") == f"{len(CATALOGUE)} of {len(CATALOGUE)} patterns"
    assert page.errors == []


def test_search_and_pack_filter_narrow_the_list_and_live_in_the_url(page, server):
    page.goto(server)
    page.fill("#q", "lissajous")
    expected = [r["name"] for r in CATALOGUE
                if "lissajous" in (r["name"] + " " + r["description"]).lower()]
    assert expected and shown_names(page) == expected

    page.fill("#q", "")
    page.select_option("#pack", "expansion")
    assert len(shown_names(page)) == 24
    assert page.text_content("#count").startswith("24 of ")
    assert "pack=expansion" in page.url

    # a linked view restores its filters
    page.goto(server + "#pack=initial&dims=1&q=ease")
    names = [r["name"] for r in CATALOGUE[15:43] if r["dimensions"] == 1 and "ease" in
             (r["name"] + " " + r["description"]).lower()]
    assert shown_names(page) == names
    assert page.input_value("#q") == "ease"
    assert page.errors == []


def point(page) -> str:
    return page.get_attribute("#stage", "data-point")


def test_preview_point_moves_between_frames_a_beat_apart(page, server):
    page.goto(server)
    page.fill("#q", "lfo_breathe")
    page.click("#p-lfo_breathe .play")
    page.wait_for_function("() => document.querySelector('#stage').dataset.point")
    assert "preview=lfo_breathe" in page.url
    first = point(page)
    page.wait_for_timeout(500)  # one beat at the default 120 BPM
    second = point(page)
    assert first != second
    assert page.errors == []


def test_page_works_from_a_file_url(page, gallery_dir):
    page.goto((gallery_dir / "index.html").as_uri() + "#preview=helix")
    page.wait_for_function("() => document.querySelector('#stage').dataset.point")
    assert page.text_content("#preview-name") == "helix"
    assert page.errors == []
