/*
 * Adds two sets of rules on top of the base jigsaw. The ordered variant reads BlockedBy name lists
 * into each piece record. A piece with a non-empty list can neither be dragged nor count as
 * correct, and each placed piece strikes its name from the lists of the loose pieces, both in
 * OnItemCorrect and in the repeated passes of AutoSolve. The multi-round variant adds a round
 * number per piece and a currentRound: pieces of other rounds are locked, and entries marked Bg
 * are kept aside in roundItems as background items. Once every loose piece belongs to another
 * round, AdvanceRound moves on by one and swaps which backgrounds show.
 */
#include "hom/puzzles/hom_jigsaw_ordered.h"

#include <algorithm>
#include <cstdlib>

#include "core/string_util.h"
#include "hom/data/hom_data_lists.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// Tokens separated by "|", a bracketed part kept whole ("BlockedBy[a|b]").
std::vector<std::string> OrderedJigsawTokens(const std::string& text) {
  return util::Tokenize(text, "|", true, "[]");
}

// Reads leading decimal digits, so value "2" from "Round[2]" gives 2; text without leading digits
// gives 0.
int32_t OrderedJigsawRoundValue(const std::string& text) {
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// ---- ordered ------------------------------------------------------------------------------

bool HOMMinigameOrderedJigsaw::IsBlocked(const JigsawItemRecord* record) {
  // Only ordered records, multi-round ones included, can be blocked; any other record counts as
  // free, and a piece stays blocked while at least one name remains in its list.
  const auto* r = dynamic_cast<const OrderedJigsawRecord*>(record);
  return r && !r->blockedBy.empty();
}

JigsawItemRecord* HOMMinigameOrderedJigsaw::CreatePieceRecord() {
  return new OrderedJigsawRecord();
}

void HOMMinigameOrderedJigsaw::ReadPieceData(JigsawItemRecord* record, const std::string& head,
                                             const std::string& inner) {
  // The base jigsaw reading runs first; this override only adds the BlockedBy clause.
  HOMMinigameJigsaw::ReadPieceData(record, head, inner);
  auto* r = dynamic_cast<OrderedJigsawRecord*>(record);
  if (!r) return;
  std::string clauseHead = head;
  std::string clauseInner = inner;
  // With CustomCorrectSprite or on a decoy, the clause is looked for inside the brackets: inner
  // "BlockedBy[a:b]" splits into head "BlockedBy" and inner "a:b".
  if ((customCorrectSprite || r->decoy) && !inner.empty()) {
    util::SplitEnclosed(inner, '[', ']', clauseHead, clauseInner);
  }
  // The clause name must match exactly, case included; any other clause adds nothing here.
  if (clauseHead != "BlockedBy") return;
  // Names may be split by ':', ',' or '|', so "a:b,c" blocks the piece until a, b and c are all
  // placed; repeated names are kept, and RemoveBlocker strikes every copy at once.
  for (const std::string& name : util::Tokenize(clauseInner, ":,|")) r->blockedBy.push_back(name);
}

void HOMMinigameOrderedJigsaw::BuildPieces() {
  // Set before the base build runs, so that build already sees it.
  alwaysReshuffle = true;
  HOMMinigameJigsaw::BuildPieces();
}

void HOMMinigameOrderedJigsaw::RemoveBlocker(const std::string& name) {
  for (const auto& p : pieces) {
    auto* r = dynamic_cast<OrderedJigsawRecord*>(p.get());
    // Records without an item or already placed are left alone; only loose pieces still wait.
    if (!r || !r->item || r->placed) continue;
    // Erase-remove drops every copy of the exact name; a name not in the list changes nothing.
    r->blockedBy.erase(std::remove(r->blockedBy.begin(), r->blockedBy.end(), name),
                       r->blockedBy.end());
  }
}

bool HOMMinigameOrderedJigsaw::CanDragPiece(JigsawItemRecord* record) {
  if (IsBlocked(record)) return false;
  return HOMMinigameJigsaw::CanDragPiece(record);
}

bool HOMMinigameOrderedJigsaw::IsPieceCorrect(JigsawItemRecord* record) {
  // A blocked piece never counts as correct, even in its home spot, which lets OnItemWrong report
  // a wrong order.
  if (IsBlocked(record)) return false;
  return HOMMinigameJigsaw::IsPieceCorrect(record);
}

void HOMMinigameOrderedJigsaw::OnItemCorrect(HOMItem* item, bool playSound) {
  // The blocker is struck before the base handling, so the waiting pieces are already free while
  // it runs.
  if (item) RemoveBlocker(item->GetName());
  HOMMinigameJigsaw::OnItemCorrect(item, playSound);
}

void HOMMinigameOrderedJigsaw::OnItemWrong(HOMItem* item) {
  for (const auto& p : pieces) {
    // Only the record of the dropped item is looked at; a null item matches nothing.
    if (!item || p->item != item) continue;
    // Right place and turn, only the order was wrong.
    if (IsPieceInPlace(p.get()) && ui) ui->ShowMessage(u"wrong_order", std::u16string());
  }
  // Goes straight to the general minigame handling, not through HOMMinigameJigsaw::OnItemWrong.
  HOMMinigameBase::OnItemWrong(item);
}

void HOMMinigameOrderedJigsaw::AutoSolve() {
  // A running end delay is cut short instead of solving again.
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  if (itemAnim) itemAnim->SetMinigameFlag(false);
  // Passes repeat until one places nothing. With list order C, B, A, B blocked by A and C by B,
  // pass one places A, pass two B, pass three C, and pass four ends the loop; pieces whose
  // blockers are never placed stay loose.
  bool changed = true;
  while (changed) {
    changed = false;
    std::vector<MoveRecord*> moves;
    for (const auto& p : pieces) {
      HOMItem* item = p->item;
      if (!item || p->placed || !CanDragPiece(p.get())) continue;
      // A turned piece is reset to rotation 0 first and, with an animator, visibly turned back
      // from its old angle around its center.
      if (RotationInUse() && p->rotation != 0) {
        const float oldAngle = StepAngle(p->rotation);
        p->rotation = 0;
        ApplyPieceLook(p.get());
        if (itemAnim) {
          const Vec2 c = item->GetCenter(true);
          itemAnim->RotateItem(item, oldAngle, 0.0f, c.x, c.y, true, 0);
        }
      }
      // Pieces the animator does not move become MoveRecords, sent off as one move task per pass.
      if (!itemAnim || !itemAnim->MoveItem(item, p->home.x, p->home.y, nullptr, nullptr)) {
        auto* move = new MoveRecord();
        move->item = item;
        move->start = item->GetPosition(true);
        move->target = p->home;
        moves.push_back(move);
      }
      // Marked placed and deactivated at once, before any move ends, and its name struck so later
      // pieces in this pass or the next are freed.
      item->SetActive(false);
      p->pendingCorrect = true;
      p->placed = true;
      RemoveBlocker(item->GetName());
      changed = true;
    }
    if (!moves.empty()) QueueTask(HOMMinigameMoveTask::Create(this, moves));
  }
  // Glows go off and the held and hovered pieces are dropped before the room re-sorts its items.
  SetGlow(held, false);
  SetGlow(hovered, false);
  held = nullptr;
  hovered = nullptr;
  if (room) room->SortItems(false);
}

// ---- multi-round --------------------------------------------------------------------------

bool HOMMinigameMultiroundJigsaw::IsOtherRound(const JigsawItemRecord* record) const {
  // Records of other kinds never count as another round.
  const auto* r = dynamic_cast<const MultiroundJigsawRecord*>(record);
  return r && r->round != currentRound;
}

JigsawItemRecord* HOMMinigameMultiroundJigsaw::CreatePieceRecord() {
  return new MultiroundJigsawRecord();
}

void HOMMinigameMultiroundJigsaw::ReadPieceData(JigsawItemRecord* record,
                                                const std::string& head,
                                                const std::string& inner) {
  HOMMinigameJigsaw::ReadPieceData(record, head, inner);
  auto* r = dynamic_cast<MultiroundJigsawRecord*>(record);
  if (!r) return;
  std::string settings = inner;
  // Settings come from the bracket part only with CustomCorrectSprite or on a decoy with a
  // non-empty inner part; otherwise from the entry's whole CustomData, or from the head when there
  // is no entry.
  if (!((customCorrectSprite || r->decoy) && !inner.empty())) {
    settings = r->entry ? r->entry->CustomData : head;
  }
  // For a piece that is no decoy and has no custom sprite, CustomData "Round[2]|BlockedBy[a:b]"
  // gives round 2 and blockedBy a and b.
  for (const std::string& token : OrderedJigsawTokens(settings)) {
    std::string key;
    std::string value;
    util::SplitEnclosed(token, '[', ']', key, value);
    if (key == "Round") {
      r->round = OrderedJigsawRoundValue(value);
    } else {
      // Every other token goes through the ordered reader, which also runs the base jigsaw reader
      // on that key and value.
      HOMMinigameOrderedJigsaw::ReadPieceData(record, key, value);
    }
  }
}

bool HOMMinigameMultiroundJigsaw::SkipListEntry(HOMItem* item, const ItemListEntry* entry) {
  if (!item || !entry) return false;
  bool background = false;
  int32_t round = 1;
  // Round defaults to 1, and a later Round token overrides an earlier one.
  for (const std::string& token : OrderedJigsawTokens(entry->CustomData)) {
    std::string key;
    std::string value;
    util::SplitEnclosed(token, '[', ']', key, value);
    if (key == "Bg") background = true;
    if (key == "Round") round = OrderedJigsawRoundValue(value);
  }
  // Entries without Bg are not skipped and become pieces; the base class is not asked.
  if (!background) return false;
  roundItems.emplace_back(item, round);
  // Only round 1 backgrounds show at first, matching the starting currentRound.
  item->SetVisible(round == 1);
  return true;
}

bool HOMMinigameMultiroundJigsaw::CanDragPiece(JigsawItemRecord* record) {
  // Null records are refused here, before any cast.
  if (!record || IsOtherRound(record)) return false;
  return HOMMinigameOrderedJigsaw::CanDragPiece(record);
}

bool HOMMinigameMultiroundJigsaw::IsPieceCorrect(JigsawItemRecord* record) {
  if (IsOtherRound(record)) return false;
  return HOMMinigameOrderedJigsaw::IsPieceCorrect(record);
}

void HOMMinigameMultiroundJigsaw::OnItemCorrect(HOMItem* item, bool playSound) {
  HOMMinigameOrderedJigsaw::OnItemCorrect(item, playSound);
  bool allPlaced = true;
  // A loose piece of the current round keeps the round going, and a fully placed puzzle leaves the
  // round unchanged.
  for (const auto& p : pieces) {
    if (p->placed) continue;
    allPlaced = false;
    if (!IsOtherRound(p.get())) return;  // the current round goes on
  }
  if (allPlaced) return;
  // Reached only when loose pieces remain and all of them belong to other rounds; the round moves
  // on by exactly one.
  AdvanceRound();
}

void HOMMinigameMultiroundJigsaw::AdvanceRound() {
  ++currentRound;
  for (const auto& [item, round] : roundItems) {
    if (!item) continue;
    // Going from round 1 to 2, shown round 1 backgrounds run HIDE_ITEM and hidden round 2 ones run
    // SHOW_ITEM; items already in the right state get no action.
    if (item->IsShown() && round != currentRound) {
      item->RunActions("HIDE_ITEM");
    } else if (!item->IsShown() && round == currentRound) {
      item->RunActions("SHOW_ITEM");
    }
  }
}

void HOMMinigameMultiroundJigsaw::AutoSolve() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  // Unlike the ordered version, no piece is moved; the game is declared solved at once.
  OnSolved();
}

}  // namespace hom
