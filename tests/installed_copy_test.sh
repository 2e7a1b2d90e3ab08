#!/usr/bin/env bash
# Installs the build into a fresh prefix, then runs the installed game from another folder
# and checks that it found the data installed beside it (not the source tree's).
set -euo pipefail
build=$1
prefix=$(mktemp -d /tmp/roadside-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/roadside share/roadside/data/forecourt.json share/applications/roadside.desktop \
         share/icons/hicolor/scalable/apps/roadside.svg; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
cd /
log=$("$prefix/bin/roadside" --headless --frames 2 --data-dir "$prefix/saves" 2>&1)
# grep reads a here-string, not a pipe: under pipefail, a grep -q that stops at its first match
# can fail the writer with SIGPIPE.
grep -q "Data: reading the game's data from $prefix/share/roadside/data (the install prefix)" <<<"$log" ||
  { echo "the installed copy did not find its data:"; echo "$log" | grep -i "data" | head; exit 1; }
if grep -qi "warning.*settings\|could not be read\|cannot read" <<<"$log"; then
  echo "a settings file was not read:"; echo "$log" | grep -i "warning"; exit 1
fi
# A copy moved elsewhere, with data/ beside the executable, finds that one.
mkdir -p "$prefix/moved"
cp "$prefix/bin/roadside" "$prefix/moved/"
cp -r "$prefix/share/roadside/data" "$prefix/moved/data"
log=$("$prefix/moved/roadside" --headless --frames 1 --data-dir "$prefix/saves" 2>&1)
grep -q "from $prefix/moved/data (beside the executable)" <<<"$log" ||
  { echo "the moved copy did not find the data beside it:"; echo "$log" | grep -i "data" | head; exit 1; }
echo "installed copy: ok"
