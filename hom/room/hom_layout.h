// The invisible geometry laid over a room or a minigame: numbered waypoints, links between
// them, paths through them (with splines), typed volumes and the items placed on waypoints.
// Saved as Lua text ("layouts/" + name + ".lua") and read back through the script runtime.
// Positions are screen fractions; a size in pixels means that many screen-pixel widths.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/spline.h"
#include "editor/editor_main.h"

namespace LuaPlus {
class LuaState;
}

namespace hom {

class HOMRoom;
class HOMItem;

struct HOMWaypoint {
  static constexpr int32_t kAlignMiddle = 0;
  static constexpr int32_t kAlignBottomCenter = 1;

  bool HitTest(const Vec2& point) const;
  Vec2 GetAlignedPosition(const Vec2& size) const;

  int32_t UID = 0;
  int32_t Type = 0;
  Vec2 Pos{0.0f, 0.0f};
  float Rot = 0.0f;
  int32_t Layer = -1;  // none
  int32_t Alignment = kAlignMiddle;
};

struct HOMLink {
  HOMWaypoint* from = nullptr;
  HOMWaypoint* to = nullptr;
};

struct HOMPath {
  bool AddPoint(HOMWaypoint* waypoint);
  bool Holds(const HOMWaypoint* waypoint) const;

  std::unique_ptr<math::SplineCache2D> spline;  // none below two points
  std::vector<HOMWaypoint*> points;
};

struct HOMVolume {
  bool Contains(const Vec2& point) const;
  // whole: every corner inside; else any overlap.
  bool ContainsRect(const Vec2& min, const Vec2& max, bool whole) const;

  Vec2 From{0.0f, 0.0f};
  Vec2 To{0.0f, 0.0f};
  int32_t Type = 0;
};

// An owning list whose changes made while it is walked wait for the end of the walk:
// additions first, then removals, each in their order.
class HOMWaypointList {
 public:
  HOMWaypointList() { items_.reserve(100); }
  ~HOMWaypointList();
  HOMWaypointList(const HOMWaypointList&) = delete;
  HOMWaypointList& operator=(const HOMWaypointList&) = delete;

  void Add(HOMWaypoint* waypoint);
  // Whether the waypoint was listed; with destroy it is deleted once it leaves.
  bool Remove(HOMWaypoint* waypoint, bool destroy);
  void Clear();
  void BeginPass() { ++inPass_; }
  void EndPass();
  bool InPass() const { return inPass_ > 0; }
  const std::vector<HOMWaypoint*>& Items() const { return items_; }
  size_t Size() const { return items_.size(); }

 private:
  struct Removal {
    HOMWaypoint* waypoint;
    bool destroy;
  };
  std::vector<HOMWaypoint*> items_;
  std::vector<HOMWaypoint*> additions_;
  std::vector<Removal> removals_;
  int32_t inPass_ = 0;
};

class HOMLayout : public editor::GameBase {
 public:
  struct LayeredItem {
    HOMWaypoint* waypoint = nullptr;
    HOMItem* item = nullptr;  // the room's item list owns it
  };

  HOMLayout(HOMRoom* room, bool editable);
  ~HOMLayout() override;

  bool Save(const std::string& fileName) override;
  bool Load(const std::string& fileName) override;
  // Empties the layout; the UID counter and the name stay.
  bool Reset() override;
  const char* GetTypeName() const override { return "layout"; }

  // The tables of a state that ran a layout file.
  void ReadFromState(LuaPlus::LuaState* state, const std::string& fileName);

  static uint32_t TypeColor(int32_t type);
  static Vec2 AlignPoint(int32_t alignment, const Vec2& point, const Vec2& size);
  static const char* AlignmentName(int32_t alignment);

  // Waypoints.
  HOMWaypoint* AddWaypoint(const Vec2& pos, int32_t type, float rot, int32_t layer);
  bool RemoveWaypoint(HOMWaypoint* waypoint, bool withReferences);
  bool RemoveWaypointAt(const Vec2& point, int32_t type, bool withReferences);
  HOMWaypoint* PickWaypoint(const Vec2& point, int32_t type) const;
  HOMWaypoint* FindNearestWaypoint(const Vec2& point, int32_t type) const;
  HOMWaypoint* FindWaypointByUid(int32_t uid) const;
  // filter, when given, must take the waypoint's position (an item's hit test).
  int32_t GetWaypoints(std::vector<HOMWaypoint*>& out, int32_t type,
                       const std::function<bool(const Vec2&)>& filter = nullptr) const;
  void RenumberWaypoints();
  const std::vector<HOMWaypoint*>& Waypoints() const { return waypoints.Items(); }

  // Links.
  HOMLink* AddLink(HOMWaypoint* from, HOMWaypoint* to);
  bool LinkWaypoints(int32_t uidFrom, int32_t uidTo);
  HOMLink* FindLink(const HOMWaypoint* a, const HOMWaypoint* b) const;
  HOMLink* FindLinkAt(const Vec2& point) const;
  int32_t GetLinks(const HOMWaypoint* waypoint, std::vector<HOMLink*>& out) const;
  void RemoveLink(HOMLink* link, bool destroy);
  void RemoveLinksOf(const HOMWaypoint* waypoint);
  void ClearLinks();

  // Paths.
  HOMPath* CreatePath(HOMWaypoint* first);
  void AddPath(HOMPath* path);
  void BuildPathSpline(HOMPath* path);
  void RebuildPaths(const HOMWaypoint* waypoint);
  int32_t GetPaths(const HOMWaypoint* waypoint, std::vector<HOMPath*>& out) const;
  HOMPath* FindPathAt(const Vec2& point, float radius) const;
  void RemovePath(HOMPath* path, bool destroy);
  void RemoveWaypointFromPaths(HOMWaypoint* waypoint, HOMPath* path, bool deleteShort);
  void ClearPaths();

  // Volumes.
  HOMVolume* AddVolume(const Vec2& a, const Vec2& b, int32_t type);
  bool IsInVolume(const Vec2& point, int32_t type) const;
  bool IsRectInVolume(const Vec2& min, const Vec2& max, int32_t type) const;
  int32_t GetVolumesAt(const Vec2& point, std::vector<HOMVolume*>& out, int32_t type) const;
  int32_t GetVolumes(std::vector<HOMVolume*>& out, int32_t type) const;
  bool ConstrainToVolume(HOMItem* item, int32_t type, bool testOnly, Vec2* outOffset);
  void RemoveVolume(HOMVolume* volume, bool destroy);
  void ClearVolumes();

  // Layered items.
  HOMItem* AddLayeredItem(const std::string& itemText, const std::string& imageName,
                          HOMWaypoint* waypoint);
  bool AttachLayeredItem(HOMItem* item, HOMWaypoint* waypoint, bool place);
  HOMItem* GetLayeredItem(const HOMWaypoint* waypoint) const;
  int32_t GetLayeredItems(std::vector<HOMItem*>& out, int32_t type) const;
  void PlaceLayeredItems();
  void RemoveLayeredItem(const HOMWaypoint* waypoint, bool destroy);
  void ClearLayeredItems();
  void ForgetLayeredItem(const HOMItem* item);

  // Places the layered item on one waypoint (if it carries one) and re-sorts the room.
  void PlaceLayeredItem(const HOMWaypoint* waypoint);

  // The layout editor lives with the rooms: it is made through the rooms' link.
  void OpenEditor();
  void CloseEditor();
  editor::EditorMain* GetEditor() const { return editor; }
  void DrawEditedRoom(const Vec2& offset, float scale);
  // The debug view: volumes, links, paths, then waypoints.
  void Draw(const Vec2& offset, float scale);

  static void OnRoomFreed(HOMRoom* released, void* user);

  HOMRoom* room = nullptr;
  editor::EditorMain* editor = nullptr;  // owned while attached
  // Link lines carry arrow heads; the attached editor switches it.
  bool linkArrows = false;
  std::string name;
  bool editable = false;
  HOMWaypointList waypoints;
  std::vector<HOMLink*> links;
  std::vector<HOMPath*> paths;
  std::vector<HOMVolume*> volumes;
  std::vector<LayeredItem> layered;
  uint32_t uidCounter = 0;

 private:
  void PlaceOne(const LayeredItem& entry);
  void DeleteAll();
};

}  // namespace hom
