"""The live display of `run`, drawn with rich from the frame loop itself
(never from a thread of its own) when the loop has time to spare."""

from __future__ import annotations

from rich.console import Group as Stack
from rich.live import Live
from rich.panel import Panel
from rich.table import Table
from rich.text import Text

FIXTURES_SHOWN = 4


class Display:
    def __init__(self, loop):
        self.loop = loop
        self.live = Live(self.render(), auto_refresh=False, transient=False,
                         redirect_stdout=False, redirect_stderr=False)

    def start(self) -> None:
        self.live.start()

    def stop(self) -> None:
        self.live.update(self.render(), refresh=True)
        self.live.stop()

    def refresh(self) -> None:
        self.live.update(self.render(), refresh=True)

    def render(self):
        loop = self.loop
        clock = loop.clock
        stats = loop.stats
        beat = loop.beat
        head = Table.grid(padding=(0, 2))
        head.add_row("source", clock.source, "tempo", f"{clock.bpm:.2f} BPM")
        if clock.source == "link":
            bar_beat = clock.link_beat
            head.add_row("Link peers", str(clock.peers),
                         "phase", f"{beat:.3f} of {clock.quantum}")
        else:
            bar_beat = beat
            head.add_row("Link peers", "-", "", "")
        bar = int(bar_beat // 4)
        head.add_row("beat", f"{bar_beat:.3f}", "bar", f"{bar + 1}.{int(bar_beat % 4) + 1}")
        head.add_row("frames/s", f"{loop.fps():.1f}", "frames", str(stats.frames))
        ignored = loop.control.ignored if loop.control is not None else 0
        head.add_row("late", str(stats.late), "lost", str(loop.lost()))
        head.add_row("control ignored", str(ignored), "", "")
        groups = Table(box=None, header_style="bold", pad_edge=False)
        for column in ("group", "fixture", "x", "y", "z"):
            groups.add_column(column, justify="left" if column == "group" else "right")
        for sender in loop.senders:
            values = stats.last.get(sender.output.name)
            if not values:
                continue
            for positions, offsets in zip(sender.frames.groups, values):
                g = positions.group
                for k, (x, y, z) in enumerate(offsets[:FIXTURES_SHOWN]):
                    groups.add_row(g.name if k == 0 else "", str(k), f"{x:+.3f}", f"{y:+.3f}",
                                   f"{z:+.3f}")
                if g.count > FIXTURES_SHOWN:
                    groups.add_row("", f"+{g.count - FIXTURES_SHOWN}", "", "", "")
        parts = [head, Text(""), groups]
        errors = [s.error for s in loop.senders if s.error]
        if errors:
            parts += [Text(""), *(Text(e, style="bold red") for e in errors)]
        return Panel(Stack(*parts), title=f"velmora-live  {loop.show.path.name}",
                     subtitle="Ctrl-C stops and sends the home frame")
