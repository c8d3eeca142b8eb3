#!/usr/bin/env bash
# Prints the path of a working CPython 3.13 interpreter, or explains what is
# missing and exits 1. Looks on PATH, in pyenv's versions folder, then at
# Debian's own /usr/bin/python3.13. A candidate counts only if it runs and
# reports 3.13 (pyenv shims on PATH may exist without working).
set -u
candidates=()
if [ -n "${PYTHON313:-}" ]; then candidates+=("$PYTHON313"); fi
if p=$(command -v python3.13 2>/dev/null); then candidates+=("$p"); fi
root=$(pyenv root 2>/dev/null || echo "${PYENV_ROOT:-$HOME/.pyenv}")
for p in "$root"/versions/3.13*/bin/python3.13; do
  [ -x "$p" ] && candidates+=("$p")
done
candidates+=(/usr/bin/python3.13 /usr/local/bin/python3.13)
for p in "${candidates[@]}"; do
  if [ -x "$p" ] && "$p" -c 'import sys, venv; sys.exit(sys.version_info[:2] != (3, 13))' 2>/dev/null; then
    echo "$p"
    exit 0
  fi
done
cat >&2 <<MSG
No working CPython 3.13 interpreter was found.
Looked for: python3.13 on PATH, $root/versions/3.13*/bin/python3.13, /usr/bin/python3.13.
Install one (e.g. 'pyenv install 3.13', or 'apt-get install python3.13 python3.13-venv python3.13-dev'
where Debian has it), or set PYTHON313=/path/to/python3.13.
MSG
exit 1
