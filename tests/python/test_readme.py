"""The README's C++ example is the consumer project that the tests build."""

from __future__ import annotations

import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def test_readme_shows_the_tested_cmake_consumer():
    readme = (ROOT / "README.md").read_text()
    consumer = ROOT / "tests" / "package" / "consumer"
    assert re.findall(r"```cmake\n(.*?)```", readme, re.S) == [(consumer / "CMakeLists.txt").read_text()]
    assert re.findall(r"```cpp\n(.*?)```", readme, re.S) == [(consumer / "main.cpp").read_text()]
