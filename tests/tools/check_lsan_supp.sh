#!/usr/bin/env bash
# tools/lsan.supp hides leaks allocated inside the GL driver and nothing of ours: a program
# whose only leak is allocated inside a library named like Mesa's DRI driver ends clean under
# the suppressions, and the same program leaking a block of its own still fails.
#
#   check_lsan_supp.sh <c++ compiler> <tools/lsan.supp> <work folder>
set -u
cxx=$1
supp=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cat > "$work/driver.cpp" <<'SRC'
#include <cstdlib>
extern "C" void* volatile g_kept;
void* volatile g_kept = nullptr;
// Allocates a block and drops the only pointer to it, as the driver did.
extern "C" void MakeContext() {
  g_kept = std::malloc(4752);
  g_kept = nullptr;
}
SRC
cat > "$work/program.cpp" <<'SRC'
#include <cstdio>
#include <cstdlib>
#include <cstring>
extern "C" void MakeContext();
void* volatile g_ours = nullptr;
int main(int argc, char** argv) {
  MakeContext();
  if (argc > 1 && std::strcmp(argv[1], "own") == 0) {
    g_ours = std::malloc(100);
    g_ours = nullptr;
  }
  std::puts("ran");
  return 0;
}
SRC
flags=(-O0 -g -fsanitize=address -fno-omit-frame-pointer)
"$cxx" "${flags[@]}" -shared -fPIC -o "$work/swrast_dri.so" "$work/driver.cpp" &&
  "$cxx" "${flags[@]}" -o "$work/program" "$work/program.cpp" "$work/swrast_dri.so" \
    -Wl,-rpath,"$work" || { echo "could not build the probe"; exit 1; }
run() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 LSAN_OPTIONS=suppressions=$supp \
    "$work/program" "$@" > "$work/out.txt" 2>&1
}
# Without the suppressions the driver's block is a leak: the probe shows one at all.
if ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS= "$work/program" > "$work/bare.txt" 2>&1; then
  echo "the probe's leak was not seen even without suppressions:"; cat "$work/bare.txt"; exit 1
fi
if ! run; then
  echo "a leak allocated inside the driver was not suppressed:"; cat "$work/out.txt"; exit 1
fi
if run own; then
  echo "a leak of the program's own passed under the suppressions:"; cat "$work/out.txt"; exit 1
fi
grep -q "Direct leak of 100 byte" "$work/out.txt" ||
  { echo "the program's own leak is not the one reported:"; cat "$work/out.txt"; exit 1; }
if grep -q "4752 byte" "$work/out.txt"; then
  echo "the driver's leak was reported beside ours:"; cat "$work/out.txt"; exit 1
fi
echo "the driver's leak is suppressed; the program's own stays fatal"
