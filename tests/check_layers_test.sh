#!/usr/bin/env bash
# The layer check accepts includes that point down and rejects a planted one
# that points up or sideways.
set -u
script="$(cd "$(dirname "$0")/.." && pwd)/scripts/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/msgbase" "$tree/shell" "$tree/config" "$tree/tests/msgbase" "$tree/tests/ui"
printf '#include "base/text_helpers.h"\n#include "msgbase/a.h"\n' > "$tree/msgbase/a.cpp"
printf '#include "msgbase/a.h"\n#include "config/b.h"\n' > "$tree/shell/c.cpp"
printf '#include "tests/support/f.h"\n#include "msgbase/a.h"\n' > "$tree/tests/msgbase/t.cpp"
fail=0
bash "$script" "$tree" >/dev/null 2>&1 || { echo "downward includes rejected"; fail=1; }
for planted in 'msgbase/a.cpp:shell/s.h' 'msgbase/a.cpp:config/b.h' 'tests/msgbase/t.cpp:tests/ui/h.h'; do
  file=${planted%%:*}
  cp "$tree/$file" "$tree/$file.keep"
  printf '#include "%s"\n' "${planted#*:}" >> "$tree/$file"
  if bash "$script" "$tree" >/dev/null 2>&1; then echo "planted include accepted: $planted"; fail=1; fi
  mv "$tree/$file.keep" "$tree/$file"
done
[ $fail -eq 0 ] && echo "1 passed, 0 failed"
exit $fail
