"""velmora-live clocks: MIDI clock (interpolation from recorded timestamps, and
a run driven through a mido socket port on 127.0.0.1), and Ableton Link with
real aalink peers inside a private network namespace."""

from __future__ import annotations

import math
import os
import shutil
import subprocess
import sys
import textwrap
import time
from pathlib import Path

import mido
import pytest
from mido import sockets
from pythonosc.osc_bundle import OscBundle

from velmora_live.clocks import MidiClockState

from test_live_outputs import Receiver
from live_shows import write_show

# Frame loops on the wall clock: `make test` runs these on their own, after the
# parallel run, so that other tests' load does not shift their frames.
pytestmark = pytest.mark.realtime

SCRIPT = Path(sys.executable).with_name("velmora-live")
MS = 1_000_000
TICK = 20_833_333           # one MIDI clock at 120 BPM, in ns


# ---------------------------------------------------------------- MIDI, recorded

def test_midi_interpolation_never_backwards_nor_past_the_next_clock():
    clock = MidiClockState()
    clock.feed("start", 0)
    assert clock.beat_at(5 * MS) == 0.0
    # clocks at 120 BPM, then one late and one early: the recorded times drive it
    times = [i * TICK for i in range(10)] + [10 * TICK + 15 * MS, 11 * TICK + 2 * MS]
    beats = []
    for n, t in enumerate(times):
        clock.feed("clock", t)
        assert clock.beat_at(t) == n / 24
        nxt = times[n + 1] if n + 1 < len(times) else t + 3 * TICK
        for q in range(1, 12):
            b = clock.beat_at(t + (nxt - t) * q // 10)
            beats.append(b)
            assert b < (n + 1) / 24                  # never the next clock's beat
    assert beats == sorted(beats)                    # never backwards
    assert clock.bpm == pytest.approx(60e9 / ((times[-1] - times[-2]) * 24))


def test_midi_interpolates_from_the_measured_interval():
    clock = MidiClockState()
    clock.feed("start", 0)
    for i, t in enumerate([0, 10 * MS, 20 * MS, 40 * MS]):
        clock.feed("clock", t)
    # the last interval was 20 ms: a quarter of it later is a quarter clock on
    assert clock.beat_at(45 * MS) == pytest.approx((3 + 0.25) / 24)


def test_midi_stop_continue_and_song_position():
    clock = MidiClockState()
    clock.feed("start", 0)
    for i in range(48):
        clock.feed("clock", i * TICK)
    clock.feed("stop", 47 * TICK + TICK // 2)
    held = clock.beat_at(47 * TICK + TICK // 2)
    assert 47 / 24 < held < 2.0
    assert clock.beat_at(100 * TICK) == held          # holds while stopped
    clock.feed("clock", 101 * TICK)                   # clocks while stopped move nothing
    assert clock.beat_at(102 * TICK) == held
    clock.feed("continue", 103 * TICK)
    clock.feed("clock", 104 * TICK)
    assert clock.beat_at(104 * TICK) == 2.0           # the next clock after 47
    clock.feed("stop", 105 * TICK)
    clock.feed("songpos", 105 * TICK, 32)             # 32 sixteenths: beat 8
    assert clock.beat_at(106 * TICK) == 8.0
    clock.feed("continue", 107 * TICK)
    clock.feed("clock", 108 * TICK)
    assert clock.beat_at(108 * TICK) == 8.0
    clock.feed("start", 109 * TICK)                   # start goes back to 0
    assert clock.beat_at(110 * TICK) == 0.0


# ---------------------------------------------------------------- MIDI, through mido's socket port

MIDI_SHOW = '''[clock]
source = "midi"
midi_input = "127.0.0.1:{midi}"

[[output]]
name = "vis"
kind = "osc"
port = {port}

[[group]]
name = "dot"
output = "vis"
pattern = "sway"
'''


def test_midi_run_climbs_through_eight_beats_then_holds(tmp_path):
    server = sockets.PortServer("127.0.0.1", 0)
    midi_port = server._socket.getsockname()[1]
    rx = Receiver()
    proc = subprocess.Popen([str(SCRIPT), "run",
                             str(write_show(tmp_path, MIDI_SHOW.format(midi=midi_port, port=rx.port))),
                             "--duration", "7", "--quiet"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        deadline = time.monotonic() + 10
        while not server.ports and time.monotonic() < deadline:
            client = server.accept(block=False)
            if client is not None:
                server.ports.append(client)
            time.sleep(0.01)
        assert server.ports, "velmora-live did not connect to the MIDI socket"
        time.sleep(0.5)
        server.send(mido.Message("start"))
        t0 = time.monotonic()
        for i in range(24 * 8):
            while time.monotonic() < t0 + i * 0.5 / 24:
                time.sleep(0.001)
            server.send(mido.Message("clock"))
        server.send(mido.Message("stop"))
        out, err = proc.communicate(timeout=30)
    finally:
        proc.kill()
        server.close()
        rx.close()
    assert proc.returncode == 0, err
    pips = [list(OscBundle(p))[0].params[1] for p in rx.packets][:-1]
    assert pips == sorted(pips)
    assert pips[0] == 0 and 505 <= pips[-1] <= 511
    climbing = [p for p in pips if 0 < p < pips[-1]]
    assert len(climbing) > 200                         # it moved on nearly every frame, 4 s at 60/s
    assert pips[-30:] == [pips[-1]] * 30               # holds after Stop


# ---------------------------------------------------------------- Link, in a private namespace

def _namespace_ok() -> str | None:
    if os.geteuid() != 0:
        return "the Link tests need root for a private network namespace (unshare -n)"
    if not shutil.which("unshare") or not shutil.which("ip"):
        return "the Link tests need unshare and ip"
    return None


NAMESPACE = ("ip link set lo up && ip link set lo multicast on && "
             "ip route add 224.0.0.0/4 dev lo && exec \"$@\"")

LINK_SHOW = '''[clock]
source = "link"
bpm = 120
quantum = 4

[[output]]
name = "vis"
kind = "osc"
port = {port}
rate = 50

[[group]]
name = "dot"
output = "vis"
pattern = "sway"
'''

# Runs inside the namespace: a real aalink peer, velmora-live instances with a
# Link clock, and an OSC receiver, all on that namespace's loopback.
DRIVER = textwrap.dedent('''
    import asyncio, json, math, socket, subprocess, sys, time
    from pathlib import Path
    from aalink import Link
    from pythonosc.osc_bundle import OscBundle

    script, folder, count = sys.argv[1], Path(sys.argv[2]), int(sys.argv[3])
    show_text = Path(sys.argv[4]).read_text()

    async def main():
        peer = Link(100)
        peer.quantum = 4
        peer.enabled = True
        socks, procs = [], []
        for n in range(count):
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.bind(("127.0.0.1", 0))
            s.setblocking(False)
            show = folder / f"show{n}.toml"
            show.write_text(show_text.format(port=s.getsockname()[1]))
            socks.append(s)
            procs.append(subprocess.Popen([script, "run", str(show), "--quiet"],
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True))
        seen = [[] for _ in range(count)]
        start = time.monotonic()
        switched = []
        while time.monotonic() - start < 40:
            now = time.monotonic() - start
            # velmora-live proposes its own tempo on joining; once every
            # instance has joined, the peer leads
            if len(switched) == 0 and now > 1 and peer.num_peers >= count:
                peer.tempo = 100
                switched.append(now)
            if len(switched) == 1 and now > switched[0] + 3:
                peer.tempo = 140
                switched.append(now)
            if len(switched) == 2 and now > switched[1] + 3:
                break
            for n, s in enumerate(socks):
                while True:
                    try:
                        data = s.recv(65536)
                    except BlockingIOError:
                        break
                    frame, pip, beat, bpm = list(OscBundle(data))[0].params
                    seen[n].append({"t": time.monotonic() - start, "pip": pip, "bpm": bpm,
                                    "peer_phase_pip": math.floor(peer.beat * 64) % 256,
                                    "peer_bpm": peer.tempo})
            await asyncio.sleep(0.002)
        for p in procs:
            p.terminate()
        out = [p.communicate(timeout=20) for p in procs]
        print(json.dumps({"seen": seen, "switched": switched, "end": now,
                          "codes": [p.returncode for p in procs], "out": out}))

    asyncio.run(main())
''')


def _run_link(tmp_path, count):
    reason = _namespace_ok()
    if reason:
        pytest.skip(reason)
    import json
    driver = tmp_path / "driver.py"
    driver.write_text(DRIVER)
    show = tmp_path / "show.template"
    show.write_text(LINK_SHOW)
    done = subprocess.run(["unshare", "-n", "sh", "-c", NAMESPACE, "sh", sys.executable,
                           str(driver), str(SCRIPT), str(tmp_path), str(count), str(show)],
                          capture_output=True, text=True, timeout=90)
    assert done.returncode == 0, done.stderr[-3000:]
    result = json.loads(done.stdout.splitlines()[-1])
    assert result["codes"] == [0] * count, result["out"]
    return result


def _circular(a: int, b: int, period: int = 256) -> int:
    d = (a - b) % period
    return min(d, period - d)


def test_link_follows_the_peers_tempo_and_phase(tmp_path):
    result = _run_link(tmp_path, 1)
    seen, (to_100, to_140) = result["seen"][0], result["switched"]
    assert result["out"][0][0].startswith("velmora-live: ")     # stopped by SIGTERM, with its summary
    assert len(seen) > 300
    slow = [s for s in seen if to_100 + 1 < s["t"] < to_140]
    assert slow and all(s["bpm"] == pytest.approx(100, rel=1e-5) for s in slow)
    fast = [s for s in seen if to_140 + 1 < s["t"]]
    assert fast and all(s["bpm"] == pytest.approx(140, rel=1e-5) for s in fast)
    # within one frame's step (at 50 frames/s) of the peer's pip, on the
    # quantum's cycle of 4 beats (Link aligns beats modulo the quantum); one
    # pip more for the time between the frame leaving and the peer being read
    for s in (s for s in seen if to_100 + 1 < s["t"]):
        step = math.ceil(s["peer_bpm"] / 60 * 64 / 50) + 1
        assert _circular(s["pip"], s["peer_phase_pip"]) <= step, s


def test_two_link_instances_compute_the_same_pips(tmp_path):
    result = _run_link(tmp_path, 2)
    a, b = result["seen"]
    joined, end = result["switched"][0] + 1, result["end"] - 0.5
    assert len(a) > 300 and len(b) > 300
    # pair each frame of one instance with the other's nearest frame in time
    j = 0
    checked = 0
    for s in a:
        if not joined < s["t"] < end:
            continue
        while j + 1 < len(b) and abs(b[j + 1]["t"] - s["t"]) <= abs(b[j]["t"] - s["t"]):
            j += 1
        step = math.ceil(max(s["bpm"], b[j]["bpm"]) / 60 * 64 / 50)
        assert _circular(s["pip"], b[j]["pip"]) <= step + 1, (s, b[j])
        checked += 1
    assert checked > 150                               # 4.5 s at 50 frames/s
