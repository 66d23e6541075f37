// Hidden-object minigames over the minigame fixture's parent room: a panel that keeps what the
// minigame tells it, item lists and groups written into "infos/", and a fixed random source.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/random_sources.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom_minigame_fixture.h"

namespace ho_test {

// Answers of the fixed random source, used in turn; 0 once they run out.
inline std::vector<int32_t>& FixedRandoms() {
  static std::vector<int32_t> values;
  return values;
}

inline int32_t FixedRandom() {
  std::vector<int32_t>& values = FixedRandoms();
  if (values.empty()) return 0;
  const int32_t value = values.front();
  values.erase(values.begin());
  return value;
}

// What the minigame told its panel.
class RecordingPanel : public hom::HOMMinigameUIBase {
 public:
  RecordingPanel() : HOMMinigameUIBase(nullptr, nullptr) {}
  void Load() override {}
  void Open() override { ++opens; }
  void Close() override {}
  bool ShowsItemList() override { return true; }
  void SetItemList(hom::MinigameListRecord** records, int32_t count, bool) override {
    lines.clear();
    for (int32_t i = 0; i < count; ++i) lines.push_back(*records[i]);
    ++lists;
  }
  bool AcceptsEntry(const void* record) override { return record != refused; }
  void OnItemHinted(const std::string& name) override { hinted.push_back(name); }
  void OnItemWrong(hom::HOMItem* item) override { wrong.push_back(item); }

  // The shown line with the key, or null.
  const hom::MinigameListRecord* Line(const std::string& key) const {
    for (const auto& line : lines) {
      if (line.key == key) return &line;
    }
    return nullptr;
  }

  std::vector<hom::MinigameListRecord> lines;
  int lists = 0;
  int opens = 0;
  const void* refused = nullptr;
  std::vector<std::string> hinted;
  std::vector<hom::HOMItem*> wrong;
};

class HOTest : public minigame_test::MinigameTest {
 protected:
  HOTest() {
    FixedRandoms().clear();
    testing_support::UseMinigameRandom(&FixedRandom);
  }
  ~HOTest() override { minigames_.clear(); }

  void ItemLists(const std::string& records) {
    dir_.Write("infos/itemlist.lua", "ItemList = {" + records + "}");
  }
  void Groups(const std::string& records) {
    dir_.Write("infos/groups.lua", "Groups = {" + records + "}");
  }
  void Difficulty(const std::string& records) {
    dir_.Write("infos/difficulty.lua", "Difficulty = {" + records + "}");
    hom::DifficultyData::Instance().Reload();
  }

  // A minigame of the class over the parent room, loaded with the record of the name, with
  // the recording panel; found items leave at once (no found transition of that name).
  template <typename T = hom::HOMMinigameHO>
  T* Load(const std::string& name, bool withPanel = true) {
    auto made = std::make_unique<T>(parent_);
    T* minigame = made.get();
    if (withPanel) minigame->ui = &panel_;
    minigame->LoadData(hom::MinigameData::Instance().Find(name));
    minigames_.push_back(std::move(made));
    return minigame;
  }

  // A room item with the record of its name.
  hom::HOMItem* Put(const std::string& name) { return AddItem(parent_, name); }

  static int32_t Click(hom::HOMMinigameHO* minigame, hom::HOMItem* item) {
    hom::HOMMinigameClick click;
    click.item = item;
    return minigame->OnClick(click);
  }

  static std::vector<std::string> EntryNames(const hom::HOMMinigameHO* minigame) {
    std::vector<std::string> names;
    for (const auto* entry : minigame->items) {
      names.push_back(entry->info ? entry->info->Name : std::string("?"));
    }
    return names;
  }

  RecordingPanel panel_;
  std::vector<std::unique_ptr<hom::HOMMinigameBase>> minigames_;
};

}  // namespace ho_test
