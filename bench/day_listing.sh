#!/usr/bin/env bash
# One-day listings, whole process, measured with hyperfine in one run so the
# ratios hold however loaded the machine is: daybrite-pim list, daybrite-today
# --print-agenda, calcurse and khal (warm cache) on the same generated data,
# against the floor (a process that opens pim.db and runs one indexed query).
#
#   bench/day_listing.sh [BUILD_DIR]     (default: build)
#
# Builds only the programs it runs; data goes to a temporary folder, removed
# at the end. Not part of CI.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
sizes=(${DAYBRITE_BENCH_SIZES:-10000 50000})
series=${DAYBRITE_BENCH_SERIES:-400}
runs=${DAYBRITE_BENCH_RUNS:-30}
# The runs are split into rounds that take every command in turn, so a burst
# of load on the shared machine is spread over the commands it compares.
rounds=${DAYBRITE_BENCH_ROUNDS:-5}

cmake --build "$build" -j2 --target daybrite-pim daybrite-today QuillmarkDaybrite day_listing_floor \
    day_listing_floor_cxx >/dev/null
pim=$build/bin/daybrite-pim
today=$build/bin/daybrite-today
floor=$(find "$build" -name day_listing_floor -type f -perm -u+x | head -1)
floor_cxx=$(find "$build" -name day_listing_floor_cxx -type f -perm -u+x | head -1)

work=$(mktemp -d "${TMPDIR:-/tmp}/daybrite-day-listing-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TZ=Europe/Berlin
day=$(date +%F)
calcurse_day=$(date +%m/%d/%Y)
# The local day as FILETIME ticks (100 ns since 1601) of its UTC bounds.
ticks() { echo $(( ($(date -d "$1" +%s) + 11644473600) * 10000000 )); }
from=$(ticks "$day 00:00")
until=$(ticks "$day 00:00 next day")

khal_config() {
    cat <<CONFIG
[calendars]
[[bench]]
path = $1/vdir
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
local_timezone = $TZ
default_timezone = $TZ
[sqlite]
path = $1/khal.db
CONFIG
}

measure() {  # JSON [-n LABEL COMMAND]...: JSON.1 ... JSON.rounds
    local json=$1
    shift
    local per_round=$(( (runs + rounds - 1) / rounds ))
    for round in $(seq "$rounds"); do
        # Later rounds find the caches as the first round's warm-up left them.
        local warmup=$(( round == 1 ? 3 : 1 ))
        hyperfine -N --warmup "$warmup" --runs "$per_round" --style none --export-json "$json.$round" "$@" \
            >/dev/null
    done
}

# An empty store and the demo device (seeded by the host's first run).
mkdir -p "$work/empty" "$work/demo"
"$pim" --device "$work/empty" categories >/dev/null
"$today" --device "$work/demo" --print-agenda >/dev/null
measure "$work/small.json" \
    -n "floor, empty store" "$floor $work/empty/pim.db $from $until" \
    -n "daybrite-pim list, empty store" "$pim --device $work/empty list --from $day --to $day" \
    -n "floor, demo device" "$floor $work/demo/pim.db $from $until" \
    -n "daybrite-today --print-agenda, demo device" "$today --device $work/demo --print-agenda"

for size in "${sizes[@]}"; do
    data=$work/$size
    echo "generating and importing $size events..." >&2
    python3 "$here/day_data.py" "$data" "$size" "$series" 2000 1000 "$day"
    touch "$data/calcurse/todo"
    khal_config "$data" > "$data/khal.conf"
    "$pim" --device "$data/device" import "$data/events.ics" "$data/contacts.vcf" >/dev/null
    "$today" --device "$data/device" --print-agenda >/dev/null
    khal -c "$data/khal.conf" list "$day" 1d >/dev/null  # fills khal's cache
    measure "$work/events-$size.json" \
        -n "floor, $size" "$floor $data/device/pim.db $from $until" \
        -n "floor with the C++ runtime, $size" "$floor_cxx $data/device/pim.db $from $until" \
        -n "daybrite-pim list, $size" "$pim --device $data/device list --from $day --to $day" \
        -n "calcurse, $size" "calcurse -D $data/calcurse -d $calcurse_day" \
        -n "khal (warm cache), $size" "khal -c $data/khal.conf list $day 1d" \
        -n "daybrite-today --print-agenda, $size" "$today --device $data/device --print-agenda"
done

python3 - "$work" "${sizes[@]}" <<'REPORT'
import glob, json, statistics, sys
work, sizes = sys.argv[1], sys.argv[2:]
t = {}
for name in ["small"] + ["events-" + s for s in sizes]:
    samples = {}
    for path in sorted(glob.glob(f"{work}/{name}.json.*")):
        for r in json.load(open(path))["results"]:
            samples.setdefault(r["command"], []).extend(r["times"])
    for command, times in samples.items():
        t[command] = (statistics.mean(times) * 1000, statistics.pstdev(times) * 1000)
print(f"{'command':48} {'mean ms':>9} {'± ms':>7}")
for name, (mean, sd) in t.items():
    print(f"{name:48} {mean:9.2f} {sd:7.2f}")
def ratio(label, a, b, target, better):
    r = t[a][0] / t[b][0]
    ok = r <= target if better == "<=" else r >= target
    print(f"{label:64} {r:7.2f}x  (target {better} {target}x: {'met' if ok else 'NOT met'})")
print()
ratio("daybrite-pim list / floor, empty store", "daybrite-pim list, empty store", "floor, empty store", 1.5, "<=")
print(f"{'daybrite-pim list, empty store':64} {t['daybrite-pim list, empty store'][0]:7.2f} ms (target < 3 ms)")
ratio("daybrite-today --print-agenda / floor, demo device",
      "daybrite-today --print-agenda, demo device", "floor, demo device", 4, "<=")
for s in sizes:
    pim = f"daybrite-pim list, {s}"
    ratio(f"daybrite-pim list / floor, {s}", pim, f"floor, {s}", 1.5, "<=")
    r = t[pim][0] / t[f"floor with the C++ runtime, {s}"][0]
    print(f"{'  (against the floor with the C++ runtime: context only)':64} {r:7.2f}x")
    ratio(f"calcurse / daybrite-pim list, {s}", f"calcurse, {s}", pim, 1 if s == sizes[0] else 15, ">=")
    ratio(f"khal (warm) / daybrite-pim list, {s}", f"khal (warm cache), {s}", pim, 30, ">=")
    ratio(f"daybrite-today --print-agenda / floor, {s}", f"daybrite-today --print-agenda, {s}", f"floor, {s}", 4, "<=")
REPORT
