"""The module frame: names in registration order, the Offset3 class, argument
conversion rules and the import guards."""

from __future__ import annotations

import os
import shutil
import subprocess
from pathlib import Path

import pytest

import velmora

REGISTERED = [
    "SampledRecording", "Offset3", "SampledPattern", "PatternLibrary",
    "sample", "catalogue",
    "bounce", "sway", "circle", "figure_eight", "step_touch", "box_step", "helix",
    "clay_background", "single_stroke_roll", "double_stroke_roll",
    "multiple_bounce_roll", "single_paradiddle", "flam", "drag", "five_stroke_roll",
]


def test_doc_and_constant():
    assert velmora.__doc__ == "Integer-pip rhythmic position functions"
    assert velmora.PIPS_PER_BEAT == 64 and type(velmora.PIPS_PER_BEAT) is int


def test_namespace_holds_exactly_the_registered_names_in_order():
    public = [n for n in vars(velmora) if not n.startswith("__")]
    assert public == ["PIPS_PER_BEAT"] + REGISTERED
    dunder = {n for n in dir(velmora) if n.startswith("__")}
    assert dunder <= {"__doc__", "__file__", "__loader__", "__name__", "__package__", "__spec__"}


def test_module_is_a_single_extension_not_a_package():
    assert not hasattr(velmora, "__path__")
    assert Path(velmora.__file__).suffix == ".so"


def test_offset3_has_no_constructor():
    with pytest.raises(TypeError, match=r": No constructor defined!$"):
        velmora.Offset3()


def test_offset3_is_read_only_and_owns_its_values():
    o = velmora.circle(16)
    for axis in "xyz":
        with pytest.raises(AttributeError):
            setattr(o, axis, 0.5)
    assert o.as_tuple() == (o.x, o.y, o.z)
    assert type(o.as_tuple()) is tuple
    assert velmora.circle(16) is not o


@pytest.mark.parametrize("call", [
    lambda: velmora.bounce(pip=3),
    lambda: velmora.sample("sway", pip=96),
    lambda: velmora.sample("sway", 1.5),
    lambda: velmora.bounce(1.0),
    lambda: velmora.bounce(2**31),
    lambda: velmora.bounce(-(2**31) - 1),
    lambda: velmora.sample("sway", 2**31),
])
def test_argument_conversion_failures_are_type_errors(call):
    with pytest.raises(TypeError):
        call()


def test_keyword_and_index_forms_that_work():
    class Pip:
        def __index__(self):
            return 96

    assert velmora.bounce(3).x == velmora.sample(name="bounce", pip_count=3).x
    assert velmora.sample("sway", pip_count=Pip()).as_tuple() == velmora.sway(96).as_tuple()


def test_classes_carry_no_docstrings():
    for name in REGISTERED[:4]:
        assert getattr(velmora, name).__doc__ is None


def test_functions_carry_only_their_rendered_signature():
    for name in REGISTERED[4:]:
        doc = getattr(velmora, name).__doc__
        assert doc.startswith(name + "("), doc
        assert doc.strip().count("\n") == 0, doc


def test_sub_interpreter_import_fails():
    interpreters = pytest.importorskip("_interpreters")
    interp = interpreters.create()
    try:
        failure = interpreters.run_string(interp, "import velmora")
    finally:
        interpreters.destroy(interp)
    assert failure is not None
    assert failure.type.__name__ == "ImportError"
    assert "does not support loading in subinterpreters" in failure.msg


def _other_pythons():
    root = Path(os.environ.get("PYENV_ROOT", Path.home() / ".pyenv")) / "versions"
    found = []
    for minor in ("3.12", "3.11"):
        for p in sorted(root.glob(f"{minor}*/bin/python{minor}")) + [Path(f"/usr/bin/python{minor}")]:
            if p.exists():
                found.append(p)
                break
    return found


def test_other_interpreter_is_refused(tmp_path):
    """A 3.13 build loaded by another interpreter must not import. Most loaders
    refuse it before the version check runs; where the check does run, it
    raises the mismatch ImportError."""
    others = _other_pythons()
    if not others:
        pytest.skip("no other CPython on this machine")
    shutil.copy(velmora.__file__, tmp_path / "velmora.so")
    script = (
        "import sys\n"
        "try:\n"
        "    import velmora\n"
        "except ImportError as e:\n"
        "    print('REFUSED', e)\n"
        "else:\n"
        "    print('IMPORTED')\n"
    )
    for py in others:
        run = subprocess.run([str(py), "-c", script], cwd=tmp_path, capture_output=True, text=True,
                             env={"PATH": os.environ.get("PATH", "")}, timeout=60)
        assert "IMPORTED" not in run.stdout
        if run.stdout.startswith("REFUSED Python version mismatch"):
            ver = subprocess.run([str(py), "-c", "import sys; print(sys.version)"],
                                 capture_output=True, text=True).stdout.strip()
            assert run.stdout.strip() == (
                "REFUSED Python version mismatch: module was compiled for Python 3.13, "
                f"but the interpreter version is incompatible: {ver}.")
