#!/bin/bash
# The layer check: fails when an include runs upwards or reaches past the
# platform layer. CI and the test suite run this entry; the rules and the
# reading of the includes are in check-layers.py beside it.
set -euo pipefail
if ! command -v python3 >/dev/null 2>&1; then
  echo "check-layers.sh: needs python3 (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
exec python3 "$(dirname "$0")/check-layers.py" "$@"
