#!/usr/bin/env bash
# Builds the programs and starts the editor on the bundled demo setup.
# The demo is copied to demo-run/ the first time, so the shipped files stay
# untouched; later runs keep demo-run/ and what was written there.
#   scripts/demo.sh [--fresh] [veltrm options]
#   --fresh   set demo-run/ up again from the shipped demo
set -euo pipefail
fresh=0
if [ "${1:-}" = "--fresh" ]; then
  fresh=1
  shift
fi
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=deps.sh
. "$top/scripts/deps.sh"
vt_install_deps

build="$top/build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the programs and the data files they read; the tests are not needed.
ninja -C "$build" -j "$(nproc 2>/dev/null || echo 2)" veltrm vtbase vtnc veltrm_language veltrm_help \
  charset_maps make_version7

run="$top/demo-run"
if [ -d "$top/data/demo" ] && { [ "$fresh" = 1 ] || [ ! -d "$run" ]; }; then
  rm -rf "$run"
  cp -r "$top/data/demo" "$run"
  if [ -x "$run/setup.sh" ]; then (cd "$run" && ./setup.sh "$build/bin"); fi
fi
cd "$run" 2>/dev/null || cd "$top"
cfg=()
if [ -f veltrm.cfg ]; then cfg=(-c veltrm.cfg); fi
exec "$build/bin/veltrm" "${cfg[@]}" "$@"
