"""Show files and the reference rules the velmora-live tests check against,
written out from the rules themselves (not from velmora_live)."""

from __future__ import annotations

import math
import os
import subprocess
import sys
from fractions import Fraction
from pathlib import Path

import velmora

ROOT = Path(__file__).resolve().parents[2]
WOBBLE = ROOT / "examples" / "wobble.csv"


def write_show(tmp_path: Path, text: str, csv_files: dict[str, Path] | None = None) -> Path:
    for name, source in (csv_files or {}).items():
        (tmp_path / name).write_text(source.read_text())
    path = tmp_path / "show.toml"
    path.write_text(text)
    return path


def wobble_sampler():
    rows = []
    for line in WOBBLE.read_text().splitlines():
        if line.startswith("#") or line.startswith("x"):
            continue
        rows.append(tuple(float(v) for v in line.split(",")))
    lib = velmora.PatternLibrary([velmora.SampledPattern("wobble_ref", "d", rows)])
    return lambda p: lib.sample("wobble_ref", p).as_tuple()


def builtin(name: str):
    return lambda p: velmora.sample(name, p).as_tuple()


def expected_offset(sampler, beat: Fraction, k: int, speed: Fraction, spread: Fraction,
                    smooth: bool) -> tuple[float, float, float]:
    """The offset rule: u = b*64*speed + k*spread*64, exact; only f is a double."""
    u = beat * 64 * speed + k * spread * 64
    q = math.floor(u)
    a = sampler(q)
    if not smooth:
        return a
    f = float(u - q)
    c = sampler(q + 1)
    return tuple(a[i] + f * (c[i] - a[i]) for i in range(3))


def dmx_value(centre: float, amplitude: float, axis: float, sixteen: bool) -> int:
    v = math.floor(centre + amplitude * axis + 0.5)
    return max(0, min(65535 if sixteen else 255, v))


def live(*args, timeout=60, **kw) -> subprocess.CompletedProcess:
    """Run the installed velmora-live command."""
    script = Path(sys.executable).with_name("velmora-live")
    return subprocess.run([str(script), *map(str, args)], capture_output=True, text=True,
                          timeout=timeout, env={**os.environ, "COLUMNS": "120"}, **kw)
