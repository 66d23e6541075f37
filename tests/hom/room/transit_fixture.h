// A room over small item and combination tables on a 1000 x 1000 screen, with an inventory
// bar of two slots, a held item, icon pictures the fake device knows, the room's tooltips
// kept and an inline action MARK whose Var1 is kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_rms.h"
#include "effect_test_fixture.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_groups.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "hom/state/hom_framework_content.h"
#include "ui/mouse_device.h"
#include "ui/ui_widget.h"

namespace transit_test {

inline std::vector<std::string>& Marks() {
  static std::vector<std::string> marks;
  return marks;
}

class MarkAction : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  void Execute() override {
    Marks().push_back(GetRecord() ? GetRecord()->Var1 : std::string());
    SetDone(true);
  }
};

inline std::unique_ptr<hom::HOMAction> MakeMark(hom::HOMItem* item, hom::ActionInfo* record,
                                                hom::HOMRoom* room) {
  return std::make_unique<MarkAction>(item, record, room);
}

class TipRoom : public hom::HOMRoom {
 public:
  void ShowTooltip(const std::string& text, float seconds, int32_t) override {
    tips.push_back(text);
    lastSeconds = seconds;
  }
  std::vector<std::string> tips;
  float lastSeconds = 0.0f;
};

class PlainItem : public hom::HOMItem {
 public:
  using hom::HOMItem::HOMItem;
  void Draw(const Vec2&, const Vec2&, float) override {}
  bool UsesRectHitTest() const override { return true; }
};

// Large icons are picture files the fake device knows.
class IconOptions : public hom::HOMSysOpt {
 public:
  std::string GetLargeIconName(const std::string& name) override {
    return "icons/" + name + ".png";
  }
  bool AllowCombineItems() override { return combineInventory; }
  bool combineInventory = false;
};

class TransitTest : public effect_test::EffectTest {
 protected:
  TransitTest() {
    SetScreenMetrics(1000, 1000);
    room_.SetSize(0, 0);  // made before the screen size was set
    Marks().clear();
    hom::RegisterRoomActions();
    hom::HOMActionRegistry::Instance().Register("MARK", &MakeMark, true);
    content_.UseItemsOf(hom::FrameworkContent());
    // Icons 0.064 wide and high; the star 0.1.
    for (const char* name : {"icons/key.png", "icons/coins.png", "icons/gem.png"}) {
      graphics_.AddImage(name, 64, 64);
    }
    graphics_.AddImage("icons/star.png", 100, 100);
    MakePanel();
    inventory_ = hom::HOMInventory::Current();
    inventory_->SetupPanel(panel_.get(), 2);
    Mouse(Vec2(0.5f, 0.5f));
  }
  ~TransitTest() override {
    hom::HOMTransitionManager::Clear();
    room_.Unload();
    inventory_->SetupPanel(nullptr, 0);
    inventory_->Clear(false);
    hom::HOMActionRegistry::Instance().Unregister("MARK");
    GameRMS::SetInstance(nullptr);
  }

  // A framework store holding the keywords (committed, so they have values).
  hom::HOMGameRMS& Keywords(const std::string& list) {
    GameRMS::SetInstance(nullptr);
    store_ = std::make_unique<hom::HOMGameRMS>();
    GameRMS::SetInstance(store_.get());
    if (!list.empty()) store_->SetKeywords(list, false, 1, false);
    return *store_;
  }

  // Writes infos/items.lua; the table reads it at its first use.
  void Items(const std::string& records) {
    dir_.Write("infos/items.lua", "Items = {" + records + "}");
  }
  void Combinations(const std::string& records) {
    dir_.Write("infos/combinations.lua", "Combinations = {" + records + "}");
  }

  // An item of the room (which owns it), w x h pixels at (x, y).
  PlainItem* Add(const std::string& name, int x = 0, int y = 0, int w = 100, int h = 100,
                 int layer = 0) {
    auto* item = new PlainItem(&room_);
    item->Init(name, "", x, y, w, h, layer, "");
    room_.Items.AddToItemList(item);
    return item;
  }

  static void Mouse(const Vec2& p) { input::MouseDevice::Instance().position = p; }

  // Two slots: slot 1 at (0.1, 0.9), slot 2 at (0.3, 0.9), each 0.1 square.
  void MakePanel() {
    panel_ = std::make_unique<ui::UIWidget>(nullptr, "bar");
    for (int i = 1; i <= 2; ++i) {
      const std::string base = "inv_slot" + std::to_string(i);
      auto* slot = new ui::UIWidget(panel_.get(), base);
      panel_->AddChild(slot);
      for (const char* part : {"", "_quantity", "_icon"}) {
        ui::UIWidget* w = *part ? new ui::UIWidget(slot, base + part) : slot;
        w->position = Vec2(0.2f * i - 0.1f, 0.9f);
        w->size = Vec2(0.1f, 0.1f);
        if (w != slot) slot->AddChild(w);
      }
    }
  }
  static Vec2 SlotCentre(int number) { return Vec2(0.2f * number - 0.05f, 0.95f); }

  // Frames of dt through the manager.
  static void Run(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) hom::HOMTransitionManager::Update(dt);
  }

  IconOptions options_;
  hom::HOMMouseItem mouse_;
  TipRoom room_;
  std::unique_ptr<ui::UIWidget> panel_;
  hom::HOMInventory* inventory_ = nullptr;
  std::unique_ptr<hom::HOMGameRMS> store_;
};

}  // namespace transit_test
