/*
 * Keeps one process-wide list of asset findings. CollectRoomAssets looks at each room only once,
 * by name. For every item with a data record, it checks that sprite images and cutscene or video
 * scripts exist, and that sprite item names contain the room file's base name. Each problem
 * becomes a text entry tagged with a kind constant. It also remembers every visited item record
 * and the inventory names those records hand out. Clear empties all of this.
 */
#include "hom/room/hom_asset_list.h"

#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "ui/sprite_set.h"

namespace hom {

HOMAssetList& HOMAssetList::Instance() {
  static HOMAssetList list;
  return list;
}

// The function-local static hands every caller the same flag by reference, so callers can both
// read and set it.
bool& AssetCheckSwitch() {
  static bool on = false;
  return on;
}

void HOMAssetList::AddEntry(int32_t kind, const std::string& text) {
  auto entry = std::make_unique<Entry>();
  entry->text = text;
  entry->kind = kind;
  entries_.push_back(std::move(entry));
}

void HOMAssetList::Clear() {
  entries_.clear();
  text_.clear();
  itemRecords_.Clear();
  rooms_.Clear();
  inventoryNames_.clear();
}

void HOMAssetList::WriteToLog() const {
  VLOG(MSG_COMMENT, "Asset list: " << entries_.size() << " entries");
  for (const auto& e : entries_) VLOG(MSG_COMMENT, "[" << e->kind << "] " << e->text);
}

bool HOMAssetList::CollectRoomAssets(const RoomInfo* room, const std::vector<HOMItem*>& items) {
  if (!room) return true;
  // A room seen before returns at once, so loading it again adds no duplicate entries.
  if (rooms_.Contains(room->Name)) return true;
  rooms_.Add(room->Name, room);
  const std::string base = util::GetFileBaseName(room->File);
  vfs::FileSystem& files = vfs::FileSystem::Instance();
  for (HOMItem* item : items) {
    if (!item) continue;
    const ItemInfo* record = ItemData::Instance().Find(item->GetName());
    if (!record) continue;
    const std::string kind = item->GetTypeName();
    // Custom data, when set, names the sprite or cutscene in place of the item's own name.
    const std::string content = item->GetCustomData().empty() ? item->GetName()
                                                               : item->GetCustomData();
    if (kind != "sprite") {
      if (util::EqualsNoCase(kind, "cutscene") || util::EqualsNoCase(kind, "video")) {
        const std::string path = "cutscenes/" + content + ".lua";
        if (!files.Exists(path)) {
          AddEntry(kMissingCutscene, "Item: " + record->Name + " FileName: " + path);
        }
      }
    } else {
      std::string path;
      // The sprite set's image file takes priority; the item's own image path is only the
      // fallback.
      if (ui::SpriteInstance* sprite = ui::SpriteSet::Instance().Find(content)) {
        path = sprite->imageFile;
      } else {
        bool bare = false;
        item->GetImagePath(path, bare);
      }
      if (!files.Exists(path)) AddEntry(kMissingImage, "Item: " + record->Name + " Sprite: " + path);
      // For example, an item named lamp in a room whose file base name is kitchen is reported.
      if (item->GetName().find(base) == std::string::npos) {
        AddEntry(kMisnamedItem, "Item " + item->GetName() + " in the room " + base);
      }
    }
    // Every item with a record is recorded, whatever its kind. inventoryNames_ can hold the same
    // name more than once.
    itemRecords_.Add(record->Name, record);
    if (!record->AddInventory.empty()) inventoryNames_.push_back(record->AddInventory);
  }
  return true;
}

}  // namespace hom
