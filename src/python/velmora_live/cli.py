"""The `velmora-live` command: list, render, run and check."""

from __future__ import annotations

import argparse
import importlib.util
import os
import sys
from fractions import Fraction
from pathlib import Path

# import name -> PyPI name of what the "live" extra installs
EXTRA_MODULES = {"rich": "rich", "pythonosc": "python-osc", "sacn": "sacn",
                 "stupidArtnet": "stupidartnet", "aalink": "aalink", "mido": "mido",
                 "rtmidi": "python-rtmidi"}


def missing_extra() -> list[str]:
    return [pkg for mod, pkg in EXTRA_MODULES.items() if importlib.util.find_spec(mod) is None]


def _parser() -> argparse.ArgumentParser:
    ap = argparse.ArgumentParser(
        prog="velmora-live",
        description="Drive lights and visuals from a beat clock, over OSC, sACN and Art-Net.")
    sub = ap.add_subparsers(dest="command", required=True, metavar="COMMAND")
    p = sub.add_parser("list", help="catalogue rows whose name or description contain QUERY")
    p.add_argument("query", nargs="?", metavar="QUERY")
    p = sub.add_parser("render", help="the frames of a show, offline, as CSV")
    p.add_argument("show", type=Path, metavar="SHOW")
    p.add_argument("--beats", required=True, metavar="N",
                   help="beats to render (a number or a fraction such as 33/4)")
    p.add_argument("--out", required=True, type=Path, metavar="FILE.csv")
    p = sub.add_parser("run", help="the show, live")
    p.add_argument("show", type=Path, metavar="SHOW")
    p.add_argument("--duration", type=float, metavar="SECONDS", help="stop after this long")
    p.add_argument("--quiet", action="store_true",
                   help="print nothing but errors and a one-line summary at the end")
    p = sub.add_parser("check", help="validate a show and print its fixtures and channels")
    p.add_argument("show", type=Path, metavar="SHOW")
    return ap


def main(argv: list[str] | None = None) -> int:
    missing = missing_extra()
    if missing:
        print('velmora-live needs the "live" extra: pip install "velmora[live]" '
              f"(missing: {', '.join(missing)})", file=sys.stderr)
        return 2
    args = _parser().parse_args(argv)
    from .show import ShowError, load_show
    try:
        if args.command == "list":
            return _list(args.query)
        show = load_show(args.show)
        if args.command == "check":
            return _check(show)
        if args.command == "render":
            return _render(show, args.beats, args.out)
        from .runner import run
        return run(show, duration=args.duration, quiet=args.quiet)
    except ShowError as exc:
        print(f"velmora-live: {exc}", file=sys.stderr)
        return 1
    except BrokenPipeError:
        # the reader went away (`velmora-live list | head`): stop quietly, and
        # point stdout at /dev/null so the interpreter's final flush cannot fail
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        return 1


def _list(query: str | None) -> int:
    from rich.console import Console
    from rich.table import Table

    from .catalogue import matching
    rows = matching(query)
    if not sys.stdout.isatty():
        # piped: one tab-separated line per row, nothing cut short
        print("name\tpack\tfamily\tperiod_pips\tdimensions\tdescription")
        for e in rows:
            print(f"{e.name}\t{e.pack}\t{e.family}\t{e.period_pips}\t{e.dimensions}\t{e.description}")
        return 0
    table = Table(box=None, pad_edge=False, header_style="bold")
    for column in ("name", "pack", "family", "period", "dims", "description"):
        table.add_column(column, no_wrap=column != "description")
    for e in rows:
        table.add_row(e.name, e.pack, e.family, f"{e.period_pips / 64:g} beats",
                      str(e.dimensions), e.description)
    console = Console()
    console.print(table)
    console.print(f"{len(rows)} pattern{'s' if len(rows) != 1 else ''}")
    return 0


def _render(show, beats_text: str, out: Path) -> int:
    from .render import render
    try:
        beats = Fraction(beats_text)
    except (ValueError, ZeroDivisionError):
        print(f"velmora-live: --beats: expected a number or a fraction, got {beats_text!r}",
              file=sys.stderr)
        return 2
    if beats <= 0:
        print(f"velmora-live: --beats: expected more than 0, got {beats_text}", file=sys.stderr)
        return 2
    n = render(show, beats, out)
    print(f"{out}: {n} rows")
    return 0


def _check(show) -> int:
    for line in describe(show):
        print(line)
    return 0


def describe(show) -> list[str]:
    """The fixtures and channels of a show, as `check` prints them."""
    c = show.clock
    clock = {"internal": f"internal at {c.bpm:g} BPM",
             "link": f"Ableton Link (proposing {c.bpm:g} BPM, quantum {c.quantum})",
             "midi": f"MIDI clock from {c.midi_input!r}"}[c.source]
    fixtures = sum(g.count for g in show.groups)
    lines = [f"{show.path}: ok: clock {clock}; {len(show.outputs)} output(s), "
             f"{len(show.groups)} group(s), {fixtures} fixture(s)"]
    if show.control is not None:
        lines.append(f"control: /velmora/tempo on udp {show.control.host}:{show.control.port}")
    for o in show.outputs:
        where = f"{o.host}:{o.port}"
        if o.is_dmx:
            where += f" universe {o.universe}"
            if o.discovery:
                where += " (universe discovery on)"
        lines.append(f"output {o.name}: {o.kind} to {where}, {o.rate} frames/s")
        for g in show.groups_of(o):
            lines.append(f"  group {g.name}: {g.pattern} ({g.period_pips} pips), {g.count} fixture(s), "
                         f"spread {g.spread} beats, speed {g.speed}, "
                         f"{'smooth' if g.smooth else 'whole pips'}, home {list(g.home)}")
            for k in range(g.count):
                if not o.is_dmx:
                    lines.append(f"    {g.name}[{k}]  {g.osc_address(k)}  x y z")
                    continue
                first = g.address + k * g.footprint
                parts = []
                for name, axis in g.axes.items():
                    ch = first + axis.channel - 1
                    if axis.fine is None:
                        parts.append(f"{name} {ch}")
                    else:
                        parts.append(f"{name} {ch}+{first + axis.fine - 1}")
                lines.append(f"    {g.name}[{k}]  channels {first}-{first + g.footprint - 1}  "
                             + "  ".join(parts))
    if c.source == "link":
        for g in show.groups:
            advance = Fraction(c.quantum * 64) * g.speed / g.period_pips
            if advance.denominator != 1:
                lines.append(f"note: group {g.name} plays {advance} loops of {g.pattern} per quantum "
                             f"of {c.quantum} beats, so it jumps when the Link phase wraps; make "
                             "the quantum a whole number of its loops")
    return lines


if __name__ == "__main__":
    sys.exit(main())
