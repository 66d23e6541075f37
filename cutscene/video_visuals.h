// What draws a video object: a sprite, a biped, a biped drawn whole through a render target
// of its own (so the object's alpha fades it as one picture), a particle system or a soft
// body. Visuals are made by type name through VideoVisFactory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "ui/biped_instance.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace part2d {
class Part2DSystem;
}
namespace vfx {
class SFXSoftbody;
}

namespace cutscene {

class VideoObject;

class VideoVis {
 public:
  explicit VideoVis(VideoObject* object) : owner(object) {}
  virtual ~VideoVis() = default;
  VideoVis(const VideoVis&) = delete;
  VideoVis& operator=(const VideoVis&) = delete;

  virtual void Render(const Vec2& origin, float scale) = 0;
  // The editor's view of a mask visual.
  virtual void RenderMaskPreview(const Vec2& origin, float scale) = 0;
  virtual void Tick(float dt) = 0;
  // Before the video draws; only visuals with a target of their own use it.
  virtual bool PreRender(float /*dt*/) { return true; }
  virtual void SetImage(const std::string& name) { imageName = name; }
  virtual void Rewind() {}
  virtual void ReleaseResources() {}
  virtual void ReleaseTargets() {}
  virtual void Reset() {}
  virtual bool HitTest(const Vec2& point) = 0;

  bool IsMask() const { return mask; }

  VideoObject* owner = nullptr;
  std::string typeName;
  bool mask = false;
  std::string imageName;

 protected:
  // Enabled and visible: the visual animates.
  bool OwnerAnimates() const;
  // The owner's size box, as the object tests without a visual.
  bool OwnerBoxHit(const Vec2& point) const;
};

class VideoVisSprite : public VideoVis {
 public:
  using VideoVis::VideoVis;
  void Render(const Vec2& origin, float scale) override;
  void RenderMaskPreview(const Vec2& origin, float scale) override;
  void Tick(float dt) override;
  void SetImage(const std::string& name) override;
  void ReleaseResources() override;
  bool HitTest(const Vec2& point) override;

  ui::UISprite sprite;
};

class VideoVisBiped : public VideoVis {
 public:
  explicit VideoVisBiped(VideoObject* object);
  void Render(const Vec2& origin, float scale) override;
  void RenderMaskPreview(const Vec2& origin, float scale) override;
  void Tick(float dt) override;
  void SetImage(const std::string& name) override;
  void Rewind() override;
  bool HitTest(const Vec2& point) override;

  bones::BipedInstance biped;

 protected:
  // The biped at (owner position - origin) x scale, mirrored when the owner is flipped.
  void PlaceBiped(const Vec2& origin, float scale, uint32_t colour);
};

class VideoVisAlphaBiped : public VideoVisBiped {
 public:
  explicit VideoVisAlphaBiped(VideoObject* object);
  ~VideoVisAlphaBiped() override;
  void Render(const Vec2& origin, float scale) override;
  bool PreRender(float dt) override;
  void SetImage(const std::string& name) override;
  void ReleaseTargets() override;
  void Reset() override;

  ImageCache* GetTarget() const { return target_; }

 private:
  ImageCache* target_ = nullptr;
  Vec2 boxMin_{0.0f, 0.0f};
  Vec2 boxMax_{0.0f, 0.0f};
};

class VideoVisParticles : public VideoVis {
 public:
  using VideoVis::VideoVis;
  ~VideoVisParticles() override;
  void Render(const Vec2& origin, float scale) override;
  void RenderMaskPreview(const Vec2& /*origin*/, float /*scale*/) override {}
  void Tick(float dt) override;
  void SetImage(const std::string& name) override;
  void Reset() override;
  // Back to the state of a freshly loaded video: no sparks, and no emission time carried
  // over from an earlier playback (the boot splash plays in real time, not frame time).
  void Rewind() override;
  bool HitTest(const Vec2& point) override { return OwnerBoxHit(point); }

  part2d::Part2DSystem* GetSystem() const { return system_; }

 private:
  part2d::Part2DSystem* system_ = nullptr;  // the particle cache's
};

class VideoVisSoftbody : public VideoVis {
 public:
  explicit VideoVisSoftbody(VideoObject* object);
  ~VideoVisSoftbody() override;
  void Render(const Vec2& origin, float scale) override;
  void RenderMaskPreview(const Vec2& /*origin*/, float /*scale*/) override {}
  void Tick(float dt) override;
  void SetImage(const std::string& name) override;
  bool HitTest(const Vec2& point) override { return OwnerBoxHit(point); }

 private:
  std::unique_ptr<vfx::SFXSoftbody> body_;
};

class VideoVisFactory : public num::MetaFactory1<VideoVis, VideoObject*> {
 public:
  static VideoVisFactory& Instance();
  // The visual with its type name stored; none, with an error line, for an unknown type.
  static std::unique_ptr<VideoVis> Create(const std::string& typeName, VideoObject* object);

 private:
  VideoVisFactory();
};

// The smallest power of two 2^k (k from 1 to 31) not below the value; 0 when none is.
uint32_t VideoTargetSide(uint32_t value);

}  // namespace cutscene
