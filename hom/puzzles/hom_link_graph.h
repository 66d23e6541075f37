// The room item that draws every line of a link minigame: paths of points, each with a
// colour and a choice between two textured-line pictures, drawn segment by segment with the
// item's colour and alpha as a tint. It takes no clicks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/room/hom_item.h"

namespace vfx {
class VFXTexturedLine;
}

namespace hom {

struct LinkPath {
  uint32_t id = 0;
  uint32_t tag = 0;
  uint32_t colour = 0xFFFFFFFFu;  // ARGB
  bool alternate = false;
  std::vector<Vec2> points;
};

// Paths by id, drawn in id order.
class HOMLinkPathSet {
 public:
  HOMLinkPathSet() = default;
  virtual ~HOMLinkPathSet();
  HOMLinkPathSet(const HOMLinkPathSet&) = delete;
  HOMLinkPathSet& operator=(const HOMLinkPathSet&) = delete;

  // Deletes the records when owning, then empties the set.
  void Clear(bool owning);

  std::map<uint32_t, LinkPath*> paths;
};

class HOMLinkGraphItem : public HOMItem {
 public:
  explicit HOMLinkGraphItem(HOMRoom* room);
  ~HOMLinkGraphItem() override;

  // The eighth argument, when set, names the line picture; else the custom data or the name.
  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2&) override { return false; }
  std::string GetTypeName() const override { return "links"; }
  virtual void SetImage(const std::string& imageName);
  virtual vfx::VFXTexturedLine* GetLine() { return mainLine; }

  virtual void ClearPaths();
  virtual void SetAltImage(const std::string& imageName);
  // 0 (nothing made) for fewer than two points.
  virtual uint32_t AddPath(const std::vector<Vec2>& points, uint32_t tag, uint32_t colour,
                           bool alternate);
  virtual void RemovePath(uint32_t id);
  // points may be null; fewer than two points keep the old ones.
  virtual void UpdatePath(uint32_t id, const std::vector<Vec2>* points, uint32_t colour,
                          bool alternate);

  void SetLineWidth(float width);
  void DrawPath(const LinkPath& path, const math::Vec4& tint);
  const LinkPath* FindPath(uint32_t id) const;

  // Path ids count up over the whole run; the next one to be given.
  static uint32_t& NextPathId();

  vfx::VFXTexturedLine* mainLine = nullptr;  // owned
  vfx::VFXTexturedLine* altLine = nullptr;   // owned; none until an alternate picture is given
  HOMLinkPathSet pathSet;
  bool ownsPaths = true;
  bool secondFlag = true;
  float lineWidth = -1.0f;  // screen widths
  std::string imageName;
};

}  // namespace hom
