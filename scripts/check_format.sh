#!/usr/bin/env bash
# Fails when a tracked C or C++ source differs from what .clang-format lays
# out, naming each such file. Needs clang-format 14 (Debian 12's package
# clang-format-14), the version the tree is formatted with: other versions lay
# some lines out differently; CLANG_FORMAT names another binary. `scripts/check_format.sh --fix` formats the files in place.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

FORMAT="${CLANG_FORMAT:-clang-format-14}"
if ! "$FORMAT" --version | grep -q 'version 14\.'; then
    echo "check_format: $FORMAT is not clang-format 14: $("$FORMAT" --version)" >&2
    exit 1
fi

mode=(--dry-run --Werror)
if [[ "${1:-}" == "--fix" ]]; then
    mode=(-i)
fi

# Largest files first, so that the few big tables start at once and the
# small files fill the other workers around them.
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
status=0
git ls-files -z -- '*.c' '*.cpp' '*.h' | xargs -0 ls -S | tr '\n' '\0' |
    xargs -0 -P "$(nproc)" -n 16 "$FORMAT" "${mode[@]}" 2>"$report" || status=$?

if [[ $status -ne 0 ]]; then
    sed -nE 's/^([^ :]+):[0-9]+:[0-9]+: (error|warning): .*/\1/p' "$report" | sort -u >&2
    echo "check_format: the files above differ from .clang-format;" \
         "scripts/check_format.sh --fix lays them out" >&2
    exit 1
fi
