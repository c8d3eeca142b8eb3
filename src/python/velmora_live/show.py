"""The show file: a TOML document read into checked, immutable settings.

Every refusal is a ShowError whose message names the file, the line, the key
and what was expected, so a show that loads is a show that can run: nothing is
opened or sent before the whole file has been checked.
"""

from __future__ import annotations

import csv
import difflib
import math
import re
import tomllib
from dataclasses import dataclass
from fractions import Fraction
from pathlib import Path
from typing import Any

import velmora

CLOCK_SOURCES = ("internal", "link", "midi")
OUTPUT_KINDS = ("osc", "sacn", "artnet")
DMX_KINDS = ("sacn", "artnet")
DEFAULT_PORTS = {"sacn": 5568, "artnet": 6454}
DEFAULT_RATES = {"osc": 60, "sacn": 44, "artnet": 44}
# sACN universes are 1..63999 (E1.31); an Art-Net port-address is 15 bits.
UNIVERSES = {"sacn": (1, 63999), "artnet": (0, 32767)}
MAX_RATE = 1000
DMX_CHANNELS = 512

CLOCK_KEYS = ("source", "bpm", "quantum", "midi_input")
CONTROL_KEYS = ("port", "host")
OUTPUT_KEYS = ("name", "kind", "host", "port", "universe", "rate", "discovery")
GROUP_KEYS = ("name", "output", "pattern", "count", "spread", "speed", "smooth", "home",
              "address", "footprint", "x", "y", "z", "osc")
DMX_GROUP_KEYS = ("address", "footprint", "x", "y", "z")
AXIS_KEYS = ("channel", "fine", "centre", "amplitude")
AXES = ("x", "y", "z")


class ShowError(Exception):
    """A show file that cannot be used, with a message naming where and why."""


# ---------------------------------------------------------------- settings

@dataclass(frozen=True)
class Clock:
    source: str
    bpm: float
    quantum: int
    midi_input: str | None


@dataclass(frozen=True)
class Control:
    host: str
    port: int


@dataclass(frozen=True)
class Output:
    name: str
    kind: str
    host: str
    port: int
    universe: int | None
    rate: int
    discovery: bool

    @property
    def is_dmx(self) -> bool:
        return self.kind in DMX_KINDS


@dataclass(frozen=True)
class Axis:
    """One axis of a DMX fixture: channels are 1-based within the footprint."""
    channel: int
    fine: int | None
    centre: float
    amplitude: float

    @property
    def maximum(self) -> int:
        return 65535 if self.fine is not None else 255

    def value(self, offset: float) -> int:
        """floor(centre + amplitude * offset + 0.5), clamped to the channel's range."""
        v = math.floor(self.centre + self.amplitude * offset + 0.5)
        return 0 if v < 0 else self.maximum if v > self.maximum else v


@dataclass(frozen=True)
class Group:
    name: str
    output: str
    pattern: str            # as written in the show
    sample_name: str        # the name the sampler knows it by
    period_pips: int
    count: int
    spread: Fraction
    speed: Fraction
    smooth: bool
    home: tuple[float, float, float]
    address: int | None
    footprint: int | None
    axes: dict[str, Axis]
    osc: str
    library: Any = None     # a velmora.PatternLibrary for csv: groups

    def sample(self, pip: int):
        """The pattern's Offset3 at a pip (taken modulo its period)."""
        pip %= self.period_pips
        if self.library is not None:
            return self.library.sample(self.sample_name, pip)
        return velmora.sample(self.sample_name, pip)

    def channels(self, index: int) -> list[tuple[int, str, str]]:
        """(absolute channel, axis, 'coarse' | 'fine' | 'value') of fixture `index`."""
        assert self.address is not None and self.footprint is not None
        base = self.address + index * self.footprint - 1
        out = []
        for name, axis in self.axes.items():
            if axis.fine is None:
                out.append((base + axis.channel, name, "value"))
            else:
                out.append((base + axis.channel, name, "coarse"))
                out.append((base + axis.fine, name, "fine"))
        return out

    def osc_address(self, index: int) -> str:
        return self.osc.format(group=self.name, index=index)


@dataclass(frozen=True)
class Show:
    path: Path
    clock: Clock
    control: Control | None
    outputs: tuple[Output, ...]
    groups: tuple[Group, ...]

    def output(self, name: str) -> Output:
        return next(o for o in self.outputs if o.name == name)

    def groups_of(self, output: Output) -> list[Group]:
        return [g for g in self.groups if g.output == output.name]


# ---------------------------------------------------------------- locating keys

_HEADER = re.compile(r"^\s*(\[\[?)\s*([A-Za-z0-9_.\-\"' ]+?)\s*\]\]?\s*(#.*)?$")
_KEY = re.compile(r"^\s*([A-Za-z0-9_\-]+|\"[^\"]*\"|'[^']*')\s*=")


class _Lines:
    """The line of each table and key of a TOML text, found by a light scan
    (tomllib reports values, not where they stand)."""

    def __init__(self, text: str):
        self.tables: dict[tuple, int] = {}
        self.keys: dict[tuple, int] = {}
        counts: dict[str, int] = {}
        table: tuple = ()
        depth = 0   # open brackets or braces of a multi-line value
        for number, line in enumerate(text.splitlines(), start=1):
            if depth == 0:
                header = _HEADER.match(line)
                if header:
                    name = header.group(2).strip().strip("\"'")
                    if header.group(1) == "[[":
                        index = counts.get(name, 0)
                        counts[name] = index + 1
                        table = (name, index)
                    else:
                        table = (name,)
                    self.tables.setdefault(table, number)
                    continue
                key = _KEY.match(line)
                if key:
                    self.keys.setdefault(table + (key.group(1).strip("\"'"),), number)
            depth = max(0, depth + _bracket_balance(line))

    def line(self, table: tuple, key: str | None = None) -> int:
        if key is not None and table + (key,) in self.keys:
            return self.keys[table + (key,)]
        return self.tables.get(table, 1)


def _bracket_balance(line: str) -> int:
    balance, quote = 0, None
    for ch in line:
        if quote:
            if ch == quote:
                quote = None
        elif ch in "\"'":
            quote = ch
        elif ch == "#":
            break
        elif ch in "[{":
            balance += 1
        elif ch in "]}":
            balance -= 1
    return balance


# ---------------------------------------------------------------- reading values

def _describe(value: Any) -> str:
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, str):
        return f'"{value}"'
    if isinstance(value, dict):
        return "a table"
    if isinstance(value, list):
        return "an array"
    return repr(value)


def _fraction(value: Any) -> Fraction | None:
    """A number or an exact fraction string ("1/8", "0.25"); floats are taken
    as the decimal the file wrote, so 0.1 is one tenth."""
    if isinstance(value, bool):
        return None
    if isinstance(value, int):
        return Fraction(value)
    if isinstance(value, float):
        return Fraction(repr(value)) if math.isfinite(value) else None
    if isinstance(value, str):
        try:
            return Fraction(value.strip())
        except (ValueError, ZeroDivisionError):
            return None
    return None


class _Reader:
    def __init__(self, path: Path, text: str):
        self.path = path
        self.lines = _Lines(text)

    def fail(self, table: tuple, key: str | None, expected: str, got: Any = None,
             gave: bool = True) -> ShowError:
        where = _table_label(table)
        label = f"{where}.{key}" if key else where
        msg = f"{self.path}:{self.lines.line(table, key)}: {label}: expected {expected}"
        if gave:
            msg += f", got {_describe(got)}"
        return ShowError(msg)

    def table(self, data: dict, table: tuple, allowed: tuple[str, ...]) -> None:
        for key in data:
            if key not in allowed:
                raise ShowError(
                    f"{self.path}:{self.lines.line(table, key)}: "
                    f"{_table_label(table) + '.' if table else ''}{key}: expected one of the keys {', '.join(allowed)}, got the unknown key {key}")

    def integer(self, data: dict, table: tuple, key: str, low: int, high: int,
                default: int | None = None, required: bool = False) -> int | None:
        if key not in data:
            if required:
                raise self.fail(table, key, f"an integer {low}..{high}, which this table needs",
                                gave=False)
            return default
        value = data[key]
        if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
            raise self.fail(table, key, f"an integer {low}..{high}", value)
        return value

    def number(self, data: dict, table: tuple, key: str, default: float | None,
               low: float = -math.inf, high: float = math.inf) -> float | None:
        if key not in data:
            return default
        value = data[key]
        if isinstance(value, bool) or not isinstance(value, (int, float)) \
                or not math.isfinite(value) or not low <= value <= high:
            span = "a finite number" if math.isinf(low) else f"a number {low:g}..{high:g}"
            raise self.fail(table, key, span, value)
        return float(value)

    def string(self, data: dict, table: tuple, key: str, default: str | None = None,
               required: bool = False, choices: tuple[str, ...] | None = None) -> str | None:
        if key not in data:
            if required:
                what = " | ".join(f'"{c}"' for c in choices) if choices else "a string"
                raise self.fail(table, key, f"{what}, which this table needs", gave=False)
            return default
        value = data[key]
        if choices is not None:
            if value not in choices:
                raise self.fail(table, key, "one of " + ", ".join(f'"{c}"' for c in choices), value)
        elif not isinstance(value, str) or not value:
            raise self.fail(table, key, "a non-empty string", value)
        return value

    def boolean(self, data: dict, table: tuple, key: str, default: bool) -> bool:
        if key not in data:
            return default
        if not isinstance(data[key], bool):
            raise self.fail(table, key, "true or false", data[key])
        return data[key]


def _table_label(table: tuple) -> str:
    if len(table) == 2:
        return f"{table[0]}[{table[1]}]"
    return table[0] if table else "the top level"


# ---------------------------------------------------------------- the show

def load_show(path: str | Path) -> Show:
    """Read and check a show file; raises ShowError naming what is wrong."""
    path = Path(path)
    try:
        text = path.read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as exc:
        raise ShowError(f"{path}: cannot read the show file ({exc})") from exc
    try:
        data = tomllib.loads(text)
    except tomllib.TOMLDecodeError as exc:
        found = re.search(r"\(at line (\d+), column (\d+)\)", str(exc))
        line = found.group(1) if found else "1"
        reason = re.sub(r"\s*\(at line \d+, column \d+\)", "", str(exc))
        raise ShowError(f"{path}:{line}: expected valid TOML, got: {reason}") from exc
    r = _Reader(path, text)
    r.table(data, (), ("clock", "control", "output", "group"))
    clock = _clock(r, data)
    control = _control(r, data)
    outputs = _outputs(r, data)
    groups = _groups(r, data, outputs, path.parent)
    show = Show(path, clock, control, tuple(outputs), tuple(groups))
    _refuse_overlaps(r, show)
    return show


def _sub(r: _Reader, data: dict, key: str, table: tuple, array: bool) -> Any:
    value = data.get(key)
    if array:
        if value is None:
            return []
        if not isinstance(value, list) or not all(isinstance(v, dict) for v in value):
            raise r.fail(table, None, f"[[{key}]] tables", value)
        return value
    if value is not None and not isinstance(value, dict):
        raise r.fail(table, None, f"a [{key}] table", value)
    return value


def _clock(r: _Reader, data: dict) -> Clock:
    t = ("clock",)
    c = _sub(r, data, "clock", t, array=False)
    if c is None:
        raise ShowError(f"{r.path}:1: clock: expected a [clock] table with a source, got none")
    r.table(c, t, CLOCK_KEYS)
    source = r.string(c, t, "source", required=True, choices=CLOCK_SOURCES)
    bpm = r.number(c, t, "bpm", 120.0, 20.0, 999.0)
    quantum = r.integer(c, t, "quantum", 1, 1024, default=4)
    midi_input = r.string(c, t, "midi_input", required=source == "midi")
    if "quantum" in c and source != "link":
        raise r.fail(t, "quantum", 'it only with source = "link"', gave=False)
    if "midi_input" in c and source != "midi":
        raise r.fail(t, "midi_input", 'it only with source = "midi"', gave=False)
    return Clock(source, bpm, quantum, midi_input)


def _control(r: _Reader, data: dict) -> Control | None:
    t = ("control",)
    c = _sub(r, data, "control", t, array=False)
    if c is None:
        return None
    r.table(c, t, CONTROL_KEYS)
    port = r.integer(c, t, "port", 1, 65535, required=True)
    host = r.string(c, t, "host", default="127.0.0.1")
    return Control(host, port)


def _named_tables(r: _Reader, data: dict, key: str, allowed: tuple[str, ...]):
    """(location, table, name) of each [[key]] table, its keys checked and its
    name unique among them."""
    raw = _sub(r, data, key, (key, 0), array=True)
    if not raw:
        raise ShowError(f"{r.path}:1: {key}: expected at least one [[{key}]] table, got none")
    names: set[str] = set()
    for i, table in enumerate(raw):
        t = (key, i)
        r.table(table, t, allowed)
        name = r.string(table, t, "name", required=True)
        if name in names:
            raise r.fail(t, "name", f"a name no other {key} has", name)
        names.add(name)
        yield t, table, name


def _outputs(r: _Reader, data: dict) -> list[Output]:
    outputs: list[Output] = []
    for t, o, name in _named_tables(r, data, "output", OUTPUT_KEYS):
        kind = r.string(o, t, "kind", required=True, choices=OUTPUT_KINDS)
        host = r.string(o, t, "host", default="127.0.0.1")
        port = r.integer(o, t, "port", 1, 65535, default=DEFAULT_PORTS.get(kind),
                         required=kind == "osc")
        if kind in DMX_KINDS:
            low, high = UNIVERSES[kind]
            universe = r.integer(o, t, "universe", low, high, required=True)
        else:
            if "universe" in o:
                raise r.fail(t, "universe", "it only on sacn and artnet outputs", gave=False)
            universe = None
        rate = r.integer(o, t, "rate", 1, MAX_RATE, default=DEFAULT_RATES[kind])
        discovery = r.boolean(o, t, "discovery", False)
        if "discovery" in o and kind != "sacn":
            raise r.fail(t, "discovery", "it only on sacn outputs", gave=False)
        outputs.append(Output(name, kind, host, port, universe, rate, discovery))
    return outputs


def _groups(r: _Reader, data: dict, outputs: list[Output], base: Path) -> list[Group]:
    groups: list[Group] = []
    names = {row["name"]: row for row in velmora.catalogue()}
    for t, g, name in _named_tables(r, data, "group", GROUP_KEYS):
        out_name = r.string(g, t, "output", required=True)
        output = next((o for o in outputs if o.name == out_name), None)
        if output is None:
            raise r.fail(t, "output", "the name of an [[output]] (" +
                         ", ".join(f'"{o.name}"' for o in outputs) + ")", out_name)
        pattern = r.string(g, t, "pattern", required=True)
        sample_name, period, library = _pattern(r, t, pattern, names, base)
        count = r.integer(g, t, "count", 1, 4096, default=1)
        spread = _exact(r, g, t, "spread", Fraction(0))
        speed = _exact(r, g, t, "speed", Fraction(1))
        smooth = r.boolean(g, t, "smooth", True)
        home = _home(r, g, t)
        if output.is_dmx:
            if "osc" in g:
                raise r.fail(t, "osc", "it only in groups of an osc output", gave=False)
            address = r.integer(g, t, "address", 1, DMX_CHANNELS, required=True)
            footprint = r.integer(g, t, "footprint", 1, DMX_CHANNELS, required=True)
            axes = {}
            for axis in AXES:
                if axis in g:
                    axes[axis] = _axis(r, g[axis], t, axis, footprint)
            if not axes:
                raise r.fail(t, None, "at least one of the axis tables x, y, z", gave=False)
            last = address + (count - 1) * footprint + max(
                max(a.channel, a.fine or 0) for a in axes.values()) - 1
            if last > DMX_CHANNELS:
                raise r.fail(t, "count", f"fixtures that end by channel {DMX_CHANNELS}: "
                             f"fixture {count - 1} reaches channel {last}", gave=False)
            osc = "/{group}/{index}"
        else:
            for key in DMX_GROUP_KEYS:
                if key in g:
                    raise r.fail(t, key, "it only in groups of a sacn or artnet output", gave=False)
            address = footprint = None
            axes = {}
            osc = r.string(g, t, "osc", default="/{group}/{index}")
            try:
                probe = osc.format(group=name, index=0)
            except (KeyError, IndexError, ValueError) as exc:
                raise r.fail(t, "osc", "an address template using only {group} and {index}",
                             osc) from exc
            if not probe.startswith("/") or any(c in probe for c in " #*,?[]{}"):
                raise r.fail(t, "osc", "an OSC address starting with / and free of spaces "
                             "and of the characters #*,?[]{}", osc)
        groups.append(Group(name, out_name, pattern, sample_name, period, count, spread, speed,
                            smooth, home, address, footprint, axes, osc, library))
    return groups


def _exact(r: _Reader, g: dict, t: tuple, key: str, default: Fraction) -> Fraction:
    if key not in g:
        return default
    value = _fraction(g[key])
    if value is None:
        raise r.fail(t, key, 'a number or an exact fraction string such as "1/8"', g[key])
    if key == "speed" and value < 0:
        raise r.fail(t, key, "a speed of 0 or more", g[key])
    return value


def _home(r: _Reader, g: dict, t: tuple) -> tuple[float, float, float]:
    if "home" not in g:
        return (0.0, 0.0, 0.0)
    v = g["home"]
    if not (isinstance(v, list) and len(v) == 3 and all(
            isinstance(a, (int, float)) and not isinstance(a, bool) and -1 <= a <= 1 for a in v)):
        raise r.fail(t, "home", "an array of three numbers in -1..1", v)
    return (float(v[0]), float(v[1]), float(v[2]))


def _axis(r: _Reader, value: Any, t: tuple, axis: str, footprint: int) -> Axis:
    if not isinstance(value, dict):
        raise r.fail(t, axis, "an inline table { channel = N, centre = C, amplitude = A }", value)
    for key in value:
        if key not in AXIS_KEYS:
            raise ShowError(f"{r.path}:{r.lines.line(t, axis)}: {_table_label(t)}.{axis}.{key}: "
                            f"expected one of the keys {', '.join(AXIS_KEYS)}, got the unknown key {key}")

    def field(key: str, low: int, high: int) -> int:
        v = value[key]
        if isinstance(v, bool) or not isinstance(v, int) or not low <= v <= high:
            raise ShowError(f"{r.path}:{r.lines.line(t, axis)}: {_table_label(t)}.{axis}.{key}: "
                            f"expected an integer {low}..{high}, got {_describe(v)}")
        return v

    if "channel" not in value:
        raise ShowError(f"{r.path}:{r.lines.line(t, axis)}: {_table_label(t)}.{axis}.channel: "
                        f"expected the axis's channel (1..{footprint}), which this table needs")
    channel = field("channel", 1, DMX_CHANNELS)
    fine = field("fine", 1, DMX_CHANNELS) if "fine" in value else None
    for key, ch in (("channel", channel), ("fine", fine)):
        if ch is not None and ch > footprint:
            raise ShowError(f"{r.path}:{r.lines.line(t, axis)}: {_table_label(t)}.{axis}.{key}: "
                            f"expected a channel within the footprint of {footprint} (1..{footprint}), "
                            f"got {ch}: it would overlap the next fixture")
    top = 65535 if fine is not None else 255
    numbers = {}
    for key, default in (("centre", None), ("amplitude", None)):
        if key not in value:
            raise ShowError(f"{r.path}:{r.lines.line(t, axis)}: {_table_label(t)}.{axis}.{key}: "
                            f"expected a number, which this axis needs")
        v = value[key]
        if isinstance(v, bool) or not isinstance(v, (int, float)) or not math.isfinite(v) \
                or (key == "centre" and not 0 <= v <= top):
            span = f"a number 0..{top}" if key == "centre" else "a finite number"
            raise ShowError(f"{r.path}:{r.lines.line(t, axis)}: {_table_label(t)}.{axis}.{key}: "
                            f"expected {span}, got {_describe(v)}")
        numbers[key] = float(v)
    return Axis(channel, fine, numbers["centre"], numbers["amplitude"])


def closest_names(name: str, names: list[str], n: int = 3) -> list[str]:
    """The n catalogue names closest to `name`, closest first."""
    scored = sorted(names, key=lambda c: (-difflib.SequenceMatcher(None, name, c).ratio(), c))
    return scored[:n]


def _pattern(r: _Reader, t: tuple, pattern: str, names: dict, base: Path):
    if pattern.startswith("csv:"):
        file = base / pattern[4:]
        if not file.is_file():
            raise r.fail(t, "pattern", f"an existing CSV file (there is no {file})", pattern)
        rows = _read_csv(r, t, file)
        stem = re.sub(r"[^a-z0-9_]", "_", file.stem.lower())[:48]
        sample_name = f"csv_{stem}"
        try:
            user = velmora.SampledPattern(sample_name, f"Loaded from {file.name}", rows)
            library = velmora.PatternLibrary([user])
        except (ValueError, TypeError) as exc:
            raise r.fail(t, "pattern", f"a CSV pattern velmora accepts ({exc})",
                         gave=False) from exc
        return sample_name, user.period_pips, library
    if pattern not in names:
        close = ", ".join(closest_names(pattern, list(names)))
        raise r.fail(t, "pattern", f'a catalogue name or "csv:FILE" (closest: {close})', pattern)
    return pattern, names[pattern]["period_pips"], None


def _read_csv(r: _Reader, t: tuple, file: Path) -> list[tuple[float, float, float]]:
    """A header x,y,z then one row per pip; lines starting with # are comments."""
    try:
        with file.open(newline="", encoding="utf-8") as f:
            lines = [line for line in f if not line.lstrip().startswith("#")]
    except (OSError, UnicodeDecodeError) as exc:
        raise r.fail(t, "pattern", f"a readable CSV file ({exc})", gave=False) from exc
    reader = csv.DictReader(lines)
    if reader.fieldnames is None or [n.strip() for n in reader.fieldnames] != ["x", "y", "z"]:
        raise r.fail(t, "pattern", f"{file.name} to start with the header x,y,z", gave=False)
    rows = []
    for n, row in enumerate(reader, start=1):
        try:
            rows.append((float(row["x"]), float(row["y"]), float(row["z"])))
        except (TypeError, ValueError) as exc:
            raise r.fail(t, "pattern", f"{file.name} row {n} to hold three numbers",
                         gave=False) from exc
    if not rows:
        raise r.fail(t, "pattern", f"{file.name} to hold at least one row", gave=False)
    return rows


def _refuse_overlaps(r: _Reader, show: Show) -> None:
    """Two writers of one channel of one universe (or one group writing a
    channel twice) are refused."""
    owners: dict[tuple, tuple[str, int]] = {}
    for i, group in enumerate(show.groups):
        output = show.output(group.output)
        if not output.is_dmx:
            continue
        universe = (output.kind, output.host, output.port, output.universe)
        for k in range(group.count):
            for channel, axis, part in group.channels(k):
                key = universe + (channel,)
                if key in owners:
                    other, other_k, other_axis = owners[key]
                    where = f"channel {channel} of {output.kind} universe {output.universe}"
                    if (other, other_k) == (group.name, k):
                        raise r.fail(("group", i), axis,
                                     f"channels no other axis writes: {where} is written by "
                                     f'both {other_axis} and {axis} of group "{group.name}" '
                                     f"fixture {k}", gave=False)
                    raise r.fail(("group", i), axis,
                                 f"channels no other group writes: {where} is written by group "
                                 f'"{other}" fixture {other_k} and by group "{group.name}" '
                                 f"fixture {k}", gave=False)
                owners[key] = (group.name, k, axis)
