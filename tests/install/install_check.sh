#!/usr/bin/env bash
# Installs the built game into a scratch prefix the way a packager would, validates the
# desktop entry and the software-centre metainfo, and starts the installed game from
# another folder: it must find its data there and answer --help/--version without a display.
#   install_check.sh BUILD_DIR APP_ID VERSION [HOMEPAGE [SCREENSHOT_URL]]
# The metainfo names a home page and screenshots only when the build was given them.
set -euo pipefail
build=$1 id=$2 version=$3 homepage=${4:-} shots=${5:-}
scratch=$(mktemp -d /tmp/rolvex-install.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
elsewhere=$scratch/elsewhere
mkdir -p "$elsewhere"

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }

for f in bin/rolvex lib/rolvex/librolvex_sound.so \
         share/rolvex/tog.wav share/rolvex/RolvexLan.DK share/rolvex/RolvexLan.UK \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -s "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/rolvex" ] || fail "bin/rolvex is not executable"
# Each PNG size must really be that size: the width and height of the PNG header.
for size in 16 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$png" ] || fail "missing icon $png"
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}"
done

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (scripts/bootstrap test)"
command -v appstreamcli >/dev/null || fail "appstreamcli missing (scripts/bootstrap test)"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo"
grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "desktop entry names another icon"
metainfo=$prefix/share/metainfo/$id.metainfo.xml
if [ -z "$homepage" ]; then
  ! grep -q '<url' "$metainfo" || fail "metainfo names a web address nobody gave: $(grep '<url' "$metainfo")"
else
  xml_homepage=$(sed 's/&/\&amp;/g' <<<"$homepage")
  grep -qF "<url type=\"homepage\">$xml_homepage</url>" "$metainfo" || fail "metainfo lacks the home page $homepage"
fi
if [ -z "$shots" ]; then
  ! grep -q '<screenshot' "$metainfo" || fail "metainfo names screenshots nobody placed"
else
  [ "$(grep -c "<image type=\"source\"[^>]*>${shots%/}/" "$metainfo")" -eq 3 ] || fail "metainfo lacks the screenshots at $shots"
fi

cd "$elsewhere"
# No display of any kind: these two must not need one.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
out=$("${headless[@]}" "$prefix/bin/rolvex" --version) || fail "--version exited $?"
[ "$out" = "Rolvex $version" ] || fail "--version said: $out"
help=$("${headless[@]}" "$prefix/bin/rolvex" --help) || fail "--help exited $?"
grep -q '^Usage: rolvex' <<<"$help" || fail "--help said: $help"
grep -qx "  data      $prefix/share/rolvex" <<<"$help" || fail "installed game does not find its data: $help"

# The installed game starts from another folder and paints its first frame.
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
painted=$(QT_QPA_PLATFORM=offscreen ROLVEX_QUIT_AFTER_FIRST_PAINT=1 timeout 60 \
          "$prefix/bin/rolvex" "inifilename=$scratch/rolvex.ini" 2>"$scratch/stderr") ||
  { cat "$scratch/stderr"; fail "installed game exited $?"; }
grep -q '^painted ' <<<"$painted" || fail "installed game painted nothing"
echo "install check passed: $prefix"
