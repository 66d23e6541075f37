#!/usr/bin/env bash
# Runs one libFuzzer target the same way on every run, so that a commit always gets the same
# verdict: every seed input (tests/fuzz/seeds/<target>) is run, then a fixed number of
# mutated inputs drawn from a fixed random seed, starting from an empty corpus. Longer runs
# with random seeds are tools/fuzz_campaign.sh's part. A single allocation above 1 GB fails
# the run: no reader of a file of at most a few megabytes needs one, and a size taken from the
# file unchecked does.
#
#   run_fuzzer.sh <fuzz program> <work folder> <seed folder> <inputs>
# (the program that holds every target runs the one VANTOR_FUZZ_TARGET names)
set -eu
bin=$1 work=$2 seeds=$3 runs=$4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
dirs=("$work/corpus")
[ -d "$seeds" ] && dirs+=("$seeds")
# Nothing may depend on time or on where the program is loaded: no rereading of the corpus
# folder once a second (-reload=0), and no address randomisation (libFuzzer keys its table of
# recent comparisons by code address). Nor on the environment: the stack starts below the
# environment's strings, so its length moves every local array, and the sanitizers' pointer
# checks compare such addresses as numbers, which libFuzzer records and mutates inputs with.
# The program gets the same few variables on every run. libFuzzer's own leak check runs an
# input a second time whenever more blocks were allocated than freed during it, which moves
# the run's count and heap and was seen to happen in one run and not the next
# (-detect_leaks=0); the leak check at the program's end (ASAN_OPTIONS) still fails a leak.
# Nor on the clock inside the sanitizer: its allocator hands freed pages back to the system
# at most every 5 s, and a page handed back reads as zeros the next time; a run that took
# longer on a loaded machine so saw other bytes in freed memory than a quick one, and the
# image and item-finder targets then mutated other inputs. Nothing is handed back
# (allocator_release_to_os_interval_ms=-1). Nor from the values the program compared
# (-use_cmp=0 -use_memmem=0): the standard library's string code compares its data pointer
# with its own buffer's address, so heap addresses that move with the load got into inputs.
asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_release_to_os_interval_ms=-1"
exec env -i PATH="$PATH" HOME="${HOME:-/}" LC_ALL=C \
  VANTOR_FUZZ_TARGET="${VANTOR_FUZZ_TARGET:-}" ASAN_OPTIONS="$asan" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
  setarch "$(uname -m)" -R "$bin" -seed=1 -runs="$runs" -reload=0 -detect_leaks=0 -use_cmp=0 \
  -use_memmem=0 -rss_limit_mb=2048 \
  -malloc_limit_mb=1024 -timeout=20 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "${dirs[@]}"
