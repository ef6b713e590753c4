#!/usr/bin/env bash
# The Debian package: made by CPack from the build, then read back with dpkg-deb, and checked by
# lintian when it is installed (any tag it reports fails the check).
# Usage: deb_check.sh BUILD_FOLDER
set -euo pipefail
build=$1
source "$(dirname "$0")/check_support.sh"

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
version=$("$build/klmr/klmr" --version | sed -n '1s/^klmr //p')
deb=$work/kelmora_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || {
  ls "$work"
  echo "FAIL: no $deb" >&2
  exit 1
}

info=$(dpkg-deb --info "$deb")
echo "$info"
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == kelmora ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Section) == graphics ]] || fail "Section: $(field Section)"
# Worked out from the binaries by dpkg-shlibdeps, beside the packages the binaries do not link.
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libjpeg62-turbo libgif7 qt6-qpa-plugins; do
  field Depends | grep -q "\b$package\b" || fail "Depends lacks $package: $(field Depends)"
done
# The image plugins read TIFF and WebP; glabels-data holds the label and card products the product
# search and `klmr templates` offer.
for package in qt6-image-formats-plugins glabels-data; do
  field Recommends | grep -q "\b$package\b" || fail "Recommends lacks $package: $(field Recommends)"
done
description=$(field Description)
[[ $(wc -l <<<"$description") -gt 2 ]] || fail "no long description: $description"

contents=$(dpkg-deb --contents "$deb")
for file in ./usr/bin/kelmora ./usr/bin/klmr ./usr/share/applications/Kelmora.Toolbox.desktop \
  ./usr/share/mime/packages/Kelmora.Toolbox.xml ./usr/share/icons/hicolor/48x48/apps/Kelmora.Toolbox.png \
  ./usr/share/man/man1/klmr.1 ./usr/share/bash-completion/completions/klmr ./usr/share/doc/kelmora/copyright; do
  grep -q " $file\(.gz\)\?$" <<<"$contents" || fail "the package lacks $file"
done
grep -q " ./usr/share/metainfo/.*\.metainfo\.xml$" <<<"$contents" || fail "the package lacks its metainfo"
# Every file belongs to root, as dpkg installs it.
if grep -v ' root/root ' <<<"$contents" | grep -q .; then
  fail "files not owned by root: $(grep -v ' root/root ' <<<"$contents" | head -3)"
fi

if command -v lintian >/dev/null; then
  # Every tag, down to the pedantic and informational ones (the hardening of the binaries among them):
  # the package is meant to be clean of all of them.
  lintian --pedantic --display-info --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
  cat "$work/lintian.txt"
  tags=$(grep -E '^[EWIPX]: ' "$work/lintian.txt" || true)
  [[ -z $tags ]] || fail "lintian reports: $tags"
fi

finish "package check passed: $(basename "$deb")"
