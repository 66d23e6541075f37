// The globals of the room effect kinds and their item kinds: the book and critter tables.
#include "hom/room/hom_item_book.h"
#include "hom/room/hom_item_critter.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterRoomFxGlobals() {
  RegisterReset("book table", [] { hom::BookData::ResetInstance(); });
  RegisterReset("critter table", [] { hom::CritterData::ResetInstance(); });
}

}  // namespace testing_support
