#!/usr/bin/env bash
# What the sync before a replacement costs: one group over 10,000 small models (a 600-byte model each),
# written as new outputs (no sync), then over those outputs (each synced before its rename), then over
# them once more without the sync (tarvolin_rewrite_models nosync). Each figure is the fastest of three
# runs; the scratch folder is made beside the build (a disk, not a memory file system) and removed.
# Usage: bash bench/run-sync.sh BUILD_DIR [FILES]    (BUILD_DIR configured with -DTARVOLIN_BUILD_BENCH=ON)
set -euo pipefail

build=$(realpath "${1:?usage: run-sync.sh BUILD_DIR [FILES]}")
files=${2:-10000}
rewrite=$build/bench/tarvolin_rewrite_models
scratch=$(mktemp -d "$build/tarvolin-sync-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
example=$(dirname "$0")/../examples/models/small_hat01.mdl

mkdir "$scratch/set" "$scratch/out"
awk -v files="$files" -v folder="$scratch/set" '{ lines[NR] = $0 } END {
    for (i = 0; i < files; ++i) {
        name = sprintf("model%05d", i)
        path = folder "/" name ".mdl"
        for (n = 1; n <= NR; ++n) {
            line = lines[n]
            gsub(/small_hat01/, name, line)
            print line > path
        }
        close(path)
    }
}' "$example"
echo "$files models of $(stat -c %s "$scratch/set/model00000.mdl") bytes on $(df -T "$scratch" | awk 'NR == 2 { print $2 }')"

# Elapsed seconds of the fastest of three runs; before each, prepare runs (an empty or a full out/).
fastest() {
    local prepare=$1
    shift
    local best=""
    for _ in 1 2 3; do
        $prepare
        sync
        /usr/bin/time -f %e -o "$scratch/time" "$@"
        best=$(awk -v t="$(cat "$scratch/time")" -v b="$best" 'BEGIN { print (b == "" || t < b) ? t : b }')
    done
    echo "$best"
}
empty_out() { rm -rf "$scratch/out" && mkdir "$scratch/out"; }
full_out() { [ "$(ls "$scratch/out" | wc -l)" -eq "$files" ] || "$rewrite" "$scratch/set" "$scratch/out" 1; }

new=$(fastest empty_out "$rewrite" "$scratch/set" "$scratch/out" 1)
synced=$(fastest full_out "$rewrite" "$scratch/set" "$scratch/out" 1)
unsynced=$(fastest full_out "$rewrite" "$scratch/set" "$scratch/out" 1 nosync)
awk -v n="$files" -v new="$new" -v synced="$synced" -v unsynced="$unsynced" 'BEGIN {
    printf "new outputs (no sync)          %7.2f s  %6.0f us per output\n", new, new / n * 1e6
    printf "replacing, synced              %7.2f s  %6.0f us per output\n", synced, synced / n * 1e6
    printf "replacing, sync left out       %7.2f s  %6.0f us per output\n", unsynced, unsynced / n * 1e6
    printf "the sync costs                 %7.2f s  %6.0f us per output (%.1f x)\n", synced - unsynced,
           (synced - unsynced) / n * 1e6, unsynced > 0 ? synced / unsynced : 0
}'
