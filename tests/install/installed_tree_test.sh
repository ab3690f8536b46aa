#!/usr/bin/env bash
# Installs BUILD into a temporary prefix, moves the tree elsewhere (the
# RPATHs are relative) and runs each installed program from there: the host
# finds its module and the companion and installs the stand-ins into a fresh
# device; daybrite-pim hands on to daybrite-pim-full, which loads the ical
# library; the manual pages render without warnings; the desktop entry, the
# units and the completion are checked by their own tools. A check whose tool
# is missing is skipped (exit 77 at the end) after everything else ran.
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
skipped=()

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
have() { command -v "$1" >/dev/null 2>&1 || { skipped+=("$1"); return 1; }; }

cmake --install "$build" --prefix "$work/first" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
mv "$work/first" "$work/moved"
P="$work/moved"

for file in bin/daybrite-today bin/daybrite-pim bin/daybrite-pim-full bin/daybrite-reg bin/deduzuvuve \
    lib/daybrite/QuillmarkDaybrite.so lib/daybrite/libdaybrite-platform.so lib/daybrite/libdaybrite-device-root.so \
    lib/daybrite/libdaybrite-pim-store.so lib/daybrite/libdaybrite-pim-ical.so \
    share/man/man1/daybrite-today.1 share/man/man1/daybrite-pim.1 share/man/man1/daybrite-reg.1 \
    share/man/man1/deduzuvuve.1 share/applications/daybrite-today.desktop \
    share/icons/hicolor/scalable/apps/daybrite.svg share/bash-completion/completions/daybrite-today \
    share/bash-completion/completions/daybrite-pim share/systemd/user/daybrite-sync@.service \
    share/systemd/user/daybrite-vdirsyncer.service share/systemd/user/daybrite-vdirsyncer.timer \
    share/systemd/user/daybrite-remind.service \
    share/doc/daybrite/README.md; do
    [ -e "$P/$file" ] || fail "not installed: $file"
done

# Nothing points back into the build folder or the first prefix.
for binary in "$P"/bin/* "$P"/lib/daybrite/*.so; do
    runpath="$(readelf -d "$binary" | grep -E 'RPATH|RUNPATH' || true)"
    case "$runpath" in *'$ORIGIN'*) ;; *) fail "$binary has no relative RPATH: $runpath" ;; esac
    if ldd "$binary" | grep -q 'not found'; then fail "$binary: $(ldd "$binary" | grep 'not found')"; fi
done
ldd "$P/bin/daybrite-today" | grep -q "=> $P/bin/../lib/daybrite/libdaybrite-platform.so" ||
    fail "daybrite-today does not load the installed platform library"

export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state"
unset DAYBRITE_DEVICE DISPLAY WAYLAND_DISPLAY
device="$work/device"
"$P/bin/daybrite-today" --device "$device" --date 2026-12-14T09:00 --png "$work/today.png" 2>"$work/today.err" ||
    fail "daybrite-today --png: $(cat "$work/today.err")"
[ -s "$work/today.png" ] || fail "no snapshot"
"$P/bin/daybrite-today" --device "$device" --date 2026-12-14T09:00 --print-agenda >"$work/agenda.txt" ||
    fail "daybrite-today --print-agenda"
[ -s "$work/agenda.txt" ] || fail "the demo agenda is empty"
cmp -s "$device/Windows/deduzuvuve.exe" "$P/bin/deduzuvuve" || fail "the companion was not installed on the device"
for standIn in calendar.exe tasks.exe daybrite.exe; do
    [ -x "$device/Windows/$standIn" ] || fail "stand-in $standIn not installed on the device"
done

"$P/bin/daybrite-pim" --device "$device" list --from 2026-12-14 --to 2026-12-20 | grep -q . ||
    fail "daybrite-pim list shows nothing"
"$P/bin/daybrite-pim" --device "$device" add-appointment --subject "Installed" --start 2026-12-15T10:00 \
    --end 2026-12-15T11:00 --rrule "FREQ=WEEKLY;COUNT=2" >/dev/null || fail "daybrite-pim add-appointment"
"$P/bin/daybrite-pim" --device "$device" export --ics "$work/out.ics" >/dev/null || fail "daybrite-pim export"
grep -q "SUMMARY:Installed" "$work/out.ics" || fail "the export lacks the new appointment"
"$P/bin/daybrite-reg" --device "$device" query 'HKLM\SOFTWARE\Quillmark, Inc.\Daybrite App' AppLocn |
    grep -q 'daybrite.exe' || fail "daybrite-reg query"
status=0
DAYBRITE_DEVICE="$device" "$P/bin/deduzuvuve" >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "deduzuvuve without a record exits $status, not 1"

# The desktop entry and the units name programs by the prefix installed to;
# from here on that prefix leads to the moved tree.
ln -s "$P" "$work/first"

if have man; then
    for page in "$P"/share/man/man1/*.1; do
        program="$(basename "$page" .1)"
        warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
        [ -z "$warnings" ] || fail "$page: $warnings"
        MANWIDTH=200 man -l "$page" 2>/dev/null | sed 's/.\x08//g' >"$work/$program.txt"
        grep -q '^NAME' "$work/$program.txt" || fail "$page renders no NAME"
        # Every option of the program's help is on its page.
        for option in $("$P/bin/$program" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
            grep -q -- "$option" "$work/$program.txt" || fail "$page lacks $option"
        done
    done
fi

if have desktop-file-validate; then
    out="$(desktop-file-validate "$P/share/applications/daybrite-today.desktop" 2>&1)" || fail "$out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    grep -qx "Exec=$work/first/bin/daybrite-today --window" "$P/share/applications/daybrite-today.desktop" ||
        fail "the desktop entry does not start the installed host"
fi

if have systemd-analyze && have systemd-escape; then
    # verify needs a runtime folder, not a running manager.
    mkdir -p "$work/run" "$work/calendars"
    instance="daybrite-sync@$(systemd-escape --path "$work/calendars").service"
    units="$work/units"
    cp -r "$P/share/systemd/user" "$units"
    cp "$units/daybrite-sync@.service" "$units/$instance"
    # verify also opens the units' Documentation= pages: ours, from the installed tree.
    out="$(cd "$units" && MANPATH="$P/share/man" XDG_RUNTIME_DIR="$work/run" systemd-analyze verify --user \
        "./$instance" ./daybrite-vdirsyncer.service ./daybrite-vdirsyncer.timer ./daybrite-remind.service 2>&1)" || fail "systemd-analyze: $out"
    [ -z "$out" ] || fail "systemd-analyze verify: $out"
    grep -q "ExecStart=$work/first/bin/daybrite-pim sync --watch %f" "$units/daybrite-sync@.service" ||
        fail "the sync unit does not run the installed daybrite-pim"
fi

# The completion offers the options the program's help names.
completions="$(bash -c 'source "$1"; COMP_WORDS=("$2" --sca); COMP_CWORD=1; _daybrite; echo "${COMPREPLY[*]}"' \
    _ "$P/share/bash-completion/completions/daybrite-today" "$P/bin/daybrite-today")"
[ "$completions" = "--scale" ] || fail "completing 'daybrite-today --sca' gave '$completions'"

if [ ${#skipped[@]} -gt 0 ]; then
    echo "SKIPPED: missing ${skipped[*]} (tools/bootstrap installs them)"
    exit 77
fi
echo "installed tree checked in $P"
