#!/usr/bin/env bash
# The layer rules, checked on the sources:
#  - only platform/ includes SDL, GL, FreeType, FFmpeg, stb or codec headers;
#  - a folder includes only its own headers and those of folders below it in
#    cmake/layer_order.txt (exceptions, each with its reason, in tools/layering_exceptions.txt);
#  - no product code includes a test header;
#  - every header that declares a seam (a class with VANTOR_SEAM) is
#    listed in tools/layering_exceptions.txt as "<header> - <reason>", and at most
#    12 such seams remain.
set -u
root=${1:-.}
cd "$root" || exit 2
status=0

pattern='#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|EGL/|ft2build|freetype|libav|libsw|stb_|stb/|vorbis|mpg123|xmp)'
hits=$(grep -rnE "$pattern" src hom cutscene game 2>/dev/null || true)
if [ -n "$hits" ]; then
  echo "platform-only headers used above platform/:"
  echo "$hits"
  status=1
fi

declare -A rank
n=0
while read -r folder _; do
  case "$folder" in ''|'#'*) continue ;; esac
  rank[$folder]=$n
  n=$((n + 1))
done < cmake/layer_order.txt

declare -A allowed
declare -A seams_listed
if [ -f tools/layering_exceptions.txt ]; then
  while read -r file header _; do
    case "$file" in ''|'#'*) continue ;; esac
    allowed["$file $header"]=1
    [ "$header" = - ] && seams_listed[$file]=1
  done < tools/layering_exceptions.txt
fi

# Seams: headers that declare a class a higher layer registers, or hook entries.
max_seams=12
seam_count=0
while IFS= read -r header; do
  [ -n "$header" ] || continue
  seam_count=$((seam_count + 1))
  if [ -z "${seams_listed[$header]+x}" ]; then
    echo "$header declares a seam that tools/layering_exceptions.txt does not list"
    status=1
  fi
done < <(grep -rlE '^[[:space:]]*VANTOR_SEAM\(' src hom cutscene game --include='*.h' \
           | grep -v '^src/core/seam.h$' | grep -v '^src/core/hook.h$' | sort)
for header in "${!seams_listed[@]}"; do
  if ! grep -qE '^[[:space:]]*VANTOR_SEAM\(' "$header" 2>/dev/null; then
    echo "tools/layering_exceptions.txt lists $header as a seam, but it declares none"
    status=1
  fi
done
if [ "$seam_count" -gt "$max_seams" ]; then
  echo "$seam_count headers declare seams; at most $max_seams may (call down directly instead)"
  status=1
fi

# Sets target to the folder an include names: "core/log.h" is src/core, "hom/room/x.h" is
# hom/room, "platform/d3d8/d3d8.h" is platform/d3d8, "game/shop/x.h" is game/shop where that
# is a layer and "game/x.h" is game; empty for a header beside the includer.
folder_of_include() {
  local inc=$1 first rest second
  target=
  first=${inc%%/*}
  [ "$first" = "$inc" ] && return
  rest=${inc#*/}
  second=${rest%%/*}
  case "$first" in
    platform|hom) target="$first/$second" ;;
    cutscene) target=$first ;;
    game)
      target=game
      [ -n "${rank[game/$second]+x}" ] && target="game/$second" ;;
    tests|doubles|support) target=tests ;;
    *) [ -n "${rank[src/$first]+x}" ] && target="src/$first" ;;
  esac
}

include_re='#[[:space:]]*include[[:space:]]*"([^"]+)"'
for folder in "${!rank[@]}"; do
  [ -d "$folder" ] || continue
  own=${rank[$folder]}
  while IFS= read -r line; do
    file=${line%%:*}
    # A file in a sub-folder that is a layer of its own is checked as part of that one.
    sub=${file#"$folder"/}
    sub=${sub%%/*}
    [ "$sub" != "${file#"$folder"/}" ] && [ -n "${rank[$folder/$sub]+x}" ] && continue
    [[ ${line#*:} =~ $include_re ]] || continue
    header=${BASH_REMATCH[1]}
    folder_of_include "$header"
    [ -n "$target" ] || continue
    if [ "$target" = tests ]; then
      echo "$file includes the test header $header"
      status=1
      continue
    fi
    [ -n "${rank[$target]+x}" ] || continue
    if [ "${rank[$target]}" -gt "$own" ] && [ -z "${allowed["$file $header"]+x}" ]; then
      echo "$file ($folder) includes $header from the higher layer $target"
      status=1
    fi
  done < <(grep -rE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" \
             --include='*.h' --include='*.cpp' --include='*.c')
done

[ $status -eq 0 ] && echo "layering ok"
exit $status
