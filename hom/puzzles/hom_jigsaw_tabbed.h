// The tabbed jigsaw: a jigsaw whose targets lie on tabs, room items that slide between an
// active and an inactive position. A piece snaps only while its tab is active and at rest,
// then rides along as a child item of the tab's item; trigger items switch tabs. The class
// leaves ArrangeTabs to a subclass, which sets the tabs' positions and first states.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/named_set.h"
#include "hom/puzzles/hom_jigsaw.h"

namespace hom {

struct JigsawTab {
  std::string name;
  HOMItem* item = nullptr;
  Vec2 activePosition{0.0f, 0.0f};
  Vec2 inactivePosition{0.0f, 0.0f};
  math::Counter slide{1.0f, -1.0f};  // remaining below 0: at rest
  bool active = false;
};

struct JigsawTabTrigger {
  HOMItem* item = nullptr;
  std::string tabName;
};

class HOMMinigameTabbedJigsaw : public HOMMinigameJigsaw {
 public:
  explicit HOMMinigameTabbedJigsaw(HOMRoom* room) : HOMMinigameJigsaw(room) {}
  ~HOMMinigameTabbedJigsaw() override;

  bool CanSkip() override;
  void LoadData(const MinigameInfo* record) override;
  void LoadParams() override;
  void End() override;
  void Update(float dt) override;
  void AutoSolve() override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t value) override;
  void OnItemCorrect(HOMItem* item, bool playSound) override;
  bool CanDragPiece(JigsawItemRecord* record) override;
  bool IsPieceCorrect(JigsawItemRecord* record) override;
  void BuildPieces() override;
  void ShufflePieces() override;
  void RefreshPieces(bool announce) override;
  void ReadPieceData(JigsawItemRecord* record, const std::string& head,
                     const std::string& inner) override;
  bool SkipListEntry(HOMItem* item, const ItemListEntry* entry) override;
  bool AnimateAutoSolve() override { return false; }

  virtual void RejectPiece(HOMItem* item, int32_t word);
  virtual void SetTabActive(const std::string& name, bool active, bool immediate);
  virtual void AddTab(HOMItem* item, const std::string& name, bool active);
  virtual void AddTrigger(HOMItem* item, const std::string& tabName);
  virtual void ToggleTab(JigsawTabTrigger* trigger);
  virtual void ArrangeTabs() = 0;
  virtual void UpdateTab(JigsawTab* tab, float dt);
  virtual void ApplyTabState(JigsawTab* tab, bool immediate);
  virtual bool IsTabMoving(const JigsawTab* tab) const;

  JigsawTab* FindTab(const std::string& name) const;
  JigsawTabTrigger* FindTrigger(const std::string& tabName) const;
  void ClearTabs();

  num::NamedSet<JigsawTab*> tabs{true};
  std::vector<JigsawTab*> tabList;  // the same tabs in the item list's order
  std::vector<std::unique_ptr<JigsawTabTrigger>> triggers;
  bool slaveTriggers = false;
  bool exclusiveTriggers = false;
  bool settingUp = false;
};

}  // namespace hom
