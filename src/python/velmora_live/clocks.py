"""Beat clocks: internal (integrated tempo on time.monotonic_ns), Ableton Link
(aalink) and MIDI clock in (mido with python-rtmidi, or a mido socket port).

Every clock answers beat_at(t_ns) for a monotonic time in nanoseconds, and
says its tempo and, for Link, its peers.
"""

from __future__ import annotations

import asyncio
import math
import os
import re
import sys
import threading
import time

NS = 1_000_000_000
CLOCKS_PER_BEAT = 24


class ClockError(Exception):
    """A clock that cannot start (no such MIDI port, Link not available)."""


class InternalClock:
    """Beat 0 at start; a tempo change integrates, so the beat never jumps."""

    source = "internal"
    uses_deadline = True    # the beat of a frame is the beat at its deadline
    peers = None

    def __init__(self, bpm: float):
        self.bpm = bpm
        self._beat0 = 0.0
        self._t0 = 0

    def start(self, t_ns: int) -> None:
        self._beat0, self._t0 = 0.0, t_ns

    def beat_at(self, t_ns: int) -> float:
        return self._beat0 + (t_ns - self._t0) * self.bpm / (60 * NS)

    def set_tempo(self, bpm: float, t_ns: int) -> None:
        self._beat0 = self.beat_at(t_ns)
        self._t0 = t_ns
        self.bpm = bpm

    def close(self) -> None:
        pass


class LinkClock:
    """Joins the Link session on loopback or the LAN, follows its tempo and
    phase. Frames use the phase: floor(phase * 64) with the show's quantum,
    which puts every peer on the same point of a pattern whose loop divides the
    quantum, whenever each joined (Link aligns beats only modulo the quantum)."""

    source = "link"
    uses_deadline = False

    def __init__(self, bpm: float, quantum: int):
        try:
            import aalink
        except ImportError as exc:   # pragma: no cover - the extra provides it
            raise ClockError(f"Ableton Link needs aalink ({exc})") from exc
        self.quantum = quantum
        self._loop = asyncio.new_event_loop()
        ready = threading.Event()
        self._error: BaseException | None = None

        def serve() -> None:
            asyncio.set_event_loop(self._loop)

            async def join() -> None:
                try:
                    self.link = aalink.Link(bpm, self._loop)
                    self.link.quantum = quantum
                    self.link.enabled = True
                except BaseException as exc:  # reported to the opening thread
                    self._error = exc
                ready.set()

            self._loop.run_until_complete(join())
            self._loop.run_forever()

        self._thread = threading.Thread(target=serve, name="velmora-live link", daemon=True)
        self._thread.start()
        ready.wait(10)
        if self._error is not None or not hasattr(self, "link"):
            raise ClockError(f"cannot join Ableton Link ({self._error})")

    def start(self, t_ns: int) -> None:
        pass

    @property
    def bpm(self) -> float:
        return self.link.tempo

    @property
    def peers(self) -> int:
        return self.link.num_peers

    @property
    def link_beat(self) -> float:
        return self.link.beat

    def beat_at(self, t_ns: int) -> float:
        return self.link.phase

    def set_tempo(self, bpm: float, t_ns: int) -> None:
        # proposed to the session; every peer follows
        self.link.tempo = bpm

    def close(self) -> None:
        def stop() -> None:
            self.link.enabled = False
            self._loop.stop()
        self._loop.call_soon_threadsafe(stop)
        self._thread.join(5)


class MidiClockState:
    """MIDI clock at 24 per beat, with Start, Stop, Continue and Song Position
    Pointer. feed() takes each message with its arrival time; beat_at()
    interpolates from the last measured clock interval, never backwards and
    never past the next clock's beat. Not thread-safe by itself: MidiClock
    holds a lock around it."""

    def __init__(self):
        self.running = False
        self.next_tick = 0              # the tick the next clock marks
        self.tick = None                # the tick of the last clock, while running
        self.last_ns = 0
        self.interval_ns = 0            # between the last two clocks
        self.held = 0.0                 # the beat while stopped or waiting
        self.last_beat = 0.0

    def feed(self, kind: str, t_ns: int, value: int = 0) -> None:
        if kind == "start":
            self.running, self.next_tick, self.tick = True, 0, None
            self.held = self.last_beat = 0.0
            self.interval_ns = 0
        elif kind == "continue":
            if not self.running:
                self.running, self.tick = True, None
        elif kind == "stop":
            if self.running:
                self.held = self._beat(t_ns)
                self.last_beat = self.held
            self.running, self.tick = False, None
        elif kind == "songpos":
            # sixteenth notes, six clocks each; honoured while stopped
            if not self.running:
                self.next_tick = value * 6
                self.held = self.last_beat = self.next_tick / CLOCKS_PER_BEAT
        elif kind == "clock" and self.running:
            if self.tick is not None and t_ns > self.last_ns:
                self.interval_ns = t_ns - self.last_ns
            self.tick = self.next_tick
            self.next_tick += 1
            self.last_ns = t_ns

    def _beat(self, t_ns: int) -> float:
        if not self.running or self.tick is None:
            return self.held
        base = self.tick / CLOCKS_PER_BEAT
        if self.interval_ns <= 0:
            return base
        frac = (t_ns - self.last_ns) / self.interval_ns
        frac = 0.0 if frac < 0 else frac
        beat = base + frac / CLOCKS_PER_BEAT
        cap = self.next_tick / CLOCKS_PER_BEAT
        if beat >= cap:
            # the largest double below the next clock's beat
            beat = math.nextafter(cap, 0.0)
        return beat

    def beat_at(self, t_ns: int) -> float:
        beat = self._beat(t_ns)
        if self.running and beat < self.last_beat:
            beat = self.last_beat
        self.last_beat = beat
        return beat

    @property
    def bpm(self) -> float | None:
        if self.interval_ns <= 0:
            return None
        return 60 * NS / (self.interval_ns * CLOCKS_PER_BEAT)


_SOCKET_NAME = re.compile(r"^(?P<host>[^:\s]+):(?P<port>\d{1,5})$")
_KINDS = {"clock", "start", "stop", "continue", "songpos"}


class MidiClock:
    """MIDI clock in from a port as mido lists it (python-rtmidi), or from a
    mido socket server named HOST:PORT (mido.sockets) where no such port exists."""

    source = "midi"
    uses_deadline = False
    peers = None

    def __init__(self, name: str, fallback_bpm: float):
        import mido
        self.name = name
        self.state = MidiClockState()
        self._lock = threading.Lock()
        self._fallback = fallback_bpm
        self._port = None
        self._thread = None
        names = []
        # without an ALSA sequencer, listing would only make alsa-lib print an error
        if not sys.platform.startswith("linux") or os.path.exists("/dev/snd/seq"):
            try:
                names = mido.get_input_names()
            except Exception:   # no MIDI system on this machine
                names = []
        socket_name = _SOCKET_NAME.match(name)
        try:
            if name in names:
                self._port = mido.open_input(name, callback=self._receive)
            elif socket_name:
                from mido import sockets
                self._port = sockets.connect(socket_name["host"], int(socket_name["port"]))
                self._thread = threading.Thread(target=self._read, name="velmora-live midi",
                                                daemon=True)
                self._thread.start()
            else:
                listed = ", ".join(repr(n) for n in names) or "none"
                raise ClockError(f"no MIDI input named {name!r} (mido lists: {listed})")
        except OSError as exc:
            raise ClockError(f"cannot open MIDI input {name!r} ({exc})") from exc

    def _receive(self, message) -> None:
        t = time.monotonic_ns()
        if message.type in _KINDS:
            with self._lock:
                self.state.feed(message.type, t, getattr(message, "pos", 0))

    def _read(self) -> None:
        try:
            for message in self._port:
                self._receive(message)
        except (OSError, ValueError, EOFError):
            pass

    def start(self, t_ns: int) -> None:
        pass

    @property
    def bpm(self) -> float:
        with self._lock:
            bpm = self.state.bpm
        return bpm if bpm is not None else self._fallback

    def beat_at(self, t_ns: int) -> float:
        with self._lock:
            return self.state.beat_at(t_ns)

    def set_tempo(self, bpm: float, t_ns: int) -> None:
        pass     # the MIDI clock's sender sets the tempo

    def close(self) -> None:
        if self._port is not None:
            try:
                self._port.close()
            except OSError:
                pass


def make_clock(show):
    c = show.clock
    if c.source == "internal":
        return InternalClock(c.bpm)
    if c.source == "link":
        return LinkClock(c.bpm, c.quantum)
    return MidiClock(c.midi_input, c.bpm)
