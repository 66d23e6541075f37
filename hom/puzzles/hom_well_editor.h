// The level editor of a well: a well that mixes in EditableWell switches an editor on and off
// with F1; the editor turns mouse and key events into brush actions (copy a block or a
// decoration from the grid, place it, paint it over many cells, erase), keeps the last ten
// actions on screen and leaves loading, saving and the choice of brushes to a derived editor.
// Two brushes come with it: decorations and blocks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "ui/keyboard_device.h"
#include "ui/ui_sprite.h"

namespace well {

class BaseBlock;
class BaseDecoration;
class BaseWell;
class WellEditor;

// Mixed into a well that can be edited. A derived well deletes its editor (DeleteEditor) in
// its own destructor, while its decorations can still be reached.
class EditableWell {
 public:
  static constexpr uint32_t kToggleKey = 0x70;  // F1

  EditableWell() = default;
  virtual ~EditableWell();
  EditableWell(const EditableWell&) = delete;
  EditableWell& operator=(const EditableWell&) = delete;

  virtual void SetCursorImage(const std::string& imageName);
  virtual void OnMouseDrag(int32_t button, const Vec2& point);
  virtual void OnMouseUp(int32_t button, const Vec2& point);
  virtual void OnMouseWheel(int32_t delta, const Vec2& point);
  virtual void OnMouseDown(int32_t button, const Vec2& point);
  virtual void OnMouseMove(int32_t button, const Vec2& point);
  // F1 switches the editor; other keys go to the editor.
  virtual void OnKey(const input::KeyRecord& key);
  virtual void ToggleEditor(bool on) = 0;
  virtual BaseWell* GetWell() = 0;
  virtual BaseDecoration* CreateDecoration(const std::string& imageName) = 0;
  virtual BaseDecoration* GetDecorationAt(const Vec2& point) = 0;
  virtual void RemoveDecoration(BaseDecoration* decoration) = 0;
  virtual BaseBlock* CreateBlock(const std::string& typeName) = 0;
  virtual std::string GetFileName() = 0;

  WellEditor* GetEditor() const { return editor; }
  void DeleteEditor();

  WellEditor* editor = nullptr;  // owned; null while editing is off
  ui::UISprite cursor;
};

class WellBrush {
 public:
  WellBrush(WellEditor* owner, const std::string& brushName);
  virtual ~WellBrush() = default;
  WellBrush(const WellBrush&) = delete;
  WellBrush& operator=(const WellBrush&) = delete;

  virtual void Update(float /*dt*/) {}
  virtual void Draw() {}
  virtual void Clear() = 0;
  virtual void SetPosition(const Vec2& point) = 0;
  virtual void Place() = 0;
  virtual void Rotate(int32_t step) = 0;
  virtual void SetLayer(int32_t layer) = 0;
  virtual void Show() {}
  virtual void Hide() {}
  virtual void OnControlKey() {}
  virtual void NudgeX(int32_t /*step*/) {}
  virtual void NudgeY(int32_t /*step*/) {}

  WellEditor* editor;
  Vec2 position{0.0f, 0.0f};
  std::string name;
  std::string type;
  bool visible = true;
};

class DecalBrush : public WellBrush {
 public:
  DecalBrush(WellEditor* owner, const std::string& imageName);
  ~DecalBrush() override;

  void Clear() override;
  void SetPosition(const Vec2& point) override;
  void Place() override;
  void Rotate(int32_t step) override;
  void SetLayer(int32_t layer) override;
  void Show() override;
  void Hide() override;

  BaseDecoration* preview = nullptr;  // in the well's decoration list
  int32_t rotation = 0;

 private:
  // A new preview at the brush position with the brush's rotation and the editor's layer.
  void MakePreview();
};

class BlockBrush : public WellBrush {
 public:
  BlockBrush(WellEditor* owner, const std::string& typeName);
  ~BlockBrush() override;

  void Update(float dt) override;
  void Draw() override;
  void Clear() override;
  void SetPosition(const Vec2& point) override;
  void Place() override;
  void Rotate(int32_t) override {}
  void SetLayer(int32_t) override {}

  BaseBlock* preview = nullptr;  // owned until placed
};

class WellEditor {
 public:
  static constexpr int32_t kHistorySize = 10;
  static constexpr uint32_t kGuideColour = 0x7FFFFFFF;

  explicit WellEditor(EditableWell* editedWell);
  virtual ~WellEditor();
  WellEditor(const WellEditor&) = delete;
  WellEditor& operator=(const WellEditor&) = delete;

  virtual void ClearBrush();
  virtual void Update(float dt);
  virtual void Draw();
  virtual void OnMouseDrag(int32_t button, const Vec2& point);
  virtual void OnMouseUp(int32_t button, const Vec2& point);
  virtual void OnMouseWheel(int32_t delta, const Vec2& point);
  virtual void OnMouseDown(int32_t button, const Vec2& point);
  virtual void OnMouseMove(int32_t button, const Vec2& point);
  virtual void OnKeyDown(const input::KeyRecord& key);
  virtual void SelectDecal(const std::string& imageName, const std::string& typeName);
  virtual void SelectBlock(const std::string& typeName, const std::string& group);
  virtual void EditBackground() = 0;
  virtual void EditDecals() = 0;
  virtual void EditBlocks() = 0;
  virtual void SaveLevel(bool quick) = 0;
  virtual void LoadLevel() = 0;
  virtual void ExitEditor() = 0;
  virtual void ClearAll() = 0;
  virtual void LoadAdjacentLevel(bool next) = 0;
  virtual bool HandlePlace(const Vec2& /*point*/, bool /*retry*/) { return false; }
  virtual bool HandleErase(const Vec2& /*point*/, bool /*retry*/) { return false; }
  virtual void DrawStatus();
  virtual void DrawHistory();
  virtual void DrawFileName();
  virtual void DrawGuides();
  virtual void OnBrushPicked() {}

  void AddHistory(const std::string& text);
  // False when a last cell is set and equals (x, y); otherwise it becomes the last cell.
  bool SetLastCell(int32_t x, int32_t y);
  void SetPaintMode(bool on);
  void AddDecalType(const std::string& typeName);
  void AddBlockType(const std::string& group);
  // The nine entries the history shows, oldest first ("." for an empty one).
  std::array<std::string, kHistorySize - 1> ShownHistory() const;
  // One text line of the default font, in screen fractions.
  static float LineHeight();

  EditableWell* edited;
  WellBrush* brush = nullptr;  // owned
  int32_t mode = 0;
  std::string title;
  std::string subtitle;
  std::string lastBlockType;
  std::string lastDecalType;
  Vec2 statusPosition{0.05f, 0.05f};
  Vec2 historyPosition{0.05f, 0.5f};
  int32_t brushLayer = 3;
  int32_t lastCellX = -1;
  int32_t lastCellY = -1;
  bool paintMode = true;
  std::array<std::string, kHistorySize> history;
  int32_t historyIndex = 0;
  Vec2 mouse{0.0f, 0.0f};
  // Set while the well is being destroyed: brushes no longer reach into it.
  bool wellGone = false;

 protected:
  // The right button's chain: a block, else a decoration, else the derived editor. False
  // only when the derived editor's last chance answered false.
  bool EraseAt(const Vec2& point, bool withHistory);
  void ReplaceBrush(WellBrush* next);
};

}  // namespace well
