/*
 * Implements the "combo" kind, which runs several item animations at once. Its parameter is a
 * "+"-separated list of kind texts, each made by the item-animation factory. A handled request is
 * offered to the parts from the last to the first, and the first part that accepts it ends the
 * search. Busy state, release and the flag setters reach every part, and lookups return the first
 * hit in list order. Update stops and removes each part once it reports finished.
 */
#include "hom/minigame/hom_item_anim_combo.h"

#include <algorithm>

#include "core/string_util.h"

namespace hom {

HOMItemAnimCombo::~HOMItemAnimCombo() = default;

void HOMItemAnimCombo::Start() {
  // For example, "combo[scale+fade]" gives "scale" and "fade" as parts. A text the factory cannot
  // make is skipped, and each part is started once made, with its param already set.
  for (const std::string& spec : util::Tokenize(param, "+", true, "[]")) {
    HOMMinigameItemAnim* made = HOMItemAnimFactory::Instance().Create(spec, minigame);
    if (!made) continue;
    made->Start();
    parts.emplace_back(made);
  }
}

template <typename Fn>
bool HOMItemAnimCombo::Offer(Fn fn) {
  // Going backwards gives later parts priority. With "scale+fade", ShowItem reaches fade first;
  // since fade handles it, scale never sees it.
  for (size_t i = parts.size(); i-- > 0;) {
    if (fn(*parts[i])) return true;
  }
  return false;
}

void HOMItemAnimCombo::Stop() {
  // Parts are stopped in reverse list order, matching the order in which requests are offered.
  for (size_t i = parts.size(); i-- > 0;) parts[i]->Stop();
}

bool HOMItemAnimCombo::IsBusy() {
  // The combo stays busy while any part is busy, and stops being busy once it has no parts.
  return std::any_of(parts.begin(), parts.end(), [](const auto& p) { return p->IsBusy(); });
}

bool HOMItemAnimCombo::IsItemBusy(HOMItem* item, int32_t extra) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](const auto& p) { return p->IsItemBusy(item, extra); });
}

void HOMItemAnimCombo::Update(float seconds) {
  // The backward walk keeps the erase at i from shifting parts not yet visited.
  for (size_t i = parts.size(); i-- > 0;) {
    parts[i]->Update(seconds);
    if (!parts[i]->finished) continue;
    parts[i]->Stop();
    // A finished part is stopped before it is removed, as the base class requires before deletion.
    // The combo's own finished flag is never set here.
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void HOMItemAnimCombo::Draw(const Vec2& offset, float scale) {
  for (size_t i = parts.size(); i-- > 0;) parts[i]->Draw(offset, scale);
}

void HOMItemAnimCombo::DrawTop(const Vec2& offset, float scale) {
  for (size_t i = parts.size(); i-- > 0;) parts[i]->DrawTop(offset, scale);
}

void HOMItemAnimCombo::DrawOverlay(const Vec2& offset, float scale) {
  for (size_t i = parts.size(); i-- > 0;) parts[i]->DrawOverlay(offset, scale);
}

bool HOMItemAnimCombo::ShowItem(HOMItem* item, int32_t value, int32_t extra) {
  return Offer([&](HOMMinigameItemAnim& p) { return p.ShowItem(item, value, extra); });
}

bool HOMItemAnimCombo::HideItem(HOMItem* item, int32_t value, int32_t extra) {
  return Offer([&](HOMMinigameItemAnim& p) { return p.HideItem(item, value, extra); });
}

bool HOMItemAnimCombo::RestoreItem(HOMItem* item, int32_t extra) {
  return Offer([&](HOMMinigameItemAnim& p) { return p.RestoreItem(item, extra); });
}

bool HOMItemAnimCombo::TakeItem(HOMItem* item, int32_t extra) {
  return Offer([&](HOMMinigameItemAnim& p) { return p.TakeItem(item, extra); });
}

bool HOMItemAnimCombo::MoveItem(HOMItem* item, float x, float y, HOMItem* partner,
                                HOMWaypoint* waypoint) {
  return Offer([&](HOMMinigameItemAnim& p) { return p.MoveItem(item, x, y, partner, waypoint); });
}

bool HOMItemAnimCombo::OnItemCorrect(HOMItem* item, int32_t extra) {
  return Offer([&](HOMMinigameItemAnim& p) { return p.OnItemCorrect(item, extra); });
}

bool HOMItemAnimCombo::OnItemWrong(HOMItem* item, int32_t extra) {
  return Offer([&](HOMMinigameItemAnim& p) { return p.OnItemWrong(item, extra); });
}

bool HOMItemAnimCombo::SwapItems(HOMItem* itemA, HOMItem* itemB, bool flagA, bool flagB,
                                 const Vec2* posA, const Vec2* posB, int32_t a7, int32_t a8) {
  return Offer([&](HOMMinigameItemAnim& p) {
    return p.SwapItems(itemA, itemB, flagA, flagB, posA, posB, a7, a8);
  });
}

bool HOMItemAnimCombo::SetItemImage(HOMItem* item, const std::string& image, int32_t a3,
                                    int32_t a4) {
  return Offer([&](HOMMinigameItemAnim& p) { return p.SetItemImage(item, image, a3, a4); });
}

bool HOMItemAnimCombo::SetItemImageFlagged(HOMItem* item, const std::string& image, bool flag,
                                           int32_t a4, int32_t a5) {
  return Offer(
      [&](HOMMinigameItemAnim& p) { return p.SetItemImageFlagged(item, image, flag, a4, a5); });
}

bool HOMItemAnimCombo::RotateItem(HOMItem* item, float fromAngle, float toAngle, float pivotX,
                                  float pivotY, bool flag, int32_t a7) {
  return Offer([&](HOMMinigameItemAnim& p) {
    return p.RotateItem(item, fromAngle, toAngle, pivotX, pivotY, flag, a7);
  });
}

bool HOMItemAnimCombo::ExtraHook1(HOMItem* item, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                  int32_t a6, int32_t a7) {
  return Offer(
      [&](HOMMinigameItemAnim& p) { return p.ExtraHook1(item, a2, a3, a4, a5, a6, a7); });
}

bool HOMItemAnimCombo::ExtraHook2(HOMItem* item, int32_t a2, int32_t a3) {
  return Offer([&](HOMMinigameItemAnim& p) { return p.ExtraHook2(item, a2, a3); });
}

void HOMItemAnimCombo::ReleaseItem(HOMItem* item, int32_t extra) {
  // Unlike the offered requests, a release reaches every part and has no answer to stop on.
  for (size_t i = parts.size(); i-- > 0;) parts[i]->ReleaseItem(item, extra);
}

void HOMItemAnimCombo::SetMatchEffect(bool on) {
  // The combo keeps its own flag as well, so its base state matches that of its parts.
  HOMMinigameItemAnim::SetMatchEffect(on);
  for (auto& part : parts) part->SetMatchEffect(on);
}

void HOMItemAnimCombo::SetActive(bool on) {
  HOMMinigameItemAnim::SetActive(on);
  for (auto& part : parts) part->SetActive(on);
}

void HOMItemAnimCombo::SetMinigameFlag(bool on) {
  HOMMinigameItemAnim::SetMinigameFlag(on);
  for (auto& part : parts) part->SetMinigameFlag(on);
}

void* HOMItemAnimCombo::GetExtension(int32_t id) {
  // The first part with an extension for the id wins, in list order, the opposite of the order
  // requests are offered in.
  for (auto& part : parts) {
    if (void* found = part->GetExtension(id)) return found;
  }
  return nullptr;
}

HOMMinigameItemAnim::ItemEvent* HOMItemAnimCombo::GetEvent(int32_t index) {
  for (auto& part : parts) {
    if (ItemEvent* found = part->GetEvent(index)) return found;
  }
  return nullptr;
}

bool HOMItemAnimCombo::HoldsItem(HOMItem* item, int32_t kind) {
  for (auto& part : parts) {
    if (part->HoldsItem(item, kind)) return true;
  }
  return false;
}

HOMMinigameItemAnim* CreateComboAnim(HOMMinigameBase* minigame) {
  // This is the creator registered under the "combo" name.
  return new HOMItemAnimCombo(minigame);
}

}  // namespace hom
