"""velmora-live frame timing: the internal clock at 44 frames/s for 10 s, 64
fixtures on sACN to a receiver process on 127.0.0.1.

Reports the deadline error (how late each frame started after its absolute
deadline: p50, p99, max) and the CPU time of the frame loop's process per
frame and as a share of one core. Goal: p99 <= 1 ms and <= 5 % of a core.

  python bench/bench_live.py [--seconds 10] [--fixtures 64] [--rate 44]
"""

from __future__ import annotations

import argparse
import resource
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from velmora_live.clocks import make_clock
from velmora_live.frames import OutputFrames
from velmora_live.outputs import open_sender
from velmora_live.runner import FrameLoop
from velmora_live.show import load_show

RECEIVER = r"""
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1], flush=True)
s.settimeout(2.0)
n = 0
try:
    while True:
        s.recv(2048)
        n += 1
except TimeoutError:
    pass
print(n, flush=True)
"""


def show_text(port: int, fixtures: int, rate: int) -> str:
    footprint = 512 // fixtures
    return f'''[clock]
source = "internal"
bpm = 128

[[output]]
name = "rig"
kind = "sacn"
port = {port}
universe = 1
rate = {rate}

[[group]]
name = "heads"
output = "rig"
pattern = "figure_eight"
count = {fixtures}
spread = "1/16"
speed = "1/2"
address = 1
footprint = {footprint}
x = {{ channel = 1, fine = 2, centre = 32768, amplitude = 16000 }}
y = {{ channel = 3, fine = 4, centre = 32768, amplitude = -12000 }}
z = {{ channel = 5, centre = 128, amplitude = 100 }}
'''


def percentile(sorted_values: list[int], p: float) -> int:
    return sorted_values[min(len(sorted_values) - 1, int(p * len(sorted_values)))]


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("--fixtures", type=int, default=64)
    ap.add_argument("--rate", type=int, default=44)
    args = ap.parse_args()

    receiver = subprocess.Popen([sys.executable, "-c", RECEIVER], stdout=subprocess.PIPE, text=True)
    port = int(receiver.stdout.readline())
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "bench.toml"
        path.write_text(show_text(port, args.fixtures, args.rate))
        show = load_show(path)
    clock = make_clock(show)
    senders = [open_sender(o, OutputFrames(show, o)) for o in show.outputs]
    loop = FrameLoop(show, clock, senders, None, quiet=True)
    cpu0 = resource.getrusage(resource.RUSAGE_SELF)
    wall0 = time.monotonic()
    loop.run(args.seconds)
    wall = time.monotonic() - wall0
    cpu1 = resource.getrusage(resource.RUSAGE_SELF)
    for s in senders:
        s.close()
    received = int(receiver.communicate(timeout=10)[0].strip())

    cpu = (cpu1.ru_utime - cpu0.ru_utime) + (cpu1.ru_stime - cpu0.ru_stime)
    errors = sorted(loop.stats.errors_ns)
    frames = loop.stats.frames
    print(f"velmora-live frame loop: internal clock, {args.rate} frames/s for {args.seconds:g} s, "
          f"{args.fixtures} fixtures on sACN to 127.0.0.1")
    print(f"  frames sent {frames} (+1 home), received {received}, late {loop.stats.late}, "
          f"skipped {loop.stats.skipped}, "
          f"lost {loop.lost()}")
    print(f"  deadline error  p50 {percentile(errors, 0.50) / 1e3:8.1f} us   "
          f"p99 {percentile(errors, 0.99) / 1e3:8.1f} us   max {errors[-1] / 1e3:8.1f} us"
          f"   (goal p99 <= 1000 us)")
    print(f"  CPU per frame   {cpu / max(frames, 1) * 1e6:8.1f} us   "
          f"{100 * cpu / wall:.2f} % of one core (goal <= 5 %)")


if __name__ == "__main__":
    main()
