"""velmora-live render, list and check: every CSV row against velmora.sample and
the offset rule computed here with exact fractions."""

from __future__ import annotations

import csv
import subprocess
import sys
from fractions import Fraction
from pathlib import Path

import pytest

import velmora

from live_shows import WOBBLE, builtin, expected_offset, live, wobble_sampler, write_show

OSC_OUT = '[[output]]\nname = "out"\nkind = "osc"\nport = 9000\nrate = {rate}\n'
SACN_OUT = '[[output]]\nname = "out"\nkind = "sacn"\nuniverse = 7\nrate = {rate}\n'
DMX_KEYS = 'address = 1\nfootprint = 4\nx = { channel = 1, fine = 2, centre = 32768, amplitude = 9000 }\n'

# (source, bpm, output, rate, pattern, sampler, count, spread, speed, smooth, beats)
RENDERS = {
    "smooth spread osc": ("internal", "128.0", OSC_OUT, 60, "circle", builtin("circle"),
                          3, '"1/8"', '"1/2"', "true", "4"),
    "stepped negative spread sacn": ("internal", "123.5", SACN_OUT, 44, "bounce", builtin("bounce"),
                                     5, '"-1/3"', "0.75", "false", "9/2"),
    "csv pattern fast": ("internal", "97", OSC_OUT, 30, "csv:wobble.csv", wobble_sampler(),
                         2, "0.1", "2", "true", "3"),
    "sampled pattern, link source": ("link", "140.25", SACN_OUT, 40, "lfo_breathe",
                                     builtin("lfo_breathe"), 4, "1", '"5/7"', "true", "5"),
    "speed zero holds": ("internal", "120", OSC_OUT, 25, "figure_eight", builtin("figure_eight"),
                         2, '"1/16"', "0", "true", "2"),
}


def _show(source, bpm, output, rate, pattern, count, spread, speed, smooth):
    dmx = DMX_KEYS if "sacn" in output else ""
    return (f'[clock]\nsource = "{source}"\nbpm = {bpm}\n\n' + output.format(rate=rate) +
            f'\n[[group]]\nname = "g"\noutput = "out"\npattern = "{pattern}"\ncount = {count}\n'
            f"spread = {spread}\nspeed = {speed}\nsmooth = {smooth}\n{dmx}")


def _fraction(text: str) -> Fraction:
    return Fraction(text.strip('"'))


@pytest.mark.parametrize("case", RENDERS.values(), ids=RENDERS.keys())
def test_render_rows_follow_the_offset_rule_exactly(tmp_path, case):
    source, bpm, output, rate, pattern, sampler, count, spread, speed, smooth, beats = case
    show = write_show(tmp_path, _show(source, bpm, output, rate, pattern, count, spread, speed,
                                      smooth), {"wobble.csv": WOBBLE})
    out = tmp_path / "frames.csv"
    done = live("render", show, "--beats", beats, "--out", out)
    assert done.returncode == 0, done.stderr
    with out.open() as f:
        rows = list(csv.reader(f))
    assert rows[0] == ["frame", "time_s", "beat", "pip", "group", "index", "x", "y", "z"]
    exact_bpm = Fraction(bpm)
    frames = 0
    while Fraction(frames) * exact_bpm / (60 * rate) < Fraction(beats):
        frames += 1
    assert len(rows) - 1 == frames * count
    for n, row in enumerate(rows[1:]):
        i, k = divmod(n, count)
        beat = Fraction(i) * exact_bpm / (60 * rate)
        want = expected_offset(sampler, beat, k, _fraction(speed), _fraction(spread),
                               smooth == "true")
        assert row[:6] == [str(i), repr(float(Fraction(i, rate))), repr(float(beat)),
                           str(beat * 64 // 1), "g", str(k)], n
        assert tuple(float(v) for v in row[6:]) == want, n   # exact, not within a tolerance


def test_render_interleaves_outputs_in_time_order(tmp_path):
    text = ('[clock]\nsource = "internal"\nbpm = 120\n\n'
            '[[output]]\nname = "a"\nkind = "osc"\nport = 9000\nrate = 3\n\n'
            '[[output]]\nname = "b"\nkind = "osc"\nport = 9001\nrate = 2\n\n'
            '[[group]]\nname = "ga"\noutput = "a"\npattern = "sway"\n\n'
            '[[group]]\nname = "gb"\noutput = "b"\npattern = "bounce"\n')
    show = write_show(tmp_path, text)
    out = tmp_path / "frames.csv"
    assert live("render", show, "--beats", "2", "--out", out).returncode == 0
    rows = list(csv.reader(out.open()))[1:]
    # a at 0, 1/3, 2/3 s; b at 0, 1/2 s; 2 beats at 120 BPM is one second
    assert [(r[4], r[0]) for r in rows] == [("ga", "0"), ("gb", "0"), ("ga", "1"), ("gb", "1"),
                                            ("ga", "2")]


def test_list_filters_names_and_descriptions_with_pack_and_family():
    done = live("list", "four_floor")
    assert done.returncode == 0
    lines = done.stdout.splitlines()
    assert lines[0] == "name\tpack\tfamily\tperiod_pips\tdimensions\tdescription"
    rows = [line.split("\t") for line in lines[1:]]
    assert len(rows) == 16 and {r[1] for r in rows} == {"club", "dancefloor"}
    assert all(r[2] == "beat_four_floor" for r in rows)
    circle = [line.split("\t") for line in live("list", "Circular orbit").stdout.splitlines()[1:]]
    assert ["circle", "procedural", "circle", "64", "2"] in [r[:5] for r in circle]


def test_list_into_a_closed_pipe_stops_quietly():
    # `velmora-live list | head -1`: the reader leaves after one line
    script = Path(sys.executable).with_name("velmora-live")
    lister = subprocess.Popen([str(script), "list"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    assert lister.stdout.readline().startswith(b"name\t")
    lister.stdout.close()
    assert lister.wait(timeout=60) == 1
    assert lister.stderr.read() == b""


def test_list_tags_every_row_with_the_generators_pack_and_family():
    import rows as pack_rows  # the table generator's rows (tests/python/conftest.py puts it on the path)
    listed = [line.split("\t") for line in live("list").stdout.splitlines()[1:]]
    assert [r[0] for r in listed] == [e["name"] for e in velmora.catalogue()]
    every = pack_rows.all_rows()
    want = {r.name: (r.pack, pack_rows.family_of(r, i)) for i, r in enumerate(every)}
    for name, pack, family, *_ in listed[15:]:
        assert (pack, family) == want[name], name
    assert {r[1] for r in listed[:15]} == {"procedural"}


def test_check_prints_fixtures_and_channels(tmp_path):
    show = write_show(tmp_path, _show("internal", "120", SACN_OUT, 44, "circle", 3, "0", "1",
                                      "true"))
    done = live("check", show)
    assert done.returncode == 0, done.stderr
    assert done.stdout.splitlines()[-3:] == ["    g[0]  channels 1-4  x 1+2",
                                             "    g[1]  channels 5-8  x 5+6",
                                             "    g[2]  channels 9-12  x 9+10"]


@pytest.mark.parametrize(("speed", "quantum", "note"), [
    ('"1/2"', 4, None),                      # 2 beats of circle per loop: two loops per quantum
    ('"1/3"', 4, "note: group g plays 4/3 loops of circle per quantum of 4 beats"),
    ('"1/3"', 3, None),
])
def test_check_notes_link_groups_that_jump_when_the_phase_wraps(tmp_path, speed, quantum, note):
    text = _show("link", "120", OSC_OUT, 50, "circle", 1, "0", speed, "true").replace(
        'bpm = 120\n', f"bpm = 120\nquantum = {quantum}\n")
    done = live("check", write_show(tmp_path, text))
    assert done.returncode == 0, done.stderr
    notes = [line for line in done.stdout.splitlines() if line.startswith("note:")]
    assert [n[:len(note)] for n in notes] == ([note] if note else [])
