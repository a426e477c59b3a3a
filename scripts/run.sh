#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program at its sign-in window.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${LUMO_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
if [ -x "$ROOT/scripts/prepare-demo.sh" ]; then
  "$ROOT/scripts/prepare-demo.sh" "$BUILD"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual display (xvfb-run)." >&2
  exec xvfb-run -a "$BUILD/bin/lumo" "$@"
fi
exec "$BUILD/bin/lumo" "$@"
