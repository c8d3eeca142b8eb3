"""`render`: the frames of a show, offline and exact.

The internal clock runs at the show's bpm from beat 0. Frame i of an output
is at time i / rate, so its beat is i * bpm / (60 * rate), computed as a
Fraction; rows of all outputs are written in time order.
"""

from __future__ import annotations

import csv
from fractions import Fraction
from pathlib import Path
from typing import IO

from .frames import OutputFrames, frame_pip
from .show import Show

HEADER = ("frame", "time_s", "beat", "pip", "group", "index", "x", "y", "z")


def exact_bpm(show: Show) -> Fraction:
    # the decimal the show wrote: 128.1 is 1281/10, not the nearest double
    return Fraction(repr(show.clock.bpm))


def frame_rows(show: Show, beats: Fraction):
    """(time, output order, frame, beat, group, index, offset) of every frame before `beats`."""
    bpm = exact_bpm(show)
    rows = []
    for order, output in enumerate(show.outputs):
        frames = OutputFrames(show, output)
        if not frames.groups:
            continue
        rate = output.rate
        i = 0
        while True:
            beat = Fraction(i) * bpm / (60 * rate)
            if beat >= beats:
                break
            for positions, offsets in zip(frames.groups, frames.offsets(beat)):
                for k, offset in enumerate(offsets):
                    rows.append((Fraction(i, rate), order, i, beat, positions.group.name, k, offset))
            i += 1
    rows.sort(key=lambda r: (r[0], r[1]))
    return rows


def write_csv(show: Show, beats: Fraction, out: IO[str]) -> int:
    """Write the CSV; returns the number of fixture rows."""
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(HEADER)
    rows = frame_rows(show, beats)
    for time, _order, i, beat, group, k, (x, y, z) in rows:
        writer.writerow((i, repr(float(time)), repr(float(beat)), frame_pip(beat), group, k,
                         repr(x), repr(y), repr(z)))
    return len(rows)


def render(show: Show, beats: Fraction, path: Path) -> int:
    with path.open("w", newline="", encoding="utf-8") as f:
        return write_csv(show, beats, f)
