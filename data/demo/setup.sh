#!/usr/bin/env bash
# Fills the demo setup with sample mail in every base format and compiles the
# demo nodelist. Run in a copy of data/demo with the folder of the built
# programs as its argument (scripts/demo.sh does this).
set -euo pipefail
bin=${1:?usage: setup.sh BIN_DIR}
here=$(pwd)

# The commented key-binding file that comes with the program, to try changes on.
if [ -f "$bin/veltkeys.cfg" ] && [ ! -e veltkeys.cfg ]; then cp "$bin/veltkeys.cfg" .; fi
# The commented default template (veltrm.cfg names it), the same way.
if [ -f "$bin/veltrm.tpl" ] && [ ! -e veltrm.tpl ]; then cp "$bin/veltrm.tpl" .; fi

# The home directory (APPHOMEDIR) is this folder: the help file and the
# charset maps built beside the programs go here, where the editor and vtbase
# look for them (the CP866 set in maps-cp866/, to copy over the default one).
cp "$bin/veltrm.hlp" veltrm.hlp
for maps in readmaps.dat writmaps.dat; do
  if [ -f "$bin/$maps" ]; then cp "$bin/$maps" .; fi
done
if [ -d "$bin/maps-cp866" ]; then mkdir -p maps-cp866 && cp "$bin/maps-cp866/"*.dat maps-cp866/; fi

mkdir -p mail/netmail mail/email mail/jam mail/squish mail/hudson mail/husky/local \
  mail/local/todo mail/local/drafts mail/local/archive
# A Hudson base is made by the tosser: an empty one is a zeroed msginfo.bbs
# (406 bytes) and empty index, header, text and last-read files.
if [ ! -e mail/hudson/msginfo.bbs ]; then
  head -c 406 /dev/zero > mail/hudson/msginfo.bbs
  for f in msgidx msghdr msgtxt msgtoidx lastread; do : > "mail/hudson/$f.bbs"; done
fi

post() {  # post TAG FROM TO SUBJECT [extra vtbase options...] < text
  local tag=$1 from=$2 to=$3 subject=$4
  shift 4
  "$bin/vtbase" -c veltrm.cfg --area "$tag" post --from "$from" --to "$to" \
    --subject "$subject" --orig 2:5020/9999.1 "$@" >/dev/null
}

post NETMAIL "Demo Sysop" "Zed Zebra" "Welcome to Veltrim" --dest 2:5020/1 <<'TEXT'
Hello Zed,

this netmail was written by the demo setup. Press the reply key to answer it,
or look at its kludge lines in the message information window.

Demo Sysop
TEXT

post NETMAIL "Zed Zebra" "Demo Sysop" "Re: Welcome to Veltrim" --dest 2:5020/9999.1 <<'TEXT'
Hi Demo,

 DS> this netmail was written by the demo setup.

And this is the answer, quoted the FidoNet way.

Zed
TEXT

post EMAIL "Demo Sysop" "UUCP" "A gated e-mail" --dest 2:5020/777 <<'TEXT'
To: friend@example.org

An e-mail leaves through the UUCP gateway; the To: line names the recipient.
TEXT

post FIDO.TEST "Demo Sysop" "All" "Testing, testing" <<'TEXT'
Hello All,

a first test message in the JAM echo FIDO.TEST.

--- Veltrim demo
 * Origin: Veltrim demo echomail (2:5020/9999.1)
TEXT

post FIDO.TEST "Zed Zebra" "Demo Sysop" "Re: Testing, testing" --reply-to 1 <<'TEXT'
 DS> a first test message in the JAM echo FIDO.TEST.

Received loud and clear.

--- Zebra Mail
 * Origin: The zebra crossing (2:5020/1)
TEXT

post VELTRIM.SUPPORT "Demo Point" "All" "How do I compile the nodelist?" <<'TEXT'
Hi All,

how do I compile the nodelist for the look-ups in the header dialog?

--- Veltrim demo
 * Origin: Veltrim support - demo origin (2:5020/9999.1)
TEXT

post VELTRIM.SUPPORT "Demo Sysop" "Demo Point" "Re: How do I compile the nodelist?" --reply-to 1 <<'TEXT'
Run vtnc in the folder of vtnc.cfg; it writes nodelist.vtn, nodelist.vti and
userlist.vti, which the editor reads.

--- Veltrim demo
 * Origin: Veltrim support - demo origin (2:5020/9999.1)
TEXT

post NEWS.DEMO "Demo Reader" "All" "A newsgroup article" <<'TEXT'
News areas hold articles gated from Usenet.
TEXT

post LOCAL.NOTES "Demo Sysop" "Demo Sysop" "Things to do" <<'TEXT'
- read the echomail
- answer the netmail
- compile the nodelist
TEXT

# Some unread mail in the further echoes, now and then for the sysop, so that
# the area list has counts, new-mail marks and personal mail to show.
n=0
for tag in FIDO.GENERAL FIDO.SYSOP FIDO.TECH FIDO.LINUX FIDO.PROG FIDO.HUMOR \
  R50.GENERAL R50.SYSOP R50.FLEA R50.WEATHER BBS.CHAT BBS.ANNOUNCE LOCAL.TODO; do
  n=$((n + 1))
  for i in $(seq 1 $((n % 4 + 2))); do
    to="All"
    if [ $(((n + i) % 5)) -eq 0 ]; then to="Demo Sysop"; fi
    post "$tag" "Zed Zebra" "$to" "Note $i in $tag" <<TEXT
Message $i of the demo area $tag.

--- Veltrim demo
 * Origin: Veltrim demo echomail (2:5020/9999.1)
TEXT
  done
done

# A JAM base counts a user without a last-read record as having read
# everything: give Demo Sysop a record at message 1 in some JAM echoes, so that
# they show unread mail too. The record: CRC-32 of "demo sysop", user id,
# last read and highest read message, each 32-bit little-endian.
for base in general tech humor; do
  printf '\x6c\xde\xa3\xaf\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00' \
    > "mail/jam/$base.jlr"
done

(cd nodelist && "$bin/vtnc" >/dev/null)
# The same nodelist as a Version 7 nodelist, for trying the VERSION7 kind
# (veltrm.cfg has the line, commented out).
v7=$bin/../tools/make_version7
if [ -x "$v7" ]; then
  mkdir -p nodelist/v7
  "$v7" nodelist/NODELIST.123 nodelist/v7 NODEX SYSOP >/dev/null
fi

post HUSKY.TEST "Demo Sysop" "All" "Imported from fidoconfig" <<'TEXT'
This JAM area is not defined in veltrm.cfg: it comes from the husky fidoconfig
file fido/config through the AREAFILE line.
TEXT
cd "$here"
