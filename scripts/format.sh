#!/usr/bin/env bash
# Formats the tracked C++ files with the project's .clang-format.
#   scripts/format.sh           format them in place
#   scripts/format.sh --check   list the files that are not formatted and fail if there are any
#   scripts/format.sh FILE...   format only these files
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "format: $format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi

files=()
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.h' '*.hpp' '*.cpp' '*.cc')
else
  mapfile -d '' files < <(find app content game kits engine tests bench tools \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 2>/dev/null)
fi

if ! $check; then
  [ ${#files[@]} -eq 0 ] || "$format" -i --style=file "${files[@]}"
  exit 0
fi

unformatted=()
for f in "${files[@]}"; do
  if ! "$format" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then
    unformatted+=("$f")
  fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf '%s\n' "${unformatted[@]}"
  echo "format: ${#unformatted[@]} of ${#files[@]} files are not formatted; run scripts/format.sh" >&2
  exit 1
fi
echo "format: all ${#files[@]} files are formatted"
