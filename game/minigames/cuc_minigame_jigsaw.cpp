/*
 * The game-side jigsaw family and its piece animation, registered by RegisterCucJigsawKinds. The
 * jigsaw and the multisquare call the subgame item helper's Begin before the framework's Begin,
 * and its Complete with their items before the base OnComplete. The two multi kinds chain to the
 * next game only when that game's row has the same type. CucItemAnimJigsaw hides each announced
 * piece; on its first Update it places every piece one unit out from the pieces' mean centre and
 * moves it back over kFlightSeconds, dropping each entry as it lands.
 */
#include "game/minigames/cuc_minigame_jigsaw.h"

#include <algorithm>
#include <cmath>

#include "core/string_util.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_item.h"

namespace hom {

namespace {

HOMMinigameBase* MakeJigsaw(HOMRoom* room) { return new CucMinigameJigsaw(room); }
HOMMinigameBase* MakeMultijigsaw(HOMRoom* room) { return new CucMinigameMultijigsaw(room); }
HOMMinigameBase* MakeMultisquare(HOMRoom* room) { return new CucMinigameMultisquare(room); }
HOMMinigameItemAnim* MakeJigsawAnim(HOMMinigameBase* minigame) {
  return new CucItemAnimJigsaw(minigame);
}

// The chaining of the multi kinds: the next game of the same type takes this one's place in
// the holder. The holder deletes this minigame on the way, so nothing may touch it after.
bool ChainSameType(HOMMinigameBase& minigame, const std::string& name, const char* type) {
  const MinigameInfo* record = MinigameData::Instance().Find(name);
  // An unknown name, a different type (compared case-insensitively) or no holder returns false and
  // closes nothing.
  if (!record || !util::EqualsNoCase(record->Type, type) || !minigame.holder) return false;
  // The holder is copied out first because ChangeData deletes this minigame.
  HOMMinigameHolder* holder = minigame.holder;
  // The panel is closed before the swap, while the minigame still exists.
  if (minigame.ui) minigame.ui->Close();
  holder->ChangeData(name, true);
  return true;
}

}  // namespace

// ---- jigsaw ---------------------------------------------------------------------------------

CucMinigameJigsaw::~CucMinigameJigsaw() = default;

void CucMinigameJigsaw::Begin() {
  // The subgame helper runs before the framework's Begin.
  subgame_.Begin(*this);
  HOMMinigameJigsaw::Begin();
}

std::vector<HOMItem*> CucMinigameJigsaw::PieceItems() const {
  std::vector<HOMItem*> items;
  for (const auto& piece : pieces) items.push_back(piece->item);
  return items;
}

void CucMinigameJigsaw::OnComplete() {
  // True here; the multisquare passes false.
  subgame_.Complete(*this, PieceItems(), true);
  HOMMinigameBase::OnComplete();
}

CucMinigameMultijigsaw::~CucMinigameMultijigsaw() = default;

bool CucMinigameMultijigsaw::ContinueWith(const std::string& name, const std::string&) {
  return ChainSameType(*this, name, "multijigsaw");
}

// ---- multisquare ----------------------------------------------------------------------------

CucMinigameMultisquare::~CucMinigameMultisquare() = default;

void CucMinigameMultisquare::Begin() {
  subgame_.Begin(*this);
  HOMMinigameCombi::Begin();
}

void CucMinigameMultisquare::OnComplete() {
  std::vector<HOMItem*> items;
  // Null parts stay as null entries, so the list lines up with parts.
  for (const CombiPart* part : parts) items.push_back(part ? part->item : nullptr);
  subgame_.Complete(*this, items, false);
  HOMMinigameBase::OnComplete();
}

bool CucMinigameMultisquare::ContinueWith(const std::string& name, const std::string&) {
  return ChainSameType(*this, name, "multisquare");
}

// ---- piece animation ------------------------------------------------------------------------

CucItemAnimJigsaw::~CucItemAnimJigsaw() = default;

bool CucItemAnimJigsaw::ShowItem(HOMItem* item, int32_t, int32_t) {
  if (!item) return false;
  AddItem(item);
  return true;
}

void CucItemAnimJigsaw::AddItem(HOMItem* item) {
  if (!item) return;
  auto entry = std::make_unique<Entry>();
  entry->item = item;
  // Visibility is only changed and announced for a piece not yet removed.
  if (!item->IsRemoved()) {
    item->SetRemoved(true);
    item->OnVisibilityChanged();
  }
  entries.push_back(std::move(entry));
  running = true;
}

void CucItemAnimJigsaw::RemoveItem(HOMItem* item) {
  // Only the first entry for the item is erased.
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if ((*it)->item == item) {
      entries.erase(it);
      return;
    }
  }
}

Vec2 CucItemAnimJigsaw::FlightDirection(const Vec2& position, const Vec2& centre) {
  const Vec2 d = position - centre;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // A zero vector has no direction to normalise: such a piece comes from above, so every
  // flight still starts off its place and ends.
  if (!(length > 0.0f)) return Vec2(0.0f, -1.0f);
  return Vec2(d.x / length, d.y / length);
}

void CucItemAnimJigsaw::Update(float dt) {
  if (!running) return;
  if (!started) {
    // Nothing left to fly: no centre to take a mean for.
    if (entries.empty()) return;
    started = true;
    Vec2 centre(0.0f, 0.0f);
    for (const auto& e : entries) {
      // The centre is the mean of the piece centres: pieces centred at (0,0) and (2,0) give (1,0).
      centre += e->item->GetPosition(true) + e->item->GetSize() * 0.5f;
    }
    centre = centre * (1.0f / static_cast<float>(entries.size()));
    for (const auto& e : entries) {
      HOMItem* item = e->item;
      e->to = item->GetPosition(true);
      // Measured from the piece's position, not its centre: a piece at (0,0) with centre (1,0)
      // starts at (-1,0).
      e->from = e->to + FlightDirection(e->to, centre);
      e->counter.duration = kFlightSeconds;
      e->counter.remaining = kFlightSeconds;
      // Pieces appear at their start this update; movement begins with the next one.
      item->SetPosition(e->from, true);
      if (item->IsRemoved()) {
        item->SetRemoved(false);
        item->OnVisibilityChanged();
      }
    }
    return;
  }
  // The page-flip panel holds the pieces while its page turns.
  if (minigame && minigame->ui && minigame->ui->IsBusy()) return;
  // Walking backwards lets erasing an entry skip none of the rest.
  for (size_t i = entries.size(); i-- > 0;) {
    Entry& e = *entries[i];
    e.counter.Advance(dt);
    // While time remains the piece moves by progress; once it runs out the piece snaps home and
    // its entry goes, and IsBusy turns false with the last one.
    if (e.counter.remaining >= 0.0f) {
      const float t = e.counter.GetProgress();
      e.item->SetPosition(e.from + (e.to - e.from) * t, true);
      continue;
    }
    e.item->SetPosition(e.to, true);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void RegisterCucJigsawKinds() {
  HOMMinigameTypeRegistry& types = HOMMinigameTypeRegistry::Instance();
  types.Add("multisquare", &MakeMultisquare, true);
  types.Add("multijigsaw", &MakeMultijigsaw, true);
  types.Add("jigsaw", &MakeJigsaw, true);
  HOMItemAnimFactory::Instance().Add("jigsaw", &MakeJigsawAnim, true);
}

}  // namespace hom
