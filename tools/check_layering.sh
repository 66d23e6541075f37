#!/usr/bin/env bash
# Fails when code outside platform/ includes a header that only the platform stand-ins may use.
set -u
root=${1:-.}
cd "$root" || exit 2
pattern='#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|EGL/|ft2build|freetype|libav|libsw|stb_|stb/|vorbis|mpg123|xmp)'
hits=$(grep -rnE "$pattern" src hom cutscene game 2>/dev/null || true)
if [ -n "$hits" ]; then
  echo "platform-only headers used above platform/:"
  echo "$hits"
  exit 1
fi
echo "layering ok"
