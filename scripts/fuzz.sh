#!/usr/bin/env bash
# Short libFuzzer runs of every fuzz target, built with clang and the address
# and undefined-behaviour sanitizers. Needs the normal build (scripts/test.sh)
# for the start corpora. The runs are counted and seeded, so the same tree
# gives the same result every time; give more runs (or another seed) to search
# further. Findings are kept in build-fuzz/findings/.
#   scripts/fuzz.sh [RUNS per target, default 3000] [SEED, default 1]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=deps.sh
. "$top/scripts/deps.sh"
vt_install_deps

runs=${1:-3000}
seed=${2:-1}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; the libFuzzer runs are skipped"
  exit 0
fi
build="$top/build-fuzz"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVT_FUZZ=ON -DVT_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null

targets=(msg_fuzz hudson_fuzz jam_fuzz squish_fuzz charset_fuzz nodelist_fuzz config_fuzz help_keys_fuzz
  nodelist_lookup_fuzz)
ninja -C "$build" -j "$(nproc 2>/dev/null || echo 2)" "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  corpus="$work/$t"
  mkdir -p "$corpus"
  if [ -x "$top/build/tests/${t}_regression" ]; then
    "$top/build/tests/${t}_regression" --write-seeds "$corpus"
  fi
  [ -d "$top/tests/fuzz/corpus/$t" ] && cp "$top/tests/fuzz/corpus/$t"/* "$corpus"/ 2>/dev/null || true
  [ "$t" = nodelist_fuzz ] && cp "$top/tests/fuzz/nodelist_corpus"/* "$corpus"/ 2>/dev/null || true
  echo "fuzz: $t, $runs runs"
  mkdir -p "$build/findings"
  (cd "$work" && "$build/tests/$t" -runs="$runs" -seed="$seed" -timeout=20 -rss_limit_mb=2048 \
     -artifact_prefix="$build/findings/$t-" "$corpus" 2>"$work/$t.log") || {
    tail -n 40 "$work/$t.log"
    echo "fuzz: $t FAILED"
    exit 1
  }
done
echo "fuzz: every target ran $runs inputs without a finding"
