#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time: run_fuzzer.sh <binary> <corpus dir> <seed dir> <seconds>
# (the program that holds every target runs the one VANTOR_FUZZ_TARGET names)
set -eu
bin=$1 corpus=$2 seeds=$3 secs=$4
mkdir -p "$corpus"
dirs=("$corpus")
[ -d "$seeds" ] && dirs+=("$seeds")
exec "$bin" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 "${dirs[@]}"
