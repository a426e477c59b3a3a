#!/usr/bin/env bash
# Makes sure the demo data folder holds a year for the current year, and prints the folder.
#
#   scripts/prepare-demo.sh BUILD_DIR
#
# The folder is $LUMO_DEMO_DIR, or ~/.local/share/lumo-demo. When it has no year folder for the
# current year, a small sample year (documents up to today) is generated into it with
# `lumo-cli generate`, together with a users file WIN98NEW.DLL if there is none yet (every user's
# password is the user name: SUPERVISOR, DEVELOPER, MANAGER, ENCODER1, ...). A folder that
# holds data is never written to.
#
# It also leaves a settings file pointing at the demo data in <folder>/config/VIZARED/VIZARED.ini
# (only when that file does not exist yet): start the program with XDG_CONFIG_HOME=<folder>/config
# to use it without touching your own settings.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "Usage: $0 BUILD_DIR" >&2
  exit 2
fi
BUILD="$1"
CLI="$BUILD/bin/lumo-cli"
if [ ! -x "$CLI" ]; then
  echo "lumo-cli not found in $BUILD/bin: build first." >&2
  exit 1
fi

DIR="${LUMO_DEMO_DIR:-$HOME/.local/share/lumo-demo}"
YEAR="$(date +%Y)"
TODAY="$(date +%m/%d/%Y)"
mkdir -p "$DIR"

YEAR_DIR="$DIR/$YEAR"
if [ -d "$YEAR_DIR" ] && [ -n "$(ls -A "$YEAR_DIR")" ]; then
  echo "Demo year $YEAR already in $DIR; left as it is." >&2
else
  USERS=()
  if [ ! -e "$DIR/WIN98NEW.DLL" ]; then
    USERS=(--users "$DIR/WIN98NEW.DLL")
  fi
  echo "Generating a small demo year $YEAR in $DIR ..." >&2
  "$CLI" generate --scale small --seed 1 --data "$DIR" --year "$YEAR" --until "$TODAY" \
    "${USERS[@]}" >&2
fi

INI="$DIR/config/VIZARED/VIZARED.ini"
if [ ! -e "$INI" ]; then
  mkdir -p "$(dirname "$INI")"
  cat > "$INI" <<EOF
[Brightloom]
PassPath=$DIR/WIN98NEW.DLL
DataPath=$DIR
EOF
fi

echo "$DIR"
