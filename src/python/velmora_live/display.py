"""The live display of `run`, drawn with rich from the frame loop itself
(never from a thread of its own) when the loop has time to spare."""

from __future__ import annotations

from rich.live import Live
from rich.panel import Panel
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
        if not self.live.console.is_terminal:
            self.live.console.line()   # the summary on a line of its own

    def refresh(self) -> None:
        self.live.update(self.render(), refresh=True)

    def render(self):
        # one preformatted Text: a redraw costs about a millisecond, where a
        # rich Table costs several, so it fits between frames
        loop = self.loop
        clock = loop.clock
        stats = loop.stats
        beat = loop.beat
        bar_beat = clock.link_beat if clock.source == "link" else beat
        peers = str(clock.peers) if clock.source == "link" else "-"
        ignored = loop.control.ignored if loop.control is not None else 0
        text = Text()
        text.append(f"source {clock.source:<9} tempo {clock.bpm:7.2f} BPM   Link peers {peers}\n",
                    style="bold")
        text.append(f"beat {bar_beat:10.3f}   bar {int(bar_beat // 4) + 1}.{int(bar_beat % 4) + 1}")
        if clock.source == "link":
            text.append(f"   phase {beat:.3f} of {clock.quantum}")
        text.append("\nframes/s " + "  ".join(
            f"{s.output.name} {rate:.1f}" for s, rate in zip(loop.senders, loop.rates())))
        text.append(f"\nlate {stats.late}   skipped {stats.skipped}   lost {loop.lost()}   "
                    f"control ignored {ignored}\n\n")
        text.append(f"{'group':<12} {'fixture':>7} {'x':>7} {'y':>7} {'z':>7}\n", style="bold")
        for sender in loop.senders:
            values = stats.last.get(sender.output.name)
            if not values:
                continue
            for positions, offsets in zip(sender.frames.groups, values):
                g = positions.group
                for k, (x, y, z) in enumerate(offsets[:FIXTURES_SHOWN]):
                    name = g.name[:12] if k == 0 else ""
                    text.append(f"{name:<12} {k:>7} {x:+7.3f} {y:+7.3f} {z:+7.3f}\n")
                if g.count > FIXTURES_SHOWN:
                    text.append(f"{'':<12} {'+' + str(g.count - FIXTURES_SHOWN):>7}\n")
        for error in (s.error for s in loop.senders if s.error):
            text.append(f"\n{error}", style="bold red")
        return Panel(text, title=f"velmora-live  {loop.show.path.name}",
                     subtitle="Ctrl-C stops and sends the home frame", expand=False)
