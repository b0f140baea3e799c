#!/usr/bin/env bash
# Checks the desktop game's Debian package as a player's system would take it: its name and control
# fields, a dependency for every library the game links, the files it installs, the desktop entry
# (desktop-file-validate, and its Exec started as a menu would), the installed game run headless to
# a screenshot from wherever it was unpacked, reading only its own data, and an install and a removal
# by dpkg that leave nothing behind. Usage: package_test.sh DIGITFIT_DEB
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
field() { dpkg-deb --field "$deb" "$1"; }

# The name and the control fields.
version=$(field Version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "digitfit_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"
[ "$(field Package)" = digitfit ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"

root="$work/root"
dpkg-deb -x "$deb" "$root"
game="$root/usr/bin/digitfit"
data="$root/usr/share/digitfit"
[ -x "$game" ] || fail "no usr/bin/digitfit"
[ "$("$game" --version)" = "digitfit $version" ] || fail "digitfit --version says '$("$game" --version)', the package $version"

# Every library the game links comes from a package it depends on, and the archive knows them all.
depends=" $(field Depends | sed 's/([^)]*)//g; s/[ ,|]\+/ /g') "
for lib in $(objdump -p "$game" | awk '$1 == "NEEDED" { print $2 }'); do
  owner=$(dpkg -S "*/$lib" 2>/dev/null | sed -n "s|^\([^:]*\):$arch: .*/$lib\$|\1|p" | sort -u | head -1)
  [ -n "$owner" ] || fail "no package of this system has $lib"
  case $depends in *" $owner "*) ;; *) fail "the game links $lib of $owner, which Depends ($depends) misses" ;; esac
done
case $depends in *" fonts-dejavu-core "*) ;; *) fail "the fonts are linked, but Depends misses fonts-dejavu-core" ;; esac
apt-get install --simulate "$deb" >"$work/apt.txt" 2>&1 || fail "apt cannot install it: $(cat "$work/apt.txt")"

# The files: the levels, the fonts (links into fonts-dejavu-core), the entry and the icon; nothing else.
[ "$(find "$data/Data" -name 'lst_*.txt' | wc -l)" -eq 300 ] || fail "not 300 levels in usr/share/digitfit/Data"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  target=$(readlink "$data/fonts/$font") || fail "fonts/$font is no link"
  installed=$(realpath -m "/usr/share/digitfit/fonts/$target")
  [ -f "$installed" ] || fail "fonts/$font links to $target, which is missing once installed"
done
entry="$root/usr/share/applications/digitfit.desktop"
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no icon $icon_name in hicolor"
unexpected=$(cd "$root" && find . -type f -o -type l | grep -v -E '^\./usr/(bin/digitfit|share/digitfit/(Data/lst_[0-9]+\.txt|fonts/DejaVuSans(-Bold)?\.ttf)|share/applications/digitfit\.desktop|share/icons/hicolor/scalable/apps/digitfit\.svg)$' || true)
[ -z "$unexpected" ] || fail "files nobody asked for: $unexpected"

# The desktop entry: valid, in the games' menu, and its command is the installed game.
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
grep -q '^Categories=\(.*;\)\?Game;' "$entry" || fail "the entry is not in the Game category"
read -r -a command <<<"$(sed -n 's/^Exec=//p' "$entry")"
[ "$(PATH="$root/usr/bin:$PATH" command -v "${command[0]}")" = "$game" ] || fail "Exec=${command[*]} is not the game"

# The menu's command, run headless from the unpacked tree: the title on screen, saved in the home folder.
run() { # ARGS...: the entry's command as a player's session starts it, in a home of its own
  env HOME="$work/home" XDG_DATA_HOME= PATH="$root/usr/bin:$PATH" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    SDL_RENDER_DRIVER=software "${command[@]}" --window 375x667 --seed 1 "$@"
}
run --screenshot "$work/title.png" --after 0.3 2>"$work/game.log" || fail "the installed game failed: $(cat "$work/game.log")"
pixel() { # FILE X Y -> "R G B"
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
[ "$(identify -format '%wx%h' "$work/title.png")" = 375x667 ] || fail "the screenshot is $(identify -format '%wx%h' "$work/title.png")"
[ "$(pixel "$work/title.png" 4 4)" = "24 32 58" ] || fail "the title's background is $(pixel "$work/title.png" 4 4)"
green=$(convert "$work/title.png" -alpha off -fuzz 2% -fill black +opaque "rgb(67,170,90)" -fill white \
  -opaque "rgb(67,170,90)" -format '%[fx:int(w*h*mean+0.5)]' info:)
[ "$green" -ge 2000 ] || fail "no PLAY button on the title ($green green pixels)"

# It reads its own data and nothing else: with its first level gone it says where it looked.
rm "$data/Data/lst_0.txt"
if run --screenshot "$work/none.png" 2>"$work/game.log"; then fail "the game ran without its levels"; fi
grep -q "no level data found (no Data/lst_0.txt in $data)" "$work/game.log" || fail "$(cat "$work/game.log")"

# Installed and removed by dpkg in a root of its own: every file goes with it.
admin="$work/dpkg/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates"
touch "$admin/status"
dpkg_in() { dpkg --root="$work/dpkg" --log=/dev/null --force-not-root --force-depends "$@" >>"$work/dpkg.log" 2>&1; }
dpkg_in -i "$deb" || fail "dpkg -i: $(cat "$work/dpkg.log")"
[ -x "$work/dpkg/usr/bin/digitfit" ] || fail "dpkg -i put no usr/bin/digitfit"
dpkg_in --purge digitfit || fail "dpkg --purge: $(cat "$work/dpkg.log")"
left=$(cd "$work/dpkg" && find . -mindepth 1 -not -path './var*')
[ -z "$left" ] || fail "left after removal: $left"
echo "package_test: $(basename "$deb") passed"
