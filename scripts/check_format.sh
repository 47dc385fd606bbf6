#!/usr/bin/env bash
# Fails when a C++ source of ours differs from the root .clang-format, and names the files.
# `clang-format -i FILE...` fixes them.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/deps.sh installs it)"; exit 1; }
mapfile -d '' files < <(find engine framework game app tools tests bench \( -name '*.cpp' -o -name '*.h' \) -print0)
# clang-format fails on the first difference in a file; its messages name the files.
unformatted=$( (printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run --Werror 2>&1 || true) |
  sed -n 's/^\([^:]*\.\(cpp\|h\)\):[0-9]*:[0-9]*: .*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "clang-format: these files differ from .clang-format (run clang-format -i on them):"
  echo "$unformatted"
  exit 1
fi
echo "clang-format: ${#files[@]} files formatted"
