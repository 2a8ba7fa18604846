#!/usr/bin/env bash
# Builds the benchmarks and runs every one of them (or those named), each
# with its figures; benchmarks with a limit print their ratio to it
# ("of_limit", "growth"). Build: RelWithDebInfo in build/.
#   scripts/bench.sh                  every benchmark
#   scripts/bench.sh startup_bench    only these
#   scripts/bench.sh --large [NAME…]  the JAM and Squish areas with 1,000,000
#                                     messages instead of 100,000 (about 2 GB
#                                     of scratch files and a few minutes)
set -euo pipefail
if [ "${1:-}" = "--large" ]; then
  export VT_BENCH_MESSAGES=1000000
  shift
fi
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=deps.sh
. "$top/scripts/deps.sh"
vt_install_deps

build="$top/build"
all=(startup_bench msg_write_bench area_scan_bench msgbase_bench hudson_bench jam_bench
  squish_bench message_list_bench reader_bench editor_bench nodelist_bench nodelist_browser_bench
  search_bench)
wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=("${all[@]}")
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_BENCH=ON >/dev/null
ninja -C "$build" -j "$(nproc 2>/dev/null || echo 2)" "${wanted[@]}"
cd "$build/bin"
for name in "${wanted[@]}"; do
  echo "== $name"
  "./$name"
done
