// Framework actions run on items of a bare room, over the small item and effect tables the
// effect fixture writes. Branch lists are recorded: a room list named in kRoomLists as its
// text with the room that ran it, an item list through the inline type REC, whose Var1 is
// kept with the item it ran on. The room's
// tooltips are recorded as well.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effect_test_fixture.h"
#include "hom/room/hom_action.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/state/hom_framework_content.h"

namespace action_test {

class PlainItem : public hom::HOMItem {
 public:
  using hom::HOMItem::HOMItem;
  void Draw(const Vec2&, const Vec2&, float) override {}
  std::string GetTypeName() const override { return type; }
  std::string type;
};

struct Called {
  std::string what;
  std::string text;
  float number = 0.0f;
  int32_t word = 0;
};

std::vector<Called>& CalledList();

// The framework's room shows no tooltip: this one keeps what it was asked to show.
class TipRoom : public hom::HOMRoom {
 public:
  void ShowTooltip(const std::string& text, float seconds, int32_t style) override {
    CalledList().push_back({"tip", text, seconds, style});
  }
};

inline std::vector<Called>& CalledList() {
  static std::vector<Called> calls;
  return calls;
}

struct Ran {
  std::string list;
  hom::HOMItem* item = nullptr;  // the item a REC action ran on
  hom::HOMRoom* room = nullptr;  // the room a room list ran in
};

class ActionTest : public effect_test::EffectTest {
 protected:
  ActionTest() {
    Runs().clear();
    Calls().clear();
    // An empty action table, every name building as an inline action; read now, so its load
    // line is not among the lines a test checks.
    dir_.Write("infos/actions.lua", "Actions = {}");
    hom::FindActionTableList(std::string());
    Lines().clear();
    hom::RegisterRoomActions();
    hom::HOMActionRegistry::Instance().Register("REC", &MakeRecorder, true);
    for (const char* list : kRoomLists)
      hom::HOMActionRegistry::Instance().Register(list, &MakeListRecorder, true);
    content_.UseItemsOf(hom::FrameworkContent());
  }
  ~ActionTest() override {
    roomActions_.DeleteAll();
    room_.Items.Clear();
  }

  // Writes infos/items.lua; the table reads it at its first use.
  void Items(const std::string& records) {
    dir_.Write("infos/items.lua", "Items = {" + records + "}");
  }

  // An item of the room (which owns it), 100 x 100 pixels at (x, y).
  PlainItem* Add(const std::string& name, int x = 0, int y = 0) {
    auto* item = new PlainItem(&room_);
    item->Init(name, "", x, y, 100, 100, 0, "");
    room_.Items.AddToItemList(item);
    return item;
  }

  // Builds the text's actions and places them as the room places them: on their item, or on
  // the room's own list.
  void Run(const std::string& text, hom::HOMItem* item = nullptr, bool withRoom = true) {
    hom::HOMRoom* room = withRoom ? &room_ : nullptr;
    for (std::unique_ptr<hom::HOMAction>& action :
         hom::HOMActionRegistry::Instance().CreateAction(text, room, item)) {
      if (hom::HOMItem* owner = action->GetItem()) {
        owner->AddAction(std::move(action), true, true);
      } else {
        roomActions_.Place(std::move(action));
      }
    }
  }
  // Frames of dt for the room's list and every item of the room.
  void Tick(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      roomActions_.Update(dt);
      for (hom::HOMItem* item : room_.Items.Items()) item->UpdateActions(dt);
    }
  }

  static std::vector<Ran>& Runs() {
    static std::vector<Ran> runs;
    return runs;
  }
  static std::vector<Called>& Calls() { return CalledList(); }
  static std::vector<std::string> RunLists() {
    std::vector<std::string> out;
    for (const Ran& r : Runs()) out.push_back(r.list);
    return out;
  }
  // How often the item of that name fired the event.
  int Fired(const std::string& name, int32_t event) const {
    int n = 0;
    for (const auto& [who, kind, what] : sounds_.asked) {
      n += who == name && kind == hom::kSoundKindItem && what == event;
    }
    return n;
  }

  TipRoom room_;
  hom::HOMActionList roomActions_;

 private:
  class Recorder : public hom::HOMAction {
   public:
    using hom::HOMAction::HOMAction;
    void Execute() override {
      Runs().push_back({GetRecord()->Var1, GetItem(), nullptr});
      SetDone(true);
    }
  };
  // A list of the names below, run by the room, records itself.
  static constexpr const char* kRoomLists[] = {"yes",   "no",    "after",  "there", "found",
                                               "shown", "hidden", "solved", "open",  "a",
                                               "b",     "c",     "OPEN_LID"};
  class ListRecorder : public hom::HOMAction {
   public:
    using hom::HOMAction::HOMAction;
    void Execute() override {
      Runs().push_back({GetListName(), nullptr, GetRoom()});
      SetDone(true);
    }
  };
  static std::unique_ptr<hom::HOMAction> MakeListRecorder(hom::HOMItem* item,
                                                          hom::ActionInfo* record,
                                                          hom::HOMRoom* room) {
    return std::make_unique<ListRecorder>(item, record, room);
  }
  static std::unique_ptr<hom::HOMAction> MakeRecorder(hom::HOMItem* item, hom::ActionInfo* record,
                                                      hom::HOMRoom* room) {
    return std::make_unique<Recorder>(item, record, room);
  }
};

}  // namespace action_test
