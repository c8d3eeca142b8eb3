"""Bad show files: one per rule, each refused with its exact message (file,
line, key, expectation) before anything is opened; and the DMX value rule."""

from __future__ import annotations

import socket

import pytest

from velmora_live.show import Axis, ShowError, load_show

from live_shows import live, write_show

BASE = '''[clock]
source = "internal"
bpm = 120

[[output]]
name = "rig"
kind = "sacn"
universe = 1

[[output]]
name = "vis"
kind = "osc"
port = 9000

[[group]]
name = "heads"
output = "rig"
pattern = "circle"
count = 4
address = 1
footprint = 8
x = { channel = 1, fine = 2, centre = 32768, amplitude = 16000 }
z = { channel = 3, centre = 128, amplitude = 100 }

[[group]]
name = "dots"
output = "vis"
pattern = "sway"
'''

MORE = ('[[group]]\nname = "more"\noutput = "rig"\npattern = "sway"\naddress = 25\nfootprint = 4\n'
        'x = { channel = 1, centre = 0, amplitude = 1 }\n\n[[group]]\nname = "dots"')

# rule: (text replaced in BASE, replacement, message after "{path}:")
BAD = {
    "unknown pattern lists the three closest": (
        'pattern = "circle"', 'pattern = "cirle"',
        '18: group[0].pattern: expected a catalogue name or "csv:FILE" '
        '(closest: circle, scan_tilted_3, scan_tilted_4), got "cirle"'),
    "missing csv file": (
        'pattern = "sway"', 'pattern = "csv:nothere.csv"',
        '28: group[1].pattern: expected an existing CSV file (there is no {dir}/nothere.csv), '
        'got "csv:nothere.csv"'),
    "channel past 512": (
        "count = 4", "count = 65",
        "19: group[0].count: expected fixtures that end by channel 512: "
        "fixture 64 reaches channel 515"),
    "footprint overlaps the next fixture": (
        "z = { channel = 3,", "z = { channel = 9,",
        "23: group[0].z.channel: expected a channel within the footprint of 8 (1..8), got 9: "
        "it would overlap the next fixture"),
    "universe outside 1..63999": (
        "universe = 1", "universe = 64000",
        "8: output[0].universe: expected an integer 1..63999, got 64000"),
    "two groups write one channel": (
        '[[group]]\nname = "dots"', MORE,
        '31: group[1].x: expected channels no other group writes: channel 25 of sacn universe 1 '
        'is written by group "heads" fixture 3 and by group "more" fixture 0'),
    "two axes write one channel": (
        "z = { channel = 3,", "z = { channel = 2,",
        '23: group[0].z: expected channels no other axis writes: channel 2 of sacn universe 1 '
        'is written by both x and z of group "heads" fixture 0'),
    "unknown clock source": (
        'source = "internal"', 'source = "ntp"',
        '2: clock.source: expected one of "internal", "link", "midi", got "ntp"'),
    "spread not a fraction": (
        "count = 4", 'count = 4\nspread = "1/x"',
        '20: group[0].spread: expected a number or an exact fraction string such as "1/8", '
        'got "1/x"'),
    "osc output without a port": (
        "port = 9000\n", "",
        "10: output[1].port: expected an integer 1..65535, which this table needs"),
    "unknown key": (
        "count = 4", 'count = 4\ncolour = "red"',
        "20: group[0].colour: expected one of the keys name, output, pattern, count, spread, "
        "speed, smooth, home, address, footprint, x, y, z, osc, got the unknown key colour"),
    "not TOML": (
        "bpm = 120", "bpm = = 120", "3: expected valid TOML, got: Invalid value"),
    "bpm out of range": (
        "bpm = 120", "bpm = 1200", "3: clock.bpm: expected a number 20..999, got 1200"),
    "group names no output": (
        'output = "vis"', 'output = "viz"',
        '27: group[1].output: expected the name of an [[output]] ("rig", "vis"), got "viz"'),
    "dmx keys on an osc group": (
        'pattern = "sway"', 'pattern = "sway"\naddress = 3',
        "29: group[1].address: expected it only in groups of a sacn or artnet output"),
}


@pytest.mark.parametrize("rule", BAD.values(), ids=BAD.keys())
def test_bad_show_is_refused_with_its_message(tmp_path, rule):
    old, new, message = rule
    assert old in BASE
    path = write_show(tmp_path, BASE.replace(old, new, 1))
    with pytest.raises(ShowError) as err:
        load_show(path)
    assert str(err.value) == f"{path}:" + message.format(dir=tmp_path)


def test_refused_show_sends_nothing(tmp_path):
    """run stops at the show's error: a receiver on the show's port gets nothing."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as rx:
        rx.bind(("127.0.0.1", 0))
        port = rx.getsockname()[1]
        text = BASE.replace("port = 9000", f"port = {port}").replace("count = 4", "count = 65")
        done = live("run", write_show(tmp_path, text), "--duration", "1", "--quiet")
        assert done.returncode == 1
        assert done.stderr.startswith(f"velmora-live: {tmp_path}/show.toml:19: group[0].count:")
        rx.settimeout(0.3)
        with pytest.raises(TimeoutError):
            rx.recv(2048)


@pytest.mark.parametrize(("channel", "fine", "centre", "amplitude", "offset", "value"), [
    (1, 2, 32768, 16000, 1.0, 48768),
    (1, 2, 32768, -12000, 1.0, 20768),     # a negative amplitude inverts
    (1, 2, 32768, 16000, -0.5, 24768),
    (1, 2, 65535, 16000, 1.0, 65535),      # clamped to 16 bits
    (1, 2, 0, 16000, -1.0, 0),
    (5, None, 128, 100, -1.0, 28),
    (5, None, 200, 100, 1.0, 255),         # clamped to 8 bits
    (5, None, 10, 0.5, 1.0, 11),           # floor(x + 0.5): 10.5 rounds up
    (5, None, 10, 0.5, -1.0, 10),          # 9.5 rounds up too
    (5, None, 10, 0.25, 1.0, 10),
])
def test_dmx_value_rule(channel, fine, centre, amplitude, offset, value):
    assert Axis(channel, fine, centre, amplitude).value(offset) == value
