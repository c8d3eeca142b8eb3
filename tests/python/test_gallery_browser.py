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


# ---- views, filters by motion, spread preview, checked URL values

FRAMES_JS = """([count, gap]) => new Promise(done => {
  const stage = document.querySelector('#stage'), out = [];
  let last = -1e9;
  function grab(now) {
    if (stage.dataset.point && now - last >= gap) {
      last = now;
      const lit = [...document.querySelectorAll('#beats span')].findIndex(s => s.classList.contains('on'));
      out.push({...stage.dataset, lit, readout: document.querySelector('#preview-position').textContent});
    }
    if (out.length < count) requestAnimationFrame(grab); else done(out);
  }
  requestAnimationFrame(grab);
})"""


def location_hash(page) -> str:
    """The page's own location fragment; page.url follows replaceState only
    when the browser's navigation event has come in."""
    return page.evaluate("location.hash")


def frames(page, count: int = 5, gap_ms: int = 90) -> list[dict]:
    """Successive frames of the live preview, at least gap_ms apart: the
    stage's data (canvas point, sample, pips, beat, time, yaw), the lit lamp
    and the readout, each read within one frame."""
    page.wait_for_function("() => document.querySelector('#stage').dataset.point")
    return page.evaluate(FRAMES_JS, [count, gap_ms])


def floats(text: str) -> list[float]:
    return [float(v) for v in text.split(",")]


def test_xz_view_shows_figure8_moving_in_depth(page, server):
    page.goto(server + "#preview=beat_four_floor_figure8")
    page.select_option("#view", "xz")
    assert "view=xz" in location_hash(page)
    seen = frames(page, count=6)
    assert {f["view"] for f in seen} == {"xz"}
    moved = False
    for a, b in zip(seen, seen[1:]):
        (ua, va), (ub, vb) = floats(a["point"]), floats(b["point"])
        (xa, _, za), (xb, _, zb) = floats(a["sample"]), floats(b["sample"])
        # across the canvas runs x, up the canvas runs z
        assert (ub - ua) * (xb - xa) >= 0 and (vb - va) * (zb - za) <= 0
        moved = moved or (abs(vb - va) > 1 and abs(zb - za) > 0.01)
    assert moved, seen
    # the view survives a reload from the link
    page.goto(server + "#preview=beat_four_floor_figure8&view=zy")
    page.wait_for_function("() => document.querySelector('#stage').dataset.view === 'zy'")
    assert page.input_value("#view") == "zy"
    assert page.errors == []


def test_3d_view_turns_by_itself_until_dragged(page, server):
    page.goto(server + "#preview=beat_four_floor_figure8&view=3d")
    first, *_, last = frames(page, count=4, gap_ms=100)
    assert first["yaw"] != last["yaw"]
    assert page.is_checked("#turn")
    box = page.locator("#stage").bounding_box()
    cx, cy = box["x"] + box["width"] / 2, box["y"] + box["height"] / 2
    before = float(frames(page, count=1)[0]["yaw"])
    page.mouse.move(cx, cy)
    page.mouse.down()
    page.mouse.move(cx + 100, cy, steps=5)
    page.mouse.up()
    assert not page.is_checked("#turn")
    held = frames(page, count=3, gap_ms=100)
    yaws = {float(f["yaw"]) for f in held}
    assert len(yaws) == 1 and yaws.pop() - before > 0.5  # 100 px of drag turn it by 1 radian
    assert page.errors == []


BOX_TABLES = [r["name"] for r in CATALOGUE if r["name"].startswith("beat_") and r["name"].endswith("_box")]


def test_motion_filter_shows_every_style_of_one_motion(page, server):
    assert len(BOX_TABLES) == 68
    page.goto(server + "#pack=dancefloor&motion=box")
    assert shown_names(page) == BOX_TABLES
    assert page.text_content("#count").startswith("68 of ")
    assert page.input_value("#motion") == "box"
    # the families of a beat pack are its styles, with underscores kept whole
    page.select_option("#family", "son_clave_32")
    assert shown_names(page) == ["beat_son_clave_32_box"]
    assert "family=son_clave_32" in location_hash(page)
    # club offers its four motions only
    page.goto(server + "#pack=club")
    motions = page.eval_on_selector_all("#motion option", "os => os.map(o => o.value)")
    assert motions == ["", "bounce", "step", "orbit", "glide"]
    assert page.errors == []


def test_a_filter_without_matches_says_so_and_clears(page, server):
    page.goto(server + "#pack=procedural")
    assert page.is_hidden("#empty")
    page.fill("#q", "no such pattern")
    assert shown_names(page) == []
    assert page.text_content("#count") == f"0 of {len(CATALOGUE)} patterns"
    assert page.is_visible("#empty") and "No pattern matches" in page.text_content("#empty")
    page.click("#empty-clear")
    assert len(shown_names(page)) == len(CATALOGUE)
    assert page.input_value("#q") == "" and page.input_value("#pack") == ""
    assert page.is_hidden("#empty") and "q=" not in location_hash(page) and "pack=" not in location_hash(page)
    assert page.errors == []


def played_bpm(page) -> float:
    seen = frames(page, count=2, gap_ms=400)
    a, b = seen[0], seen[-1]
    return (float(b["beat"]) - float(a["beat"])) / (float(b["time"]) - float(a["time"])) * 60000


@pytest.mark.parametrize("fragment, shown, notice", [
    ("bpm=9999", "300", "tempo 9999 is outside 20 to 300; using 300"),
    ("bpm=3", "20", "tempo 3 is outside 20 to 300; using 20"),
    ("bpm=90.6", "91", "tempo 90.6 is not a whole number; using 91"),
    ("bpm=fast", "120", 'tempo "fast" is not a number; using 120'),
    ("bpm=150", "150", None),
])
def test_tempo_from_the_link_is_clamped_and_is_what_plays(page, server, fragment, shown, notice):
    page.goto(server + "#preview=lfo_breathe&" + fragment)
    assert page.input_value("#bpm") == shown
    assert played_bpm(page) == pytest.approx(float(shown), rel=0.01)
    if notice is None:
        assert page.is_hidden("#notice")
    else:
        assert notice in page.text_content("#notice")
        # the link now says what plays
        assert ("bpm=" + shown in location_hash(page)) == (shown != "120")
    assert page.errors == []


def test_typed_tempo_is_clamped_when_the_box_is_left(page, server):
    page.goto(server + "#preview=lfo_breathe")
    page.fill("#bpm", "9999")
    page.press("#bpm", "Tab")
    assert page.input_value("#bpm") == "300"
    assert played_bpm(page) == pytest.approx(300, rel=0.01)
    assert "bpm=300" in location_hash(page)


@pytest.mark.parametrize("fragment, notice, fallback", [
    ("preview=no_such_pattern", 'no pattern named "no_such_pattern" to preview', {}),
    ("pack=nowhere", 'no pack "nowhere"', {"#pack": ""}),
    ("pack=club&motion=box", 'no motion "box" in pack club', {"#pack": "club", "#motion": ""}),
    ("preview=helix&view=top", 'no view "top"', {"#view": "xy"}),
])
def test_unknown_link_values_are_reported(page, server, fragment, notice, fallback):
    page.goto(server + "#" + fragment)
    assert notice in page.text_content("#notice")
    for selector, value in fallback.items():
        assert page.input_value(selector) == value
    assert page.is_hidden("#preview") == ("helix" not in fragment)
    assert page.errors == []


def test_spread_preview_plays_points_a_spread_apart(page, server):
    name = "lfo_breathe"
    period = next(r["period_pips"] for r in CATALOGUE if r["name"] == name)
    page.goto(server + f"#preview={name}&n=4&spread=40")
    assert page.input_value("#points") == "4" and page.input_value("#spread") == "40"
    for f in frames(page, count=3):
        pips = [int(v) for v in f["pips"].split(",")]
        assert [(p - pips[0]) % period for p in pips] == [40 * k % period for k in range(4)]
        # the x of each point on the canvas orders as the module's x at its pip
        xs = [velmora.sample(name, p).x for p in pips]
        us = [floats(pt)[0] for pt in f["points"].split(";")]
        assert all((xs[a] - xs[b]) * (us[a] - us[b]) >= -1e-9 for a in range(4) for b in range(4))
        assert len(set(us)) > 1
    assert "4 points, 40 pips apart" in page.text_content("#preview-spread")
    # changed on the page, kept in the link; a negative spread runs behind
    page.fill("#points", "3")
    page.fill("#spread", "-64")
    assert "n=3" in location_hash(page) and "spread=-64" in location_hash(page)
    pips = [int(v) for v in frames(page, count=1)[0]["pips"].split(",")]
    assert [(p - pips[0]) % period for p in pips] == [0, period - 64, period - 128]
    # out of range from the link: clamped and reported
    page.goto(server + f"#preview={name}&n=500&spread=16")
    assert page.input_value("#points") == "32"
    assert "points 500 is outside 1 to 32; using 32" in page.text_content("#notice")
    assert len(frames(page, count=1)[0]["pips"].split(",")) == 32
    assert page.errors == []


def test_readout_counts_bar_and_beat_with_the_lamps_and_escape_closes(page, server):
    page.goto(server + "#preview=lfo_breathe&bpm=300")
    seen = frames(page, count=8, gap_ms=60)
    for f in seen:
        bar, beat = f["readout"].split()[1].split(".")
        whole = int(float(f["beat"]))
        assert (int(bar), int(beat)) == (whole // 4 + 1, whole % 4 + 1)
        assert f["lit"] == int(beat) - 1
    assert len({f["lit"] for f in seen}) > 1
    page.keyboard.press("Escape")
    assert page.is_hidden("#preview")
    assert "preview=" not in location_hash(page) and "bpm=300" in location_hash(page)
    assert page.errors == []


def test_cards_carry_a_sample_call_and_count_beats_in_words(browser, server):
    args = {"permissions": ["clipboard-read", "clipboard-write"]}
    with browser.new_context(**args) as context:
        page = context.new_page()
        page.goto(server + "#q=bounce")
        line = page.text_content("#p-bounce .call code")
        assert line == 'velmora.sample("bounce", pip)'
        # the line runs as it stands once pip is set
        assert eval(line, {"velmora": velmora, "pip": 37}).as_tuple() == velmora.sample("bounce", 37).as_tuple()
        page.click("#p-bounce .copy")
        page.wait_for_function("() => document.querySelector('#p-bounce .copy').textContent === 'Copied'")
        assert page.evaluate("navigator.clipboard.readText()") == line
        assert "\u00b7 1 beat (64 pips) \u00b7" in page.text_content("#p-bounce .meta")
        labels = page.eval_on_selector_all("#period option", "os => os.map(o => o.textContent)")
        assert "1 beat (64 pips)" in labels and "4 beats (256 pips)" in labels
        assert not any("1 beats" in t for t in labels)
