// Inventories over a small table of made-up item records, and an inventory bar panel of
// slot widgets laid out in a row.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "doubles/fake_content.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_records.h"
#include "ui/ui_widget.h"

namespace inventory_test {

class FakeItemRecord : public hom::ItemRecordView {
 public:
  FakeItemRecord(std::string name, hom::InventoryItemTraits traits)
      : name_(std::move(name)), traits(traits) {}
  const std::string& GetName() const override { return name_; }
  int GetGroupCount() const override { return 0; }
  std::string GetGroupName(int) const override { return ""; }
  bool DisablesGenericSound() const override { return false; }

 private:
  std::string name_;

 public:
  hom::InventoryItemTraits traits;
};

inline std::map<std::string, std::unique_ptr<FakeItemRecord>>& FakeItemTable() {
  static std::map<std::string, std::unique_ptr<FakeItemRecord>> table;
  return table;
}

inline const hom::ItemRecordView* FakeItemLookup(const std::string& name) {
  auto it = FakeItemTable().find(name);
  return it == FakeItemTable().end() ? nullptr : it->second.get();
}

inline hom::InventoryItemTraits FakeItemTraits(const hom::ItemRecordView* record) {
  return static_cast<const FakeItemRecord*>(record)->traits;
}

inline std::vector<std::string>& LoggedLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline bool KeepLogLine(const char* line) {
  LoggedLines().emplace_back(line);
  return true;
}

// max quantity, reuse quantity, multi-item.
inline hom::InventoryItemTraits Traits(int32_t max, int32_t reuse = 1, bool multi = false) {
  hom::InventoryItemTraits t;
  t.maxQuantity = max;
  t.reuseQuantity = reuse;
  t.isMultiItem = multi;
  return t;
}

class InventoryTest : public ::testing::Test {
 protected:
  InventoryTest() {
    FakeItemTable().clear();
    LoggedLines().clear();
    content_.findItem = &FakeItemLookup;
    content_.traits = &FakeItemTraits;
    Log::Instance().lineCallback = &KeepLogLine;
  }
  ~InventoryTest() override {
    inventory.SetupPanel(nullptr, 0);
    FakeItemTable().clear();
  }

  void Record(const std::string& name, hom::InventoryItemTraits traits) {
    FakeItemTable()[name] = std::make_unique<FakeItemRecord>(name, traits);
  }

  bool Logged(const std::string& text) const {
    for (const std::string& line : LoggedLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // A panel of count slots in a row (each with its quantity and icon widgets) and the two
  // arrows; slot i (from 1) covers x in [0.1 i, 0.1 i + 0.08], y in [0.9, 0.98].
  ui::UIWidget* MakePanel(int count) {
    panel_ = std::make_unique<ui::UIWidget>(nullptr, "inventory");
    panel_->size = Vec2(1.0f, 1.0f);
    for (int i = 1; i <= count; ++i) {
      const std::string base = "inv_slot" + std::to_string(i);
      ui::UIWidget* slot = Child(panel_.get(), base, Vec2(0.1f * i, 0.9f));
      Child(slot, base + "_quantity", Vec2(0.1f * i, 0.9f));
      Child(slot, base + "_icon", Vec2(0.1f * i, 0.9f));
    }
    Child(panel_.get(), "inv_left_arrow", Vec2(0.0f, 0.9f));
    Child(panel_.get(), "inv_right_arrow", Vec2(0.9f, 0.9f));
    return panel_.get();
  }

  // The panel's screen goes away, its widgets with it.
  void DeletePanel() { panel_.reset(); }

  static Vec2 SlotPoint(int number) { return Vec2(0.1f * number + 0.04f, 0.94f); }

  // Names of the records the slots show, "-" for an empty slot.
  std::string Shown() const {
    std::string out;
    for (int32_t i = 0; i < inventory.GetSlotCount(); ++i) {
      const hom::HOMInventoryEntry* e = inventory.GetSlot(i)->entry;
      out += (i ? " " : "") + (e && e->record ? e->record->GetName() : std::string("-"));
    }
    return out;
  }

  std::string QuantityText(int number) const {
    return inventory.GetSlot(number - 1)->quantityWidget->GetText();
  }

  test_doubles::FakeContent content_;
  hom::HOMInventory inventory;

 private:
  static ui::UIWidget* Child(ui::UIWidget* parent, const std::string& name, const Vec2& pos) {
    auto* w = new ui::UIWidget(parent, name);
    w->position = pos;
    w->size = Vec2(0.08f, 0.08f);
    parent->AddChild(w);
    return w;
  }

  std::unique_ptr<ui::UIWidget> panel_;
};

}  // namespace inventory_test
