/*
 * Maps kind names to creator functions and turns an item's custom data text into a new,
 * uninitialised item. The one instance is built on the first call to Instance; its constructor
 * registers the picture, background scene, biped and character kinds, then passes itself to the
 * effect, scene and room-effect modules so they register theirs. Create splits the text with
 * ParseCustomData, returns no item when the room excludes the parsed name, and otherwise calls the
 * creator registered for the parsed kind. When no creator matches, it falls back to a picture
 * item.
 */
#include "hom/room/hom_item_type_factory.h"

#include "hom/room/hom_item.h"
#include "hom/room/hom_item_effect_kinds.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_item_water.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_item_kinds.h"

namespace hom {

namespace {

// One instantiation per item class; Register stores its address, so every registered class must
// have a constructor taking only the room.
template <typename T>
std::unique_ptr<HOMItem> MakeItemOfKind(HOMRoom* room) {
  return std::make_unique<T>(room);
}

}  // namespace

HOMItemTypeFactory& HOMItemTypeFactory::Instance() {
  // Function-local static: built on the first call, so the constructor's registrations run then
  // rather than at program start.
  static HOMItemTypeFactory factory;
  return factory;
}

// The kinds of later modules register themselves under their own names.
HOMItemTypeFactory::HOMItemTypeFactory() {
  Register("sprite", &MakeItemOfKind<HOMItemSprite>);
  Register("bgscene", &MakeItemOfKind<HOMItemBGScene>);
  Register("biped", &MakeItemOfKind<HOMItemBiped>);
  Register("character", &MakeItemOfKind<HOMItemCharacter>);
  RegisterEffectItemKinds(*this);
  RegisterSceneItemKinds(*this);
  RegisterRoomFxItemKinds(*this);
}

void HOMItemTypeFactory::Register(const std::string& kind, Creator creator) {
  // The first registration of a name wins: a later Register under a name already in the set is
  // dropped without notice.
  if (kind.empty() || !creator || entries_.Contains(kind)) return;
  entries_.Add(kind, std::make_unique<Entry>(Entry{kind, creator}));
}

bool HOMItemTypeFactory::ParseCustomData(const std::string& customData, std::string& outName,
                                         std::string& outKind, std::string& outExtra) {
  if (customData.empty()) return false;
  // Example: "lamp[smoke:dark]" gives open 4 and close 15 (the last ']'), so the name is "lamp"
  // and the bracket text is "smoke:dark". That text is then split at the colon into kind "smoke"
  // and extra "dark".
  const size_t open = customData.find('[');
  const size_t close = customData.rfind(']');
  // An opening bracket at the start is part of a plain picture name.
  if (open != std::string::npos && open > 0 && close != std::string::npos && close > open) {
    outName = customData.substr(0, open);
    outKind = customData.substr(open + 1, close - open - 1);
    const size_t colon = outKind.find(':');
    // A colon at position 0 keeps the whole bracket text as the kind and leaves outExtra as the
    // caller passed it.
    if (colon != std::string::npos && colon > 0) {
      outExtra = outKind.substr(colon + 1);
      outKind = outKind.substr(0, colon);
    }
    return true;
  }
  // Without a usable bracket pair the first character picks the kind and the prefix is stripped,
  // so "$hall" gives "hall" as a background scene; "[x]" also lands here and becomes a picture
  // named "[x]".
  if (customData[0] == '$') {
    outName = customData.substr(1);
    outKind = "bgscene";
  } else if (customData[0] == '#') {
    outName = customData.substr(1);
    outKind = "sprite";
  } else {
    outName = customData;
    outKind = "sprite";
  }
  return true;
}

std::unique_ptr<HOMItem> HOMItemTypeFactory::Create(const std::string& customData, HOMRoom* room,
                                                    std::string& outName, std::string& outKind,
                                                    std::string& outExtra) const {
  if (!ParseCustomData(customData, outName, outKind, outExtra)) return nullptr;
  // A room's excluded item list keeps the item out of that room.
  if (room && !outName.empty() && room->IsExcluded(outName)) return nullptr;
  // An empty kind, as from "name[]", skips the lookup.
  if (!outKind.empty()) {
    if (const Entry* entry = entries_.Find(outKind)) return entry->creator(room);
  }
  // An unknown or empty kind still yields an item: a picture.
  return std::make_unique<HOMItemSprite>(room);
}

}  // namespace hom
