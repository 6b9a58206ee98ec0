#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR under a prefix other than /usr and
# checks what the package ships: the installed undelvo-cli reads its language
# files from share/undelvo (German captions appear only when German.ini is
# read there), the desktop entry and the metainfo validate, the icons sit
# where the hicolor theme looks for them, the man pages and the changelog are
# in place.
# Usage: installed-layout.sh CMAKE BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 source=$3 version=$4
id=com.morrowvane.Undelvo
prefix=/opt/undelvo

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$scratch/root "$cmake" --install "$build" --prefix "$prefix" >/dev/null
root=$scratch/root$prefix
share=$root/share

for f in bin/undelvo bin/undelvo-cli; do
  [ -x "$root/$f" ] || fail "$f is not installed as a program"
done
for f in "$source"/src/settings/lang/*.ini; do
  [ -f "$share/undelvo/$(basename "$f")" ] || fail "share/undelvo/$(basename "$f") is missing"
done
expected=(
  share/undelvo/help/index.html share/undelvo/Animation.gif
  share/man/man1/undelvo.1.gz share/man/man1/undelvo-cli.1.gz
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg" "share/icons/hicolor/48x48/apps/$id.png"
  share/doc/undelvo/copyright share/doc/undelvo/changelog.gz
)
for f in "${expected[@]}"; do
  [ -s "$root/$f" ] || fail "$f is missing or empty"
done
# Data files beside the program would make it take bin/ for its data folder.
[ ! -e "$root/bin/English.ini" ] || fail "bin/ holds English.ini"

# The window's entry, the metainfo and the icon name one id.
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $id.desktop"
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log" >&2; fail "appstreamcli validate refuses $id.metainfo.xml"; }
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's Icon is not $id"
grep -qx "Exec=undelvo" "$desktop" || fail "the desktop entry does not start undelvo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
# The PNG's header: 48 by 48 pixels, as its hicolor folder says.
size=$(od -An -tx1 -j16 -N8 "$share/icons/hicolor/48x48/apps/$id.png" | tr -d ' \n')
[ "$size" = 0000003000000030 ] || fail "the 48x48 icon is not 48x48 pixels (IHDR $size)"
grep -q "<svg" "$share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is not an SVG"

# The man pages read back, and the changelog's newest entry is this version.
for page in undelvo undelvo-cli; do
  gzip -dc "$share/man/man1/$page.1.gz" | grep -q "^\.TH" || fail "man page $page.1.gz does not unpack"
done
head=$(gzip -dc "$share/doc/undelvo/changelog.gz" | head -1)
[[ $head == "undelvo ($version) "* ]] || fail "the changelog's newest entry is not $version: $head"

# The installed command line, run from outside the build tree, on the demo volume.
gzip -dc "$source/tests/data/ntfs.img.gz" >"$scratch/demo.img"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config
mkdir -p "$HOME"
cli=$root/bin/undelvo-cli
cd "$scratch"
categories() { "$cli" scan --image "$scratch/demo.img" --categories 2>"$scratch/stderr"; }
if ! out=$(categories); then
  cat "$scratch/stderr" >&2
  fail "the installed undelvo-cli could not scan the demo volume"
fi
grep -q '^Documents ([0-9]* files)$' <<<"$out" || fail "the English scan does not list 'Documents (N files)': $out"
grep -q 'deleted file(s) found' <<<"$out" || fail "the scan's summary is missing: $out"

# German texts exist only in share/undelvo/German.ini: seeing its caption of
# the documents group (Type13) proves the installed program reads its own
# data folder; without that folder it falls back to the English texts it carries.
german=$(sed -n 's/^Type13=\(.*\)$/\1/p' "$share/undelvo/German.ini" | tr -d '\r')
{ [ -n "$german" ] && [ "$german" != Documents ]; } || fail "German.ini has no German caption for the documents group"
sed -i 's/"Language"=dword:[0-9a-f]*/"Language"=dword:00000002/' "$XDG_CONFIG_HOME/undelvo/registry.reg"
grep -q '"Language"=dword:00000002' "$XDG_CONFIG_HOME/undelvo/registry.reg" ||
  fail "the settings file holds no Language value to change"
out=$(categories) || fail "the German scan failed"
grep -q "^$german (" <<<"$out" || fail "the installed German.ini was not read (no '$german (' line): $out"
mv "$share/undelvo" "$share/undelvo.away"
out=$(categories) || fail "the scan without share/undelvo failed"
grep -q '^Documents ([0-9]* files)$' <<<"$out" ||
  fail "without share/undelvo the texts came from somewhere else: $out"
mv "$share/undelvo.away" "$share/undelvo"

if ((failures)); then
  echo "$failures check(s) of the installed layout failed" >&2
  exit 1
fi
echo "installed layout under $prefix: programs, data files, desktop entry, metainfo and icons in place"
