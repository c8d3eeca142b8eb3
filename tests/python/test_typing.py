"""The type stubs agree with the module, and the examples type-check with
them under mypy --strict."""

from __future__ import annotations

import ast
import re
import subprocess
import sys
from pathlib import Path

import pytest

import velmora

ROOT = Path(__file__).resolve().parents[2]
ALLOWLIST = Path(__file__).with_name("stubtest-allowlist.txt")

pytest.importorskip("mypy")


def stubs_installed() -> bool:
    # The wheel installs velmora-stubs beside the module.
    return (Path(velmora.__file__).parent / "velmora-stubs" / "__init__.pyi").is_file()


needs_installed_stubs = pytest.mark.skipif(
    not stubs_installed(), reason="velmora is not imported from an installed wheel")


def run(*args: str, cwd: Path = ROOT) -> subprocess.CompletedProcess[str]:
    return subprocess.run([sys.executable, "-m", *args], cwd=cwd, capture_output=True, text=True)


@needs_installed_stubs
def test_stubtest_finds_no_difference_between_stubs_and_module():
    out = run("mypy.stubtest", "velmora", "--allowlist", str(ALLOWLIST))
    assert out.returncode == 0, out.stdout + out.stderr


def test_every_stub_definition_carries_a_docstring():
    """The binary has no docstrings; IDEs and help() read them from the stubs."""
    tree = ast.parse((ROOT / "src" / "python" / "velmora-stubs" / "__init__.pyi").read_text())
    defs = [n for n in ast.walk(tree) if isinstance(n, (ast.ClassDef, ast.FunctionDef))]
    assert {n.name for n in defs} >= {"SampledRecording", "as_tuple", "sample_count", "five_stroke_roll"}
    assert [n.name for n in defs if not (ast.get_docstring(n) or "").strip()] == []


def readme_python() -> str:
    blocks = re.findall(r"```python\n(.*?)```", (ROOT / "README.md").read_text(), re.S)
    assert blocks, "the README has a Python example"
    return "\n".join(blocks)


@needs_installed_stubs
def test_examples_and_readme_example_pass_strict_mypy(tmp_path):
    readme = tmp_path / "readme_example.py"
    readme.write_text(readme_python())
    files = sorted(str(p) for p in (ROOT / "examples").glob("*.py")) + [str(readme)]
    out = run("mypy", "--strict", "--no-incremental", "--cache-dir", str(tmp_path / "cache"), *files)
    assert out.returncode == 0, out.stdout + out.stderr


def bulk_stubs_installed() -> bool:
    try:
        import velmora_bulk
    except ImportError:
        return False
    return (Path(velmora_bulk.__file__).parent / "velmora_bulk-stubs" / "__init__.pyi").is_file()


needs_installed_bulk_stubs = pytest.mark.skipif(
    not bulk_stubs_installed(), reason="velmora_bulk is not imported from an installed wheel")


@needs_installed_bulk_stubs
def test_stubtest_finds_no_difference_between_bulk_stubs_and_module():
    out = run("mypy.stubtest", "velmora_bulk")
    assert out.returncode == 0, out.stdout + out.stderr


@pytest.mark.parametrize("source, errors", [
    pytest.param("import velmora\n"
                 "velmora.sample(3, 'x')\n"
                 "row = velmora.catalogue()[0]\n"
                 "row['period']\n"
                 "velmora.circle(0).w\n", 4, marks=needs_installed_stubs, id="velmora"),
    # results are float64 arrays; pips are buffers or ranges, not lists
    pytest.param("import numpy as np\n"
                 "import velmora_bulk\n"
                 "ok: np.ndarray[tuple[int, ...], np.dtype[np.float64]] = velmora_bulk.sample('sway', range(3))\n"
                 "wrong: np.ndarray[tuple[int, ...], np.dtype[np.int64]] = velmora_bulk.timeline('sway', 0, 3)\n"
                 "velmora_bulk.sample('sway', [1, 2])\n"
                 "velmora_bulk.timeline('sway', 0.5, 3)\n", 3, marks=needs_installed_bulk_stubs,
                 id="velmora_bulk"),
])
def test_strict_mypy_catches_a_misuse(tmp_path, source, errors):
    """The stubs carry real types: wrong uses are errors, not Any."""
    bad = tmp_path / "bad.py"
    bad.write_text(source)
    out = run("mypy", "--strict", "--no-incremental", "--cache-dir", str(tmp_path / "cache"), str(bad))
    assert out.returncode == 1
    assert out.stdout.count("error:") == errors, out.stdout
