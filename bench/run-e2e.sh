#!/usr/bin/env bash
# End-to-end speed and memory of tarvolin-batch over a generated vertex-heavy model set (made in a
# scratch folder and removed afterwards; never committed), in one run:
#   speed:  cp of the set; one group; four groups that each move vertices their own way, and four that
#           move them alike (they share the work); -j 1 against -j 2 for one and for four groups.
#           Each figure is the median of seven runs over a warm page cache.
#   memory: peak resident size at -j 2 over sets of 50 MB and 1 GB (eight files each), one group.
# The machine's load average is printed first: figures taken while other work runs are not comparable.
# Usage: bash bench/run-e2e.sh BUILD_DIR [SET_MB] [FILES]   (BUILD_DIR configured with -DTARVOLIN_BUILD_BENCH=ON)
set -euo pipefail

build=$(realpath "${1:?usage: run-e2e.sh BUILD_DIR [SET_MB] [FILES]}")
set_mb=${2:-100}
files=${3:-8}
generate=$build/bench/tarvolin_generate_models
batch=$build/cli/tarvolin-batch
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvolin-e2e-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# A transformation file of N groups that select every model; "alike" gives them one transform.
letters=(a b c d e f g h)
transforms() { # file groups alike|distinct
    {
        printf '[Global]\nnTransforms=%s\nLogFileName=%s/run.log\nLogLevel=1\n' "$2" "$scratch"
        for ((g = 0; g < $2; ++g)); do
            local k=$g
            [ "$3" = alike ] && k=0
            printf '[s%s]\nmatch=*\nsubstitute=*_%s\n' "$g" "${letters[g]}"
            printf 'scale=( 1.%s5 , 0.8 , 1.5 )\nrotate=( 1%s , 20 , 30 )\ntranslate=( 0.5 , -1.0 , 2.%s )\n' "$k" "$k" "$k"
        done
    } >"$1"
}

# An empty output folder, with what the run before wrote on the disk, so that its writing back does
# not fall into the next run.
fresh_out() {
    rm -rf "$scratch/out" "$scratch/run.log"
    mkdir "$scratch/out"
    sync
}

# Runs a command seven times, each time into an empty output folder, and prints the median run as
# "ELAPSED_S CPU_S" (CPU = user + system, to the millisecond) and the largest peak of the seven in KB.
TIMEFORMAT='%3R %3U %3S'
measure() {
    : >"$scratch/times"
    for _ in 1 2 3 4 5 6 7; do
        fresh_out
        { time /usr/bin/time -f "%M" -o "$scratch/peak" "$@" >/dev/null 2>&1; } 2>"$scratch/time"
        echo "$(cat "$scratch/time") $(cat "$scratch/peak")" >>"$scratch/times"
    done
    sort -n "$scratch/times" | awk '{ s[NR] = $1; c[NR] = $2 + $3; if ($4 > peak) peak = $4 }
        END { print s[4], c[4], peak }'
}

report() { # label bytes elapsed_s cpu_s peak_kb [reference_label reference_elapsed_s]
    awk -v label="$1" -v bytes="$2" -v s="$3" -v cpu="$4" -v kb="$5" -v rlabel="${6:-}" -v ref="${7:-}" 'BEGIN {
        mb = bytes / 1048576
        line = sprintf("%-30s %6.3f s %7.1f MB/s | cpu %6.3f s | peak %6.1f MB", label, s,
                       mb / (s > 0 ? s : 0.001), cpu, kb / 1024)
        if (ref != "") line = line sprintf(" | %.2f x %s", s / (ref > 0 ? ref : 0.001), rlabel)
        print line
    }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors"
echo "Generating a ${set_mb} MB model set of $files files in $scratch/set ..."
"$generate" "$scratch/set" "$set_mb" "$files"
bytes=$(du -sb "$scratch/set" | cut -f1)
cat "$scratch"/set/* >/dev/null # the same warm page cache for every contender
transforms "$scratch/one.ini" 1 distinct
transforms "$scratch/four.ini" 4 distinct
transforms "$scratch/alike.ini" 4 alike
run() { # ini jobs
    echo "$batch" -q -t "$scratch/$1.ini" -d "$scratch/out" -j "$2" "$scratch/set"
}

read -r cp_s cp_cpu cp_kb < <(measure sh -c "cp '$scratch'/set/* '$scratch/out/'")
report "cp" "$bytes" "$cp_s" "$cp_cpu" "$cp_kb"
read -r one_s one_cpu one_kb < <(measure $(run one 1))
report "1 group, -j 1" "$bytes" "$one_s" "$one_cpu" "$one_kb" "cp" "$cp_s"
read -r four_s four_cpu four_kb < <(measure $(run four 1))
report "4 groups, -j 1" "$bytes" "$four_s" "$four_cpu" "$four_kb" "1 group" "$one_s"
read -r alike_s alike_cpu alike_kb < <(measure $(run alike 1))
report "4 groups moving alike, -j 1" "$bytes" "$alike_s" "$alike_cpu" "$alike_kb" "1 group" "$one_s"
read -r one2_s one2_cpu one2_kb < <(measure $(run one 2))
report "1 group, -j 2" "$bytes" "$one2_s" "$one2_cpu" "$one2_kb" "cp" "$cp_s"
awk -v a="$one_s" -v b="$one2_s" 'BEGIN { printf "%-30s %.2f x as fast as -j 1\n", "  -j 2, 1 group:", a / b }'
read -r four2_s four2_cpu four2_kb < <(measure $(run four 2))
report "4 groups, -j 2" "$bytes" "$four2_s" "$four2_cpu" "$four2_kb" "1 group, -j 2" "$one2_s"
awk -v a="$four_s" -v b="$four2_s" 'BEGIN { printf "%-30s %.2f x as fast as -j 1\n", "  -j 2, 4 groups:", a / b }'
rm -rf "$scratch/set" "$scratch/out"

for mb in 50 1024; do
    "$generate" "$scratch/set" "$mb" "$files"
    set_bytes=$(du -sb "$scratch/set" | cut -f1)
    read -r s cpu kb < <(measure $(run one 2))
    report "1 group, -j 2, ${mb} MB set" "$set_bytes" "$s" "$cpu" "$kb"
    rm -rf "$scratch/set" "$scratch/out"
done
