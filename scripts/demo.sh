#!/usr/bin/env bash
# Builds the programs and starts the editor on the bundled demo setup.
# The demo is copied to demo-run/ first, so the shipped files stay untouched.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=deps.sh
. "$top/scripts/deps.sh"
vt_install_deps

build="$top/build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" -j "$(nproc 2>/dev/null || echo 2)"

run="$top/demo-run"
if [ -d "$top/data/demo" ]; then
  rm -rf "$run"
  cp -r "$top/data/demo" "$run"
  if [ -x "$run/setup.sh" ]; then (cd "$run" && ./setup.sh "$build/bin"); fi
fi
cd "$run" 2>/dev/null || cd "$top"
cfg=()
if [ -f veltrm.cfg ]; then cfg=(-c veltrm.cfg); fi
exec "$build/bin/veltrm" "${cfg[@]}" "$@"
