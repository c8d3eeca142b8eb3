"""velmora-live run against real receivers on 127.0.0.1: OSC bundles read with
python-osc, sACN packets decoded with sacn, Art-Net ArtDmx packets; and the
control port under random and malformed datagrams."""

from __future__ import annotations

import math
import os
import random
import signal
import socket
import struct
import subprocess
import sys
import threading
import time
from fractions import Fraction
from pathlib import Path

import pytest
from pythonosc.osc_bundle import OscBundle
from pythonosc.osc_message_builder import OscMessageBuilder
from sacn.messages.data_packet import DataPacket

from live_shows import WOBBLE, builtin, dmx_value, expected_offset, wobble_sampler, write_show

# Frame loops on the wall clock: `make test` runs these on their own, after the
# parallel run, so that other tests' load does not shift their frames.
pytestmark = pytest.mark.realtime

SCRIPT = Path(sys.executable).with_name("velmora-live")


def f32(v: float) -> float:
    return struct.unpack("<f", struct.pack("<f", v))[0]


class Receiver:
    """A UDP socket on 127.0.0.1 that keeps every datagram until closed."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 22)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.settimeout(0.1)
        self.port = self.sock.getsockname()[1]
        self.packets: list[bytes] = []
        self.done = False
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        while not self.done:
            try:
                self.packets.append(self.sock.recv(65536))
            except TimeoutError:
                pass

    def close(self):
        time.sleep(0.2)
        self.done = True
        self.thread.join()
        self.sock.close()


def run_show(path: Path, seconds: float, *extra) -> subprocess.CompletedProcess:
    return subprocess.run([str(SCRIPT), "run", str(path), "--duration", str(seconds), "--quiet",
                           *extra], capture_output=True, text=True, timeout=60)


# ---------------------------------------------------------------- OSC

OSC_SHOW = '''[clock]
source = "internal"
bpm = 128

[[output]]
name = "vis"
kind = "osc"
port = {port}
rate = 50

[[group]]
name = "ring"
output = "vis"
pattern = "circle"
count = 3
spread = "1/8"
home = [0.5, -0.25, 0.0]

[[group]]
name = "wob"
output = "vis"
pattern = "csv:wobble.csv"
count = 2
speed = "1/2"
spread = "1/3"
smooth = {smooth}
osc = "/w/{{group}}/{{index}}"
'''


@pytest.mark.parametrize("smooth", ["true", "false"])
def test_osc_bundles_follow_the_rule_at_their_frame_beat(tmp_path, smooth):
    rx = Receiver()
    try:
        show = write_show(tmp_path, OSC_SHOW.format(port=rx.port, smooth=smooth),
                          {"wobble.csv": WOBBLE})
        done = run_show(show, 2)
    finally:
        rx.close()
    assert done.returncode == 0, done.stderr
    groups = {"ring": (builtin("circle"), Fraction(1), Fraction(1, 8), True, 3, "/ring/{}"),
              "wob": (wobble_sampler(), Fraction(1, 2), Fraction(1, 3), smooth == "true", 2,
                      "/w/wob/{}")}
    bundles = [OscBundle(p) for p in rx.packets]
    assert 80 <= len(bundles) <= 101      # 50 frames/s for 2 s, and the home frame
    frames = []
    for bundle in bundles[:-1]:
        head, *fixtures = list(bundle)
        assert head.address == "/velmora/frame"
        frame, pip, beat, bpm = head.params
        assert bpm == 128.0 and pip == math.floor(beat * 64)
        frames.append(frame)
        expected = []
        for name, (sampler, speed, spread, sm, count, address) in groups.items():
            for k in range(count):
                want = expected_offset(sampler, Fraction(beat), k, speed, spread, sm)
                expected.append((address.format(k), [f32(v) for v in want]))
        assert [(m.address, list(m.params)) for m in fixtures] == expected
    assert frames == list(range(len(frames)))
    home = list(bundles[-1])
    assert home[0].address == "/velmora/frame"
    assert [list(m.params) for m in home[1:]] == [[0.5, -0.25, 0.0]] * 3 + [[0.0, 0.0, 0.0]] * 2


# ---------------------------------------------------------------- DMX

DMX_SHOW = '''[clock]
source = "internal"
bpm = 128

[[output]]
name = "rig"
kind = "{kind}"
port = {port}
universe = 5

[[group]]
name = "heads"
output = "rig"
pattern = "circle"
count = 2
spread = "1/4"
smooth = false
address = 10
footprint = 6
x = {{ channel = 1, fine = 2, centre = 32768, amplitude = 30000 }}
y = {{ channel = 3, fine = 4, centre = 32768, amplitude = -30000 }}
z = {{ channel = 5, centre = 128, amplitude = 100 }}
'''


def expected_universe(pip: int) -> bytes:
    """The 512 channels of DMX_SHOW at a frame pip (circle, stepped, speed 1)."""
    data = bytearray(512)
    for k in range(2):
        x, y, z = velmora_sample("circle", pip + k * 16)
        base = 10 + k * 6 - 1
        for ch, (centre, amp, v) in ((1, (32768, 30000, x)), (3, (32768, -30000, y))):
            value = dmx_value(centre, amp, v, True)
            data[base + ch - 1], data[base + ch] = value >> 8, value & 255
        data[base + 4] = dmx_value(128, 100, z, False)
    return bytes(data)


def velmora_sample(name, pip):
    import velmora
    return velmora.sample(name, pip).as_tuple()


def decode_sacn(packet: bytes) -> tuple[int, bytes]:
    p = DataPacket.make_data_packet(packet)
    return p.universe, bytes(p.dmxData)


def decode_artnet(packet: bytes) -> tuple[int, bytes]:
    assert packet[:8] == b"Art-Net\0" and packet[8:10] == b"\x00\x50"   # ArtDmx
    length = int.from_bytes(packet[16:18], "big")
    return int.from_bytes(packet[14:16], "little"), bytes(packet[18:18 + length])


@pytest.mark.parametrize(("kind", "decode"), [("sacn", decode_sacn), ("artnet", decode_artnet)])
def test_dmx_frames_map_pips_that_climb_at_the_tempo(tmp_path, kind, decode):
    by_universe = {expected_universe(p): p for p in range(64)}   # circle loops every 64 pips
    assert len(by_universe) == 64                                # each pip has its own channels
    rx = Receiver()
    try:
        done = run_show(write_show(tmp_path, DMX_SHOW.format(kind=kind, port=rx.port)), 2)
    finally:
        rx.close()
    assert done.returncode == 0, done.stderr
    decoded = [decode(p) for p in rx.packets]
    assert {u for u, _ in decoded} == {5}
    *frames, home = [d for _, d in decoded]
    assert home == expected_universe_home()
    pips = [by_universe[data] for data in frames]   # KeyError: channels no pip maps to
    steps = [(b - a) % 64 for a, b in zip(pips, pips[1:])]
    assert max(steps) <= 8                          # a step back would show as 63
    mean = sum(steps) / len(steps)
    assert mean == pytest.approx(128 / 60 * 64 / 44, rel=0.05)


def expected_universe_home() -> bytes:
    data = bytearray(512)
    for k in range(2):
        base = 10 + k * 6 - 1
        data[base:base + 5] = bytes([128, 0, 128, 0, 128])
    return bytes(data)


# ---------------------------------------------------------------- control port

def garbage(rng: random.Random) -> bytes:
    kind = rng.randrange(7)
    if kind == 0:
        return rng.randbytes(rng.randrange(0, 200))
    m = OscMessageBuilder("/velmora/tempo" if kind != 1 else rng.choice(["/tempo", "/velmora", "/x"]))
    if kind == 2:
        m.add_arg(rng.choice([math.nan, math.inf, -math.inf, 19.9, 1000.0, -120.0]), "d")
    elif kind == 3:
        m.add_arg("128", "s")
    elif kind == 4:
        m.add_arg(128.0, "f")
        m.add_arg(1.0, "f")
    elif kind == 5:
        m.add_arg(True)
    else:
        m.add_arg(rng.uniform(20, 999), "f")
    data = m.build().dgram
    if kind == 6 and rng.random() < 0.5:
        return data[: rng.randrange(len(data))]      # cut short
    return data


def test_control_port_survives_random_and_malformed_datagrams(tmp_path):
    rx = Receiver()
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        control = probe.getsockname()[1]
    text = OSC_SHOW.format(port=rx.port, smooth="true").replace(
        "[[output]]", f"[control]\nport = {control}\n\n[[output]]", 1)
    show = write_show(tmp_path, text, {"wobble.csv": WOBBLE})
    proc = subprocess.Popen([str(SCRIPT), "run", str(show), "--duration", "4", "--quiet"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    rng = random.Random(16)
    sent = 0
    try:
        time.sleep(0.8)
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as tx:
            for i in range(1000):
                tx.sendto(garbage(rng), ("127.0.0.1", control))
                sent += 1
                if i % 50 == 0:
                    time.sleep(0.1)
        out, err = proc.communicate(timeout=30)
    finally:
        proc.kill()
        rx.close()
    assert proc.returncode == 0, err
    heads = [list(OscBundle(p))[0].params for p in rx.packets][:-1]
    assert all(20 <= h[3] <= 999 and math.isfinite(h[3]) for h in heads)
    # the beat never stalls or jumps: from frame to frame it moves on by no
    # more than the fastest tempo allows over the frames between them
    for (f0, _, b0, _), (f1, _, b1, _) in zip(heads, heads[1:]):
        assert f1 > f0
        assert 0 < b1 - b0 <= (f1 - f0) * 999 / 60 / 50 * 1.0001
    assert len(heads) >= 4 * 50 * 0.9
    assert "late" in out and "control ignored" in out
    ignored = int(out.split("control ignored ")[1].split(",")[0])
    assert 0 < ignored < sent


def test_failing_output_loses_its_frames_and_stalls_nothing(tmp_path):
    """One output's bundles are too big for a datagram (EMSGSIZE on every send):
    its error is shown once and its frames counted lost; the other output keeps
    its rate."""
    rx = Receiver()
    # two of these pass 64 KiB; python-osc takes milliseconds to build them, so
    # "bad" runs at 5 frames/s to leave the loop its time
    huge = "/{group}/" + "a" * 40000 + "/{index}"
    text = ('[clock]\nsource = "internal"\nbpm = 120\n\n'
            f'[[output]]\nname = "good"\nkind = "osc"\nport = {rx.port}\nrate = 50\n\n'
            f'[[output]]\nname = "bad"\nkind = "osc"\nport = {rx.port}\nrate = 5\n\n'
            '[[group]]\nname = "fine"\noutput = "good"\npattern = "sway"\n\n'
            f'[[group]]\nname = "big"\noutput = "bad"\npattern = "sway"\ncount = 2\nosc = "{huge}"\n')
    try:
        done = run_show(write_show(tmp_path, text), 2)
    finally:
        rx.close()
    assert done.returncode == 0, done.stderr
    errors = done.stderr.splitlines()
    assert len(errors) == 1
    assert errors[0].startswith("velmora-live: output bad: [Errno 90] Message too long")
    assert errors[0].endswith("its lost frames are counted")
    summary = done.stdout.strip()
    frames = int(summary.split()[1])
    lost = int(summary.split("lost ")[1].split(",")[0])
    received = len(rx.packets)
    # every frame of "bad" is lost, home frame included; every frame of "good"
    # arrives, home frame included, and it kept its rate of 50 per second
    assert lost == frames - (received - 1) + 1
    assert 90 <= received <= 102


@pytest.mark.parametrize("signum", [signal.SIGINT, signal.SIGTERM])
def test_signal_stops_with_the_home_frame(tmp_path, signum):
    rx = Receiver()
    show = write_show(tmp_path, OSC_SHOW.format(port=rx.port, smooth="true"), {"wobble.csv": WOBBLE})
    proc = subprocess.Popen([str(SCRIPT), "run", str(show), "--quiet"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        deadline = time.monotonic() + 20
        while len(rx.packets) < 20 and time.monotonic() < deadline:
            time.sleep(0.05)
        proc.send_signal(signum)
        out, err = proc.communicate(timeout=20)
    finally:
        proc.kill()
        rx.close()
    assert proc.returncode == 0, err
    assert out.startswith("velmora-live: ") and err == ""
    *frames, home = [list(OscBundle(p)) for p in rx.packets]
    assert len(frames) >= 20
    assert home[0].params[0] == frames[-1][0].params[0] + 1
    assert [list(m.params) for m in home[1:]] == [[0.5, -0.25, 0.0]] * 3 + [[0.0, 0.0, 0.0]] * 2


def test_display_run_ends_with_its_panel_and_summary(tmp_path):
    rx = Receiver()
    show = write_show(tmp_path, OSC_SHOW.format(port=rx.port, smooth="true"), {"wobble.csv": WOBBLE})
    try:
        done = subprocess.run([str(SCRIPT), "run", str(show), "--duration", "1"],
                              capture_output=True, text=True, timeout=30,
                              env={**os.environ, "COLUMNS": "100"})
    finally:
        rx.close()
    assert done.returncode == 0, done.stderr
    for shown in ("source internal", "tempo  128.00 BPM", "Link peers -", "frames/s vis",
                  "late ", "lost 0", "control ignored 0", "ring", "wob"):
        assert shown in done.stdout, shown
    assert done.stdout.splitlines()[-1].startswith("velmora-live: ")


def test_missing_midi_input_is_refused_before_any_output_opens(tmp_path):
    rx = Receiver()
    text = ('[clock]\nsource = "midi"\nmidi_input = "no such port"\n\n'
            f'[[output]]\nname = "vis"\nkind = "osc"\nport = {rx.port}\n\n'
            '[[group]]\nname = "g"\noutput = "vis"\npattern = "sway"\n')
    show = write_show(tmp_path, text)
    try:
        done = run_show(show, 1)
    finally:
        rx.close()
    assert done.returncode == 1
    assert done.stderr.startswith(f"velmora-live: {show}: clock: no MIDI input named "
                                  "'no such port' (mido lists: ")
    assert rx.packets == []
