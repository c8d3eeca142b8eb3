"""Where every fixture stands at a beat, and the DMX values that say so.

A beat is taken as an exact ratio of integers (a Fraction in `render`, a
double's exact value in `run`), so the pattern position u of every fixture is
exact and only its fractional part f becomes a double:

    u = b * 64 * speed + k * spread * 64,   q = floor(u),   f = u - q
    smooth:  a + f * (c - a) per axis, a and c the pattern at pips q and q + 1
    stepped: the pattern at pip q
"""

from __future__ import annotations

from fractions import Fraction

from .show import Group, Output, Show

PIPS_PER_BEAT = 64

Offset = tuple[float, float, float]


def ratio(beat: Fraction | float | int) -> tuple[int, int]:
    """A beat as (numerator, denominator), exactly."""
    if isinstance(beat, Fraction):
        return beat.numerator, beat.denominator
    return beat.as_integer_ratio()


def frame_pip(beat: Fraction | float | int) -> int:
    """The frame's pip: floor(b * 64)."""
    num, den = ratio(beat)
    return (num * PIPS_PER_BEAT) // den


class GroupPositions:
    """The offsets of one group's fixtures at a beat."""

    def __init__(self, group: Group):
        self.group = group
        sn, sd = group.speed.numerator, group.speed.denominator
        pn, pd = group.spread.numerator, group.spread.denominator
        self._beat_factor = PIPS_PER_BEAT * sn * pd     # u's numerator per beat numerator
        self._spread_factor = PIPS_PER_BEAT * pn * sd   # u's numerator per fixture, times den
        self._den_factor = sd * pd

    def positions(self, beat: Fraction | float | int) -> list[tuple[int, float]]:
        """(q, f) of every fixture."""
        num, den = ratio(beat)
        d = den * self._den_factor
        base = num * self._beat_factor
        step = self._spread_factor * den
        out = []
        for k in range(self.group.count):
            n = base + k * step
            q = n // d
            out.append((q, (n - q * d) / d))
        return out

    def offsets(self, beat: Fraction | float | int) -> list[Offset]:
        group = self.group
        out: list[Offset] = []
        for q, f in self.positions(beat):
            a = group.sample(q)
            if not group.smooth:
                out.append((a.x, a.y, a.z))
                continue
            c = group.sample(q + 1)
            out.append((a.x + f * (c.x - a.x), a.y + f * (c.y - a.y), a.z + f * (c.z - a.z)))
        return out

    def home(self) -> list[Offset]:
        return [self.group.home] * self.group.count


def write_dmx(buffer: bytearray, group: Group, offsets: list[Offset]) -> None:
    """Put a group's values into a 512-channel universe (channel n at index n - 1)."""
    assert group.address is not None and group.footprint is not None
    for k, offset in enumerate(offsets):
        base = group.address + k * group.footprint - 2
        for i, name in enumerate(("x", "y", "z")):
            axis = group.axes.get(name)
            if axis is None:
                continue
            v = axis.value(offset[i])
            if axis.fine is None:
                buffer[base + axis.channel] = v
            else:
                buffer[base + axis.channel] = v >> 8
                buffer[base + axis.fine] = v & 255


class OutputFrames:
    """The groups of one output and how to compute their frame."""

    def __init__(self, show: Show, output: Output):
        self.output = output
        self.groups = [GroupPositions(g) for g in show.groups_of(output)]

    def offsets(self, beat: Fraction | float | int) -> list[list[Offset]]:
        return [g.offsets(beat) for g in self.groups]

    def homes(self) -> list[list[Offset]]:
        return [g.home() for g in self.groups]

    def universe(self, offsets: list[list[Offset]]) -> bytearray:
        buffer = bytearray(512)
        for g, values in zip(self.groups, offsets):
            write_dmx(buffer, g.group, values)
        return buffer
