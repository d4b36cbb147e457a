#!/usr/bin/env bash
# Checks the layers the tree shows: no core folder includes Qt or a window folder (qt/, app/), and no
# two folders include each other, but for the run log and the transform group (the log prints
# matrices, groups write to the log).
set -euo pipefail
cd "$(dirname "$0")/.."

core_folders=(platform geometry transformfile model support batch check preview res cli)
window_folder='(^|/)qt$|^app$'
status=0

edges=$(
    git ls-files '*.cpp' '*.h' | grep -v '^tests/\|^bench/\|^fuzz/' | while read -r file; do
        from=$(dirname "$file")
        sed -n 's/^#include "\([^"]*\/[^"]*\)"$/\1/p' "$file" | while read -r included; do
            to=$(dirname "$included")
            [ "$to" != "$from" ] && echo "$from $to"
        done
    done | sort -u
)

while read -r from to; do
    [ -z "$from" ] && continue
    if grep -qx "$to $from" <<<"$edges" && [ "$from $to" != "geometry support" ] &&
        [ "$from $to" != "support geometry" ]; then
        echo "check-layers: $from and $to include each other"
        status=1
    fi
    for core in "${core_folders[@]}"; do
        if [ "$from" = "$core" ] && grep -Eq "$window_folder" <<<"$to"; then
            echo "check-layers: core folder $from includes window code from $to"
            status=1
        fi
    done
done <<<"$edges"

for core in "${core_folders[@]}"; do
    if grep -lE '^#include <Q' "$core"/*.cpp "$core"/*.h 2>/dev/null; then
        echo "check-layers: Qt included in core folder $core (files above)"
        status=1
    fi
done
exit "$status"
