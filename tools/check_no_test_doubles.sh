#!/usr/bin/env bash
# Fails when a program carries test doubles: symbols of the fake classes, or any external
# symbol that an object of the test-doubles library defines.
#   check_no_test_doubles.sh <program> [<test-doubles library>]
set -u
export LC_ALL=C
program=$1
doubles=${2:-}
[ -f "$program" ] || { echo "no program at $program"; exit 2; }
status=0

fakes=$(nm -C "$program" | grep -E '\b(FakeD3D|FakeDisplay|FakeMessageBoxes|FakeDirect3D|FakeDevice)\b' |
        head -20)
if [ -n "$fakes" ]; then
  echo "$program carries test doubles:"
  echo "$fakes"
  status=1
fi

if [ -n "$doubles" ] && [ -f "$doubles" ]; then
  # Strong definitions only: weak ones (inline functions, template instances) are shared.
  defined() { nm --defined-only "$1" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ {print $3}' | sort -u; }
  shared=$(comm -12 <(defined "$doubles") <(defined "$program") | head -20)
  if [ -n "$shared" ]; then
    echo "$program defines symbols of $(basename "$doubles"):"
    c++filt <<<"$shared"
    status=1
  fi
fi

[ $status -eq 0 ] && echo "no test doubles in $(basename "$program")"
exit $status
