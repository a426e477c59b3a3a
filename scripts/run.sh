#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program at its sign-in window.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${LUMO_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
# The demo folder holds a sample year of the current year and its own settings, so that the
# program opens on data without touching the user's own settings. LUMO_NO_DEMO=1 skips it.
if [ -z "${LUMO_NO_DEMO:-}" ]; then
  DEMO="$("$ROOT/scripts/prepare-demo.sh" "$BUILD")"
  export XDG_CONFIG_HOME="$DEMO/config"
  echo "Demo data in $DEMO: sign in as SUPERVISOR with the password SUPERVISOR." >&2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual display (xvfb-run)." >&2
  exec xvfb-run -a "$BUILD/bin/lumo" "$@"
fi
exec "$BUILD/bin/lumo" "$@"
