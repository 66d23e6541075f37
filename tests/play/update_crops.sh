#!/usr/bin/env bash
# Writes the reference crops (crops/*.png) of the scenarios again from a run of the current
# program: every scenario given, or every one with a check_crop step, is run with
# --update-crops under a display. Look at the new crops (git diff shows which changed) before
# committing them: a crop taken from a broken screen makes the broken screen the reference.
#
#   tests/play/update_crops.sh <play_runner> <data folder> [SCENARIO.play...]
set -u
runner=$1
data=$2
shift 2
play=$(cd "$(dirname "$0")" && pwd)
if [ $# -eq 0 ]; then
  set -- $(grep -l "^[^#]*check_crop" "$play"/*.play)
fi
out=$(mktemp -d)
status=0
for scenario in "$@"; do
  name=$(basename "$scenario" .play)
  if xvfb-run -a -s "-screen 0 1280x1024x24" "$runner" --data "$data" --shots "$out/$name" \
      --update-crops "$scenario" > "$out/$name.log" 2>&1; then
    grep "play: wrote" "$out/$name.log"
  else
    echo "$name failed; its crops may be incomplete:"
    grep "FAILED\|unexpected" "$out/$name.log"
    status=1
  fi
done
rm -rf "$out"
exit $status
