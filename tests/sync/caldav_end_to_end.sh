#!/usr/bin/env bash
# An event PUT to a CalDAV server reaches the Today screen through vdirsyncer
# and daybrite-pim sync; an appointment dragged on the device reaches the
# server the other way; a deletion on either side reaches the other.
# Usage: caldav_end_to_end.sh DAYBRITE_PIM DAYBRITE_TODAY DRAG_SCRIPT
set -euo pipefail

pim_bin=$1 today_bin=$2 drag_script=$3
for tool in radicale vdirsyncer curl python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
server_pid="" watch_pid=""
cleanup() {
  for pid in $watch_pid $server_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
radicale --server-hosts "127.0.0.1:$port" --storage-filesystem-folder "$work/storage" \
  --auth-type none --logging-level warning >"$work/radicale.log" 2>&1 &
server_pid=$!
url="http://127.0.0.1:$port/daybrite/personal/"
for _ in $(seq 1 100); do
  curl -s -o /dev/null "http://127.0.0.1:$port/" && break
  sleep 0.1
done
dav() { curl -sS -f -u daybrite:unused "$@"; }
dav -X MKCALENDAR -o /dev/null "$url" || fail "cannot create the calendar on the server"

mkdir -p "$work/vdir/calendars/personal"  # discover would ask before creating it
cat >"$work/vdirsyncer.conf" <<CONF
[general]
status_path = "$work/status/"

[pair calendars]
a = "calendars_local"
b = "calendars_server"
collections = ["from a", "from b"]
conflict_resolution = "b wins"

[storage calendars_local]
type = "filesystem"
path = "$work/vdir/calendars/"
fileext = ".ics"

[storage calendars_server]
type = "caldav"
url = "http://127.0.0.1:$port/"
username = "daybrite"
password = "unused"
CONF
mirror() { vdirsyncer -c "$work/vdirsyncer.conf" "$@" </dev/null >>"$work/vdirsyncer.log" 2>&1 || {
  cat "$work/vdirsyncer.log" >&2
  fail "vdirsyncer $*"
}; }

device="$work/device"
pim() { "$pim_bin" --device "$device" --tz Europe/Berlin "$@"; }
agenda() { "$today_bin" --device "$device" --tz Europe/Berlin --date 2026-12-14T09:00 --headless --print-agenda; }

# 1. An event PUT to the server appears on the Today screen.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:server-1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261214T150000Z\r\nDTEND:20261214T160000Z\r\nSUMMARY:Dentist from the server\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  | dav -X PUT -H "Content-Type: text/calendar" --data-binary @- -o /dev/null "${url}server-1.ics"
# A second event stays, since vdirsyncer refuses to sync a collection emptied on one side.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:server-2\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261215T080000Z\r\nDTEND:20261215T090000Z\r\nSUMMARY:Stays on the server\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  | dav -X PUT -H "Content-Type: text/calendar" --data-binary @- -o /dev/null "${url}server-2.ics"
mirror discover
mirror sync
pim sync "$work/vdir/calendars" || fail "daybrite-pim sync (server to device)"
agenda | grep -q "Dentist from the server" || fail "the server's event is not on the Today screen: $(agenda)"

# 2. An appointment dragged on the device reaches the server.
"$today_bin" --device "$device" --tz Europe/Berlin --date 2026-12-14T09:00 --script "$drag_script" >"$work/drag.out" \
  || fail "the drag session failed: $(cat "$work/drag.out")"
grep -q "Lunch from the device" "$work/drag.out" || fail "the dragged appointment is not listed: $(cat "$work/drag.out")"
pim sync "$work/vdir/calendars" || fail "daybrite-pim sync (device to folder)"
mirror sync
dav "$url" | grep -q "SUMMARY:Lunch from the device" || fail "the dragged appointment is not on the server"
dav "$url" | grep -q "DTSTART;TZID=Europe/Berlin:20261214" \
  || fail "the dragged appointment is not in the device's zone: $(dav "$url")"

# 3. A deletion on the server disappears from the device.
dav -X DELETE -o /dev/null "${url}server-1.ics"
mirror sync
pim sync "$work/vdir/calendars" || fail "daybrite-pim sync (server deletion)"
if agenda | grep -q "Dentist from the server"; then fail "the event deleted on the server is still shown"; fi

# 4. A deletion on the device disappears from the server.
oid=$(pim list --from 2026-12-14 --to 2026-12-14 | awk -F'\t' '/Lunch from the device/ { print $2 }')
[ -n "$oid" ] || fail "the dragged appointment is not in the store"
pim delete "$oid" >/dev/null
pim sync "$work/vdir/calendars" || fail "daybrite-pim sync (device deletion)"
mirror sync
if dav "$url" | grep -q "Lunch from the device"; then fail "the appointment deleted on the device is still on the server"; fi
# 5. Live: with sync --watch running, an event fetched by vdirsyncer reaches the store by itself.
"$pim_bin" --device "$device" --tz Europe/Berlin sync --watch "$work/vdir/calendars" >"$work/watch.log" 2>&1 &
watch_pid=$!
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:server-3\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261214T170000Z\r\nDTEND:20261214T180000Z\r\nSUMMARY:Fetched while watching\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  | dav -X PUT -H "Content-Type: text/calendar" --data-binary @- -o /dev/null "${url}server-3.ics"
mirror sync
seen=no
for _ in $(seq 1 50); do
  if pim list --from 2026-12-14 --to 2026-12-14 | grep -q "Fetched while watching"; then seen=yes; break; fi
  sleep 0.1
done
kill -TERM "$watch_pid"
status=0
wait "$watch_pid" || status=$?
watch_pid=""
[ "$status" -eq 0 ] || fail "sync --watch did not end cleanly on SIGTERM: $(cat "$work/watch.log")"
[ "$seen" = yes ] || fail "sync --watch did not take the fetched event within 5 s: $(cat "$work/watch.log")"
# 6. A device edit changes on the server only what the user changed.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:server-4\r\nDTSTAMP:20261201T000000Z\r\nSEQUENCE:4\r\nDTSTART;TZID=Europe/Berlin:20261214T190000\r\nDTEND;TZID=Europe/Berlin:20261214T200000\r\nSUMMARY:Board meeting\r\nLOCATION:Hall\r\nDESCRIPTION:Budget and plans\r\nATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.org\r\nX-BOARD-ROOM;X-FLOOR=3:east\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  | dav -X PUT -H "Content-Type: text/calendar" --data-binary @- -o /dev/null "${url}server-4.ics"
mirror sync
pim sync "$work/vdir/calendars" || fail "daybrite-pim sync (server event to edit)"
oid=$(pim list --from 2026-12-14 --to 2026-12-14 | awk -F'\t' '/Board meeting/ { print $2 }')
[ -n "$oid" ] || fail "the event to edit is not in the store"
pim show "$oid" | grep -q "^notes	Budget and plans" || fail "the notes are not shown: $(pim show "$oid")"
pim edit "$oid" --location "Room 12" >/dev/null
pim sync "$work/vdir/calendars" || fail "daybrite-pim sync (device edit)"
mirror sync
edited=$(dav "${url}server-4.ics" | tr -d '\r')
for expected in "LOCATION:Room 12" "DESCRIPTION:Budget and plans" "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.org" \
  "X-BOARD-ROOM;X-FLOOR=3:east" "DTSTART;TZID=Europe/Berlin:20261214T190000" "SEQUENCE:5"; do
  grep -qF "$expected" <<<"$edited" || fail "the server lost \"$expected\" in a device edit: $edited"
done
echo "PASS"
