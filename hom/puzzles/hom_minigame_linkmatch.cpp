/*
 * Runs the round-based link minigames on top of the shared link base. The rounds layer counts
 * solved rounds, fades the lines out after each one and, once any item animation on the nodes has
 * finished, clears the links and loads the next round's layout. Untangle judges a round by testing
 * every pair of lines for a crossing. Link match builds one slot per node home from the layout,
 * scatters the tokens inside the homes' bounding box, and judges a round by finding which token
 * covers each waypoint and whether a line joins the covering tokens at both ends of every layout
 * link.
 */
#include "hom/puzzles/hom_minigame_linkmatch.h"

#include <algorithm>

#include "core/log.h"
#include "core/random_gen.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_item_anim_apply.h"
#include "hom/puzzles/hom_link_graph.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

// ---- rounds -------------------------------------------------------------------------------

void HOMMinigameLinkRounds::LoadData(const MinigameInfo* record) {
  HOMMinigameLinks::LoadData(record);
  // The round count is clamped to at least 1, so a record with 0 or negative rounds, or no data at
  // all, still plays a single round.
  roundCount = std::max(1, data ? data->Rounds : 1);
  // A full counter with fadingOut false is a fade-in; BuildLinks cancels it again for round 0.
  fade.remaining = fade.duration;
  fadingOut = false;
}

void HOMMinigameLinkRounds::LoadParams() {
  HOMMinigameLinks::LoadParams();
  // Any positive FadeNodes parameter turns node fading on; the default of -1 leaves it off.
  FadeNodes = GetParam("FadeNodes", -1.0f) > 0.0f;
}

bool HOMMinigameLinkRounds::IsRoundInRange(int32_t from, int32_t to) {
  // An empty or inverted range (from below 1, or to before from) matches every round. The round is
  // one-based: from 2 to 3 matches roundIndex 1 and 2.
  if (from < 1 || to < from) return true;
  const int32_t round = roundIndex + 1;
  return from <= round && round <= to;
}

bool HOMMinigameLinkRounds::IsBusy() {
  if (nextRoundPending || HOMMinigameLinks::IsBusy()) return true;
  // After the last round the fade no longer keeps the minigame busy, so its ending can go ahead
  // while the lines finish fading.
  if (roundIndex >= roundCount) return false;
  return IsFading();
}

void HOMMinigameLinkRounds::BuildLinks(bool restored) {
  HOMMinigameLinks::BuildLinks(restored);
  ShowRoundItems(roundIndex);
  if (roundIndex == 0) {
    // The first round shows its lines at once: a negative remaining time ends the fade, and the
    // lines are set fully opaque.
    fade.remaining = -1.0f;
    SetLinesAlpha(1.0f, FadeNodes);
  }
}

void HOMMinigameLinkRounds::DropNode(LinkNode* node) {
  HOMMinigameLinks::DropNode(node);
  // Only a drop that solves the round advances it; after the last round roundIndex equals
  // roundCount, which is what IsSolved tests.
  if (!IsRoundSolved()) return;
  ++roundIndex;
  nextRoundPending = roundIndex < roundCount;
  // When the nodes fade along with the lines, the item animation is not applied to them.
  if (nextRoundPending && itemAnim && !FadeNodes) ApplyItemAnimToItems(nodes, itemAnim, false);
  // Every solved round, the last one included, starts a fade-out of the lines.
  fade.remaining = fade.duration;
  fadingOut = true;
  if (nextRoundPending) OnRoundEnd(false, true);
}

void HOMMinigameLinkRounds::Update(float dt) {
  HOMMinigameLinks::Update(dt);
  // While fading, alpha follows the counter's progress, going from 1 to 0 on a fade-out and from 0
  // to 1 on a fade-in; when the counter runs out, the final alpha is set exactly.
  if (IsFading()) {
    fade.Advance(dt);
    if (!IsFading()) {
      if (graph) {
        SetLinesAlpha(fadingOut ? 0.0f : 1.0f, FadeNodes);
        fadingOut = false;
        // After the final round's fade-out, the graph is marked removed once and told that its
        // visibility changed.
        if (roundIndex >= roundCount && !graph->IsRemoved()) {
          graph->SetRemoved(true);
          graph->OnVisibilityChanged();
        }
      }
    } else if (graph) {
      const float progress = fade.GetProgress();
      SetLinesAlpha(fadingOut ? 1.0f - progress : progress, FadeNodes);
    }
  }
  // The next round waits for the fade-out to end and, with an item animation, until it is idle and
  // no node item has pending actions or a busy track 0.
  if (!nextRoundPending || IsFading()) return;
  if (itemAnim) {
    if (itemAnim->IsBusy()) return;
    for (LinkNode* node : nodes) {
      if (!node->item) continue;
      if (!node->item->GetActions().empty() || itemAnim->IsItemBusy(node->item, 0)) return;
    }
  }
  StartNextRound();
}

void HOMMinigameLinkRounds::StartNextRound() {
  nextRoundPending = false;
  ClearLinks();
  // Later rounds load the base layout name plus an underscore and the one-based round number: for
  // base "maze", roundIndex 1 loads "maze_2".
  if (data) LoadLayout(data->Layout + "_" + std::to_string(roundIndex + 1));
  BuildLinks(false);
  // The new round's lines fade in.
  fade.remaining = fade.duration;
  fadingOut = false;
}

// ---- untangle -----------------------------------------------------------------------------

void HOMMinigameUntangle::LoadParams() {
  HOMMinigameLinkRounds::LoadParams();
  // Truncated: 0 and anything down to -0.99 switch the hint off as well.
  DisableHint = static_cast<int32_t>(GetParam("DisableHint", -1.0f)) >= 0;
}

bool HOMMinigameUntangle::IsRoundSolved() {
  // Fewer than two lines cannot cross, and such a round is never counted as solved.
  if (lines.size() < 2) return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = i + 1; j < lines.size(); ++j) {
      if (LinesIntersect(lines[i], lines[j], nullptr)) return false;
    }
  }
  return true;
}

int32_t HOMMinigameUntangle::Hint(int32_t) {
  // For each crossing pair, the hint effect is shown on the first end of the pair's first line, so
  // an item can be flashed once per crossing. The method returns kHintNone in every case.
  if (DisableHint || lines.size() < 2) return kHintNone;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = i + 1; j < lines.size(); ++j) {
      if (!LinesIntersect(lines[i], lines[j], nullptr)) continue;
      if (room && lines[i]->a->item) room->ShowHintFX(lines[i]->a->item, 0);
    }
  }
  return kHintNone;
}

// ---- link match ---------------------------------------------------------------------------

HOMMinigameLinkMatch::~HOMMinigameLinkMatch() { DeleteSlots(); }

void HOMMinigameLinkMatch::DeleteSlots() {
  for (LinkMatchSlot* slot : slots) delete slot;
  slots.clear();
}

void HOMMinigameLinkMatch::BuildLinks(bool restored) {
  HOMMinigameLinkRounds::BuildLinks(restored);
  // Slots are rebuilt for each round, after the base has built the nodes.
  DeleteSlots();
  if (!layout) return;
  // The box starts inverted at (1,1)-(0,0), so the first home replaces both corners.
  Vec2 low(1.0f, 1.0f);
  Vec2 high(0.0f, 0.0f);
  for (LinkNode* node : nodes) {
    if (!node->item || !node->home) continue;
    auto* slot = new LinkMatchSlot();
    slot->waypoint = node->home;
    layout->GetLinks(node->home, slot->links);
    slots.push_back(slot);
    const Vec2& p = node->home->Pos;
    low = Vec2(std::min(low.x, p.x), std::min(low.y, p.y));
    high = Vec2(std::max(high.x, p.x), std::max(high.y, p.y));
  }
  for (LinkNode* node : nodes) {
    if (!node->item) continue;
    // Each token is dropped at a random point in the homes' bounding box, then pushed away from
    // the others and kept inside the bounds.
    node->item->SetPosition(RandomGen::Instance().RandomVec2Between(low, high), true);
    PushNodeApart(node, true);
    KeepItemInBounds(node->item);
  }
  UpdateLines(nullptr);
}

bool HOMMinigameLinkMatch::IsRoundSolved() {
  if (slots.empty()) return false;
  std::vector<LinkNode*> used;
  for (LinkMatchSlot* slot : slots) {
    // Coverage is found again on every test. Each slot takes the first not-yet-used node whose
    // item covers the waypoint, so a token covers at most one slot; any uncovered slot fails the
    // round.
    slot->covering = nullptr;
    for (LinkNode* node : nodes) {
      if (!node->item || std::find(used.begin(), used.end(), node) != used.end()) continue;
      if (!node->item->HitTest(slot->waypoint->Pos)) continue;
      slot->covering = node;
      used.push_back(node);
      break;
    }
    if (!slot->covering) return false;
  }
  // Then every layout link of every slot must be realised by a line between the covering tokens.
  for (LinkMatchSlot* slot : slots) {
    for (HOMLink* link : slot->links) {
      if (!IsLinkRealised(slot, link)) return false;
    }
  }
  return true;
}

bool HOMMinigameLinkMatch::IsLinkRealised(const LinkMatchSlot* slot, const HOMLink* link) const {
  if (!slot || !slot->covering || !slot->waypoint || !link || !link->from || !link->to) {
    VLOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
    return false;
  }
  // The link's two ends are looked up by waypoint among the slots, and the first two matches in
  // slot order are used.
  const LinkMatchSlot* first = nullptr;
  const LinkMatchSlot* second = nullptr;
  for (const LinkMatchSlot* s : slots) {
    if (s->waypoint != link->from && s->waypoint != link->to) continue;
    if (!first) {
      first = s;
    } else {
      second = s;
      break;
    }
  }
  // A link with an end waypoint that has no slot is never realised.
  if (!first || !second) return false;
  return FindLine(first->covering, second->covering) != nullptr;
}

void HOMMinigameLinkMatch::AutoSolve() {
  for (LinkNode* node : nodes) {
    if (!node->item || !node->home) continue;
    // The position is the top-left corner, so subtracting half the size centres the token on its
    // home. Example: size (0.1,0.1) and home (0.5,0.5) give position (0.45,0.45).
    node->item->SetPosition(node->home->Pos - node->item->GetSize() * 0.5f, true);
  }
  UpdateLines(nullptr);
  // Marking every round as done makes IsSolved true without another win test.
  roundIndex = roundCount;
}

void HOMMinigameLinkMatch::DrawItemAnim(const Vec2& offset, float scale) {
  HOMMinigameLinks::DrawItemAnim(offset, scale);
  // The layout's debug view is a developer's.
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (layout && options && options->IsDeveloperMode()) layout->Draw(offset, scale);
}

}  // namespace hom
