#!/usr/bin/env bash
# How the cost of a day grows with the store, whole processes, in one run:
# daybrite-today --print-agenda, --png and daybrite-pim list on a small
# device and on the same device with 10,000, 50,000 and 250,000 events of
# history (2001-2025, with completed tasks and contacts in proportion, nothing
# on the measured day); the first start after importing a dense calendar of
# each size against a later one, with peak memory; the import's time per
# event and peak memory; a sync of 100,000 unchanged files against 10,000.
# Prints every figure and its ratio against its target.
#
#   bench/history_scale.sh [BUILD_DIR]     (default: build)
#
# DAYBRITE_BENCH_SIZES, DAYBRITE_BENCH_SYNC_SIZES, DAYBRITE_BENCH_RUNS (7),
# DAYBRITE_BENCH_FIRST_RUNS (5) and DAYBRITE_BENCH_PARTS ("history dense
# sync") narrow it. Data goes to a temporary folder, removed at the end. Not
# part of CI.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cmake --build "$build" -j2 --target daybrite-pim daybrite-pim-full daybrite-today QuillmarkDaybrite >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/daybrite-history-scale-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TZ=Europe/Berlin
python3 "$here/history_scale.py" "$build/bin" "$work"
