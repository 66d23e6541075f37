/*
 * Builds the layout editor's puzzle plugin and lets it move between the room's puzzle items.
 * CreatePuzzlePlugin finds the room of the edited layout and takes its first item typed "puzzle".
 * When the room has none, it makes a screen-sized one. It then makes sure that item has a puzzle
 * visual and hands the visual to the plugin. The plugin caches the holding item's name in
 * layerName_, which is recomputed whenever PgUp or PgDn switches puzzles through FindSiblingPuzzle
 * and drawn on every overlay pass.
 */
#include "hom/room/hom_layout_puzzle_plugin.h"

#include <vector>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "hom/room/hom_layout.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_layout_editor.h"
#include "hom/room/hom_room.h"
#include "puzzle/puzzle_system.h"
#include "ui/font_manager.h"

namespace hom {

namespace {

// The two key codes OnEditorKey reads as previous and next; every other code goes on to the puzzle
// editor's key hook.
constexpr uint32_t kPlVkPrior = 0x21;
constexpr uint32_t kPlVkNext = 0x22;

// Accepts null, so list walks need no separate null check; matching is by type name only.
bool IsPuzzleItem(const HOMItem* item) {
  return item && item->GetTypeName() == "puzzle";
}

}  // namespace

std::unique_ptr<editor::ChildEditor> HOMLayoutEditor::CreatePuzzlePlugin(
    editor::EditorMain* owner, editor::GameBase* edited) {
  HOMLayout* layout = nullptr;
  // Only an object whose type name is "layout" is taken as a layout; anything else leaves layout
  // null, which logs the warning and returns null.
  if (edited && std::string(edited->GetTypeName()) == "layout") {
    layout = static_cast<HOMLayout*>(edited);
  }
  HOMRoom* room = layout ? layout->room : nullptr;
  if (!room) {
    VLOG(MSG_WARNING, "Can't start puzzle editor without valid room!!!");
    return nullptr;
  }
  HOMItem* holder = nullptr;
  for (HOMItem* item : room->Items.Items()) {
    if (IsPuzzleItem(item)) {
      holder = item;
      break;
    }
  }
  if (!holder) {
    std::string name;
    std::string kind;
    std::string extra;
    std::unique_ptr<HOMItem> made = HOMItemTypeFactory::Instance().Create(
        std::string(HOMLayoutPuzzlePlugin::kEditorItemName) + "[puzzle]", room, name, kind,
        extra);
    // A factory failure returns null with nothing added to the room.
    if (!made) return nullptr;
    made->SetRecordChanges(false);
    made->SetRestoreChanges(false);
    // The new item sits at the origin on layer 0, covers the screen size, and takes kNewPuzzle as
    // its custom data.
    made->Init(HOMLayoutPuzzlePlugin::kEditorItemName, HOMLayoutPuzzlePlugin::kNewPuzzle, 0, 0,
               static_cast<int32_t>(ScreenMetrics.width),
               static_cast<int32_t>(ScreenMetrics.height), 0, std::string());
    // Ownership leaves the unique_ptr here and the room's item list holds the raw pointer; the
    // list is re-sorted after the insert.
    holder = made.release();
    room->Items.AddToItemList(holder);
    room->SortItems(false);
  }
  // An existing holder without a visual is given kNewPuzzle as custom data; if it still has no
  // visual afterwards, no plugin is made.
  if (!holder->GetVisual()) holder->SetCustomData(HOMLayoutPuzzlePlugin::kNewPuzzle);
  auto* puzzle = static_cast<PuzzleSystem*>(holder->GetVisual());
  if (!puzzle) return nullptr;
  return std::make_unique<HOMLayoutPuzzlePlugin>(layout, owner, puzzle);
}

HOMLayoutPuzzlePlugin::HOMLayoutPuzzlePlugin(HOMLayout* layout, editor::EditorMain* owner,
                                             PuzzleSystem* puzzle)
    : PuzzleEditor(owner, puzzle), layout_(layout) {
  // The plugin's help is appended to the inherited help text; layerName_ is set once here and
  // after that only OnEditorKey refreshes it.
  helpText += kPluginHelp;
  layerName_ = GetLayerName();
}

HOMLayoutPuzzlePlugin::~HOMLayoutPuzzlePlugin() = default;

std::string HOMLayoutPuzzlePlugin::GetLayerName() const {
  HOMRoom* room = layout_ ? layout_->room : nullptr;
  if (!room || !GetPuzzle()) return std::string();
  // The holder is found by comparing each item's visual pointer with the edited puzzle, and the
  // first match wins.
  for (HOMItem* item : room->Items.Items()) {
    if (item && item->GetVisual() == static_cast<void*>(GetPuzzle())) return item->GetName();
  }
  return std::string();
}

PuzzleSystem* HOMLayoutPuzzlePlugin::FindSiblingPuzzle(int step) const {
  HOMRoom* room = layout_ ? layout_->room : nullptr;
  if (!room || step == 0) return nullptr;
  const std::vector<HOMItem*>& items = room->Items.Items();
  const int count = static_cast<int>(items.size());
  if (count < 2) return nullptr;
  const int direction = step > 0 ? 1 : -1;
  bool found = false;
  int index = 0;
  // One round to meet the current puzzle's item, at most one more to pass on from it; an
  // item list that no longer holds it ends the walk with null.
  for (int walked = 0; walked < 2 * count; ++walked) {
    HOMItem* item = items[static_cast<size_t>(index)];
    if (IsPuzzleItem(item)) {
      if (item->GetVisual() == static_cast<void*>(GetPuzzle())) {
        if (found) return nullptr;
        found = true;
      } else if (found) {
        return static_cast<PuzzleSystem*>(item->GetVisual());
      }
    }
    if (!found && walked + 1 >= count) return nullptr;
    index = (index + direction + count) % count;
  }
  return nullptr;
}

bool HOMLayoutPuzzlePlugin::OnEditorKey(const input::KeyRecord& key) {
  // These keys are always consumed, even when there is no other puzzle to switch to.
  if (key.code == kPlVkPrior || key.code == kPlVkNext) {
    if (PuzzleSystem* other = FindSiblingPuzzle(key.code == kPlVkPrior ? -1 : 1)) {
      // The brush is dropped before switching, so no brush of the old puzzle stays active on the
      // new one.
      SetBrush(nullptr);
      SetPuzzle(other);
      layerName_ = GetLayerName();
    }
    return true;
  }
  return PuzzleEditor::OnKeyHook(key);
}

void HOMLayoutPuzzlePlugin::DrawLayerName(const Vec2&, float) {
  // Origin and scale are ignored; the text always goes to the same fixed spot.
  FontManager::Instance().DrawTextF(Vec2(0.5f, 0.01f), "Layer: %s", layerName_.c_str());
}

}  // namespace hom
