"""The build backend: scikit-build-core, but an sdist built in a git checkout
holds the files that git tracks and nothing else.

Left to itself, scikit-build-core packs every file that .gitignore does not
exclude, so a scratch folder in the checkout would ship. Here build_sdist
excludes what git does not track and ignores (a new folder as a whole), and
includes what git tracks although an ignore rule matches it. Outside a git
checkout (building from an unpacked sdist, say) it packs as scikit-build-core
does. Every other hook is scikit-build-core's own."""

from __future__ import annotations

import re
import subprocess
from pathlib import Path
from typing import Any

from scikit_build_core import build as _backend


def __getattr__(name: str) -> Any:
    return getattr(_backend, name)


def git_files(root: Path, *options: str) -> list[str] | None:
    """`git ls-files` with `options` in `root`, when `root` is the top of a git
    checkout; None otherwise."""
    def git(*args: str) -> str:
        return subprocess.run(["git", *args], cwd=root, capture_output=True, check=True, text=True).stdout

    try:
        if Path(git("rev-parse", "--show-toplevel").strip()).resolve() != root.resolve():
            return None
        return [name for name in git("ls-files", "-z", *options).split("\0") if name]
    except (OSError, subprocess.CalledProcessError):
        return None


def as_pattern(name: str) -> str:
    """A gitignore pattern that matches exactly the path `name` (a folder when
    it ends with /)."""
    return "/" + re.sub(r"([\\*?\[ ])", r"\\\1", name)


def build_sdist(sdist_directory: str, config_settings: dict[str, list[str] | str] | None = None) -> str:
    settings = dict(config_settings or {})
    root = Path.cwd()
    untracked = git_files(root, "--others", "--exclude-standard", "--directory")
    tracked_but_ignored = git_files(root, "--cached", "--ignored", "--exclude-standard")
    if untracked is not None and tracked_but_ignored is not None:
        settings["sdist.exclude"] = [as_pattern(name) for name in untracked]
        # In place of pyproject's list, which would also let untracked files in.
        settings["sdist.include"] = [as_pattern(name) for name in tracked_but_ignored]
    return _backend.build_sdist(sdist_directory, settings)
