"""The source distribution carries the generator and its data, and a module
built from it, installed from a wheel into a fresh virtual environment,
ships exactly the committed tables.

This builds the whole module once more, so it is the slowest test."""

from __future__ import annotations

import os
import subprocess
import sys
import tarfile
import venv
import zipfile
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
MANIFEST = ROOT / "src" / "packs" / "tables.sha256"

pytest.importorskip("build")

# Run inside the fresh environment: the SHA-256 of every sampled table,
# read back through velmora.sample, one "digest  name" line each.
DIGESTS = r"""
import hashlib, struct, velmora
for row in velmora.catalogue()[15:]:
    data = b"".join(struct.pack("<3d", *velmora.sample(row["name"], p).as_tuple())
                    for p in range(row["period_pips"]))
    print(hashlib.sha256(data).hexdigest(), row["name"], sep="  ")
"""


def run(*cmd, **kw) -> str:
    out = subprocess.run([str(c) for c in cmd], capture_output=True, text=True, **kw)
    assert out.returncode == 0, f"{cmd}:\n{out.stdout[-3000:]}\n{out.stderr[-3000:]}"
    return out.stdout


# Files that git neither tracks nor ignores, there while the sdist is built:
# a scratch folder and a stray file beside tracked sources.
UNTRACKED = [f"scratch-{os.getpid()}/notes.txt", f"src/python/scratch-{os.getpid()}.txt"]


@pytest.fixture(scope="module")
def dist(tmp_path_factory):
    out = tmp_path_factory.mktemp("dist")
    made = [ROOT / name for name in UNTRACKED]
    try:
        for path in made:
            path.parent.mkdir(exist_ok=True)
            path.write_text("not for the sdist\n")
        run(sys.executable, "-m", "build", "--sdist", "--outdir", out, ROOT)
    finally:
        for path in made:
            path.unlink(missing_ok=True)
        made[0].parent.rmdir()
    (sdist,) = out.glob("velmora-*.tar.gz")
    # the wheel is built from the sdist, with this environment's build tools
    run(sys.executable, "-m", "pip", "wheel", "--no-deps", "--no-build-isolation",
        "--wheel-dir", out, sdist)
    (wheel,) = out.glob("velmora-*.whl")
    return sdist, wheel


def test_sdist_carries_the_generator_and_its_data(dist):
    sdist, _ = dist
    with tarfile.open(sdist) as tar:
        names = {n.split("/", 1)[1] for n in tar.getnames() if "/" in n}
    for need in ("src/packs/gen/generate.py", "src/packs/gen/rows.py", "src/packs/gen/blocks.py",
                 "src/packs/gen/scores.toml", "src/packs/tables.sha256",
                 "data/akwf/waveforms.json", "src/python/velmora-stubs/__init__.pyi",
                 "CMakeLists.txt", "pyproject.toml"):
        assert need in names, need
    assert not any(n.startswith(("build/", ".venv/", "gallery/")) for n in names)


def test_sdist_holds_the_tracked_files_only(dist):
    sdist, _ = dist
    with tarfile.open(sdist) as tar:
        files = {m.name.split("/", 1)[1] for m in tar.getmembers() if m.isfile()}
    tracked = set(run("git", "ls-files", cwd=ROOT).splitlines())
    assert files - {"PKG-INFO"} == tracked
    assert not files & set(UNTRACKED)


def test_wheel_holds_the_modules_their_core_the_stubs_and_velmora_live(dist):
    _, wheel = dist
    assert "-cp313-cp313-" in wheel.name
    with zipfile.ZipFile(wheel) as z:
        files = [n for n in z.namelist() if ".dist-info/" not in n]
        (metadata,) = [n for n in z.namelist() if n.endswith(".dist-info/METADATA")]
        requires = [line for line in z.read(metadata).decode().splitlines() if line.startswith("Requires-Dist:")]
    # velmora_bulk's NumPy is an extra: velmora alone installs nothing else
    assert [r for r in requires if "extra ==" not in r] == []
    assert any(r.startswith("Requires-Dist: numpy>=2.1") and "extra == \"bulk\"" in r for r in requires), requires
    live = [f"velmora_live/{p.name}" for p in (ROOT / "src" / "python" / "velmora_live").glob("*.py")]
    assert sorted(files) == sorted(["libvelmora_core.so",
                                    "velmora-stubs/__init__.pyi",
                                    f"velmora.cpython-313-{sys.implementation._multiarch}.so",
                                    "velmora_bulk-stubs/__init__.pyi",
                                    f"velmora_bulk.cpython-313-{sys.implementation._multiarch}.so",
                                    *live])


def test_fresh_environment_imports_the_wheel_and_ships_the_committed_tables(dist, tmp_path):
    _, wheel = dist
    env = tmp_path / "env"
    venv.create(env, with_pip=True)
    py = env / "bin" / "python"
    run(py, "-m", "pip", "install", "--quiet", "--no-deps", wheel)
    assert run(py, "-c", "import velmora; print(velmora.__doc__)").strip() == \
        "Integer-pip rhythmic position functions"
    built = run(py, "-c", DIGESTS, cwd=tmp_path)
    assert built == MANIFEST.read_text()
    # NumPy comes with the extra velmora[bulk]; without it velmora_bulk says so
    out = subprocess.run([py, "-c", "import velmora_bulk"], capture_output=True, text=True, cwd=tmp_path)
    assert out.returncode == 1
    assert "ImportError: velmora_bulk needs NumPy: pip install 'velmora[bulk]'" in out.stderr


def test_fresh_environment_runs_velmora_live_and_asks_for_its_extra(dist, tmp_path):
    _, wheel = dist
    with zipfile.ZipFile(wheel) as z:
        meta = next(z.read(n).decode() for n in z.namelist() if n.endswith(".dist-info/METADATA"))
        entry_points = next(z.read(n).decode() for n in z.namelist()
                            if n.endswith(".dist-info/entry_points.txt"))
    assert "Provides-Extra: live" in meta
    assert 'Requires-Dist: python-rtmidi>=1.5; extra == "live"' in meta
    assert "velmora-live = velmora_live.cli:main" in entry_points
    env = tmp_path / "env"
    venv.create(env, with_pip=True)
    run(env / "bin" / "python", "-m", "pip", "install", "--quiet", "--no-deps", wheel)
    script = env / "bin" / "velmora-live"
    bare = subprocess.run([script, "list"], capture_output=True, text=True)
    assert bare.returncode == 2
    assert 'pip install "velmora[live]"' in bare.stderr
    # the extra's packages, as this environment has them, after the wheel's own
    site = next((env / "lib").glob("python3.13/site-packages"))
    (site / "zz_live_extra.pth").write_text(
        next(p for p in sys.path if p.endswith("site-packages")) + "\n")
    out = run(script, "check", ROOT / "examples" / "show.toml", cwd=tmp_path)
    assert "heads[7]  channels 113-128" in out
    assert run(env / "bin" / "python", "-c", "import velmora_live, velmora; print(velmora.__file__)",
               cwd=tmp_path).startswith(str(env))
