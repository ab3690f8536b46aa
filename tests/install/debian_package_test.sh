#!/usr/bin/env bash
# Builds the Debian package from BUILD with cpack and lists it: every program,
# the module and libraries, the pages, the desktop entry and the units are in
# it under /usr, and its dependencies name the libraries the programs link.
set -euo pipefail
build="$(cd "$1" && pwd)"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: missing $tool (tools/bootstrap installs dpkg-dev)"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
package="$(ls "$work"/daybrite_*.deb)"
dpkg-deb -c "$package" | tee "$work/contents.txt"
for file in ./usr/bin/daybrite-today ./usr/bin/daybrite-pim ./usr/bin/daybrite-pim-full ./usr/bin/daybrite-reg \
    ./usr/bin/deduzuvuve ./usr/lib/daybrite/QuillmarkDaybrite.so ./usr/lib/daybrite/libdaybrite-platform.so \
    ./usr/share/man/man1/daybrite-today.1 ./usr/share/applications/daybrite-today.desktop \
    ./usr/share/icons/hicolor/scalable/apps/daybrite.svg ./usr/share/systemd/user/daybrite-sync@.service \
    ./usr/share/bash-completion/completions/deduzuvuve; do
    grep -q " $file\$" "$work/contents.txt" || fail "the package lacks $file"
done
depends="$(dpkg-deb -f "$package" Depends)"
echo "Depends: $depends"
for needed in libsqlite3 libicu libfreetype libfontconfig libpng libical libsdl2 libc6 tzdata; do
    case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done
dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/applications/daybrite-today.desktop |
    grep -qx 'Exec=/usr/bin/daybrite-today --window' || fail "the packaged desktop entry does not start /usr/bin/daybrite-today"
