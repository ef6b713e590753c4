#!/usr/bin/env bash
# The installation as a user gets it: `cmake --install` into a temporary DESTDIR, the installed programs
# run from there, and every installed file checked by the desktop's own tools.
# Usage: install_check.sh BUILD_FOLDER SOURCE_FOLDER DOCUMENT.klmr
set -euo pipefail
build=$1
source=$2
document=$3
source "$(dirname "$0")/check_support.sh"

DESTDIR=$work/root cmake --install "$build" --prefix /usr >"$work/install.log" || {
  cat "$work/install.log"
  exit 1
}
usr=$work/root/usr
metainfo=$(echo "$usr"/share/metainfo/*.metainfo.xml)

# Every file where GNUInstallDirs and the desktop's conventions (XDG folders, hicolor icons) put it.
for file in bin/kelmora bin/klmr \
  share/applications/Kelmora.Toolbox.desktop share/mime/packages/Kelmora.Toolbox.xml \
  share/icons/hicolor/scalable/apps/Kelmora.Toolbox.svg \
  share/icons/hicolor/scalable/mimetypes/application-x-kelmora.svg \
  share/man/man1/kelmora.1.gz share/man/man1/klmr.1.gz share/bash-completion/completions/klmr \
  share/doc/kelmora/README.md share/doc/kelmora/user-guide.html share/doc/kelmora/guide/labels-100.png \
  share/doc/kelmora/copyright share/doc/kelmora/changelog.gz; do
  [[ -f $usr/$file ]] || fail "not installed: $file"
done
[[ -f $metainfo ]] || fail "no metainfo installed"
for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/Kelmora.Toolbox mimetypes/application-x-kelmora; do
    picture=$usr/share/icons/hicolor/${size}x$size/$icon.png
    file "$picture" | grep -q "PNG image data, $size x $size" || fail "icon $picture is not a $size x $size PNG"
  done
done

# The installed tool on a document, and the installed program's version and help without a display:
# had either opened the window system, it would have failed here.
"$usr/bin/klmr" info "$document" >"$work/info.txt" || fail "installed klmr info failed"
"$usr/bin/klmr" export "$document" "$work/page.png" >/dev/null || fail "installed klmr export failed"
file "$work/page.png" | grep -q "PNG image data" || fail "installed klmr export wrote no PNG"
headless=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
version=$("${headless[@]}" "$usr/bin/kelmora" --version) || fail "kelmora --version failed"
tool_version=$("$usr/bin/klmr" --version)
[[ $(head -1 <<<"$version") == "kelmora $(head -1 <<<"$tool_version" | cut -d' ' -f2)" ]] ||
  fail "kelmora --version printed: $version"
# Both programs, their manual pages and the software centre's entry state the licence.
licence='License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.'
for text in "$version" "$tool_version"; do
  grep -qF "$licence" <<<"$text" || fail "--version does not state the licence: $text"
done
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metainfo names no project licence"
# The copyright file in Debian's machine-readable format, its licence the one the programs state.
copyright=$usr/share/doc/kelmora/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in the machine-readable format"
grep -q '^License: GPL-3+$' "$copyright" && grep -q '/usr/share/common-licenses/GPL-3' "$copyright" ||
  fail "the copyright file does not grant GPL-3+"
help=$("${headless[@]}" "$usr/bin/kelmora" --help) || fail "kelmora --help failed"
for option in --open --screenshot --help --version FILE; do
  grep -q -- "$option" <<<"$help" || fail "kelmora --help does not list $option"
done

# The desktop's validators.
desktop-file-validate "$usr/share/applications/Kelmora.Toolbox.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
for picture in $(grep -o '<image>[^<]*</image>' "$metainfo" | sed -E 's|<image>[^<]*/docs/([^<]*)</image>|\1|'); do
  [[ -f $source/docs/$picture ]] || fail "metainfo screenshot docs/$picture does not exist"
done
xmllint --noout "$usr/share/mime/packages/Kelmora.Toolbox.xml" "$metainfo" || fail "xmllint"
mkdir -p "$work/mime/packages"
cp "$usr/share/mime/packages/Kelmora.Toolbox.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -q '\*\.klmr' "$work/mime/application/x-kelmora.xml" || fail "the MIME database does not know *.klmr"

# The manual pages: formatted without a warning, naming every option of the tables.
for page in kelmora klmr; do
  MANWIDTH=100 man --warnings -l "$usr/share/man/man1/$page.1.gz" >"$work/$page.txt" 2>"$work/$page.err" ||
    fail "man -l $page.1"
  [[ ! -s $work/$page.err ]] && grep -q "^NAME" "$work/$page.txt" || fail "man -l $page.1: $(cat "$work/$page.err")"
done
for word in info render export print help --json --zoom --tile --smooth --areas --pdf --dpi --copies --force; do
  grep -q -- "$word" "$work/klmr.txt" || fail "klmr.1 does not mention $word"
done
for word in -open --screenshot --help --version; do
  grep -q -- "$word" "$work/kelmora.txt" || fail "kelmora.1 does not mention $word"
done
for page in kelmora klmr; do
  grep -q "GPLv3+" "$work/$page.txt" || fail "$page.1 does not state the licence"
done

# No link of the installed README leads to a file that was not installed with it.
readme=$usr/share/doc/kelmora/README.md
for link in $(grep -o '](\([^):#][^):]*\))' "$readme" | sed -E 's/^]\(([^)#]*).*$/\1/' | sort -u); do
  [[ -f $(dirname "$readme")/$link ]] || fail "the installed README links to $link, which is not installed"
done

# The completion, loaded by bash as bash-completion loads it.
mkdir -p "$work/files/sub"
touch "$work/files/a.klmr" "$work/files/b.png" "$work/files/c.pdf" "$work/files/d.txt"
complete_words() {
  (cd "$work/files" && bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    _klmr klmr "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    ((${#COMPREPLY[@]} == 0)) || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$usr/share/bash-completion/completions/klmr" "$@")
}
expect_completion() {
  local expected=$1
  shift
  local got
  got=$(complete_words "$@")
  [[ $got == "$expected" ]] || fail "completing '$*' gave '$got', not '$expected'"
}
expect_completion "export " klmr ex
expect_completion "--help --version add arrange collage export help info merge new print render templates " klmr ""
expect_completion "--rows " klmr merge a.klmr b.csv c.pdf --ro
expect_completion "--smooth " klmr export a.klmr --sm
expect_completion "a.klmr sub " klmr export ""
expect_completion "b.png c.pdf sub " klmr export a.klmr ""
expect_completion "b.png sub " klmr render a.klmr ""
expect_completion "c.pdf sub " klmr print a.klmr --pdf ""
expect_completion "" klmr print a.klmr --dpi ""
expect_completion "info " klmr help in

# Installed where the desktop reads it, the program finds its own desktop entry, MIME type and icons
# and writes no copies for the user; the same program elsewhere registers itself for the user.
start_program() { # DATA_DIRS: starts the installed program with a setup done whose last registration failed
  local home=$work/home-$RANDOM
  mkdir -p "$home/config/kelmora" "$home/run"
  chmod 700 "$home/run"
  printf '{"Software/Kelmora Toolbox/CustomSettings": {"sub": 164, "pac": 7, "ddeins": 31}}\n' \
    >"$home/config/kelmora/settings.json"
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_DATA_DIRS=$1 XDG_RUNTIME_DIR=$home/run \
    QT_QPA_PLATFORM=offscreen timeout 6 "$usr/bin/kelmora" >/dev/null 2>&1 || true
  echo "$home"
}
home=$(start_program "$usr/share:/usr/share")
[[ ! -e $home/data/applications && ! -e $home/data/mime && ! -e $home/data/icons ]] ||
  fail "the installed program wrote a registration into the user's folder: $(find "$home/data" -type f)"
home=$(start_program "/usr/share")
[[ -f $home/data/applications/Kelmora.Toolbox.desktop ]] ||
  fail "a program the desktop does not know as installed did not register itself for the user"

# Installed for one user alone, into a prefix of that user's HOME: the prefix's own MIME database knows
# .klmr at once and its desktop database opens it with the program, with no system folder involved.
user=$work/user
mkdir -p "$user" "$work/no-system-data"
HOME=$user cmake --install "$build" --prefix "$user/.local" >"$work/user-install.log" 2>&1 || {
  cat "$work/user-install.log"
  fail "the install into $user/.local failed"
}
cp "$document" "$work/photos.klmr"
type=$(env -u XDG_DATA_HOME HOME=$user XDG_DATA_DIRS=$work/no-system-data GIO_USE_VFS=local \
  gio info -a standard::content-type "$work/photos.klmr" | sed -n 's/^ *standard::content-type: //p') || true
[[ $type == application/x-kelmora ]] || fail "after the install into ~/.local a .klmr file is $type"
grep -q '^application/x-kelmora=.*Kelmora\.Toolbox\.desktop' "$user/.local/share/applications/mimeinfo.cache" ||
  fail "the install into ~/.local did not bring its desktop database up to date"

finish "install check passed"
