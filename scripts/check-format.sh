#!/bin/sh
# Fails naming every .h/.cpp file whose layout differs from .clang-format.
# Usage: scripts/check-format.sh [SOURCE_DIR] (defaults to the repository holding this script).
set -eu
cd "${1:-$(dirname "$0")/..}"
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "check-format: $CLANG_FORMAT not found (scripts/setup.sh installs it)" >&2
  exit 1
fi
bad=""
for f in $(find engine game tools app tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) | sort); do
  "$CLANG_FORMAT" --dry-run -Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
done
if [ -n "$bad" ]; then
  echo "check-format: these files differ from .clang-format (run clang-format -i on them):" >&2
  for f in $bad; do echo "  $f" >&2; done
  exit 1
fi
echo "check-format: all files formatted"
