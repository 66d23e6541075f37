#include "hom/room/hom_room.h"

#include <algorithm>

#include "core/screen_metrics.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_layout.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"

namespace hom {

HOMItemList::HOMItemList(bool ownsItems, size_t capacity) : ownsItems_(ownsItems) {
  list_.reserve(capacity);
}

HOMItemList::~HOMItemList() {
  // Queued additions were never in the list; an owning list still owns them.
  if (ownsItems_) {
    for (HOMItem* item : pendingAdds_) delete item;
  }
  pendingAdds_.clear();
  Clear();
}

void HOMItemList::AddToItemList(HOMItem* item) {
  if (!item) return;
  if (iterating_) {
    pendingAdds_.push_back(item);
  } else {
    list_.push_back(item);
  }
}

bool HOMItemList::Remove(HOMItem* item, bool del) {
  if (!item) return false;
  size_t index = 0;
  if (!Contains(item, &index)) return false;
  if (iterating_) {
    pendingRemovals_.emplace_back(item, del);
    return true;
  }
  list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
  if (ownsItems_ && del) delete item;
  return true;
}

void HOMItemList::EndIteration() {
  if (!iterating_) return;
  iterating_ = false;
  std::vector<HOMItem*> adds;
  adds.swap(pendingAdds_);
  for (HOMItem* item : adds) list_.push_back(item);
  std::vector<std::pair<HOMItem*, bool>> removals;
  removals.swap(pendingRemovals_);
  for (const auto& r : removals) Remove(r.first, r.second);
}

bool HOMItemList::Contains(const HOMItem* item, size_t* index) const {
  for (size_t i = list_.size(); i > 0; --i) {
    if (list_[i - 1] == item) {
      if (index) *index = i - 1;
      return true;
    }
  }
  return false;
}

void HOMItemList::Clear() {
  std::vector<HOMItem*> items;
  items.swap(list_);
  if (ownsItems_) {
    for (HOMItem* item : items) delete item;
  }
}

HOMRoom::HOMRoom() {
  SetSize(0, 0);
}

HOMRoom::~HOMRoom() {
  // The layout forgets items as they go, so it goes last.
  Items.Clear();
  SetAside.Clear();
  delete Layout;
  Layout = nullptr;
  HoveredItem = nullptr;
}

bool HOMRoom::CanScroll() {
  return Info && Info->CanScroll;
}

bool HOMRoom::CanMouseScroll() {
  return Info && Info->CanMouseScroll;
}

float HOMRoom::GetScrollThreshold() {
  return Info ? Info->ScrollThreshold : 0.1f;
}

float HOMRoom::GetScrollSpeed() {
  return Info ? Info->ScrollSpeed : 1.5f;
}

void HOMRoom::GetScrollBounds(Vec2& lower, Vec2& upper) {
  lower = ScrollMin;
  upper = ScrollMax;
}

bool HOMRoom::IsEditing() {
  return false;
}

bool HOMRoom::CanHintItem(HOMItem*) {
  return true;
}

bool HOMRoom::CanCombine(HOMItem* item, const std::string& otherName, int32_t) {
  if (!item || otherName.empty() || !item->GetRecord()) return false;
  const CombinationInfo* combination =
      CombinationData::Instance().FindCombination(otherName, item->GetRecord()->Name);
  if (!combination) return false;
  HOMGameRMS* rms = HOMGameRMS::Instance();
  if (!combination->Prerequisite.empty() && rms) {
    return rms->TestKeywords(combination->Prerequisite, false);
  }
  return true;
}

void HOMRoom::StopItemEffects(const std::string&, HOMItem*, int32_t) {}

void HOMRoom::ShowSparkleFX(HOMItem*) {}

void HOMRoom::SetSize(int32_t width, int32_t height) {
  Width = width > 0 ? width : static_cast<int32_t>(ScreenMetrics.width);
  Height = height > 0 ? height : static_cast<int32_t>(ScreenMetrics.height);
  InvWidth = 1.0f / static_cast<float>(Width);
  InvHeight = 1.0f / static_cast<float>(Height);
  Aspect = static_cast<float>(Width) / static_cast<float>(Height);
}

background::BGScene* HOMRoom::GetSelectedBackground() const {
  if (Backgrounds.empty()) return nullptr;
  return Backgrounds[SelectedBackground % Backgrounds.size()];
}

void HOMRoom::RemoveBackground(background::BGScene* scene) {
  Backgrounds.erase(std::remove(Backgrounds.begin(), Backgrounds.end(), scene), Backgrounds.end());
}

}  // namespace hom
