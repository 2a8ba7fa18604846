#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# from a folder that holds nothing but a configuration: they must find their
# data files in <prefix>/share/veltrim.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=${1:?usage: install_test.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: install_test.sh BUILD_DIR SOURCE_DIR}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
fail=0
problem() {
  echo "FAIL: $*"
  fail=1
}

if ! cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

for file in bin/veltrm bin/vtnc bin/vtbase \
  share/veltrim/veltrm.lng share/veltrim/veltrm.hlp share/veltrim/readmaps.dat \
  share/veltrim/writmaps.dat share/veltrim/maps-cp866/readmaps.dat \
  share/veltrim/maps-cp866/writmaps.dat share/veltrim/veltkeys.cfg share/veltrim/veltrm.tpl \
  share/doc/veltrim/README.md share/doc/veltrim/configuration.md \
  share/man/man1/veltrm.1 share/man/man1/vtnc.1 share/man/man1/vtbase.1; do
  [ -f "$prefix/$file" ] || problem "not installed: $file"
done

# The editor's write mode needs no terminal. The demo configuration names a
# tosser file that is not copied: its report is a language text.
home="$tmp/home"
mkdir -p "$home"
cp "$source/data/demo/veltrm.cfg" "$home/"
(cd "$home" && "$prefix/bin/veltrm" -w -c veltrm.cfg >"$tmp/veltrm.out" 2>&1)
status=$?
[ "$status" = 0 ] || problem "veltrm -w ended with $status: $(cat "$tmp/veltrm.out")"
grep -qi "language file" "$tmp/veltrm.out" && problem "veltrm: $(cat "$tmp/veltrm.out")"
grep -q "File fido/config not found." "$tmp/veltrm.out" ||
  problem "veltrm shows no language text: $(cat "$tmp/veltrm.out")"
grep -q "FIDO.TEST" "$home/areafile.inc" 2>/dev/null || problem "veltrm wrote no area file"

"$prefix/bin/vtnc" -h >"$tmp/vtnc.out" 2>&1 || problem "vtnc -h ended with $?"
grep -q "Usage: vtnc" "$tmp/vtnc.out" || problem "vtnc -h: $(cat "$tmp/vtnc.out")"

"$prefix/bin/vtbase" --help >"$tmp/vtbase.out" 2>&1 || problem "vtbase --help ended with $?"
grep -q "Usage: vtbase" "$tmp/vtbase.out" || problem "vtbase --help: $(cat "$tmp/vtbase.out")"

# A charset needs the shipped write maps: the CHRS kludge is the maps' name.
area=(--type msg --path "$home/area")
(cd "$home" && printf 'Gr\x81\xe1e\n' | "$prefix/bin/vtbase" "${area[@]}" post --from A --to B \
  --subject S --orig 2:5020/1 --charset LATIN-1 >"$tmp/post.out" 2>&1) ||
  problem "vtbase post: $(cat "$tmp/post.out")"
grep -q "no write map" "$tmp/post.out" && problem "vtbase found no charset maps"
number=$(head -n 1 "$tmp/post.out")
(cd "$home" && "$prefix/bin/vtbase" "${area[@]}" show --raw "$number" >"$tmp/show.out" 2>&1) ||
  problem "vtbase show: $(cat "$tmp/show.out")"
grep -q '"charset":"LATIN-1 2"' "$tmp/show.out" || problem "vtbase show: $(cat "$tmp/show.out")"

if [ "$fail" = 0 ]; then echo "installed programs find their data"; fi
exit "$fail"
