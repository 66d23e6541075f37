/*
 * Builds and runs the shared board of the link minigames: item-list entries are matched to the
 * layout's waypoints to make node records, the layout's links become line records drawn as paths
 * of one graph item, and each frame hover, drag and drop move the node items. LoadData creates the
 * graph item and loads the layout, Begin builds the records, Update drives the input and End
 * clears everything again. The nodes and lines vectors own their records; hovered and dragged
 * point into nodes and are reset whenever the records are deleted. Kinds override the virtual
 * steps and IsSolved, which IsWon polls.
 */
#include "hom/puzzles/hom_minigame_links.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/puzzles/hom_link_graph.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_item_transition.h"
#include "ui/mouse_device.h"
#include "vfx/textured_line.h"

namespace hom {

namespace {

constexpr uint32_t kLinkWhite = 0xFFFFFFFFu;
constexpr uint32_t kLinkGrey = 0xFF808080u;
// Lines meeting at a node overlap when their directions differ by at most this.
constexpr float kLinkOverlapDegrees = 0.5f;

// True while any of the cursor manager's busy counters is above zero; OnClick then refuses every
// click.
bool LinkCursorBusy() {
  const HOMCursorManager& cursors = HOMCursorManager::Instance();
  for (int32_t i = 0; i < HOMCursorManager::kBusyCounters; ++i) {
    if (cursors.GetBusy(i) > 0) return true;
  }
  return false;
}

// Ranges are inclusive at both ends: {(3,5),(9,9)} holds 9 but not 6, and an empty list holds
// nothing.
bool LinkRangesHold(const std::vector<std::pair<int32_t, int32_t>>& ranges, int32_t value) {
  for (const auto& r : ranges) {
    if (r.first <= value && value <= r.second) return true;
  }
  return false;
}

}  // namespace

// For example, on a screen 1280 wide, 4 pixels become 4 / 1280 = 0.003125.
float HOMMinigameLinks::Pixels(float pixels) {
  return pixels / static_cast<float>(ScreenMetrics.width);
}

HOMMinigameLinks::HOMMinigameLinks(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilyLinks;
}

// The records go first, then the graph item is taken out of the room's items and the pointer is
// cleared.
HOMMinigameLinks::~HOMMinigameLinks() {
  DeleteRecords();
  if (graph) {
    if (room) room->Items.Remove(graph, true);
    graph = nullptr;
  }
}

// hovered and dragged point into the nodes just deleted, so they are reset here; otherwise Update
// would use freed records.
void HOMMinigameLinks::DeleteRecords() {
  for (LinkLine* line : lines) delete line;
  lines.clear();
  for (LinkNode* node : nodes) delete node;
  nodes.clear();
  for (LinkRoundItem* r : roundItems) delete r;
  roundItems.clear();
  hovered = nullptr;
  dragged = nullptr;
}

// A flag is on only for a value above zero; a missing parameter falls back to -1 and reads as off.
void HOMMinigameLinks::LoadParams() {
  OverlapLine = GetParam("OverlapLine", -1.0f) > 0.0f;
  DarkenIntersect = GetParam("DarkenIntersect", -1.0f) > 0.0f;
  AltIntersectImage = GetParam("AltIntersectImage", -1.0f) > 0.0f;
}

// The graph item must exist before the layout and the saved state are loaded. A restored save
// clears freshStart, so Begin builds the links as restored.
void HOMMinigameLinks::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  FindItemList(record);
  SetupGraphItem();
  if (graph) {
    const float width = GetParam("LineWidth", -1.0f);
    if (width > 0.0f) graph->SetLineWidth(Pixels(width));
  }
  if (data && !data->Layout.empty()) LoadLayout(data->Layout);
  if (data && !data->ItemAnim.empty()) SetItemAnim(data->ItemAnim);
  StartEndDelay(false);
  if (itemList && RestoreSave(data)) freshStart = false;
}

HOMLinkGraphItem* HOMMinigameLinks::CreateGraphItem() { return new HOMLinkGraphItem(room); }

// Returns early when the graph item already exists, so a second call adds no second item.
// OverlapLine and AltIntersectImage are read once here; later changes to them do not reach the
// graph.
void HOMMinigameLinks::SetupGraphItem() {
  if (graph) return;
  graph = CreateGraphItem();
  if (!graph) return;
  graph->SetHintFlag(false);
  graph->SetSparkleFlag(false);
  const std::string name = data ? data->Name : std::string();
  const std::string custom = data ? data->CustomData : std::string();
  graph->Init(name + "_linkobj", custom, 0, 0, static_cast<int32_t>(ScreenMetrics.width),
              static_cast<int32_t>(ScreenMetrics.height), 0, std::string());
  graph->GetLine()->overlap = OverlapLine;
  if (AltIntersectImage) graph->SetAltImage(custom + "_alt");
  if (room) room->Items.AddToItemList(graph);
}

void HOMMinigameLinks::Begin() {
  if (itemList) BuildLinks(!freshStart);
  StartEndDelay(false);
  HOMMinigameBase::Begin();
}

void HOMMinigameLinks::End() {
  ClearLinks();
  HOMMinigameBase::End();
}

// Layered items and graph paths are cleared before the records that refer to them are deleted.
void HOMMinigameLinks::ClearLinks() {
  if (layout) layout->ClearLayeredItems();
  if (graph) graph->ClearPaths();
  DeleteRecords();
}

// The alpha is clamped to 0..1; node items change only with withNodes and a layout.
void HOMMinigameLinks::SetLinesAlpha(float alpha, bool withNodes) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (graph) graph->SetAlpha(alpha);
  if (!withNodes || !layout) return;
  for (const HOMLayout::LayeredItem& entry : layout->layered) {
    if (entry.item) entry.item->SetAlpha(alpha);
  }
}

void HOMMinigameLinks::BuildLinks(bool) {
  ClearLinks();
  const std::string name = data ? data->Name : std::string();
  int32_t layer = -1;
  if (!layout) {
    VLOG(MSG_BADDATA,
         "Warning!!! Minigame " << name << " requires a valid layout with links!!!");
  } else {
    // "background" entries become round items whatever their round range; the other entries are
    // offered only when the current round is in their range.
    std::vector<const ItemListEntry*> offer;
    if (itemList) {
      for (const auto& entry : itemList->Entries) {
        if (util::EqualsNoCase(entry->CustomData, "background")) {
          HOMItem* item = room ? room->Items.FindByName(entry->Item) : nullptr;
          if (item) roundItems.push_back(new LinkRoundItem{item, entry->RoundMin, entry->RoundMax});
          continue;
        }
        if (IsRoundInRange(entry->RoundMin, entry->RoundMax)) offer.push_back(entry.get());
      }
    }
    // Copied: a kind may add waypoint records while the layout is walked.
    const std::vector<HOMWaypoint*> waypoints = layout->Waypoints();
    for (HOMWaypoint* waypoint : waypoints) {
      // The graph ends up one layer above the highest waypoint, skipped ones included; without a
      // layout or waypoints it stays at -1.
      layer = std::max(layer, waypoint->Layer + 1);
      if (SkipWaypoint(waypoint)) continue;
      const ItemListEntry* chosen = nullptr;
      std::vector<const ItemListEntry*> candidates;
      // An entry with empty CustomData fits every waypoint. A static entry that fits ends the
      // search at once, so an earlier static entry wins over any later one; otherwise one fitting
      // entry is drawn at random.
      for (const ItemListEntry* entry : offer) {
        if (entry->CustomData.empty()) {
          if (entry->IsStatic) {
            chosen = entry;
            break;
          }
          candidates.push_back(entry);
          continue;
        }
        const auto ranges = util::ParseIntRanges(entry->CustomData);
        // The range reader takes any word for 0; a text without a digit holds no id.
        const bool hasDigit = entry->CustomData.find_first_of("0123456789") != std::string::npos;
        if (ranges.empty() || !hasDigit) {
          VLOG(MSG_BADDATA, "Warning!!! Itemlist item " << entry->Item
                                                        << " does not contain valid CustomData!!!");
          continue;
        }
        if (!LinkRangesHold(ranges, waypoint->UID)) continue;
        if (entry->IsStatic) {
          chosen = entry;
          break;
        }
        candidates.push_back(entry);
      }
      if (!chosen && !candidates.empty()) {
        // With three candidates, a std::rand() result of 7 picks candidates[7 % 3], the second
        // one.
        chosen = candidates[static_cast<size_t>(std::rand()) % candidates.size()];
      }
      if (!chosen) {
        VLOG(MSG_BADDATA, "Could not find suitable item from itemlist for waypoint UID "
                              << waypoint->UID << " !!!");
        continue;
      }
      AddNode(chosen, waypoint);
    }
    if (layout->links.empty()) {
      VLOG(MSG_BADDATA, "No links were found in layout "
                            << (data ? data->Layout : std::string()) << " !!!");
    } else {
      // Ends are looked up by current waypoint, so a link that touches a skipped or unfilled
      // waypoint makes no line.
      for (HOMLink* link : layout->links) {
        LinkNode* a = FindNodeAt(link->from, false);
        LinkNode* b = FindNodeAt(link->to, false);
        if (!a || !b) {
          VLOG(MSG_BADDATA, "Could not find items to link "
                                << (link->from ? link->from->UID : 0) << ", "
                                << (link->to ? link->to->UID : 0) << " !!!");
          continue;
        }
        auto* line = new LinkLine();
        line->a = a;
        line->b = b;
        lines.push_back(line);
        AddLinePath(line);
      }
    }
  }
  if (graph) {
    graph->SetLayer(layer);
    if (room) room->SortItems(false);
  }
  // A null node refreshes every line, including the crossing colours.
  UpdateLines(nullptr);
}

// The item's name carries its sprite reference; current and home both start at the waypoint, and
// the item is aligned to it by its own size.
LinkNode* HOMMinigameLinks::AddNode(const ItemListEntry* entry, HOMWaypoint* waypoint) {
  if (!entry || !waypoint || !layout) return nullptr;
  // A sprite item whose picture is named outright, so that it comes from the sprite set and
  // not from the room's folder.
  HOMItem* item =
      layout->AddLayeredItem(entry->Item + "[sprite:" + entry->Item + "]", entry->Item, waypoint);
  if (!item) return nullptr;
  auto* node = new LinkNode{item, entry, waypoint, waypoint};
  nodes.push_back(node);
  item->SetActive(true);
  item->SetPosition(waypoint->GetAlignedPosition(item->GetSize()), true);
  if (itemAnim) itemAnim->ShowItem(item, 0, 0);
  return node;
}

// roundIndex counts from 0, the entries' rounds from 1. An entry with roundMax below 1 is always
// shown; one with 2..3 shows for roundIndex 1 and 2. Round 0 sets visibility straight away. Later
// rounds go through the item animation, and when it refuses, the state is left alone and tried
// again on the next call.
void HOMMinigameLinks::ShowRoundItems(int32_t roundIndex) {
  for (LinkRoundItem* r : roundItems) {
    HOMItem* item = r->item;
    if (!item) continue;
    const int32_t round = roundIndex + 1;
    const bool show = r->roundMax < 1 || (r->roundMin <= round && round <= r->roundMax);
    if (show == !item->IsRemoved()) continue;
    if (roundIndex == 0) {
      item->SetRemoved(!show);
      item->OnVisibilityChanged();
      continue;
    }
    if (show) {
      if (itemAnim && !itemAnim->RestoreItem(item, 0)) continue;
      item->SetRemoved(false);
    } else {
      if (itemAnim && !itemAnim->TakeItem(item, 0)) continue;
      item->SetRemoved(true);
    }
    item->OnVisibilityChanged();
  }
}

Vec2 HOMMinigameLinks::NodePoint(const LinkNode* node) const {
  if (node->item) return node->item->GetPosition(true) + node->item->GetSize() * 0.5f;
  return node->current ? node->current->Pos : Vec2(0.0f, 0.0f);
}

void HOMMinigameLinks::AddLinePath(LinkLine* line) {
  line->points = {NodePoint(line->a), NodePoint(line->b)};
  if (graph) line->pathId = graph->AddPath(line->points, 0, kLinkWhite, false);
}

void HOMMinigameLinks::UpdateLinePoints(LinkLine* line) {
  line->points = {NodePoint(line->a), NodePoint(line->b)};
  if (graph) graph->UpdatePath(line->pathId, &line->points, kLinkWhite, false);
}

// Crossings are tested for every pair of lines, so each call with DarkenIntersect costs quadratic
// time in the line count.
void HOMMinigameLinks::UpdateLines(LinkNode* node) {
  for (LinkLine* line : lines) {
    if (!node || line->a == node || line->b == node) UpdateLinePoints(line);
  }
  if (!DarkenIntersect || !graph || lines.size() < 2) return;
  std::vector<bool> crossing(lines.size(), false);
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = i + 1; j < lines.size(); ++j) {
      if (LinesIntersect(lines[i], lines[j], nullptr)) crossing[i] = crossing[j] = true;
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!crossing[i]) {
      graph->UpdatePath(lines[i]->pathId, nullptr, kLinkWhite, false);
    } else if (AltIntersectImage) {
      graph->UpdatePath(lines[i]->pathId, nullptr, kLinkWhite, true);
    } else {
      graph->UpdatePath(lines[i]->pathId, nullptr, kLinkGrey, false);
    }
  }
}

// Lines that share a node never count as crossing at that node; they count only when they leave it
// in almost the same direction, that is, when one lies over the other. Lines with no shared node
// use an ordinary segment test, which also yields the crossing point.
bool HOMMinigameLinks::LinesIntersect(LinkLine* a, LinkLine* b, Vec2* point) {
  if (a->points.size() < 2 || b->points.size() < 2) return false;
  const Vec2& a0 = a->points.front();
  const Vec2& a1 = a->points.back();
  const Vec2& b0 = b->points.front();
  const Vec2& b1 = b->points.back();
  // Which end of a is shared, and b's other end.
  const Vec2* origin = nullptr;
  const Vec2* aOther = nullptr;
  const Vec2* bOther = nullptr;
  if (a->a == b->a || a->a == b->b) {
    origin = &a0;
    aOther = &a1;
    bOther = a->a == b->a ? &b1 : &b0;
  } else if (a->b == b->a || a->b == b->b) {
    origin = &a1;
    aOther = &a0;
    bOther = a->b == b->a ? &b1 : &b0;
  }
  if (!origin) {
    Vec2 crossing(0.0f, 0.0f);
    if (!math::SegmentsIntersect(a0, a1, b0, b1, crossing)) return false;
    if (point) *point = crossing;
    return true;
  }
  const Vec2 first = *aOther - *origin;
  const Vec2 second = *bOther - *origin;
  // A line whose ends coincide has no direction and is never taken as overlapping.
  if (first.Length() == 0.0f || second.Length() == 0.0f) return false;
  float angle = math::AngleBetweenVectors(first, second);
  // Wrapped, so that directions either side of the negative x axis compare as neighbours.
  while (angle > 180.0f) angle -= 360.0f;
  while (angle < -180.0f) angle += 360.0f;
  return -kLinkOverlapDegrees <= angle && angle <= kLinkOverlapDegrees;
}

void HOMMinigameLinks::MoveNode(LinkNode* node, const Vec2& position, bool noPush) {
  if (!node || !node->item) return;
  node->item->SetPosition(position, true);
  KeepItemInBounds(node->item);
  if (!noPush) PushNodeApart(node, true);
}

// The item is clamped inside the play bounds: with bounds x 0..1, width 0.1 and x 0.95, x becomes
// 0.9.
void HOMMinigameLinks::DropNode(LinkNode* node) {
  if (!node || !node->item) return;
  Vec2 topLeft;
  Vec2 bottomRight;
  GetPlayBounds(topLeft, bottomRight);
  const Vec2 size = node->item->GetSize();
  Vec2 p = node->item->GetPosition(true);
  p.x = std::max(p.x, topLeft.x);
  p.x = std::min(p.x, bottomRight.x - size.x);
  p.y = std::max(p.y, topLeft.y);
  p.y = std::min(p.y, bottomRight.y - size.y);
  // When the kind calls the drop final, the node is not pushed away from its neighbours.
  MoveNode(node, p, IsDropFinal());
  // With DarkenIntersect every line is refreshed, since moving one node can change crossings
  // between other lines.
  UpdateLines(DarkenIntersect ? nullptr : node);
}

// Each item counts as a circle with half its smaller side as radius. Two 0.1×0.2 items give r =
// 0.1; with centres 0.06 apart along x, push is (0.04, 0), pointing from a towards b.
bool HOMMinigameLinks::NodesOverlap(LinkNode* a, LinkNode* b, Vec2* push) {
  if (!a || !b || !a->item || !b->item) return false;
  const Vec2 sa = a->item->GetSize();
  const Vec2 sb = b->item->GetSize();
  const Vec2 ca = a->item->GetPosition(true) + sa * 0.5f;
  const Vec2 cb = b->item->GetPosition(true) + sb * 0.5f;
  const float r = std::min(sa.x, sa.y) * 0.5f + std::min(sb.x, sb.y) * 0.5f;
  const Vec2 d = cb - ca;
  const float distance = d.Length();
  if (!(distance < r)) return false;
  if (push) {
    // Coinciding centres push along x, so the node still gets out.
    const Vec2 unit = distance > 0.0f ? d / distance : Vec2(1.0f, 0.0f);
    *push = unit * (r - distance);
  }
  return true;
}

// Only the first overlapping node is resolved per call; subtracting the push moves node away from
// it.
bool HOMMinigameLinks::PushNodeApart(LinkNode* node, bool apply) {
  if (!node || !node->item) return false;
  for (LinkNode* other : nodes) {
    if (other == node || !other->item) continue;
    Vec2 push(0.0f, 0.0f);
    if (!NodesOverlap(node, other, &push)) continue;
    if (apply) node->item->SetPosition(node->item->GetPosition(true) - push, true);
    return true;
  }
  return false;
}

// current stays with each record while item and home trade places; dragged moves to the record
// that now holds the dragged item.
void HOMMinigameLinks::SwapNodes(LinkNode* a, LinkNode* b) {
  if (!a || !b || a == b) return;
  std::swap(a->item, b->item);
  std::swap(a->home, b->home);
  if (dragged == a) {
    dragged = b;
  } else if (dragged == b) {
    dragged = a;
  }
}

LinkLine* HOMMinigameLinks::FindLine(const LinkNode* a, const LinkNode* b) const {
  for (LinkLine* line : lines) {
    if ((line->a == a && line->b == b) || (line->a == b && line->b == a)) return line;
  }
  return nullptr;
}

// The first node that matches is returned, by home or by current waypoint.
LinkNode* HOMMinigameLinks::FindNodeAt(const HOMWaypoint* waypoint, bool byHome) const {
  for (LinkNode* node : nodes) {
    if ((byHome ? node->home : node->current) == waypoint) return node;
  }
  return nullptr;
}

// Lines are appended to out without clearing it; the count covers only this call.
int32_t HOMMinigameLinks::GetLinesOfNode(const LinkNode* node, std::vector<LinkLine*>& out) const {
  int32_t count = 0;
  for (LinkLine* line : lines) {
    if (line->a == node || line->b == node) {
      out.push_back(line);
      ++count;
    }
  }
  return count;
}

// While the end delay runs or the kind is busy, only the base update runs and input is ignored.
void HOMMinigameLinks::Update(float dt) {
  if (IsEndDelayRunning() || IsBusy()) {
    HOMMinigameBase::Update(dt);
    return;
  }
  const input::MouseDevice& mouse = input::MouseDevice::Instance();
  const Vec2 cursor = mouse.position;
  const bool down = primaryButton.Held();
  if (dragged) {
    // grabOffset keeps the point of the item that was grabbed under the cursor; on release the
    // node is still moved once more before it is dropped.
    MoveNode(dragged, cursor - grabOffset, false);
    if (!down) {
      if (dragged->item) dragged->item->SetGlow(false, false, false, std::string());
      DropNode(dragged);
      dragged = nullptr;
      // Rebuilding the item list also unlocks the buttons now that dragged is null.
      SetupItems();
    } else {
      UpdateLines(DarkenIntersect ? nullptr : dragged);
    }
    HOMMinigameBase::Update(dt);
    return;
  }
  LinkNode* candidate = nullptr;
  if (room) {
    // Only the top item under the cursor can be hovered, and only when the kind lets that node be
    // dragged.
    if (HOMItem* under = room->Items.FindAtPoint(cursor, -1)) {
      for (LinkNode* node : nodes) {
        if (node->item == under && CanDragNode(node)) {
          candidate = node;
          break;
        }
      }
    }
  }
  if (candidate != hovered) {
    if (hovered && hovered->item) hovered->item->SetGlow(false, false, false, std::string());
    if (candidate) candidate->item->SetGlow(true, false, false, std::string());
    hovered = candidate;
  }
  if (down && hovered) {
    dragged = hovered;
    // hovered is cleared so the new drag starts with no glow change pending.
    grabOffset = cursor - dragged->item->GetPosition(true);
    hovered = nullptr;
    if (room) room->SortItems(false);
    SetupItems();
  }
  HOMMinigameBase::Update(dt);
}

// Always returns false; the win is reported through the end delay once it is done. OnSolved runs a
// single time, and the win sequence waits until IsBusy is false.
bool HOMMinigameLinks::IsWon() {
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (!solved && IsSolved()) OnSolved();
  if (solved && !IsBusy()) {
    StartWinSequence(false);
    if (itemAnim) {
      for (LinkNode* node : nodes) {
        if (node->item && node->item->IsShown()) itemAnim->HideItem(node->item, 1, 0);
      }
    }
    if (data && data->ClickContinue && room) room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
  }
  return false;
}

// A click on the hovered or dragged item is taken, and one on a busy item is swallowed.
int32_t HOMMinigameLinks::OnClick(const HOMMinigameClick& click) {
  if (solved || invalid || LinkCursorBusy()) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  if (click.item && ((hovered && click.item == hovered->item) ||
                     (dragged && click.item == dragged->item))) {
    return kClickTaken;
  }
  return kClickNotTaken;
}

// Ignored while a node is dragged; a running end delay is skipped instead of closing.
void HOMMinigameLinks::RequestClose() {
  if (dragged) return;
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  if (HOMTransitionManager::IsBusy() || TutorialBlocksNavigation()) return;
  closeRequested = true;
}

// Buttons stay locked for as long as a node is dragged.
void HOMMinigameLinks::SetupItems() {
  if (!ui) return;
  // Rebuilt for the nodes of the graph as it is now: a later round may have more nodes.
  if (StartItemList()) {
    for (LinkNode* node : nodes) {
      if (!node->item || !node->item->GetRecord()) continue;
      AddItemListLine(node->item).kind = 1;
    }
    if (!itemRecords.empty()) PublishItemList();
  }
  ui->SetButtonsLocked(dragged != nullptr);
}

}  // namespace hom
