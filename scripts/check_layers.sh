#!/usr/bin/env bash
# Fails when a source file includes a project header from a folder that is not
# below its own (docs/architecture.md has the layers). A folder may include its
# own headers and those of lower layers, never those of a sibling or a higher
# layer. Tests and benchmarks sit on top; a test folder shares only
# tests/support with the others.
# Includes whose first folder is none of the layers' are not checked. Such are
# "lang/texts.h" and "lang/colours.h": generated into the build tree from
# data/lang/english.txt, they belong to no layer and every layer may use them
# (vt_base carries their include path).
#   scripts/check_layers.sh [TREE]
set -euo pipefail
tree=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$tree"

grep -rHo --include='*.h' --include='*.cpp' --exclude-dir='build*' --exclude-dir=.git \
  -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+/[^"]+"' . |
  sed -E 's|^\./||; s|:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"|:\1|' |
  awk -F: '
    function owner(path,   parts, n) {
      n = split(path, parts, "/")
      if (parts[1] == "tests" && n > 2) return "tests/" parts[2]
      return parts[1]
    }
    function layer(folder) {
      if (folder == "platform") return 0
      if (folder == "base") return 1
      if (folder == "ui" || folder == "fido") return 2
      if (folder == "msgbase" || folder == "config" || folder == "charset" || folder == "nodelist") return 3
      if (folder == "areas") return 4
      if (folder == "reader" || folder == "compiler" || folder == "vtbase" || folder == "tools") return 5
      if (folder == "writer" || folder == "search") return 6
      if (folder == "shell") return 7
      if (folder == "tests/support") return 8
      if (folder ~ /^tests\// || folder == "bench") return 9
      return -1
    }
    {
      from = owner($1); to = owner($2)
      if (from == to || layer(from) < 0 || layer(to) < 0) next
      ok = layer(to) < layer(from)
      if (to ~ /^tests\// && to != "tests/support") ok = 0
      if (!ok) { printf "%s includes \"%s\": %s is not below %s\n", $1, $2, to, from > "/dev/stderr"; bad = 1 }
    }
    END {
      if (bad) { print "check_layers: includes point up or sideways (see docs/architecture.md)" > "/dev/stderr"; exit 1 }
      print "check_layers: every include points down"
    }'
