// Two item kinds: the critter ("critter"), a small animal or figure drawn as a biped or a
// picture from a record of "infos/critter.lua" that glides between two points, and the
// scroll item ("scroll"), which fills its rectangle with an endlessly scrolling, tiled picture
// of a scroll-layer record with timed actions and end actions (START_SCROLL, STOP_SCROLL,
// RESET_SCROLL drive it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/data/hom_data.h"
#include "hom/room/hom_item.h"
#include "ui/ui_sprite.h"

namespace bones {
class BipedInstance;
}

namespace hom {

struct ScrollLayerInfo;

struct CritterInfo {
  std::string Name;
  bool IsBiped = false;
  bool MoveIdle = false;
  bool AlignPath = false;
  float MoveTime = 1.0f;
  int32_t StartPoint = -1;
  std::string IdleAnim;
  std::string MoveAnim;
  std::string Movement;
  std::string OnClick;
};

class CritterData : public HOMDataTable<CritterInfo> {
 public:
  static constexpr const char* kFile = "infos/critter.lua";
  static constexpr const char* kTable = "Critter";
  static CritterData& Instance();
  static void ResetInstance();
  CritterData();

  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

class HOMItemCritter : public HOMItem {
 public:
  explicit HOMItemCritter(HOMRoom* room);
  ~HOMItemCritter() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& point) override;
  void OnClick(const Vec2& point) override;
  std::string GetTypeName() const override { return "critter"; }
  // Returns the previous moving flag; needs a record.
  virtual bool StartMoving();

  // The two points of the next movement (room fractions, as the item's position).
  void SetMovePoints(const Vec2& from, const Vec2& to);
  // The points of the record's Movement ("x,y;x,y;..." in room pixels) still ahead; the
  // critter walks them one after another, each in MoveTime, and stays at the last.
  const std::vector<Vec2>& GetPath() const { return path_; }
  const CritterInfo* GetCritter() const { return critter_; }
  bool IsMoving() const { return moving_; }
  bones::BipedInstance* GetBiped() const { return biped_.get(); }
  const math::Counter& GetMoveTimer() const { return moveTimer_; }

 private:
  // Reads the record's Movement into the path and sets out from StartPoint.
  void SetOut();
  // The picture or biped animation of standing (false) or moving (true).
  void ShowMoving(bool on);

  const CritterInfo* critter_ = nullptr;
  std::unique_ptr<bones::BipedInstance> biped_;
  std::vector<Vec2> path_;
  size_t nextPoint_ = 0;
  bool arrived_ = false;
  ui::UISprite picture_;
  bool moving_ = false;
  bool pointsSet_ = false;
  Vec2 moveFrom_{0.0f, 0.0f};
  Vec2 moveTo_{0.0f, 0.0f};
  math::Counter moveTimer_{1.0f, 1.0f};
  math::AngleFollower turn_{0.0f, 180.0f};
};

class HOMScrollLayer {
 public:
  struct Trigger {
    float time = 0.0f;
    std::string actions;
    bool fired = false;
  };

  explicit HOMScrollLayer(HOMRoom* room) : room_(room) {}
  virtual ~HOMScrollLayer() = default;
  HOMScrollLayer(const HOMScrollLayer&) = delete;
  HOMScrollLayer& operator=(const HOMScrollLayer&) = delete;

  virtual void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom);
  virtual void DrawOverlay(const Vec2& /*position*/, const Vec2& /*viewOrigin*/, float /*zoom*/) {}
  virtual bool HitTest(const Vec2& /*point*/) { return false; }
  virtual void Update(float dt);

  bool Load(const std::string& name);
  void Reset();
  void Stop();
  void SetOrigin(const Vec2& point);

  const ScrollLayerInfo* GetRecord() const { return record_; }
  const Vec2& GetOffset() const { return offset_; }
  const std::vector<Trigger>& GetTriggers() const { return triggers_; }
  const math::Counter& GetTimer() const { return timer_; }
  ui::UISprite& GetPicture() { return picture_; }

  Vec2 Area{1.0f, 1.0f};
  float Scale = 1.0f;
  bool Running = false;

 private:
  // Keeps the offset within (origin - picture size, origin].
  void Wrap();

  const ScrollLayerInfo* record_ = nullptr;
  HOMRoom* room_;
  ui::UISprite picture_;
  math::Counter timer_{0.0f, 0.0f};
  Vec2 offset_{0.0f, 0.0f};
  Vec2 origin_{0.0f, 0.0f};
  std::vector<Trigger> triggers_;
};

class HOMItemScroll : public HOMItem {
 public:
  explicit HOMItemScroll(HOMRoom* room) : HOMItem(room) {}
  ~HOMItemScroll() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  void DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& point) override;
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "scroll"; }

  HOMScrollLayer* GetLayer() const { return layer_.get(); }

 private:
  std::unique_ptr<HOMScrollLayer> layer_;
};

// START_SCROLL, STOP_SCROLL and RESET_SCROLL.
void RegisterScrollActions();

}  // namespace hom
