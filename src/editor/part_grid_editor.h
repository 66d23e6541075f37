// The in-game editor of particle-grid sets: one current grid ("group") whose lines the line
// brush draws and whose riding sprite the sprite brush picks; keys tune delay, duration,
// looping and continuous emission; F9 and F10 save and load SFXGrid files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/editor_main.h"
#include "particles/vfx_grid_set.h"
#include "ui/ui_sprite.h"

namespace vfx {

// The grid set as the framework saves, loads and resets it.
class VFXGridSetDocument : public editor::GameBase {
 public:
  explicit VFXGridSetDocument(VFXGridSet* set) : set_(set) {}
  bool Save(const std::string& fileName) override { return set_ && set_->Save(fileName); }
  bool Load(const std::string& fileName) override { return set_ && set_->Load(fileName); }
  bool Reset() override { return !set_ || set_->Reset(); }

 private:
  VFXGridSet* set_;
};

namespace detail {
struct GridEditorDocumentHolder {
  explicit GridEditorDocumentHolder(VFXGridSet* set) : document(set) {}
  VFXGridSetDocument document;
};
}  // namespace detail

class VFXPartGridEditor : private detail::GridEditorDocumentHolder, public editor::EditorMain {
 public:
  static constexpr float kMinRate = -1.0f;
  static constexpr float kMaxRate = 300.0f;
  static const char* const kHelp;

  explicit VFXPartGridEditor(VFXGridSet* set);
  ~VFXPartGridEditor() override;

  void Tick(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void OnKeyDown(const input::KeyRecord& key) override;
  void OnKeyHeld(const input::KeyRecord& key) override;
  void OnLoaded() override;
  // The set's grids were replaced: the current grid becomes the first.
  void OnAfterLoad() override { OnLoaded(); }

  VFXGridSet* GetGridSet() const { return set_; }
  VFXPartGrid* GetCurrentGrid() const { return current_; }
  int32_t GetCurrentIndex() const { return index_; }
  bool IsContinuous() const { return continuous_; }
  float GetGenerationRate() const { return rate_; }
  ui::UISprite& GetBackground() { return background_; }

 private:
  void Select(int32_t index);
  void RestartAll();

  VFXGridSet* set_;
  VFXPartGrid* current_ = nullptr;
  int32_t index_ = 0;
  ui::UISprite background_;
  bool continuous_ = false;
  float rate_ = 100.0f;
};

class VFXPartGridBrush : public editor::EditorBrush {
 public:
  static constexpr float kMarkerPixels = 5.0f;

  explicit VFXPartGridBrush(editor::EditorMain* owner);
  void Render(const Vec2& origin, float scale) override;
  void OnLeftDown() override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
  void OnCtrlKey() override;
  void StepVertical(int direction) override;
  void StepHorizontal(int direction) override;
  void OnShiftMove(const Vec2& delta) override;

  bool IsChainMode() const { return chain_; }
  bool IsStartNew() const { return startNew_; }
  bool IsDragging() const { return dragging_; }

 private:
  VFXPartGrid* Grid() const;
  bool chain_ = true;
  bool startNew_ = true;
  Vec2 last_{0.0f, 0.0f};
  bool dragging_ = false;
};

}  // namespace vfx

class VFXPartGridSpriteBrush : public editor::EditorBrush {
 public:
  explicit VFXPartGridSpriteBrush(editor::EditorMain* owner);
  void Render(const Vec2& /*origin*/, float /*scale*/) override {}
  void OnPanelSelect(const std::string& entry) override;
  bool OnRightUp(const Vec2& position) override;
};
