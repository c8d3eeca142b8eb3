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


@needs_installed_stubs
def test_strict_mypy_catches_a_misuse(tmp_path):
    """The stubs carry real types: wrong uses are errors, not Any."""
    bad = tmp_path / "bad.py"
    bad.write_text("import velmora\n"
                   "velmora.sample(3, 'x')\n"
                   "row = velmora.catalogue()[0]\n"
                   "row['period']\n"
                   "velmora.circle(0).w\n")
    out = run("mypy", "--strict", "--no-incremental", "--cache-dir", str(tmp_path / "cache"), str(bad))
    assert out.returncode == 1
    assert out.stdout.count("error:") == 4, out.stdout
