#!/usr/bin/env python3
"""Render every built-in velmora pattern to a PNG and write a searchable,
live gallery page.

    python tools/gallery.py --out gallery [--jobs N] [--only GLOB ...]

Each picture (img/<name>.png) shows x, y and z against the pip over one
period (beats on the time axis, bars of four beats drawn heavier) and,
beside it, the x-y path; a pattern of three axes gets z as the colour of
that path and the x-z path beside it. Rendering runs on
every core: each worker process builds one matplotlib figure and updates it
for each pattern it draws.

The page (index.html, from tools/gallery_site/) lists every pattern with
lazily loaded pictures, filters and a search, and a live preview that plays
a pattern's own samples at a chosen tempo. Those samples are exported from
the module, one script per pack (data/samples_<pack>.js: the x, y, z of
every pip as little-endian 16-bit integers, value * 32767, in base64), next
to data/catalogue.js. Scripts rather than JSON, so that the page also works
from file://, where a page may not fetch files.
"""

from __future__ import annotations

import argparse
import base64
import fnmatch
import json
import shutil
import math
import multiprocessing
import os
import struct
import sys
import time
import zlib
from dataclasses import dataclass
from pathlib import Path

PIPS_PER_BEAT = 64
BEATS_PER_BAR = 4
PROCEDURAL_COUNT = 15
PROCEDURAL_GROUP = "procedural"

# Picture size: 900 x 360 pixels.
FIG_SIZE = (9.0, 3.6)
DPI = 100
# Plot rectangles (left, bottom, width, height in figure fractions): the
# time plot and the x-y path; with three axes a narrower time plot, the x-y
# path, the x-z path and the z colour bar.
LAYOUT_FLAT = {"time": (0.05, 0.13, 0.54, 0.67), "path": (0.64, 0.08, 0.288, 0.76)}
LAYOUT_DEEP = {"time": (0.045, 0.13, 0.31, 0.67), "path": (0.41, 0.11, 0.235, 0.66),
               "xz": (0.695, 0.11, 0.235, 0.66), "cbar": (0.952, 0.14, 0.011, 0.6)}

AXIS_COLOURS = ("#1f77b4", "#ff7f0e", "#2ca02c")  # x, y, z
AXIS_NAMES = ("x", "y", "z")
Z_CMAP = "viridis"
PNG_LEVEL = 3

GEN_DIR = Path(__file__).resolve().parents[1] / "src" / "packs" / "gen"
SITE_DIR = Path(__file__).resolve().parent / "gallery_site"
SITE_FILES = ("index.html", "gallery.js", "gallery.css")
SAMPLE_SCALE = 32767


class GalleryError(Exception):
    """A failure the command line reports as a message, not a traceback."""


@dataclass(frozen=True)
class Entry:
    name: str
    description: str
    period_pips: int
    dimensions: int
    pack: str
    family: str
    # The motion word of a beat pattern (beat_<style>_<motion>), else "".
    motion: str = ""


@dataclass(frozen=True)
class Job:
    name: str
    period_pips: int
    dimensions: int
    filename: str


# ---------------------------------------------------------------- imports

def import_velmora():
    try:
        import velmora
    except ImportError as exc:
        raise GalleryError(
            f"cannot import velmora ({exc}); build and install it first "
            "(make install)") from exc
    return velmora


def import_matplotlib():
    try:
        import matplotlib
        matplotlib.use("Agg")
        from matplotlib.backends.backend_agg import FigureCanvasAgg  # noqa: F401
    except ImportError as exc:
        raise GalleryError(
            f"cannot import matplotlib ({exc}); install it with "
            "python -m pip install -r requirements/gallery.txt") from exc
    return matplotlib


def load_pack_rows():
    """Pack rows of the table generator, keyed by pattern name."""
    if str(GEN_DIR) not in sys.path:
        sys.path.insert(0, str(GEN_DIR))
    try:
        import rows
    except ImportError as exc:
        raise GalleryError(f"cannot import the pack rows from {GEN_DIR} ({exc})") from exc
    return {row.name: row for row in rows.all_rows()}


# ---------------------------------------------------------------- grouping

BEAT_PREFIX = "beat_"
BEAT_PACKS = ("club", "dancefloor")


def load_beat_motions() -> tuple[str, ...]:
    """The motion words of the beat packs, from the table generator."""
    load_pack_rows()  # puts the generator on the path
    import rows_beats
    words = [m[0] for m in rows_beats.CLUB_MOTIONS]
    words += [m[0] for m in rows_beats.DANCEFLOOR_CLUB_MOTIONS + rows_beats.DANCEFLOOR_MOTIONS]
    return tuple(dict.fromkeys(words))


def split_beat_name(name: str, motions) -> tuple[str, str] | None:
    """(style, motion) of beat_<style>_<motion>, or None for other names.

    Styles may hold underscores (beat_son_clave_32_box), so the name is split
    at the longest known motion word that ends it, not at an underscore.
    """
    if not name.startswith(BEAT_PREFIX):
        return None
    rest = name[len(BEAT_PREFIX):]
    for motion in sorted(motions, key=len, reverse=True):
        suffix = "_" + motion
        if rest.endswith(suffix) and len(rest) > len(suffix):
            return rest[:-len(suffix)], motion
    return None


def family_of(name: str, motions) -> str:
    """Family of a sampled pattern: the name's first word; for
    beat_<style>_<motion> the style."""
    beat = split_beat_name(name, motions)
    if beat is not None:
        return beat[0]
    return name.split("_", 1)[0]


def catalogue_entries(velmora, pack_rows=None, motions=None) -> list[Entry]:
    """The default catalogue, each pattern tagged with its pack, family and,
    for the beat packs, its motion."""
    if pack_rows is None:
        pack_rows = load_pack_rows()
    if motions is None:
        motions = load_beat_motions()
    entries = []
    for index, info in enumerate(velmora.catalogue()):
        name = info["name"]
        motion = ""
        if index < PROCEDURAL_COUNT:
            pack, family = PROCEDURAL_GROUP, ""
        else:
            row = pack_rows.get(name)
            # A pattern the generator no longer lists still gets a picture.
            pack = row.pack if row is not None else "unlisted"
            family = family_of(name, motions)
            beat = split_beat_name(name, motions) if pack in BEAT_PACKS else None
            if beat is not None:
                motion = beat[1]
        entries.append(Entry(name, info["description"], info["period_pips"],
                             info["dimensions"], pack, family, motion))
    return entries


def period_beats(period_pips: int) -> str:
    return f"{period_pips / PIPS_PER_BEAT:g}"


# ---------------------------------------------------------------- drawing

class Painter:
    """One reusable figure; draw() updates its artists for a pattern.

    Everything that depends only on the period and the dimensions (frames,
    ticks, grid, bar lines, legend, colour bar) is rendered once per such
    pair and kept as a pixel background. A picture restores that background
    and draws only the pattern's own artists on top, which keeps the cost
    per picture to a few lines and the PNG encoding.
    """

    def __init__(self):
        import_matplotlib()
        import numpy
        from matplotlib.backends.backend_agg import FigureCanvasAgg
        from matplotlib.cm import ScalarMappable
        from matplotlib.collections import LineCollection
        from matplotlib.colors import Normalize
        from matplotlib.figure import Figure
        from matplotlib.lines import Line2D
        from matplotlib.patches import FancyArrowPatch
        from matplotlib.ticker import FixedLocator, NullFormatter

        self._np = numpy
        self._FixedLocator = FixedLocator
        fig = Figure(figsize=FIG_SIZE, dpi=DPI)
        self.canvas = FigureCanvasAgg(fig)
        self.fig = fig
        self.backgrounds = {}

        self.title = fig.text(0.012, 0.94, "", fontsize=11, fontweight="bold",
                              va="center", ha="left")
        self.meta = fig.text(0.012, 0.875, "", fontsize=8, color="#444444",
                             va="center", ha="left")

        # Time plot: x, y, z against the pip.
        ax = fig.add_axes((0.05, 0.13, 0.54, 0.67))
        self.time_ax = ax
        ax.set_ylim(-1.05, 1.05)
        ax.set_yticks([-1, -0.5, 0, 0.5, 1])
        ax.tick_params(labelsize=8)
        ax.set_xlabel("beat", fontsize=8, labelpad=1)
        ax.axhline(0.0, color="#bbbbbb", lw=0.8, zorder=1)
        ax.grid(True, which="major", axis="x", color="#e4e4e4", lw=0.6)
        ax.grid(True, which="major", axis="y", color="#f0f0f0", lw=0.6)
        ax.set_axisbelow(True)
        ax.xaxis.set_minor_formatter(NullFormatter())
        self.bar_lines = LineCollection([], colors="#8c8c8c", linewidths=1.4, zorder=1.5)
        ax.add_collection(self.bar_lines)
        self.axis_lines = [ax.plot([], [], color=c, lw=1.4, zorder=3)[0]
                           for c in AXIS_COLOURS]
        # The legend gets its own handles so that it stays in the background.
        self.legend_handles = [Line2D([], [], color=c, lw=1.4, label=n)
                               for c, n in zip(AXIS_COLOURS, AXIS_NAMES)]
        self.legend = None

        # Path plots, equal aspect: x against y, and for three axes also x
        # against z beside it (depth lives there for many beat motions).
        norm = Normalize(-1.0, 1.0)
        self.path_ax = self._path_axes(LAYOUT_FLAT["path"], "y")
        self.path_line = self.path_ax.plot([], [], color="#333333", lw=1.3, zorder=2)[0]
        self.path_z = LineCollection([], cmap=Z_CMAP, norm=norm, linewidths=1.6, zorder=2)
        self.path_ax.add_collection(self.path_z)
        self.start, self.arrow = self._start_marks(self.path_ax, FancyArrowPatch)
        self.xz_ax = self._path_axes(LAYOUT_DEEP["xz"], "z")
        self.xz_line = self.xz_ax.plot([], [], color="#333333", lw=1.3, zorder=2)[0]
        self.xz_start, self.xz_arrow = self._start_marks(self.xz_ax, FancyArrowPatch)
        self.cax = fig.add_axes(LAYOUT_DEEP["cbar"])
        cbar = fig.colorbar(ScalarMappable(norm=norm, cmap=Z_CMAP), cax=self.cax)
        cbar.set_ticks([-1, 0, 1])
        self.cax.tick_params(labelsize=7, pad=1)
        self.cax.set_title("z", fontsize=8, pad=3)
        self.layout = None

        self.dynamic = [self.title, *self.axis_lines,
                        self.path_line, self.path_z, self.start, self.arrow,
                        self.xz_line, self.xz_start, self.xz_arrow]
        for artist in self.dynamic:
            artist.set_animated(True)

    def _path_axes(self, rect, vertical: str):
        pax = self.fig.add_axes(rect)
        pax.set_xlim(-1.02, 1.02)
        pax.set_ylim(-1.02, 1.02)
        pax.set_aspect("equal")
        pax.set_xticks([-1, 0, 1])
        pax.set_yticks([-1, 0, 1])
        pax.tick_params(labelsize=8, pad=2)
        pax.axhline(0.0, color="#e4e4e4", lw=0.6, zorder=0)
        pax.axvline(0.0, color="#e4e4e4", lw=0.6, zorder=0)
        pax.set_xlabel("x", fontsize=8, labelpad=0)
        pax.set_ylabel(vertical, fontsize=8, labelpad=0)
        return pax

    @staticmethod
    def _start_marks(pax, FancyArrowPatch):
        """The start point and the arrow of travel from it, on one path plot."""
        start = pax.plot([], [], "o", ms=5, mfc="white", mec="#d62728",
                         mew=1.5, zorder=5, clip_on=False)[0]
        arrow = FancyArrowPatch((0, 0), (0, 0), arrowstyle="-|>",
                                mutation_scale=12, color="#d62728",
                                lw=1.5, zorder=6, shrinkA=0, shrinkB=0,
                                clip_on=False)
        pax.add_patch(arrow)
        return start, arrow

    def _set_layout(self, deep: bool) -> None:
        """Place the plots for one or two path plots (three axes: two)."""
        if self.layout == deep:
            return
        rects = LAYOUT_DEEP if deep else LAYOUT_FLAT
        self.time_ax.set_position(rects["time"])
        self.path_ax.set_position(rects["path"])
        self.xz_ax.set_visible(deep)
        self.cax.set_visible(deep)
        self.layout = deep

    def _background(self, period: int, dims: int):
        """Pixels of everything but the pattern, for this period and dimensions."""
        key = (period, dims)
        bg = self.backgrounds.get(key)
        if bg is not None:
            return bg
        self._set_layout(dims >= 3)
        ax = self.time_ax
        ax.set_xlim(0, period)
        beats_n = period // PIPS_PER_BEAT
        ax.xaxis.set_major_locator(
            self._FixedLocator([b * PIPS_PER_BEAT for b in range(beats_n + 1)]))
        ax.set_xticklabels([str(b) for b in range(beats_n + 1)])
        # A period that ends inside a beat gets an unlabelled tick at its end.
        ax.xaxis.set_minor_locator(
            self._FixedLocator([] if period % PIPS_PER_BEAT == 0 else [period]))
        bar = PIPS_PER_BEAT * BEATS_PER_BAR
        self.bar_lines.set_segments(
            [((p, -1.05), (p, 1.05)) for p in range(bar, period, bar)])
        if self.legend is not None:
            self.legend.remove()
        self.legend = ax.legend(handles=self.legend_handles[:dims], loc="lower right",
                                bbox_to_anchor=(1.0, 1.0), ncol=3, fontsize=8,
                                frameon=False, handlelength=1.5,
                                borderaxespad=0.1, columnspacing=1.0)
        beats = period_beats(period)
        self.meta.set_text(f"{beats} beat{'' if beats == '1' else 's'} ({period} pips)"
                           f" \u00b7 dimensions {dims}")
        self.canvas.draw()
        bg = self.canvas.copy_from_bbox(self.fig.bbox)
        self.backgrounds[key] = bg
        return bg

    def draw(self, job: Job, points, out_path: Path) -> None:
        """Draw one period of `points` (one (x, y, z) per pip) to out_path."""
        period = job.period_pips
        dims = job.dimensions
        # Close the loop: pip `period` is pip 0 again.
        pts = list(points) + [points[0]]
        pips = range(period + 1)
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        zs = [p[2] for p in pts]

        # Text is by far the slowest thing to draw; the description is on
        # the index page, the picture names the pattern only.
        self.title.set_text(job.name)

        visible = [self.title]
        for axis, line in enumerate(self.axis_lines[:dims]):
            line.set_data(pips, (xs, ys, zs)[axis])
            visible.append(line)

        if dims >= 3:
            # Seen from +z: segments are drawn from low z to high z, so where
            # the path crosses itself the nearer part stays on top.
            seg_z = [(zs[i] + zs[i + 1]) * 0.5 for i in range(period)]
            order = sorted(range(period), key=seg_z.__getitem__)
            self.path_z.set_segments(
                [((xs[i], ys[i]), (xs[i + 1], ys[i + 1])) for i in order])
            self.path_z.set_array([seg_z[i] for i in order])
            visible.append(self.path_z)
        else:
            self.path_line.set_data(xs, ys)
            visible.append(self.path_line)
        visible += self._mark_start(self.start, self.arrow, xs, ys, period)
        if dims >= 3:
            self.xz_line.set_data(xs, zs)
            visible.append(self.xz_line)
            visible += self._mark_start(self.xz_start, self.xz_arrow, xs, zs, period)

        background = self._background(period, dims)
        self._set_layout(dims >= 3)
        self.canvas.restore_region(background)
        renderer = self.canvas.get_renderer()
        for artist in visible:
            artist.draw(renderer)
        rgba = self._np.asarray(self.canvas.buffer_rgba())
        out_path.write_bytes(encode_png(self._np, rgba))

    @staticmethod
    def _mark_start(start, arrow, us, vs, period) -> list:
        """Set the start point and, where the path leaves it, the arrow."""
        start.set_data([us[0]], [vs[0]])
        ahead = _direction_point(us, vs, period)
        if ahead is None:
            return [start]
        arrow.set_positions((us[0], vs[0]), ahead)
        return [arrow, start]


def _png_chunk(kind: bytes, data: bytes) -> bytes:
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data)))


def encode_png(np, rgba) -> bytes:
    """An 8-bit RGBA PNG of `rgba` (height x width x 4 uint8).

    Every row uses the Up filter: the figure is mostly flat colour and
    horizontal runs, so this compresses about as well as adaptive filtering
    at a fraction of the encoder time. The opaque alpha channel filters to
    zeros and costs next to nothing.
    """
    h, w, _ = rgba.shape
    rows = rgba.reshape(h, w * 4)
    raw = np.empty((h, w * 4 + 1), dtype=np.uint8)
    raw[:, 0] = 2
    raw[0, 1:] = rows[0]
    np.subtract(rows[1:], rows[:-1], out=raw[1:, 1:])
    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header)
            + _png_chunk(b"IDAT", zlib.compress(raw.tobytes(), PNG_LEVEL))
            + _png_chunk(b"IEND", b""))


def _direction_point(xs, ys, period):
    """A point a short way along the path from pip 0, for the start arrow."""
    x0, y0 = xs[0], ys[0]
    want = 0.12
    for i in range(1, period + 1):
        dx, dy = xs[i] - x0, ys[i] - y0
        d = math.hypot(dx, dy)
        if d >= want:
            # Arrow of fixed length pointing to where the path goes next.
            return (x0 + dx * want / d, y0 + dy * want / d)
    return None


def sample_period(velmora, name: str, period: int):
    sample = velmora.sample
    return [sample(name, p).as_tuple() for p in range(period)]


# ---------------------------------------------------------------- workers

_painter = None
_velmora = None
_out_dir = None


def _worker_init(out_dir: str) -> None:
    global _painter, _velmora, _out_dir
    _velmora = import_velmora()
    _painter = Painter()
    _out_dir = Path(out_dir) / "img"


def _render_chunk(jobs: list[Job]) -> tuple[int, float]:
    """Render a chunk of pictures; returns (count, CPU seconds spent)."""
    t0 = time.process_time()
    for job in jobs:
        points = sample_period(_velmora, job.name, job.period_pips)
        _painter.draw(job, points, _out_dir / job.filename)
    return len(jobs), time.process_time() - t0


def _chunks(items: list, size: int) -> list[list]:
    return [items[i:i + size] for i in range(0, len(items), size)]


# ---------------------------------------------------------------- progress

class Progress:
    """A one-line progress bar on a TTY; otherwise a line every ~10%."""

    WIDTH = 30

    def __init__(self, total: int, stream=None, enabled: bool = True):
        self.total = max(total, 1)
        self.done = 0
        self.stream = stream if stream is not None else sys.stderr
        self.enabled = enabled
        self.tty = enabled and self.stream.isatty()
        self.start = time.monotonic()
        self.last_draw = 0.0
        self.last_decile = 0
        if self.tty:
            self._draw()

    def _line(self) -> str:
        filled = self.done * self.WIDTH // self.total
        bar = "#" * filled + "." * (self.WIDTH - filled)
        elapsed = time.monotonic() - self.start
        return f"[{bar}] {self.done}/{self.total}  {elapsed:.1f} s"

    def _draw(self) -> None:
        self.stream.write("\r" + self._line())
        self.stream.flush()

    def advance(self, n: int) -> None:
        self.done += n
        if not self.enabled:
            return
        if self.tty:
            now = time.monotonic()
            if now - self.last_draw >= 0.1 or self.done >= self.total:
                self.last_draw = now
                self._draw()
        else:
            decile = self.done * 10 // self.total
            if decile > self.last_decile:
                self.last_decile = decile
                self.stream.write(self._line() + "\n")
                self.stream.flush()

    def finish(self) -> None:
        if self.tty:
            self._draw()
            self.stream.write("\n")
            self.stream.flush()


# ---------------------------------------------------------------- page

def _script_json(value) -> str:
    """JSON that is safe inside a <script> file: no "</" can end it early."""
    return json.dumps(value, ensure_ascii=True, separators=(",", ":")).replace("</", "<\\/")


def catalogue_script(entries: list[Entry]) -> str:
    packs = list(dict.fromkeys(e.pack for e in entries))
    content = {"packs": packs,
               "rows": [[e.name, e.description, e.period_pips, e.dimensions, e.pack, e.family,
                         e.motion] for e in entries]}
    return "window.VELMORA_CATALOGUE = " + _script_json(content) + ";\n"


def samples_script(velmora, pack: str, entries: list[Entry]) -> str:
    """The samples of one pack's patterns, read from the module."""
    import numpy
    mine = [e for e in entries if e.pack == pack]
    values = [c for e in mine for v in sample_period(velmora, e.name, e.period_pips) for c in v]
    q = numpy.rint(numpy.asarray(values, dtype=float) * SAMPLE_SCALE).astype("<i2")
    content = {"scale": SAMPLE_SCALE, "names": [e.name for e in mine],
               "periods": [e.period_pips for e in mine],
               "data": base64.b64encode(q.tobytes()).decode("ascii")}
    return f"window.velmoraSamples({_script_json(pack)}, {_script_json(content)});\n"


def write_site(velmora, entries: list[Entry], out: Path) -> None:
    """The page, its script and style, the catalogue and the samples."""
    for name in SITE_FILES:
        shutil.copyfile(SITE_DIR / name, out / name)
    data = out / "data"
    data.mkdir(exist_ok=True)
    (data / "catalogue.js").write_text(catalogue_script(entries), encoding="ascii")
    for pack in dict.fromkeys(e.pack for e in entries):
        (data / f"samples_{pack}.js").write_text(samples_script(velmora, pack, entries),
                                                  encoding="ascii")


# ---------------------------------------------------------------- driver

@dataclass
class Stats:
    pictures: int
    wall_seconds: float
    cpu_seconds: float
    workers: int


def render(entries: list[Entry], out: Path, jobs: int | None = None,
           repeat: int = 1, progress: bool = True) -> Stats:
    """Render `entries` into `out`/img (created if needed) and write the page
    with its data.

    With repeat > 1 the pictures are drawn again under the names
    <name>.repeat<k>.png, to time larger loads; the page lists the first set.
    """
    out = Path(out)
    try:
        (out / "img").mkdir(parents=True, exist_ok=True)
    except OSError as exc:
        raise GalleryError(f"cannot create the output folder {out} ({exc})") from exc
    workers = max(1, jobs if jobs else (os.cpu_count() or 1))
    work = []
    for k in range(max(1, repeat)):
        suffix = "" if k == 0 else f".repeat{k}"
        work.extend(Job(e.name, e.period_pips, e.dimensions,
                        f"{e.name}{suffix}.png") for e in entries)
    # Long periods cost the most; start them first so the tail stays short.
    work.sort(key=lambda j: -j.period_pips)
    workers = min(workers, max(1, len(work)))
    chunk = max(1, min(16, len(work) // (workers * 16)))
    tasks = _chunks(work, chunk)

    bar = Progress(len(work), enabled=progress)
    t0 = time.monotonic()
    cpu = 0.0
    if workers == 1:
        _worker_init(str(out))
        for task in tasks:
            n, c = _render_chunk(task)
            cpu += c
            bar.advance(n)
    else:
        methods = multiprocessing.get_all_start_methods()
        ctx = multiprocessing.get_context("fork" if "fork" in methods else None)
        with ctx.Pool(workers, initializer=_worker_init, initargs=(str(out),)) as pool:
            for n, c in pool.imap_unordered(_render_chunk, tasks):
                cpu += c
                bar.advance(n)
    bar.finish()
    write_site(import_velmora(), entries, out)
    return Stats(len(work), time.monotonic() - t0, cpu, workers)


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(
        description="Render every built-in velmora pattern into a folder of "
                    "PNG pictures with a searchable, live index.html.")
    parser.add_argument("--out", required=True, type=Path,
                        help="output folder (created; files in it are overwritten)")
    parser.add_argument("--jobs", type=int, default=getattr(os, "process_cpu_count", os.cpu_count)() or 1,
                        help="worker processes (default: one per core)")
    parser.add_argument("--only", action="append", metavar="GLOB",
                        help="render only the patterns whose names match GLOB "
                             "(repeatable); the page lists just those")
    # Timing aid: draw the catalogue N times under distinct file names.
    parser.add_argument("--repeat", type=int, default=1, help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    if args.jobs < 1:
        parser.error("--jobs must be at least 1")
    if args.repeat < 1:
        parser.error("--repeat must be at least 1")

    try:
        velmora = import_velmora()
        import_matplotlib()
        entries = catalogue_entries(velmora)
        if args.only:
            entries = [e for e in entries
                       if any(fnmatch.fnmatchcase(e.name, g) for g in args.only)]
            if not entries:
                raise GalleryError("no pattern matches --only " + " ".join(args.only))
        stats = render(entries, args.out, jobs=args.jobs, repeat=args.repeat)
    except GalleryError as exc:
        print(f"gallery: {exc}", file=sys.stderr)
        return 1

    per = stats.cpu_seconds / max(stats.pictures, 1)
    print(f"gallery: {stats.pictures} pictures in {stats.wall_seconds:.1f} s with "
          f"{stats.workers} worker{'s' if stats.workers != 1 else ''} "
          f"({per * 1000:.0f} ms CPU per picture) -> {args.out / 'index.html'}",
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
