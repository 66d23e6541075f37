/*
 * Runs three token-on-graph minigames over the shared link base: a link puzzle where a dragged
 * token slides along a line to an empty end, a slide puzzle scrambled from its built layout, and a
 * maze whose tokens each carry a target waypoint. A node holds either a token item or none; empty
 * nodes come from waypoints of the configured empty types. Moves pair a position change with
 * SwapNodes, so the node records follow the items. The followed line is chosen once a drag passes
 * the follow distance, and it is released on a drop or a clear. The maze adds breadth-first path
 * finding through free slots, a step-by-step auto-walk driven from Update, and a smoothly turning
 * heading for each token.
 */
#include "hom/puzzles/hom_minigame_linkpuzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>

#include "core/game_clock.h"
#include "core/log.h"
#include "core/string_util.h"
#include "graphics/debug_draw.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/room/hom_item.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// A token starts following a line once dragged this far; the slide puzzle completes a move
// this close to the free slot; a maze token within the junction distance may change lines.
constexpr float kLinkFollowPixels = 6.0f;
constexpr float kLinkSnapPixels = 2.0f;
constexpr float kLinkJunctionPixels = 10.0f;
// The number of random slides made each time a slide puzzle is built.
constexpr int32_t kLinkShuffleMoves = 25;
// Lines more than about 11.5 degrees off the drag axis are passed by at a junction.
constexpr float kLinkJunctionSine = 0.2f;

// Squared length, used where only comparisons are needed.
float LinkLengthSq(const Vec2& v) { return v.x * v.x + v.y * v.y; }

// Returns a for any line on which node is not end a, so callers pass one of the line's ends.
LinkNode* LinkOtherEnd(const LinkLine* line, const LinkNode* node) {
  return line->a == node ? line->b : line->a;
}

// The debug views (homes, headings, the layout) are a developer's.
bool LinkDeveloperView() {
  HOMSysOpt* options = HOMSysOpt::Instance();
  return options && options->IsDeveloperMode();
}

}  // namespace

// ---- link puzzle --------------------------------------------------------------------------

void HOMMinigameLinkPuzzle::LoadParams() {
  HOMMinigameLinks::LoadParams();
  emptyTypes.clear();
  // EmptyID is truncated to an integer; a negative value, such as the default -1, adds nothing.
  EmptyID = static_cast<int32_t>(GetParam("EmptyID", -1.0f));
  if (EmptyID >= 0) emptyTypes.push_back(EmptyID);
  const std::string slots = GetParamString("EmptySlots", std::string());
  // EmptySlots is split on "+": "3+7+3" adds 3 and 7 once each. Entries that parse to 0 or below
  // are dropped, so type 0 can only come from EmptyID.
  for (const std::string& item : util::Tokenize(slots, "+")) {
    const int32_t type = std::atoi(item.c_str());
    if (type > 0 && !IsEmptyType(type)) emptyTypes.push_back(type);
  }
}

bool HOMMinigameLinkPuzzle::IsEmptyType(int32_t type) const {
  return std::find(emptyTypes.begin(), emptyTypes.end(), type) != emptyTypes.end();
}

bool HOMMinigameLinkPuzzle::SkipWaypoint(HOMWaypoint* waypoint) {
  // A waypoint of an empty type becomes an itemless node placed at that waypoint, which gives
  // tokens a free slot to move into; true means such a node was made.
  if (!waypoint || !IsEmptyType(waypoint->Type)) return false;
  nodes.push_back(new LinkNode{nullptr, nullptr, waypoint, waypoint});
  return true;
}

void HOMMinigameLinkPuzzle::ClearLinks() {
  HOMMinigameLinks::ClearLinks();
  // The followed line belonged to the lines just cleared.
  followed = nullptr;
}

Vec2 HOMMinigameLinkPuzzle::AlignedAt(const LinkNode* token, const LinkNode* slot) const {
  // The token's rest position on the slot's current waypoint, aligned for the token's size; a
  // missing slot or waypoint gives the zero vector.
  const Vec2 size = token && token->item ? token->item->GetSize() : Vec2(0.0f, 0.0f);
  return slot && slot->current ? slot->current->GetAlignedPosition(size) : Vec2(0.0f, 0.0f);
}

void HOMMinigameLinkPuzzle::MoveNode(LinkNode* token, const Vec2& position, bool drop) {
  if (!token || !token->item) return;
  HOMItem* item = token->item;
  const Vec2 size = item->GetSize();
  const Vec2 centre = position + size * 0.5f;
  // Before a line is chosen, a drag shorter than the follow distance only matters on a drop, which
  // puts the token where given.
  if (!followed) {
    if ((position - item->GetPosition(true)).Length() < Pixels(kLinkFollowPixels)) {
      if (drop) HOMMinigameLinks::MoveNode(token, position, true);
      return;
    }
    // Among the token's lines that lead to an empty node, the one nearest the token's centre is
    // followed.
    float best = 9999.0f;
    LinkLine* kept = nullptr;
    for (LinkLine* line : lines) {
      if (line->a != token && line->b != token) continue;
      if (LinkOtherEnd(line, token)->item) continue;
      const float d = math::DistanceToSegment(line->points.front(), line->points.back(), centre);
      if (d < best) {
        best = d;
        kept = line;
      }
    }
    if (!kept) {
      // A token with no empty neighbour goes back to its own slot on a drop.
      if (drop) HOMMinigameLinks::MoveNode(token, AlignedAt(token, token), true);
      return;
    }
    followed = kept;
  }
  LinkNode* a = followed->a;
  LinkNode* b = followed->b;
  if (drop) {
    // The nearer end takes the token (B on a tie).
    const Vec2 atA = AlignedAt(token, a);
    const Vec2 atB = AlignedAt(token, b);
    const bool toA = LinkLengthSq(atA - position) < LinkLengthSq(atB - position);
    LinkNode* end = toA ? a : b;
    HOMMinigameLinks::MoveNode(token, toA ? atA : atB, true);
    // Landing on the far end exchanges the node records, so that end's node now holds the token.
    if (end != token) SwapNodes(token, end);
    return;
  }
  Vec2 projected(0.0f, 0.0f);
  // While dragging, the token's centre is projected onto the followed segment and turned back into
  // a top-left position by the slot's alignment.
  math::ClosestPointOnLine(projected, followed->points.front(), followed->points.back(), centre,
                           true);
  const int32_t alignment = token->current ? token->current->Alignment : 0;
  HOMMinigameLinks::MoveNode(token, HOMLayout::AlignPoint(alignment, projected, size), false);
  // With auto-complete on, a token dragged to within the snap distance of the far end is dropped
  // there by a recursive drop call, and the line is released.
  if (!AutoCompleteMove() || (a != token && b != token)) return;
  LinkNode* other = LinkOtherEnd(followed, token);
  if ((item->GetPosition(true) - AlignedAt(token, other)).Length() <= Pixels(kLinkSnapPixels)) {
    MoveNode(token, item->GetPosition(true), true);
    followed = nullptr;
  }
}

void HOMMinigameLinkPuzzle::DropNode(LinkNode* node) {
  HOMMinigameLinks::DropNode(node);
  // A drop ends following, so the next drag chooses a line again.
  followed = nullptr;
}

// ---- slide puzzle -------------------------------------------------------------------------

void HOMMinigameLinkSlidePuzzle::BuildLinks(bool restored) {
  HOMMinigameLinkPuzzle::BuildLinks(restored);
  slideSolved = false;
  // Each build scrambles the board with random legal slides.
  Shuffle(kLinkShuffleMoves);
}

std::vector<HOMMinigameLinkSlidePuzzle::Move> HOMMinigameLinkSlidePuzzle::CollectMoves() const {
  std::vector<Move> moves;
  for (LinkNode* node : nodes) {
    if (!node->item) continue;
    for (LinkLine* line : lines) {
      if (line->a != node && line->b != node) continue;
      LinkNode* other = LinkOtherEnd(line, node);
      // A move is a token's line to an empty node. Moves onto the token's own home are left out,
      // so a shuffle step never sends a token home.
      if (other->item || other->current == node->home) continue;
      moves.push_back({node, other});
    }
  }
  return moves;
}

void HOMMinigameLinkSlidePuzzle::Shuffle(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const std::vector<Move> moves = CollectMoves();
    if (moves.empty()) return;
    // std::rand picks among the moves; the shuffle stops early when no move is left.
    const Move& move = moves[static_cast<size_t>(std::rand()) % moves.size()];
    HOMMinigameLinks::MoveNode(move.token, AlignedAt(move.token, move.empty), true);
    SwapNodes(move.token, move.empty);
  }
}

bool HOMMinigameLinkSlidePuzzle::AreAllHome() const {
  for (const LinkNode* node : nodes) {
    // Itemless nodes are ignored, and an empty node list counts as all home.
    if (node->item && node->current != node->home) return false;
  }
  return true;
}

void HOMMinigameLinkSlidePuzzle::DropNode(LinkNode* node) {
  HOMMinigameLinkPuzzle::DropNode(node);
  // The solved state is worked out again on every drop.
  slideSolved = AreAllHome();
}

void HOMMinigameLinkSlidePuzzle::AutoSolve() {
  slideSolved = true;
  auto place = [this](HOMItem* item, HOMWaypoint* waypoint) {
    const Vec2 to = waypoint->GetAlignedPosition(item->GetSize());
    // The move is animated when itemAnim accepts it; otherwise the item jumps straight there.
    if (!itemAnim || !itemAnim->MoveItem(item, to.x, to.y, nullptr, waypoint)) {
      item->SetPosition(to, true);
    }
  };
  // Every swap brings one token home for good, so at most one pass per token is needed; the
  // passes go on until all are home rather than stopping after the first.
  for (size_t pass = 0; pass <= nodes.size() && !AreAllHome(); ++pass) {
    for (LinkNode* record : nodes) {
      if (!record->item || record->current == record->home) continue;
      // The token changes places with the node at its home, and that node's occupant, if any, goes
      // to the token's present slot.
      LinkNode* homeRecord = FindNodeAt(record->home, false);
      if (!homeRecord) continue;
      place(record->item, homeRecord->current);
      if (homeRecord->item) place(homeRecord->item, record->current);
      SwapNodes(record, homeRecord);
    }
  }
}

void HOMMinigameLinkSlidePuzzle::DrawItemAnim(const Vec2& offset, float scale) {
  HOMMinigameLinkPuzzle::DrawItemAnim(offset, scale);
  if (!LinkDeveloperView()) return;
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  for (const LinkNode* node : nodes) {
    if (!node->item || !node->home) continue;
    const Vec2 size = node->item->GetSize();
    const Vec2 centre = node->item->GetPosition(true) + size * 0.5f;
    // A misplaced token gets a line from its centre to its home; a token at home gets a circle as
    // large as its longer side.
    if (node->current != node->home) {
      draw.AddLine2D(centre, node->home->Pos, 0xFF0000FFu);
    } else {
      draw.AddCircle2D(centre, std::max(size.x, size.y), 0xFF00FF00u);
    }
  }
}

// ---- maze ---------------------------------------------------------------------------------

HOMMinigameLinkMaze::~HOMMinigameLinkMaze() { DeleteTurners(); }

void HOMMinigameLinkMaze::DeleteTurners() {
  for (LinkMazeTurner* t : turners) delete t;
  turners.clear();
}

void HOMMinigameLinkMaze::ClearLinks() {
  HOMMinigameLinkPuzzle::ClearLinks();
  // A cleared graph also ends any auto-walk in progress.
  walking = nullptr;
  walkPath.clear();
}

void HOMMinigameLinkMaze::BuildLinks(bool restored) {
  HOMMinigameLinkPuzzle::BuildLinks(restored);
  DeleteTurners();
  for (LinkNode* node : nodes) {
    if (!node->item) continue;
    // Each token gets a heading turner, with speed set to 1800.
    auto* turner = new LinkMazeTurner();
    turner->item = node->item;
    turner->heading.speed = 1800.0f;
    turners.push_back(turner);
  }
}

int32_t HOMMinigameLinkMaze::TargetOf(const LinkNode* node) {
  // The target is the waypoint UID from the entry's "wp" parameter, or 0 when there is no entry.
  return node && node->entry ? node->entry->Params.GetInt("wp", 0) : 0;
}

void HOMMinigameLinkMaze::SwapNodes(LinkNode* a, LinkNode* b) {
  if (!a || !b || a == b) return;
  // The target travels with the token.
  std::swap(a->entry, b->entry);
  HOMMinigameLinkPuzzle::SwapNodes(a, b);
}

LinkNode* HOMMinigameLinkMaze::FindMisplaced() const {
  for (LinkNode* node : nodes) {
    if (!node->item || !node->entry || !node->current) continue;
    // Tokens that the auto-walk gave up on are passed over.
    if (skipGaveUp.count(node->item) != 0) continue;
    if (node->current->UID != TargetOf(node)) return node;
  }
  return nullptr;
}

bool HOMMinigameLinkMaze::IsSolved() {
  for (const LinkNode* node : nodes) {
    if (!node->item || !node->entry || !node->current) continue;
    if (node->current->UID != TargetOf(node)) return false;
    // A token must also be at rest on its slot: an offset of 0.04 gives a squared length of
    // 0.0016, above 0.001, so the board is not yet solved.
    const Vec2 rest = node->current->GetAlignedPosition(node->item->GetSize());
    if (LinkLengthSq(node->item->GetPosition(true) - rest) > 0.001f) return false;
  }
  return true;
}

bool HOMMinigameLinkMaze::FindPath(LinkNode* token, int32_t target,
                                   std::vector<LinkNode*>& path) const {
  path.clear();
  if (!token) return false;
  // A negative target means the token's own target. The path runs from the token's node to the
  // target node, both included; a path of one node means the token is already there.
  if (target < 0) target = TargetOf(token);
  std::map<LinkNode*, LinkNode*> parent;
  std::deque<LinkNode*> queue{token};
  parent[token] = nullptr;
  LinkNode* found = nullptr;
  while (!queue.empty()) {
    LinkNode* at = queue.front();
    queue.pop_front();
    if (at->current && at->current->UID == target) {
      found = at;
      break;
    }
    for (LinkLine* line : lines) {
      if (line->a != at && line->b != at) continue;
      LinkNode* next = LinkOtherEnd(line, at);
      // Nodes already visited or without a waypoint are skipped.
      if (parent.count(next) != 0 || !next->current) continue;
      // A step never enters a slot that holds another token.
      if (next->item && next->item != token->item) continue;
      parent[next] = at;
      queue.push_back(next);
    }
  }
  if (!found) return false;
  // The parent chain leads back from the target to the token; reversing it puts the token first.
  for (LinkNode* n = found; n; n = parent[n]) path.push_back(n);
  std::reverse(path.begin(), path.end());
  return true;
}

void HOMMinigameLinkMaze::SetHeading(HOMItem* item, float angle) {
  for (LinkMazeTurner* t : turners) {
    if (t->item == item) t->heading.target = angle;
  }
}

void HOMMinigameLinkMaze::StepItem(HOMItem* item, const Vec2& to, HOMWaypoint* waypoint) {
  if (!itemAnim || !itemAnim->MoveItem(item, to.x, to.y, nullptr, waypoint)) {
    item->SetPosition(to, true);
  }
}

bool HOMMinigameLinkMaze::PlaceStraight(LinkNode* token) {
  LinkNode* target = nullptr;
  for (LinkNode* node : nodes) {
    if (node->current && node->current->UID == TargetOf(token)) {
      target = node;
      break;
    }
  }
  // This is the fallback when no path exists: the token swaps with the node at its target, and any
  // occupant there is moved to the token's old slot.
  if (!target || target == token) return false;
  // A token already resting on its own target stays; the two cannot both be placed.
  if (target->item && target->current->UID == TargetOf(target)) return false;
  HOMItem* item = token->item;
  StepItem(item, AlignedAt(token, target), nullptr);
  // The heading is turned along the jump.
  SetHeading(item, math::AngleBetween(AlignedAt(token, target), item->GetPosition(true)));
  if (target->item) StepItem(target->item, AlignedAt(target, token), nullptr);
  SwapNodes(token, target);
  return true;
}

void HOMMinigameLinkMaze::MoveNode(LinkNode* token, const Vec2& position, bool) {
  if (!token || !token->item) return;
  HOMItem* item = token->item;
  const Vec2 current = item->GetPosition(true);
  // Distances are measured from the point of the token under the cursor as if it were held
  // by its centre, and the ends are compared with the token's own top-left: a grab off the
  // centre then shifts no junction and no nearer end.
  const Vec2 cursor = position + item->GetSize() * 0.5f;
  if (!followed) {
    // Same follow distance as the link puzzle, but nothing happens on drop here.
    if ((position - current).Length() < Pixels(kLinkFollowPixels)) return;
    float best = 9999.0f;
    LinkLine* kept = nullptr;
    for (LinkLine* line : lines) {
      if (line->a != token && line->b != token) continue;
      if (LinkOtherEnd(line, token)->item) continue;
      const float d = math::DistanceToSegment(line->points.front(), line->points.back(), cursor);
      if (d < best) {
        best = d;
        kept = line;
      }
    }
    if (!kept) return;
    followed = kept;
  }
  Vec2 atA = AlignedAt(token, followed->a);
  Vec2 atB = AlignedAt(token, followed->b);
  float dA = LinkLengthSq(atA - position);
  float dB = LinkLengthSq(atB - position);
  // Squared junction radius, converted to screen units.
  const float junctionSq = kLinkJunctionPixels * kLinkJunctionPixels * Pixels(1.0f) * Pixels(1.0f);
  LinkNode* junction = nullptr;
  // Near an end, the token may switch lines at that node. The candidates are the followed line
  // plus the junction's lines; lines leading into occupied nodes are skipped, and the one nearest
  // the cursor is kept.
  if (dA < junctionSq) {
    junction = followed->a;
  } else if (dB < junctionSq) {
    junction = followed->b;
  }
  bool switched = false;
  if (junction) {
    std::vector<LinkLine*> candidates{followed};
    GetLinesOfNode(junction, candidates);
    const bool directed = LinkLengthSq(dragDirection) > 0.000001f;
    float best = 9999.0f;
    LinkLine* kept = nullptr;
    for (LinkLine* line : candidates) {
      if (directed) {
        Vec2 axis = line->points.back() - line->points.front();
        const float length = axis.Length();
        if (length <= 0.0f) continue;
        axis = axis / length;
        // For unit vectors this cross product is the sine of the angle between them: axis (1,0)
        // and drag (0.98,0.2) give 0.2, which is still accepted since only larger values are
        // skipped.
        const float sine = axis.x * dragDirection.y - axis.y * dragDirection.x;
        if (std::fabs(sine) > kLinkJunctionSine) continue;
      }
      if (line != followed) {
        LinkNode* beyond = LinkOtherEnd(line, junction);
        if (beyond->item && beyond->item != item) continue;
      }
      const float d = math::DistanceToSegment(line->points.front(), line->points.back(), cursor);
      if (d < best) {
        best = d;
        kept = line;
      }
    }
    if (kept && kept != followed) {
      followed = kept;
      atA = AlignedAt(token, followed->a);
      atB = AlignedAt(token, followed->b);
      dA = LinkLengthSq(atA - position);
      dB = LinkLengthSq(atB - position);
      switched = true;
    }
  }
  // The nearer end becomes the swap partner; the token's own node or a node holding another token
  // gives no swap.
  LinkNode* partner = dA < dB ? followed->a : followed->b;
  if (partner == token || (partner->item && partner->item != item)) partner = nullptr;
  Vec2 target(0.0f, 0.0f);
  if (switched) {
    // After a switch, the token heads for the junction slot itself.
    target = AlignedAt(token, junction);
  } else {
    Vec2 projected(0.0f, 0.0f);
    math::ClosestPointOnLine(projected, followed->points.front(), followed->points.back(), cursor,
                             true);
    const int32_t alignment = token->current ? token->current->Alignment : 0;
    target = HOMLayout::AlignPoint(alignment, projected, item->GetSize());
  }
  // At most one screen unit a second.
  const float step = GameClock::Instance().frameTime;
  const Vec2 delta = target - current;
  const float distance = delta.Length();
  // Example: with frameTime 0.016 and a target 0.1 away, the token moves 0.016 toward it.
  if (distance > step) target = distance > 0.0f ? current + delta * (step / distance) : current;
  HOMMinigameLinks::MoveNode(token, target, false);
  const Vec2 moved = item->GetPosition(true) - current;
  // The heading follows the movement actually made, so a blocked or zero move leaves it unchanged.
  if (LinkLengthSq(moved) > 0.0000001f) SetHeading(item, math::VectorToAngleDeg(moved));
  // Swapping with the nearer end keeps the token's node record on the slot it is closest to.
  if (partner) SwapNodes(token, partner);
}

void HOMMinigameLinkMaze::Update(float dt) {
  const input::MouseDevice& mouse = input::MouseDevice::Instance();
  const Vec2 cursor = mouse.position;
  // The drag direction is the latest cursor movement while the button is held, and is reset when
  // it is released.
  if (primaryButton.Held()) {
    const Vec2 d = cursor - lastCursor;
    if (LinkLengthSq(d) > 0.00001f) {
      dragDirection = d / d.Length();
      lastCursor = cursor;
    }
  } else {
    dragDirection = Vec2(0.0f, 0.0f);
    lastCursor = cursor;
  }
  // The auto-walk looks for a path when it has none, takes one step per frame once the item is no
  // longer busy, and moves on to the next misplaced token when it arrives or gives up.
  if (walking) {
    if (walkPath.empty()) {
      if (!FindPath(walking, -1, walkPath)) {
        // Unreachable through free slots: put it straight on its target, or pass it by.
        if (!PlaceStraight(walking)) skipGaveUp.insert(walking->item);
        walking = FindMisplaced();
      } else if (walkPath.size() < 2) {
        // Arrived: on to the next misplaced token.
        walkPath.clear();
        walking = FindMisplaced();
      } else {
        // The path's first node is the token's own slot, so it is removed.
        walkPath.erase(walkPath.begin());
      }
    }
    if (walking && !walkPath.empty() && !IsItemBusy(walking->item, 3)) {
      LinkNode* next = walkPath.front();
      if (next->item && next->item != walking->item) {
        walkPath.clear();  // taken meanwhile: search again
      } else {
        HOMItem* item = walking->item;
        const Vec2 to = AlignedAt(walking, next);
        StepItem(item, to, nullptr);
        SetHeading(item, math::AngleBetween(to, item->GetPosition(true)));
        SwapNodes(walking, next);
        walking = next;
        walkPath.erase(walkPath.begin());
      }
    }
  }
  HOMMinigameLinkPuzzle::Update(dt);
  for (LinkMazeTurner* t : turners) {
    t->heading.Update(dt);
    if (!t->item) continue;
    // The turner's smoothed heading is applied and the item's state recorded.
    t->item->SetRotation(t->heading.current);
    HOMItemStateStore::Current().Record(*t->item);
  }
}

int32_t HOMMinigameLinkMaze::Hint(int32_t) {
  if (IsEndDelayRunning()) return kHintNone;
  LinkNode* token = FindMisplaced();
  std::vector<LinkNode*> path;
  // The hint moves the first misplaced token one step along its path.
  if (!token || !FindPath(token, -1, path) || path.size() < 2) return kHintNone;
  StepItem(token->item, AlignedAt(token, path[1]), nullptr);
  SwapNodes(token, path[1]);
  return kHintGiven;
}

void HOMMinigameLinkMaze::AutoSolve() {
  if (IsEndDelayRunning()) return;
  // Auto-solve starts the walk again, retrying tokens given up on earlier.
  skipGaveUp.clear();
  walkPath.clear();
  walking = FindMisplaced();
}

void HOMMinigameLinkMaze::DrawItemAnim(const Vec2& offset, float scale) {
  HOMMinigameLinkPuzzle::DrawItemAnim(offset, scale);
  if (!LinkDeveloperView()) return;
  if (layout) layout->Draw(offset, scale);
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  for (const LinkMazeTurner* t : turners) {
    if (!t->item) continue;
    const Vec2 centre = t->item->GetPosition(true) + t->item->GetSize() * 0.5f;
    // Draws a short line from each token's centre along its current heading.
    draw.AddLine2D(centre, centre + math::AngleToVector(t->heading.current) * 0.05f, 0xFFFFFF00u);
  }
}

}  // namespace hom
