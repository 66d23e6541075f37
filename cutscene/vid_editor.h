// The keyframe editor of a video (F4 on a playing video): objects are created, moved,
// turned, scaled, coloured and given images, keyframed on the current frame, and their
// keyframes dragged along a timeline of four object rows with a scrub slider; a properties
// panel shows and edits the selected object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "editor/editor_main.h"
#include "editor/spline_edit_brush.h"
#include "ui/ui_widget.h"

namespace cutscene {

class Video;
class VideoObject;
struct VideoKeyframe;
class VidTimelinePanel;

class VidEditor : public editor::ChildEditor {
 public:
  enum Request : int32_t { kRequestNone = 0, kRequestColor = 1, kRequestKeyframe = 2 };

  VidEditor(editor::EditorMain* owner, Video* video);
  ~VidEditor() override;

  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;
  void OnBrushFinished() override;
  bool OnRightClick(const Vec2& position) override;

  // The next brush, made when the current one has finished.
  void RequestBrush(int32_t kind, VideoObject* object);
  // Ends any brush or pending request holding the object (it is being deleted).
  void ForgetObject(VideoObject* object);
  // The first enabled object under a point of the screen.
  VideoObject* ObjectAt(const Vec2& point) const;
  // The pointer in the video's coordinates.
  Vec2 VideoPointer() const;

  Video* GetVideo() const { return video_; }
  int32_t GetRequestKind() const { return requestKind_; }
  VideoObject* GetRequestObject() const { return requestObject_; }

 private:
  Video* video_ = nullptr;
  int32_t requestKind_ = kRequestNone;
  VideoObject* requestObject_ = nullptr;
};

// The last image chosen for each kind of visual: sprite, biped (both biped kinds), p2d,
// softbody.
std::string& VidLastImage(const std::string& visualType);

class VidBrush : public editor::EditorBrush {
 public:
  VidBrush(VidEditor* owner, VideoObject* target);
  VidEditor* Editor() const { return static_cast<VidEditor*>(editor); }
  Video* GetVideo() const;
  // The pointer in the video's coordinates.
  Vec2 Pointer() const;
  void Render(const Vec2& /*origin*/, float /*scale*/) override {}
  void RefreshProperties() const;

  VideoObject* object = nullptr;
};

class VidCreateObjectBrush : public VidBrush {
 public:
  explicit VidCreateObjectBrush(VidEditor* owner);
  void Render(const Vec2& origin, float scale) override;
  void OnLeftUp() override;
  void OnPanelSelect(const std::string& entry) override;
};

class VidKeyframeBrush : public VidBrush {
 public:
  static constexpr const char* kHelp =
      "Setup Keyframe\nUP/DOWN: Rotate object\nI : Assign a sprite/animation/particle set\n"
      "C: Assign a color\nF: Create a keyframe\nA: Toggle additive on/off\nM: Toggle masking "
      "on/off \nL: Toggle Spline-following on/off \nQ: Load Sound FX from file\nhold SHIFT for "
      "resize\nhold CTRL to position (+A to move all nodes)\n";
  static constexpr const char* kSelectHelp =
      "Select an Object using the LMB. Note that bipeds can't be rotated.\n";

  VidKeyframeBrush(VidEditor* owner, VideoObject* target);
  ~VidKeyframeBrush() override;
  void Render(const Vec2& origin, float scale) override;
  void StepVertical(int direction) override;
  void OnShiftMove(const Vec2& delta) override;
  void OnLeftUp() override;
  bool OnKeyDown(const input::KeyRecord& key) override;
  void OnPanelSelect(const std::string& entry) override;

  bool movingAll = false;
  std::vector<Vec2> savedPositions;
  Vec2 grab{0.0f, 0.0f};
};

class VidColorBrush : public editor::ColorPickerBrush {
 public:
  VidColorBrush(VidEditor* owner, VideoObject* target);
  void OnColorChanged(float r, float g, float b, float a) override;
  void OnColorChosen(float r, float g, float b, float a) override;
  bool OnKeyDown(const input::KeyRecord& key) override;

  VideoObject* object = nullptr;
  float picked[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class VidTimelineRow;

class VidTimelinePanel {
 public:
  static constexpr const char* kHelp =
      "Timeline tools F4 to enable/disable keyframe editor\n1          : Create a new object\n"
      "LEFT/RIGHT : Advance one frame. \nPGUP/PGDN\t: advance to next/prev keyframe\nO/P\t\t: "
      "Scroll the timeline's starting point in time\nHOME/END\t: scroll the the objects "
      "up/down\n+/-\t\t: move selected widget up/down in sort priority\nS\t\t\t: set selected "
      "object as brush\nF\t\t\t: Create a KEYFRAME with the currently selected item\nX\t\t\t: "
      "Enable/Disable the timeline you are mouse-over (so it's no longer selected)\n"
      "SHIFT+LMB\t: Drag/Drop frames around\nRMB\t\t: Delete frame (+CTRL : delete OBJECT)\n";
  static constexpr int32_t kRows = 4;
  // The longest video time, seconds.
  static constexpr float kLongest = 30.0f;

  explicit VidTimelinePanel(Video* video);
  // The panels stay loaded; they are only hidden.
  virtual ~VidTimelinePanel();
  VidTimelinePanel(const VidTimelinePanel&) = delete;
  VidTimelinePanel& operator=(const VidTimelinePanel&) = delete;

  virtual void Tick(float dt);
  virtual void Render();
  // True when the panel took the key.
  virtual bool OnKeyDown(const input::KeyRecord& key);

  void RefreshRows();
  void RefreshObjects();
  void RefreshProperties();
  // "X": the objects of the rows under the mouse are switched on or off.
  void ToggleRowsAt(const Vec2& mouse);
  void ScrollRows(int32_t delta);
  // A frame change made by the editor: the objects follow.
  void SetFrame(int32_t frame);

  Video* GetVideo() const { return video_; }
  float viewStart = 0.0f;
  float viewSpan = 3.0f;
  int32_t firstRow = 0;
  bool dragging = false;
  VideoObject* shownObject = nullptr;
  const std::string& GetHelp() const { return help_; }
  ui::UIWidget* GetTimelinePanel() const { return timeline_; }
  ui::UIWidget* GetPropertiesPanel() const { return properties_; }
  VidTimelineRow* GetRow(int32_t i) const { return rows_[i]; }
  ui::UIWidget* GetSlider() const { return slider_; }

 private:
  VideoObject* Selected() const;
  VideoKeyframe* SelectedKeyframe() const;
  void Edited();
  void OnName(int32_t, ui::UIWidget* w);
  void OnX(int32_t, ui::UIWidget* w);
  void OnY(int32_t, ui::UIWidget* w);
  void OnRot(int32_t, ui::UIWidget* w);
  void OnScale(int32_t, ui::UIWidget* w);
  void OnImage(int32_t, ui::UIWidget* w);
  void OnSfx(int32_t, ui::UIWidget* w);
  void OnEvent(int32_t, ui::UIWidget* w);
  void OnVisible(int32_t, ui::UIWidget* w);
  void OnFlipped(int32_t, ui::UIWidget* w);
  void OnAdditive(int32_t, ui::UIWidget* w);
  void OnClickable(int32_t, ui::UIWidget* w);
  void OnCanMask(int32_t, ui::UIWidget* w);
  void OnIsMask(int32_t, ui::UIWidget* w);
  void OnScrub(int32_t, ui::UIWidget* w);
  void OnArrowUp(int32_t, ui::UIWidget* w);
  void OnArrowDown(int32_t, ui::UIWidget* w);
  // The panels belong to the user interface, which may delete them first (at shut-down).
  static void OnWidgetGone(ui::UIWidget* widget, void* user);

  Video* video_ = nullptr;
  Vec2 panelPos_{0.0f, 0.0f};
  Vec2 panelSize_{0.0f, 0.0f};
  float unit_ = 1.0f;
  ui::UIWidget* timeline_ = nullptr;
  ui::UIWidget* frameText_ = nullptr;
  ui::UIWidget* slider_ = nullptr;
  ui::UIWidget* arrowUp_ = nullptr;
  ui::UIWidget* arrowDown_ = nullptr;
  VidTimelineRow* rows_[kRows] = {};
  ui::UIWidget* properties_ = nullptr;
  ui::UIWidget* nameEntry_ = nullptr;
  ui::UIWidget* xEntry_ = nullptr;
  ui::UIWidget* yEntry_ = nullptr;
  ui::UIWidget* rotEntry_ = nullptr;
  ui::UIWidget* scaleEntry_ = nullptr;
  ui::UIWidget* imageEntry_ = nullptr;
  ui::UIWidget* sfxEntry_ = nullptr;
  ui::UIWidget* eventEntry_ = nullptr;
  ui::UIWidget* visibleEntry_ = nullptr;
  ui::UIWidget* flippedEntry_ = nullptr;
  ui::UIWidget* additiveEntry_ = nullptr;
  ui::UIWidget* clickableEntry_ = nullptr;
  ui::UIWidget* canMaskEntry_ = nullptr;
  ui::UIWidget* isMaskEntry_ = nullptr;
  std::string help_;
};

class VidTimelineRow : public ui::UIWidget {
 public:
  VidTimelineRow(ui::UIWidget* parentWidget, const std::string& widgetName);

  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnButtonDown(const Vec2& point, int32_t button) override;
  bool OnButtonUp(const Vec2& point, int32_t button) override;

  // The frame under a point (the fraction clamped to 0..1 when asked).
  int32_t FrameAt(const Vec2& point, bool clamp) const;
  VideoKeyframe* KeyframeAt(const Vec2& point) const;
  // Moves the dragged keyframe to the frame under the point unless another keyframe holds it.
  void DragTo(const Vec2& point);
  // The point lies on the row.
  bool Covers(const Vec2& point) const;
  // Forgets the object (it is being deleted).
  void Forget(const VideoObject* gone);

  VideoObject* object = nullptr;
  VidTimelinePanel* panel = nullptr;
  VideoKeyframe* dragged = nullptr;
  Video* video = nullptr;
};

}  // namespace cutscene
