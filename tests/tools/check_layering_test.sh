#!/usr/bin/env bash
# The layering check on a small made-up tree: it passes a downward include, and fails an
# upward include, a test header in product code and a platform-only header above platform/,
# unless the upward include is listed as an exception.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/cmake" "$tree/tools" "$tree/src/core" "$tree/src/ui" "$tree/platform/kernel"
printf 'platform/kernel\nsrc/core\nsrc/ui\n' > "$tree/cmake/layer_order.txt"
printf '#include "platform/kernel/kernel.h"\n' > "$tree/src/core/log.cpp"
printf '#include "core/log.h"\n#include "ui_sprite.h"\n' > "$tree/src/ui/ui_sprite.cpp"
failures=0

expect() {
  local want=$1 what=$2 out
  out=$(bash "$check" "$tree" 2>&1)
  local got=$?
  if { [ "$want" = pass ] && [ $got -ne 0 ]; } || { [ "$want" = fail ] && [ $got -eq 0 ]; }; then
    echo "FAIL: $what: expected $want, got exit $got: $out"
    failures=$((failures + 1))
  fi
}

expect pass "downward includes"

printf '#include "ui/ui_sprite.h"\n' > "$tree/src/core/menu.cpp"
expect fail "core includes ui"
printf 'src/core/menu.cpp ui/ui_sprite.h the menu draws sprites\n' > "$tree/tools/layering_exceptions.txt"
expect pass "listed exception"
rm "$tree/src/core/menu.cpp" "$tree/tools/layering_exceptions.txt"

printf '#include "core/log.h"\n' > "$tree/platform/kernel/kernel.cpp"
expect fail "platform includes core"
rm "$tree/platform/kernel/kernel.cpp"

printf '#include "doubles/d3d8_fake.h"\n' > "$tree/src/ui/x.cpp"
expect fail "product includes a test double"
printf '#include "tests/doubles/d3d8_fake.h"\n' > "$tree/src/ui/x.cpp"
expect fail "product includes a test header"
printf '#include <SDL2/SDL.h>\n' > "$tree/src/ui/x.cpp"
expect fail "SDL above platform"
rm "$tree/src/ui/x.cpp"

# A folder whose sub-folders are layers of their own: each sub-folder is checked at its own
# rank, the folder itself at its own.
mkdir -p "$tree/game/tables" "$tree/game/shop"
printf 'platform/kernel\nsrc/core\nsrc/ui\ngame/tables\ngame/shop\ngame\n' \
  > "$tree/cmake/layer_order.txt"
printf '#include "game/tables/cuc_tables.h"\n#include "ui/ui_sprite.h"\n' \
  > "$tree/game/shop/cuc_shop.cpp"
printf '#include "game/shop/cuc_shop.h"\n#include "game/tables/cuc_tables.h"\n' \
  > "$tree/game/cuc_app.cpp"
expect pass "sub-folder layers include downward"
printf '#include "game/shop/cuc_shop.h"\n' > "$tree/game/tables/cuc_tables.cpp"
expect fail "a lower sub-folder includes a higher one"
rm "$tree/game/tables/cuc_tables.cpp"
printf '#include "game/cuc_app.h"\n' > "$tree/game/shop/x.cpp"
expect fail "a sub-folder includes its parent folder"
rm "$tree/game/shop/x.cpp"

[ $failures -eq 0 ] && echo "layering check behaves"
exit $failures
