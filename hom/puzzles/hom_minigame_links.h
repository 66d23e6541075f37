// The family base of the link minigames: nodes are room items placed on the waypoints of the
// minigame's layout, lines follow the layout's links and are drawn by one link graph item.
// The player drags nodes; each kind decides where a node may go and when the graph is solved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/minigame/hom_minigame.h"
#include "ui/input_latch.h"

namespace hom {

class HOMItem;
class HOMLinkGraphItem;
class ItemListEntry;
struct HOMWaypoint;

struct LinkNode {
  HOMItem* item = nullptr;  // first field: the item-animation helpers read it; null when empty
  const ItemListEntry* entry = nullptr;
  HOMWaypoint* current = nullptr;  // never changes for a record
  HOMWaypoint* home = nullptr;     // where the node's token belongs
};

struct LinkLine {
  LinkNode* a = nullptr;
  LinkNode* b = nullptr;
  uint32_t pathId = 0;
  std::vector<Vec2> points;
};

struct LinkRoundItem {
  HOMItem* item = nullptr;
  int32_t roundMin = -1;
  int32_t roundMax = -1;
};

class HOMMinigameLinks : public HOMMinigameBase {
 public:
  // The left button as the board reads it once a frame: a tap reads as held for a frame.
  input::ButtonPoll primaryButton{0};

  explicit HOMMinigameLinks(HOMRoom* room);
  ~HOMMinigameLinks() override;

  void LoadData(const MinigameInfo* record) override;
  void LoadParams() override;
  void Begin() override;
  void End() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override {}
  bool GetItemAnimFlag() override { return true; }
  int32_t OnClick(const HOMMinigameClick& click) override;
  void RequestClose() override;

  virtual HOMLinkGraphItem* CreateGraphItem();
  virtual void SetupGraphItem();
  virtual void SetLinesAlpha(float alpha, bool withNodes);
  virtual void BuildLinks(bool restored);
  virtual void ShowRoundItems(int32_t roundIndex);
  virtual LinkNode* AddNode(const ItemListEntry* entry, HOMWaypoint* waypoint);
  virtual void MoveNode(LinkNode* node, const Vec2& position, bool noPush);
  virtual void DropNode(LinkNode* node);
  virtual bool NodesOverlap(LinkNode* a, LinkNode* b, Vec2* push);
  virtual bool PushNodeApart(LinkNode* node, bool apply);
  virtual bool LinesIntersect(LinkLine* a, LinkLine* b, Vec2* point);
  virtual void AddLinePath(LinkLine* line);
  virtual void UpdateLinePoints(LinkLine* line);
  virtual void UpdateLines(LinkNode* node);
  virtual bool IsSolved() = 0;
  virtual bool CanDragNode(LinkNode*) { return true; }
  virtual bool IsDropFinal() { return true; }
  virtual bool SkipWaypoint(HOMWaypoint*) { return false; }
  virtual void SwapNodes(LinkNode* a, LinkNode* b);
  virtual void ClearLinks();

  LinkLine* FindLine(const LinkNode* a, const LinkNode* b) const;
  LinkNode* FindNodeAt(const HOMWaypoint* waypoint, bool byHome) const;
  int32_t GetLinesOfNode(const LinkNode* node, std::vector<LinkLine*>& out) const;
  // The centre of the node's item, or its waypoint's position for an empty node.
  Vec2 NodePoint(const LinkNode* node) const;
  // Pixels as screen widths.
  static float Pixels(float pixels);

  std::vector<LinkNode*> nodes;  // owned
  std::vector<LinkLine*> lines;  // owned
  std::vector<LinkRoundItem*> roundItems;  // owned; the items are the room's
  LinkNode* hovered = nullptr;
  LinkNode* dragged = nullptr;
  Vec2 grabOffset{0.0f, 0.0f};
  bool OverlapLine = false;
  bool DarkenIntersect = false;
  bool AltIntersectImage = false;
  HOMLinkGraphItem* graph = nullptr;  // owned; listed in the room while it lives

 protected:
  void DeleteRecords();
};

}  // namespace hom
