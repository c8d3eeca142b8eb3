"""`run`: the frame loop.

Each output has its own frame deadlines, absolute on time.monotonic_ns()
(start + i * 1e9 / rate), so no drift accumulates. A frame that starts more
than LATE_NS after its deadline is sent late and counted, never dropped: only
a loop that has fallen more than MAX_BEHIND_NS behind skips ahead to the
current deadline, and counts every frame it skipped. On Ctrl-C, SIGTERM or the
end of --duration, every output sends one home frame, then closes.
"""

from __future__ import annotations

import math
import signal
import socket
import sys
import time

from .clocks import ClockError, make_clock
from .frames import OutputFrames, frame_pip
from .outputs import OutputError, open_sender
from .show import Show

NS = 1_000_000_000
LATE_NS = 1_000_000          # a frame more than 1 ms behind its deadline is late
SPIN_NS = 200_000            # the last 0.2 ms before a deadline is waited out awake
DISPLAY_NS = NS // 4         # the live display redraws four times a second,
DISPLAY_SLACK_NS = 3_000_000 # when the next deadline is at least 3 ms away
MAX_BEHIND_NS = NS // 2      # further behind than this, frames are skipped (and counted)
CONTROL_BURST = 64           # control datagrams read per frame at most
TEMPO_RANGE = (20.0, 999.0)


class ControlPort:
    """/velmora/tempo with one finite number in 20..999; anything else is
    ignored and counted. Read without blocking, a bounded burst per frame."""

    def __init__(self, host: str, port: int):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((host, port))
        self.sock.setblocking(False)
        self.accepted = 0
        self.ignored = 0

    def poll(self) -> list[float]:
        tempos = []
        for _ in range(CONTROL_BURST):
            try:
                data = self.sock.recv(65536)
            except (BlockingIOError, InterruptedError):
                break
            except OSError:
                self.ignored += 1
                break
            bpm = parse_tempo(data)
            if bpm is None:
                self.ignored += 1
            else:
                self.accepted += 1
                tempos.append(bpm)
        return tempos

    def close(self) -> None:
        self.sock.close()


def parse_tempo(data: bytes) -> float | None:
    """The tempo of a well-formed /velmora/tempo message, or None."""
    from pythonosc.osc_message import OscMessage
    try:
        message = OscMessage(data)
        address, params = message.address, message.params
    except Exception:   # a malformed packet, whatever python-osc makes of it
        return None
    if address != "/velmora/tempo" or len(params) != 1:
        return None
    value = params[0]
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return None
    value = float(value)
    if not math.isfinite(value) or not TEMPO_RANGE[0] <= value <= TEMPO_RANGE[1]:
        return None
    return value


class Stats:
    def __init__(self):
        self.frames = 0
        self.late = 0
        self.skipped = 0
        self.errors_ns: list[int] = []
        self.last: dict[str, list] = {}


def run(show: Show, duration: float | None = None, quiet: bool = False) -> int:
    try:
        clock = make_clock(show)
    except ClockError as exc:
        print(f"velmora-live: {show.path}: clock: {exc}", file=sys.stderr)
        return 1
    senders = []
    control = None
    try:
        for output in show.outputs:
            frames = OutputFrames(show, output)
            if frames.groups:
                senders.append(open_sender(output, frames))
        if show.control is not None:
            try:
                control = ControlPort(show.control.host, show.control.port)
            except OSError as exc:
                raise OutputError(f"control: cannot listen on udp {show.control.host}:"
                                  f"{show.control.port} ({exc})") from exc
    except OutputError as exc:
        for s in senders:
            s.close()
        clock.close()
        print(f"velmora-live: {exc}", file=sys.stderr)
        return 1
    loop = FrameLoop(show, clock, senders, control, quiet)
    try:
        loop.run(duration)
    finally:
        for s in senders:
            s.close()
        if control is not None:
            control.close()
        clock.close()
    print(loop.summary())
    return 0


class FrameLoop:
    def __init__(self, show, clock, senders, control, quiet):
        self.show, self.clock, self.senders, self.control = show, clock, senders, control
        self.quiet = quiet
        self.stats = Stats()
        self.stop = False
        self.started_ns = 0
        self.elapsed_ns = 0
        self.index = [0] * len(senders)
        self.display = None
        self.beat = 0.0

    def _stop(self, signum, frame) -> None:
        self.stop = True

    def run(self, duration: float | None) -> None:
        previous = {sig: signal.signal(sig, self._stop) for sig in (signal.SIGINT, signal.SIGTERM)}
        if not self.quiet:
            from .display import Display
            self.display = Display(self)
            self.display.start()
        try:
            self._loop(duration)
        finally:
            self._home()
            if self.display is not None:
                self.display.stop()
            for sig, handler in previous.items():
                signal.signal(sig, handler)

    def deadline(self, n: int) -> int:
        rate = self.senders[n].output.rate
        return self.started_ns + self.index[n] * NS // rate

    def _loop(self, duration: float | None) -> None:
        if not self.senders:
            return
        self.started_ns = t0 = time.monotonic_ns()
        self.clock.start(t0)
        end = t0 + int(duration * NS) if duration is not None else None
        next_display = t0
        while not self.stop:
            n = min(range(len(self.senders)), key=self.deadline)
            deadline = self.deadline(n)
            if end is not None and deadline >= end:
                self._wait(end)
                break
            if not self._wait(deadline):
                break
            now = time.monotonic_ns()
            self._frame(n, deadline, now)
            self.elapsed_ns = time.monotonic_ns() - t0
            if self.display is not None and now >= next_display and \
                    self.deadline(min(range(len(self.senders)), key=self.deadline)) - \
                    time.monotonic_ns() > DISPLAY_SLACK_NS:
                self.display.refresh()
                next_display = now + DISPLAY_NS
        self.elapsed_ns = time.monotonic_ns() - t0

    def _wait(self, deadline: int) -> bool:
        """Sleep until the deadline; False when asked to stop meanwhile."""
        while not self.stop:
            left = deadline - time.monotonic_ns()
            if left <= 0:
                return True
            if left > SPIN_NS:
                time.sleep(min(left - SPIN_NS, 50_000_000) / NS)
        return False

    def _frame(self, n: int, deadline: int, now: int) -> None:
        stats = self.stats
        error = now - deadline
        stats.errors_ns.append(error)
        if error > LATE_NS:
            stats.late += 1
        if self.control is not None:
            for bpm in self.control.poll():
                self.clock.set_tempo(bpm, deadline if self.clock.uses_deadline else now)
        t = deadline if self.clock.uses_deadline else time.monotonic_ns()
        beat = self.clock.beat_at(t)
        sender = self.senders[n]
        offsets = sender.frames.offsets(beat)
        sender.send(self.index[n], frame_pip(beat), beat, self.clock.bpm, offsets)
        self._report(sender)
        self.beat = beat
        stats.frames += 1
        stats.last[sender.output.name] = offsets
        self.index[n] += 1
        # Late frames are all sent, each as soon as it can be, so that a brief
        # stall costs nothing but lateness; a loop more than MAX_BEHIND_NS
        # behind jumps to the current deadline and counts the frames it skips.
        if time.monotonic_ns() - self.deadline(n) > MAX_BEHIND_NS:
            rate = sender.output.rate
            current = (time.monotonic_ns() - self.started_ns) * rate // NS
            stats.skipped += current - self.index[n]
            self.index[n] = current

    def _report(self, sender) -> None:
        if sender.error_new:
            sender.error_new = False
            if self.display is None:
                print(f"velmora-live: {sender.error}", file=sys.stderr)

    def _home(self) -> None:
        """One last frame with every fixture at its home."""
        now = time.monotonic_ns()
        beat = self.clock.beat_at(now) if self.started_ns else 0.0
        for n, sender in enumerate(self.senders):
            sender.send(self.index[n], frame_pip(beat), beat, self.clock.bpm, sender.frames.homes())
            self._report(sender)
            self.index[n] += 1

    def rates(self) -> list[float]:
        """Frames per second achieved by each output."""
        seconds = self.elapsed_ns / NS
        return [s.sent / seconds if seconds > 0 else 0.0 for s in self.senders]

    def fps(self) -> float:
        return self.stats.frames / (self.elapsed_ns / NS) if self.elapsed_ns > 0 else 0.0

    def lost(self) -> int:
        return sum(s.lost for s in self.senders)

    def summary(self) -> str:
        ignored = self.control.ignored if self.control is not None else 0
        errors = "; ".join(s.error for s in self.senders if s.error)
        line = (f"velmora-live: {self.stats.frames} frames in {self.elapsed_ns / NS:.1f} s "
                f"({self.fps():.1f}/s), late {self.stats.late}, skipped {self.stats.skipped}, "
                f"lost {self.lost()}, "
                f"control ignored {ignored}, last beat {self.beat:.3f}")
        return line + (f"; {errors}" if errors and self.display is not None else "")
