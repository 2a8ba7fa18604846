#!/usr/bin/env bash
# What a newcomer does first, checked from a fresh clone of this tree in a
# clean directory: the README's demo command builds the programs and starts
# the editor on the demo setup in a terminal (tmux, 80x24), which shows the
# area list and quits cleanly. (The README's test command is the CI's own
# first step.)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=deps.sh
. "$top/scripts/deps.sh"
vt_install_deps

work=$(mktemp -d "${TMPDIR:-/tmp}/veltrim-fresh.XXXXXX")
socket="veltrim-fresh-$$"
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

if git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
  git clone -q "$top" "$work/veltrim"
else
  # A tree without its history: the same files without what builds and runs
  # leave behind.
  mkdir "$work/veltrim"
  tar -C "$top" --exclude='./build*' --exclude=./demo-run -cf - . | tar -C "$work/veltrim" -xf -
fi
cd "$work/veltrim"
# The demo command as the README gives it, in the terminal; the shell around
# it records the exit status, and the pane's output is kept for a failure.
LANG=C.UTF-8 tmux -u -f /dev/null -L "$socket" new-session -d -s demo -x 80 -y 24 \
  "bash scripts/demo.sh; echo \$? > '$work/status'; sleep 600"
tmux -L "$socket" pipe-pane -t demo "cat > '$work/demo.log'"

# Building the programs from nothing takes a while; the area list shows when
# the editor runs.
for _ in $(seq 1 1200); do
  screen=$(tmux -L "$socket" capture-pane -p -t demo 2>/dev/null || true)
  if grep -q "Veltrim area list" <<<"$screen"; then break; fi
  if [ -f "$work/status" ]; then break; fi
  sleep 1
done
if ! grep -q "Veltrim area list" <<<"$screen"; then
  echo "fresh_clone_check: the demo did not show the area list" >&2
  echo "$screen" >&2
  tail -n 40 "$work/demo.log" >&2 || true
  exit 1
fi
if ! grep -q "FIDO.GENERAL" <<<"$screen"; then
  echo "fresh_clone_check: the area list shows no demo areas" >&2
  echo "$screen" >&2
  exit 1
fi
# Ctrl+Q quits without asking.
sleep 2
tmux -L "$socket" send-keys -t demo C-q
for _ in $(seq 1 100); do
  [ -f "$work/status" ] && break
  sleep 0.2
done
status=$(cat "$work/status" 2>/dev/null || echo "none")
if [ "$status" != 0 ]; then
  echo "fresh_clone_check: the editor ended with status $status" >&2
  tail -n 40 "$work/demo.log" >&2 || true
  exit 1
fi
[ -d "$work/veltrim/demo-run" ] || {
  echo "fresh_clone_check: demo-run/ was not set up" >&2
  exit 1
}
echo "fresh_clone_check: the demo starts from a fresh clone and quits cleanly"
