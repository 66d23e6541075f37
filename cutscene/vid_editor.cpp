/*
 * Builds the video cutscene editor. VidEditor turns clicks into brushes and hands one brush over
 * to the next through a queued request that OnBrushFinished applies. The brushes create objects
 * and set their position, rotation, scale, image and colour. The timeline panel binds the property
 * widgets and draws one row per object with its keyframes. The panel and rows read the video's
 * current time and selected object, and they write edits straight into the selected object or its
 * keyframe at the current frame. ForgetObject must run before an object is marked finished, so
 * that no brush, request, row or selection keeps pointing at it.
 */
#include "cutscene/vid_editor.h"

#include <algorithm>
#include <cmath>

#include "core/directory.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "cutscene/keyframe_timeline.h"
#include "cutscene/video.h"
#include "cutscene/video_objects.h"
#include "cutscene/video_visuals.h"
#include "editor/editor_side_panel.h"
#include "graphics/debug_draw.h"
#include "ui/biped_file.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"
#include "ui/sprite_set.h"
#include "ui/ui_check_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"

namespace cutscene {

namespace {

// Key codes compared with KeyRecord::code in VidTimelinePanel::OnKeyDown.
constexpr uint32_t kVeVkPrior = 0x21;
constexpr uint32_t kVeVkNext = 0x22;
constexpr uint32_t kVeVkEnd = 0x23;
constexpr uint32_t kVeVkHome = 0x24;
constexpr uint32_t kVeVkLeft = 0x25;
constexpr uint32_t kVeVkRight = 0x27;
constexpr uint32_t kVeVkAdd = 0x6B;
constexpr uint32_t kVeVkSubtract = 0x6D;
// Packed row colours; in VidTimelineRow::Render the disabled colour overrides the selected one.
constexpr uint32_t kVeRowColour = 0xFFFF0000;
constexpr uint32_t kVeSelectedColour = 0xFF96FF96;
constexpr uint32_t kVeDisabledColour = 0xFF323232;

// Keyboard shortcuts act only while no widget holds focus, so typing into an entry field is not
// taken as a command.
bool VeNoFocus() {
  return ui::UIManager::Instance().GetFocusWidget() == nullptr;
}

// Truncates toward zero: 0.52 s gives 15.6, which becomes frame 15.
int32_t VeFrameOf(float seconds) {
  return static_cast<int32_t>(seconds * kVideoFrameRate);
}

// Groups visual type names into four image kinds; any type not listed counts as a sprite.
const char* VeImageKind(const std::string& visualType) {
  if (visualType == "biped" || visualType == "alpha_biped") return "biped";
  if (visualType == "p2d") return "p2d";
  if (visualType == "softbody") return "softbody";
  return "sprite";
}

// The first file of a pattern in the data folder; "" for none.
std::string VeFirstFile(const std::string& pattern) {
  DirectoryList list;
  list.Scan(pattern);
  // Returns only the base name of the first entry, in the order DirectoryList produced.
  return list.GetCount() > 0 ? util::GetFileBaseName(list.GetEntry(0)) : std::string();
}

void VeSetText(ui::UIWidget* w, const std::string& text) {
  if (w) w->SetText(text);
}

void VeSetChecked(ui::UIWidget* w, bool on) {
  // Widgets that are not checkboxes are left unchanged, and VeChecked reports false for them.
  if (w && w->typeId == ui::kTypeCheckBox) static_cast<ui::UICheckBox*>(w)->SetChecked(on);
}

bool VeChecked(ui::UIWidget* w) {
  return w && w->typeId == ui::kTypeCheckBox && static_cast<ui::UICheckBox*>(w)->IsChecked;
}

ui::UIWidget* VeFindOrLoad(const std::string& name, const std::string& file) {
  ui::UIManager& manager = ui::UIManager::Instance();
  // A panel already loaded under this name is reused rather than loaded a second time.
  if (ui::UIWidget* found = manager.FindPanel(name)) return found;
  vfs::FileData data;
  if (!vfs::FileSystem::Instance().Open(file, data)) {
    VLOG(MSG_ERROR, "Cannot open the editor panel " << file);
    return nullptr;
  }
  // Returns null when the file cannot be opened; callers then skip all of their binding.
  return manager.LoadPanel(data);
}

VidTimelinePanel* VePanelOf(const Video* video) {
  return video ? video->GetTimelinePanel() : nullptr;
}

}  // namespace

std::string& VidLastImage(const std::string& visualType) {
  // Holds one remembered image per kind, shared by every brush for the life of the process: index
  // 0 for sprites and unknown kinds, 1 for biped, 2 for p2d, 3 for softbody. It is returned by
  // reference so callers can overwrite it.
  static std::string names[4];
  const std::string kind = VeImageKind(visualType);
  if (kind == "biped") return names[1];
  if (kind == "p2d") return names[2];
  if (kind == "softbody") return names[3];
  return names[0];
}

// --- Editor --------------------------------------------------------------------------------

VidEditor::VidEditor(editor::EditorMain* owner, Video* video)
    : editor::ChildEditor(owner, video, "cutscene_auto"), video_(video) {
  autoSaveOnFinish = true;
  editor::SetAutoSavePrefix("cutscene_auto");
  // Key '1' creates the create-object brush; the factory casts the editor back to VidEditor.
  RegisterBrush("VidCreateObjectBrush", '1', [](editor::EditorMain* e) {
    return std::unique_ptr<editor::EditorBrush>(
        std::make_unique<VidCreateObjectBrush>(static_cast<VidEditor*>(e)));
  });
}

VidEditor::~VidEditor() {
  // Brushes write their last keyframe while the editor is whole.
  sidePanel_.reset();
  // Resetting brush_ runs the brush destructor; a VidKeyframeBrush then keys its object at the
  // video's frame by going through the editor.
  brush_.reset();
}

VideoObject* VidEditor::ObjectAt(const Vec2& point) const {
  if (!video_) return nullptr;
  const float s = video_->GetScale();
  // Converts a screen point to video space: with scale 2 and origin (0.1, 0), the point (0.4, 0.2)
  // becomes (0.3, 0.1). A zero scale leaves the point unconverted.
  const Vec2 at = s != 0.0f ? point / s + video_->GetOrigin() : point;
  // The first enabled object in Items order that passes HitTest wins, so earlier objects shadow
  // later ones.
  for (VideoObject* o : video_->Objects().Items()) {
    if (o->IsEnabled() && o->HitTest(at)) return o;
  }
  return nullptr;
}

Vec2 VidEditor::VideoPointer() const {
  const float s = GetViewScale();
  // Uses the same conversion as ObjectAt, but with the editor view's scale and origin applied to
  // the mouse.
  return s != 0.0f ? GetMouse() / s + GetViewOrigin() : GetMouse();
}

void VidEditor::OnButtonDown(const input::ButtonRecord& button, const Vec2& position) {
  editor::EditorMain::OnButtonDown(button, position);
  // The base handler always runs first; an object is picked only on a left press while no brush is
  // active.
  if (brush_ || button.button != 0) return;
  if (VideoObject* hit = ObjectAt(position)) {
    SetBrush(std::make_unique<VidKeyframeBrush>(this, hit));
  }
}

void VidEditor::RequestBrush(int32_t kind, VideoObject* object) {
  // Only stores the request; the switch happens in OnBrushFinished, so the brush that asks is not
  // replaced while its own handler is running.
  requestKind_ = kind;
  requestObject_ = object;
}

void VidEditor::OnBrushFinished() {
  // The request is read and cleared before SetBrush, so each request is applied once.
  const int32_t kind = requestKind_;
  VideoObject* object = requestObject_;
  requestKind_ = kRequestNone;
  requestObject_ = nullptr;
  // Any other kind, including none, leaves the editor without a brush.
  if (kind == kRequestKeyframe) {
    SetBrush(std::make_unique<VidKeyframeBrush>(this, object));
  } else if (kind == kRequestColor) {
    SetBrush(std::make_unique<VidColorBrush>(this, object));
  }
}

void VidEditor::ForgetObject(VideoObject* object) {
  if (!object) return;
  // A pending request for this object is dropped, so it cannot create a brush for an object that
  // is going away.
  if (requestObject_ == object) {
    requestKind_ = kRequestNone;
    requestObject_ = nullptr;
  }
  bool holds = false;
  // Checks both brush types for a hold on the object, since either kind may be the active brush.
  if (auto* b = dynamic_cast<VidBrush*>(brush_.get())) holds = b->object == object;
  if (auto* c = dynamic_cast<VidColorBrush*>(brush_.get())) holds = c->object == object;
  if (holds) {
    // The brush must not key an object that is going.
    if (auto* b = dynamic_cast<VidBrush*>(brush_.get())) b->object = nullptr;
    if (auto* c = dynamic_cast<VidColorBrush*>(brush_.get())) c->object = nullptr;
    SetBrush(nullptr);
  }
  if (video_ && video_->selected == object) video_->selected = nullptr;
  // Every row showing the object lets go of it, and shownObject is cleared.
  if (VidTimelinePanel* panel = VePanelOf(video_)) {
    for (int32_t i = 0; i < VidTimelinePanel::kRows; ++i) {
      if (panel->GetRow(i)) panel->GetRow(i)->Forget(object);
    }
    if (panel->shownObject == object) panel->shownObject = nullptr;
  }
}

bool VidEditor::OnRightClick(const Vec2& position) {
  VideoObject* hit = ObjectAt(position);
  if (!hit) return false;
  ForgetObject(hit);
  // finished is set only after ForgetObject has cleared every reference the editor holds to the
  // object.
  hit->finished = true;
  SetBrush(nullptr);
  if (video_) video_->selected = nullptr;
  return true;
}

// --- Brushes -------------------------------------------------------------------------------

VidBrush::VidBrush(VidEditor* owner, VideoObject* target)
    : editor::EditorBrush(owner), object(target) {}

Video* VidBrush::GetVideo() const {
  // Returns null when the brush has no editor; Pointer falls back to (0, 0) in the same case.
  return editor ? Editor()->GetVideo() : nullptr;
}

Vec2 VidBrush::Pointer() const {
  return editor ? Editor()->VideoPointer() : Vec2(0.0f, 0.0f);
}

void VidBrush::RefreshProperties() const {
  if (VidTimelinePanel* panel = VePanelOf(GetVideo())) panel->RefreshProperties();
}

VidCreateObjectBrush::VidCreateObjectBrush(VidEditor* owner) : VidBrush(owner, nullptr) {
  std::vector<std::string> types;
  VideoObjectFactory::ListTypes(types);
  // The chosen type comes back through OnPanelSelect.
  if (editor::EditorSelection* list = owner->OpenSelection(this, "Objects")) {
    list->SetEntries(types);
  }
}

void VidCreateObjectBrush::Render(const Vec2& origin, float scale) {
  // Until a type is chosen, object is null and nothing is drawn.
  if (!object) return;
  object->RenderDebug(origin, scale);
  if (Video* video = GetVideo()) video->selected = object;
  // The object stays selected and follows the pointer every frame.
  object->position = Pointer();
}

void VidCreateObjectBrush::OnLeftUp() {
  if (!object) return;
  if (Video* video = GetVideo()) {
    const Vec2 p = Pointer();
    // On release, object becomes the first object under the pointer, in Items order.
    for (VideoObject* o : video->Objects().Items()) {
      if (o->HitTest(p)) {
        object = o;
        break;
      }
    }
  }
  finished = true;
}

void VidCreateObjectBrush::OnPanelSelect(const std::string& entry) {
  Video* video = GetVideo();
  std::unique_ptr<VideoObject> made = VideoObjectFactory::Create(entry, video);
  // An unknown type ends the brush; a keyframe brush is queued only when an object was already
  // held.
  if (!made) {
    if (object) Editor()->RequestBrush(VidEditor::kRequestKeyframe, object);
    finished = true;
    return;
  }
  made->position = Pointer();
  // An object made without a visual gets a sprite visual.
  if (!made->GetVisual()) made->SetVisual("sprite");
  if (VideoVis* visual = made->GetVisual()) {
    std::string& last = VidLastImage(visual->typeName);
    // An empty entry means no image of this kind has been chosen yet, so the first available one
    // is taken: the first loaded sprite, the first non-null biped animation, or the first p2d or
    // sbd file under effects.
    if (last.empty()) {
      const std::string kind = VeImageKind(visual->typeName);
      if (kind == "sprite") {
        ui::SpriteSet& set = ui::SpriteSet::Instance();
        for (int32_t i = 0; i < set.GetCount(); ++i) {
          const ui::SpriteInstance* s = set.GetByIndex(i);
          if (s && s->IsLoaded()) {
            last = s->name;
            break;
          }
        }
      } else if (kind == "biped") {
        for (const auto& entryPair : bones::BipedAnimSet::Instance()) {
          if (entryPair.second) {
            last = entryPair.second->name;
            break;
          }
        }
      } else if (kind == "p2d") {
        last = VeFirstFile("effects/*.p2d");
      } else {
        last = VeFirstFile("effects/*.sbd");
      }
    }
    made->SetImage(last);
  }
  // The id is assigned before naming: a sprite visual with id 7 is named sprite_007. The %03i
  // format pads to three digits and keeps longer ids whole.
  made->AssignNewId();
  char name[128];
  if (VideoVis* visual = made->GetVisual()) {
    std::snprintf(name, sizeof(name), "%s_%03i", visual->typeName.c_str(), made->id);
  } else {
    std::snprintf(name, sizeof(name), "ITEM_%03i", made->id);
  }
  made->name = name;
  // The raw pointer is taken before release hands the object to Objects().Add.
  object = made.get();
  if (video) video->Objects().Add(made.release());
  // Rows are refreshed so the new object gets a row.
  if (VidTimelinePanel* panel = VePanelOf(video)) panel->RefreshRows();
  // The next brush keys the new object.
  Editor()->RequestBrush(VidEditor::kRequestKeyframe, object);
  finished = true;
}

VidKeyframeBrush::VidKeyframeBrush(VidEditor* owner, VideoObject* target)
    : VidBrush(owner, target) {
  // The help text for choosing an object is shown when there is no target or the target has no
  // visual.
  infoText = target && target->GetVisual() ? kHelp : kSelectHelp;
}

VidKeyframeBrush::~VidKeyframeBrush() {
  // An object left with no keyframes gets one at the current video frame, so a placed object is
  // never left unkeyed.
  if (object && object->timeline.Keyframes().empty()) {
    if (Video* video = GetVideo()) object->SetKeyframe(video->GetFrame());
  }
}

void VidKeyframeBrush::Render(const Vec2& origin, float scale) {
  if (!object) return;
  object->RenderDebug(origin, scale);
  if (Video* video = GetVideo()) video->selected = object;
  const input::KeyboardDevice& keys = input::KeyboardDevice::Instance();
  const bool aDown = keys.IsKeyDown('A');
  // Releasing A ends a move-all, so the next Ctrl+A press saves the positions afresh.
  if (!aDown) movingAll = false;
  if (editor::IsCtrlDown()) {
    const Vec2 p = Pointer();
    if (aDown) {
      // On the first frame of Ctrl+A, the keyframe positions and the pointer are saved. Later
      // frames offset every key from those saved values, so the shift does not build up frame by
      // frame. For example, grab (0.2, 0.2) with the pointer at (0.3, 0.25) moves each key by
      // (0.1, 0.05).
      if (!movingAll) {
        savedPositions.clear();
        for (const VideoKeyframe* k : object->timeline.Keyframes()) {
          savedPositions.push_back(k->position);
        }
        grab = p;
        movingAll = true;
      }
      const auto& keysList = object->timeline.Keyframes();
      // The loop is bounded by both sizes, so a change in keyframe count during the move cannot
      // read past the saved list.
      for (size_t i = 0; i < keysList.size() && i < savedPositions.size(); ++i) {
        keysList[i]->position = savedPositions[i] + (p - grab);
      }
      // Rebuild re-samples the curves after the key positions have changed.
      object->timeline.Rebuild();
    } else {
      // Ctrl alone moves only the object's live position, not its keyframes.
      object->position = p;
    }
  }
  RefreshProperties();
}

void VidKeyframeBrush::StepVertical(int direction) {
  if (!object) return;
  // Scaled by frame time: with a frameTime of 0.02, each call turns the object by 2 per unit of
  // direction.
  object->rotation += static_cast<float>(direction) * GameClock::Instance().frameTime * 100.0f;
  RefreshProperties();
}

void VidKeyframeBrush::OnShiftMove(const Vec2& delta) {
  if (!object) return;
  // A delta of (0.01, 0.01) adds 0.1 to the scale; there is no lower bound.
  object->scale += (delta.x + delta.y) * 5.0f;
  RefreshProperties();
}

void VidKeyframeBrush::OnLeftUp() {
  finished = true;
}

bool VidKeyframeBrush::OnKeyDown(const input::KeyRecord& key) {
  // Acts only with no focused widget and a key code from 'A' to 'Q'; letters in that range without
  // a case also return false.
  if (!VeNoFocus() || key.code < 'A' || key.code > 'Q' || !object) return false;
  Video* video = GetVideo();
  VideoVis* visual = object->GetVisual();
  switch (key.code) {
    case 'A':
      object->additive = !object->additive;
      break;
    case 'C':
      // Hands the object to the colour brush through a queued request and ends this brush.
      Editor()->RequestBrush(VidEditor::kRequestColor, object);
      finished = true;
      break;
    case 'F':
      if (video) object->SetKeyframe(video->GetFrame());
      finished = true;
      break;
    case 'I': {
      // Opens the picker that matches the image kind, and the chosen entry returns through
      // OnPanelSelect; an object without a visual opens nothing.
      const std::string kind = visual ? VeImageKind(visual->typeName) : std::string();
      if (kind == "sprite") {
        if (editor::EditorPanel* panel = editor->OpenPanel(this, "Sprite")) {
          panel->FillFromSpriteSet();
        }
      } else if (kind == "biped") {
        std::vector<std::string> names;
        for (const auto& entryPair : bones::BipedAnimSet::Instance()) {
          if (entryPair.second) names.push_back(entryPair.second->name);
        }
        if (editor::EditorSelection* list = editor->OpenSelection(this, "Bipeds")) {
          list->SetEntries(names);
        }
      } else if (kind == "p2d") {
        if (editor::EditorSelection* list = editor->OpenSelection(this, "P2D")) {
          list->FillFromFiles("effects/*.p2d", true);
        }
      } else if (kind == "softbody") {
        if (editor::EditorSelection* list = editor->OpenSelection(this, "softbody")) {
          list->FillFromFiles("effects/*.sbd", true);
        }
      }
      break;
    }
    case 'L':
      object->timeline.useSpline = !object->timeline.useSpline;
      break;
    case 'M':
      if (visual) visual->mask = !visual->mask;
      break;
    case 'Q':
      // Acts only on a keyframe at the video's frame; a returned path of three characters or fewer
      // is ignored, and only the folder-and-file part is stored.
      if (VideoKeyframe* k = object->FindKeyframeAtVideoFrame()) {
        const std::string path = editor::OpenFileDialog("*.ogg, *.wav, *.mp3", "Sound File", "");
        if (path.size() > 3) k->sound = util::GetFolderFileName(path);
      }
      break;
    default:
      return false;
  }
  RefreshProperties();
  return true;
}

void VidKeyframeBrush::OnPanelSelect(const std::string& entry) {
  if (!object) return;
  object->SetImage(entry);
  // Remembers the entry so the next new object of the same kind starts with it.
  if (VideoVis* visual = object->GetVisual()) VidLastImage(visual->typeName) = entry;
  RefreshProperties();
}

VidColorBrush::VidColorBrush(VidEditor* owner, VideoObject* target)
    : editor::ColorPickerBrush(owner), object(target) {
  if (target) {
    const uint32_t c = target->color;
    // Unpacks ARGB: for 0x80FF0000, red is 1, green and blue are 0, and alpha is 128/255, about
    // 0.5.
    picked[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    picked[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    picked[2] = static_cast<float>(c & 0xFF) / 255.0f;
    picked[3] = static_cast<float>((c >> 24) & 0xFF) / 255.0f;
    colour = math::Vec4(picked[0], picked[1], picked[2], picked[3]);
    // Syncs the picker's own state with the unpacked colour.
    UpdateFromColour();
  }
}

namespace {

uint32_t VePack(float r, float g, float b, float a) {
  auto ch = [](float v) {
    // Clamps to 0..1 and rounds: 0.5 gives 127.5 + 0.5, stored as 128; the mask keeps one byte.
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f) & 0xFFu;
  };
  // Alpha goes in the high byte and then red, green and blue, matching the unpack in the
  // constructor.
  return (ch(a) << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

}  // namespace

void VidColorBrush::OnColorChanged(float r, float g, float b, float a) {
  picked[0] = r;
  picked[1] = g;
  picked[2] = b;
  picked[3] = a;
  // Every change is written to the object live, before the choice is confirmed.
  if (object) object->color = VePack(r, g, b, a);
}

void VidColorBrush::OnColorChosen(float r, float g, float b, float a) {
  OnColorChanged(r, g, b, a);
  // After the final choice, a keyframe brush is queued for the same object.
  if (object && editor) {
    static_cast<VidEditor*>(editor)->RequestBrush(VidEditor::kRequestKeyframe, object);
  }
  finished = true;
}

bool VidColorBrush::OnKeyDown(const input::KeyRecord& key) {
  // Only F is handled, and only while no widget is focused; it keys the object at the video's
  // current frame.
  if (key.code != 'F' || !VeNoFocus()) return false;
  if (object && object->GetVideo()) object->SetKeyframe(object->GetVideo()->GetFrame());
  finished = true;
  return true;
}

// --- Timeline panel ------------------------------------------------------------------------

VidTimelinePanel::VidTimelinePanel(Video* video) : video_(video) {
  // Registers for widget destruction so cached pointers are nulled in OnWidgetGone; the destructor
  // unregisters.
  ui::UIManager::Instance().widgetDestroyed.Register(this, &VidTimelinePanel::OnWidgetGone, this);
  properties_ = VeFindOrLoad("editor_videobj", "framework/editor_videobj.ui");
  if (properties_) {
    properties_->SetVisible(true);
    // Returns the found widget, or null if it is absent, and attaches the delegate only when the
    // widget exists.
    auto bind = [this](const char* name, auto method, int32_t event) -> ui::UIWidget* {
      ui::UIWidget* w = properties_->FindByName(name);
      if (w) w->SetEventDelegate(event, method);
      return w;
    };
    using D = ui::EventDelegate;
    // Text fields commit on text-enter and checkboxes on left-button release.
    nameEntry_ = bind("NameEntry", D::Make<&VidTimelinePanel::OnName>(this), ui::kEventTextEnter);
    xEntry_ = bind("XEntry", D::Make<&VidTimelinePanel::OnX>(this), ui::kEventTextEnter);
    yEntry_ = bind("YEntry", D::Make<&VidTimelinePanel::OnY>(this), ui::kEventTextEnter);
    rotEntry_ = bind("RotEntry", D::Make<&VidTimelinePanel::OnRot>(this), ui::kEventTextEnter);
    scaleEntry_ =
        bind("ScaleEntry", D::Make<&VidTimelinePanel::OnScale>(this), ui::kEventTextEnter);
    imageEntry_ =
        bind("ImageEntry", D::Make<&VidTimelinePanel::OnImage>(this), ui::kEventTextEnter);
    sfxEntry_ = bind("SFXEntry", D::Make<&VidTimelinePanel::OnSfx>(this), ui::kEventTextEnter);
    eventEntry_ =
        bind("EventEntry", D::Make<&VidTimelinePanel::OnEvent>(this), ui::kEventTextEnter);
    visibleEntry_ =
        bind("VisibleEntry", D::Make<&VidTimelinePanel::OnVisible>(this), ui::kEventLmbRelease);
    flippedEntry_ =
        bind("FlippedEntry", D::Make<&VidTimelinePanel::OnFlipped>(this), ui::kEventLmbRelease);
    additiveEntry_ = bind("AdditiveEntry", D::Make<&VidTimelinePanel::OnAdditive>(this),
                          ui::kEventLmbRelease);
    clickableEntry_ = bind("ClickableEntry", D::Make<&VidTimelinePanel::OnClickable>(this),
                           ui::kEventLmbRelease);
    canMaskEntry_ =
        bind("CanMaskEntry", D::Make<&VidTimelinePanel::OnCanMask>(this), ui::kEventLmbRelease);
    isMaskEntry_ =
        bind("IsMaskEntry", D::Make<&VidTimelinePanel::OnIsMask>(this), ui::kEventLmbRelease);
  }
  timeline_ = VeFindOrLoad("editor_timeline", "framework/editor_timeline.ui");
  if (timeline_) {
    timeline_->SetVisible(true);
    panelPos_ = timeline_->position;
    // The panel height sets the length of the current-frame line in Render.
    panelSize_ = timeline_->size;
    slider_ = timeline_->FindByName("scrub");
    if (slider_) {
      slider_->SetEventDelegate(ui::kEventSliderChange,
                                ui::EventDelegate::Make<&VidTimelinePanel::OnScrub>(this));
    }
    for (int32_t i = 0; i < kRows; ++i) {
      char rowName[32];
      std::snprintf(rowName, sizeof(rowName), "TIMELINE_%i", static_cast<int>(i + 1));
      ui::UIWidget* found = timeline_->FindByName(rowName);
      // Rows found in the UI file are used as they are. Missing rows are made under timeline_,
      // aligned with the scrub slider and stacked 0.04 apart starting at 0.04, so the third row (i
      // = 2) sits at 0.12 with a height of 0.03.
      VidTimelineRow* row = dynamic_cast<VidTimelineRow*>(found);
      if (!row) {
        row = new VidTimelineRow(timeline_, rowName);
        const Vec2 sliderPos = slider_ ? slider_->GetRelativePos() : Vec2(0.0f, 0.0f);
        const float width = slider_ ? slider_->size.x : 0.5f;
        row->Init(rowName, Vec2(sliderPos.x, 0.04f + 0.04f * static_cast<float>(i)),
                  Vec2(width, 0.03f));
        timeline_->AddChild(row);
      }
      // Every row, found or made, points back at this panel and video; the destructor clears these
      // pointers.
      row->panel = this;
      row->video = video_;
      rows_[i] = row;
    }
    arrowUp_ = timeline_->FindByName("ArrowUp");
    if (arrowUp_) {
      arrowUp_->SetEventDelegate(ui::kEventLmbRelease,
                                 ui::EventDelegate::Make<&VidTimelinePanel::OnArrowUp>(this));
    }
    arrowDown_ = timeline_->FindByName("ArrowDown");
    if (arrowDown_) {
      arrowDown_->SetEventDelegate(
          ui::kEventLmbRelease, ui::EventDelegate::Make<&VidTimelinePanel::OnArrowDown>(this));
    }
    frameText_ = timeline_->FindByName("ScrubTxt");
  }
  RefreshRows();
  RefreshObjects();
  help_ = kHelp;
}

VidTimelinePanel::~VidTimelinePanel() {
  ui::UIManager::Instance().widgetDestroyed.Unregister(this);
  for (VidTimelineRow*& row : rows_) {
    if (!row) continue;
    // Rows are children of timeline_ and can outlive the panel, so their back pointers are cleared
    // here.
    row->panel = nullptr;
    row->object = nullptr;
    row->dragged = nullptr;
    row->video = nullptr;
  }
  // The widgets are hidden, not destroyed, so a later panel finds them again through VeFindOrLoad.
  if (timeline_) timeline_->SetVisible(false);
  if (properties_) properties_->SetVisible(false);
}

void VidTimelinePanel::OnWidgetGone(ui::UIWidget* widget, void* user) {
  auto* panel = static_cast<VidTimelinePanel*>(user);
  // Lists every cached widget pointer; any that matches the destroyed widget is set to null, so
  // later calls see null and skip it.
  ui::UIWidget** slots[] = {&panel->timeline_,      &panel->frameText_,     &panel->slider_,
                            &panel->arrowUp_,       &panel->arrowDown_,     &panel->properties_,
                            &panel->nameEntry_,     &panel->xEntry_,        &panel->yEntry_,
                            &panel->rotEntry_,      &panel->scaleEntry_,    &panel->imageEntry_,
                            &panel->sfxEntry_,      &panel->eventEntry_,    &panel->visibleEntry_,
                            &panel->flippedEntry_,  &panel->additiveEntry_, &panel->clickableEntry_,
                            &panel->canMaskEntry_,  &panel->isMaskEntry_};
  for (ui::UIWidget** slot : slots) {
    if (*slot == widget) *slot = nullptr;
  }
  for (VidTimelineRow*& row : panel->rows_) {
    if (row == widget) row = nullptr;
  }
}

VideoObject* VidTimelinePanel::Selected() const {
  return video_ ? video_->selected : nullptr;
}

VideoKeyframe* VidTimelinePanel::SelectedKeyframe() const {
  VideoObject* o = Selected();
  return o ? o->FindKeyframeAtVideoFrame() : nullptr;
}

void VidTimelinePanel::Edited() {
  // Clearing shownObject makes the next Tick see a change and refresh the properties from the
  // object.
  shownObject = nullptr;
}

void VidTimelinePanel::OnName(int32_t, ui::UIWidget* w) {
  if (VideoObject* o = Selected()) o->name = w->GetText();
  Edited();
}

void VidTimelinePanel::OnX(int32_t, ui::UIWidget* w) {
  if (VideoObject* o = Selected()) {
    // Converts whole pixels to screen units: 640 with an invWidth of 1/1280 gives 0.5.
    o->position.x = static_cast<float>(util::ParseInt(w->GetText())) * ScreenMetrics.invWidth;
  }
  Edited();
}

void VidTimelinePanel::OnY(int32_t, ui::UIWidget* w) {
  if (VideoObject* o = Selected()) {
    o->position.y = static_cast<float>(util::ParseInt(w->GetText())) * ScreenMetrics.invHeight;
  }
  Edited();
}

void VidTimelinePanel::OnRot(int32_t, ui::UIWidget* w) {
  if (VideoObject* o = Selected()) o->rotation = static_cast<float>(util::ParseInt(w->GetText()));
  Edited();
}

void VidTimelinePanel::OnScale(int32_t, ui::UIWidget* w) {
  VideoObject* o = Selected();
  const int32_t value = util::ParseInt(w->GetText());
  // 1 or less (no number included) would shrink the object out of sight.
  if (o && value > 1) o->scale = static_cast<float>(value) * 0.01f;
  Edited();
}

void VidTimelinePanel::OnImage(int32_t, ui::UIWidget* w) {
  if (VideoObject* o = Selected()) o->SetImage(w->GetText());
  Edited();
}

void VidTimelinePanel::OnSfx(int32_t, ui::UIWidget* w) {
  // Writes only to a keyframe on the current frame; with none there, the text is dropped.
  if (VideoKeyframe* k = SelectedKeyframe()) k->sound = w->GetText();
  Edited();
  // Focus is released so the keyboard shortcuts work again.
  ui::UIManager::Instance().SetFocus(nullptr);
}

void VidTimelinePanel::OnEvent(int32_t, ui::UIWidget* w) {
  if (VideoKeyframe* k = SelectedKeyframe()) k->event = w->GetText();
  Edited();
  ui::UIManager::Instance().SetFocus(nullptr);
}

void VidTimelinePanel::OnVisible(int32_t, ui::UIWidget* w) {
  if (VideoObject* o = Selected()) o->visible = VeChecked(w);
  Edited();
}

void VidTimelinePanel::OnFlipped(int32_t, ui::UIWidget* w) {
  if (VideoObject* o = Selected()) o->flipped = VeChecked(w);
  Edited();
}

void VidTimelinePanel::OnAdditive(int32_t, ui::UIWidget* w) {
  if (VideoObject* o = Selected()) o->additive = VeChecked(w);
  Edited();
}

void VidTimelinePanel::OnClickable(int32_t, ui::UIWidget* w) {
  if (VideoObject* o = Selected()) o->canClick = VeChecked(w);
  Edited();
}

void VidTimelinePanel::OnCanMask(int32_t, ui::UIWidget* w) {
  if (VideoObject* o = Selected()) o->canMask = VeChecked(w);
  Edited();
}

void VidTimelinePanel::OnIsMask(int32_t, ui::UIWidget* w) {
  VideoObject* o = Selected();
  // The mask flag lives on the visual, so an object without one is left unchanged.
  if (o && o->GetVisual()) o->GetVisual()->mask = VeChecked(w);
  Edited();
}

void VidTimelinePanel::OnScrub(int32_t, ui::UIWidget* w) {
  if (!video_ || !w || w->typeId != ui::kTypeSlider) return;
  // The slider value maps into the view window: viewStart 2, viewSpan 10 and value 0.3 seek to 5
  // s.
  video_->SetTime(viewStart + static_cast<ui::UISlider*>(w)->value * viewSpan);
  RefreshObjects();
}

void VidTimelinePanel::OnArrowUp(int32_t, ui::UIWidget*) {
  ScrollRows(1);
}

void VidTimelinePanel::OnArrowDown(int32_t, ui::UIWidget*) {
  ScrollRows(-1);
}

void VidTimelinePanel::ScrollRows(int32_t delta) {
  // Scrolling past either end is corrected by the clamp in RefreshRows.
  firstRow += delta;
  RefreshRows();
}

void VidTimelinePanel::RefreshRows() {
  const int32_t count = video_ ? static_cast<int32_t>(video_->Objects().Size()) : 0;
  // Keeps a full page of rows where possible: with 12 objects and a kRows of 8, firstRow stays in
  // 0..4; with fewer objects than rows it is held at 0.
  firstRow = std::clamp(firstRow, 0, std::max(count - kRows, 0));
  for (int32_t i = 0; i < kRows; ++i) {
    if (!rows_[i]) continue;
    const int32_t index = firstRow + i;
    // Rows past the last object show nothing.
    rows_[i]->object =
        index < count ? video_->Objects().Items()[static_cast<size_t>(index)] : nullptr;
  }
}

void VidTimelinePanel::SetFrame(int32_t frame) {
  if (!video_) return;
  video_->SetFrame(frame);
  RefreshObjects();
}

void VidTimelinePanel::RefreshObjects() {
  if (!video_) return;
  if (frameText_) SetTextF(frameText_, "Frame: %i", video_->GetFrame());
  viewStart = std::max(viewStart, 0.0f);
  // Keeps the view window between 0 and kLongest minus viewSpan.
  viewStart = std::min(viewStart, kLongest - viewSpan);
  bool anyDragged = false;
  for (const VidTimelineRow* row : rows_) anyDragged = anyDragged || (row && row->dragged);
  // Skipped while any row is dragging a keyframe; the drag itself rebuilds that timeline.
  if (!anyDragged) {
    const float t = video_->GetTime();
    const int32_t frame = video_->GetFrame();
    for (VideoObject* o : video_->Objects().Items()) {
      // Passing the same time twice writes the sampled channels into the object. The stepped
      // fields are then copied from the keyframe at or before the frame, and the image only when
      // that keyframe names one.
      o->timeline.Evaluate(t, t, o);
      if (VideoKeyframe* k = o->timeline.FindKeyframeAtOrBefore(frame)) {
        if (!k->image.empty()) o->SetImage(k->image);
        o->visible = k->visible;
        o->flipped = k->flipped;
        o->additive = k->additive;
      }
    }
  }
  RefreshProperties();
  if (slider_ && slider_->typeId == ui::kTypeSlider && viewSpan > 0.0f) {
    // The slider is positioned from the current time, the inverse of OnScrub.
    static_cast<ui::UISlider*>(slider_)->SetValue((video_->GetTime() - viewStart) / viewSpan);
  }
}

void VidTimelinePanel::RefreshProperties() {
  VideoObject* o = Selected();
  // If any piece is missing, the widgets keep their previous contents.
  if (!video_ || !video_->GetEditor() || !o || !o->GetVisual() || !properties_) return;
  VeSetText(nameEntry_, o->name);
  VeSetText(rotEntry_, std::to_string(static_cast<int32_t>(o->rotation)));
  // Scale is shown as a percentage: 1.25 shows as 125, matching the 0.01 factor in OnScale.
  VeSetText(scaleEntry_, std::to_string(static_cast<int32_t>(o->scale * 100.0f)));
  VeSetText(imageEntry_, o->GetVisual()->imageName);
  VeSetText(xEntry_, std::to_string(static_cast<int32_t>(
                         o->position.x * static_cast<float>(ScreenMetrics.width))));
  VeSetText(yEntry_, std::to_string(static_cast<int32_t>(
                         o->position.y * static_cast<float>(ScreenMetrics.height))));
  VeSetChecked(visibleEntry_, o->visible);
  VeSetChecked(flippedEntry_, o->flipped);
  VeSetChecked(additiveEntry_, o->additive);
  VeSetChecked(clickableEntry_, o->canClick);
  VeSetChecked(canMaskEntry_, o->canMask);
  VeSetChecked(isMaskEntry_, o->GetVisual()->mask);
  VideoKeyframe* k = o->FindKeyframeAtVideoFrame();
  if (k) {
    VeSetText(sfxEntry_, k->sound);
    VeSetText(eventEntry_, k->event);
  }
  // Fields that belong to a keyframe are hidden when no keyframe sits on the current frame.
  for (ui::UIWidget* w : {sfxEntry_, eventEntry_, visibleEntry_, flippedEntry_, additiveEntry_}) {
    if (w) w->SetVisible(k != nullptr);
  }
  // Focus is dropped after each refresh, which re-enables the shortcuts gated on VeNoFocus.
  ui::UIManager::Instance().SetFocus(nullptr);
}

void VidTimelinePanel::Tick(float) {
  if (!video_ || !video_->GetEditor()) return;
  // Rows are re-bound every tick to follow added, removed and reordered objects.
  RefreshRows();
  // Properties refresh only when the selection changes or after Edited has cleared shownObject.
  if (video_->selected != shownObject) {
    shownObject = video_->selected;
    RefreshProperties();
  }
}

void VidTimelinePanel::Render() {
  editor::EditorMain* editorObject = video_ ? video_->GetEditor() : nullptr;
  if (timeline_) timeline_->SetVisible(editorObject != nullptr);
  if (properties_) properties_->SetVisible(editorObject && video_->selected);
  // Nothing is drawn without an editor, while the UI is hidden, or while an editor panel is shown.
  if (!editorObject || !ui::UIManager::Instance().visible || editorObject->IsPanelShown()) return;
  if (!slider_) return;
  FontManager& fonts = FontManager::Instance();
  const float lift = 5.0f * ScreenMetrics.invHeight;
  // Frame numbers are drawn at both ends of the view.
  const int32_t left = VeFrameOf(viewStart);
  const int32_t right = VeFrameOf(viewStart + viewSpan);
  fonts.DrawTextF(Vec2(slider_->position.x, slider_->position.y - lift), "%i", left);
  fonts.DrawTextF(Vec2(slider_->position.x + slider_->size.x, slider_->position.y - lift), "%i",
                  right);
  // The fraction of the view where the current frame lies: with left at 60, frame 90 and viewSpan
  // 4, it is 30 / 119.99999, about 0.25.
  const float f = (static_cast<float>(video_->GetFrame()) - static_cast<float>(left)) /
                  (viewSpan * kVideoFrameRate);
  const Vec2 top(slider_->position.x + f * slider_->size.x, slider_->position.y);
  dd::DebugDraw::Instance().AddLine2D(top, top + Vec2(0.0f, panelSize_.y), 0xFFFFFFFF);
  if (editorObject->IsHelpShown()) fonts.DrawTextF(Vec2(0.51f, 0.6f), "%s", help_.c_str());
}

bool VidTimelinePanel::OnKeyDown(const input::KeyRecord& key) {
  if (!video_ || !VeNoFocus()) return false;
  VideoObject* selected = Selected();
  editor::EditorMain* editorObject = video_->GetEditor();
  switch (key.code) {
    case kVeVkPrior:
      if (selected) {
        // Searching from the frame before skips a keyframe on the current frame, so repeated
        // presses walk backward through the keys.
        if (VideoKeyframe* k = selected->timeline.FindKeyframeAtOrBefore(video_->GetFrame() - 1)) {
          SetFrame(k->frame);
        }
      }
      return true;
    case kVeVkNext:
      if (selected) {
        // Jumps to the first keyframe strictly after the current frame.
        if (VideoKeyframe* k = selected->timeline.FindKeyframeAfter(video_->GetFrame())) {
          SetFrame(k->frame);
        }
      }
      return true;
    case kVeVkEnd:
      ScrollRows(-1);
      return true;
    case kVeVkHome:
      ScrollRows(1);
      return true;
    case kVeVkLeft:
      SetFrame(video_->GetFrame() - 1);
      return true;
    case kVeVkRight:
      SetFrame(video_->GetFrame() + 1);
      return true;
    case 'O':
      // O and P shift the view by one second; RefreshObjects then re-clamps it.
      viewStart -= 1.0f;
      RefreshObjects();
      return true;
    case 'P':
      viewStart += 1.0f;
      RefreshObjects();
      return true;
    case 'F':
      // With a brush active, F returns false and is not handled here.
      if (editorObject && !editorObject->GetBrush() && selected) {
        selected->SetKeyframe(video_->GetFrame());
        RefreshObjects();
        return true;
      }
      return false;
    case 'S':
      if (editorObject && selected) {
        editorObject->SetBrush(std::make_unique<VidKeyframeBrush>(
            static_cast<VidEditor*>(editorObject), selected));
        return true;
      }
      return false;
    case kVeVkAdd:
      // Add and Subtract change the draw order, and the rows are refreshed to match.
      if (selected) video_->MoveObjectBack(selected);
      RefreshRows();
      return true;
    case kVeVkSubtract:
      if (selected) video_->MoveObjectForward(selected);
      RefreshRows();
      return true;
    default:
      return false;
  }
}

void VidTimelinePanel::ToggleRowsAt(const Vec2& mouse) {
  for (VidTimelineRow* row : rows_) {
    if (!row || !row->object || !row->Covers(mouse)) continue;
    // Each row under the mouse toggles its object, and a toggled object that was selected is
    // deselected.
    row->object->enabled = !row->object->enabled;
    if (video_ && video_->selected == row->object) video_->selected = nullptr;
  }
}

// --- Row -----------------------------------------------------------------------------------

VidTimelineRow::VidTimelineRow(ui::UIWidget* parentWidget, const std::string& widgetName)
    : ui::UIWidget(parentWidget, widgetName) {}

int32_t VidTimelineRow::FrameAt(const Vec2& point, bool clamp) const {
  // Returns 0 without a panel or with a row of no width.
  if (!panel || size.x <= 0.0f) return 0;
  float u = (point.x - position.x) / size.x;
  if (clamp) u = std::clamp(u, 0.0f, 1.0f);
  // With u at 0.1, viewSpan 5.2 and viewStart 0, the time is 0.52 s, giving frame 15.
  return static_cast<int32_t>((u * panel->viewSpan + panel->viewStart) * kVideoFrameRate);
}

VideoKeyframe* VidTimelineRow::KeyframeAt(const Vec2& point) const {
  if (!object) return nullptr;
  const int32_t frame = FrameAt(point, false);
  for (VideoKeyframe* k : object->timeline.Keyframes()) {
    // Matches only a keyframe exactly on the computed frame.
    if (k->frame == frame) return k;
  }
  return nullptr;
}

bool VidTimelineRow::Covers(const Vec2& point) const {
  return Visible && position.x <= point.x && point.x <= position.x + size.x &&
         position.y <= point.y && point.y <= position.y + size.y;
}

void VidTimelineRow::Forget(const VideoObject* gone) {
  if (object != gone) return;
  object = nullptr;
  dragged = nullptr;
  if (panel) panel->dragging = false;
}

void VidTimelineRow::DragTo(const Vec2& point) {
  if (!dragged || !object) return;
  const int32_t frame = FrameAt(point, true);
  for (const VideoKeyframe* k : object->timeline.Keyframes()) {
    // A frame already held by another keyframe is refused, so no two keyframes share a frame; the
    // dragged key then stays where it was.
    if (k != dragged && k->frame == frame) return;
  }
  dragged->frame = frame;
  // The timeline is rebuilt after each move so the curves follow the key.
  object->timeline.Rebuild();
}

bool VidTimelineRow::Tick(float dt) {
  // A dragged keyframe follows the cursor every tick, not only on mouse events.
  if (dragged) DragTo(ui::UIManager::Instance().cursorPos);
  return ui::UIWidget::Tick(dt);
}

bool VidTimelineRow::Render(bool) {
  if (!video || !panel || !object) return true;
  editor::EditorMain* editorObject = video->GetEditor();
  if (editorObject && editorObject->IsPanelShown()) return true;
  uint32_t colour = kVeRowColour;
  if (object == video->selected) colour = kVeSelectedColour;
  if (!object->IsEnabled()) colour = kVeDisabledColour;
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  draw.AddBox2D(position, position + size, colour);
  FontManager::Instance().DrawTextF(Vec2(0.001f, position.y), "%s", object->name.c_str());
  if (panel->viewSpan <= 0.0f) return true;
  // The width of one frame in row units, used for each keyframe box.
  const float frameWidth = size.x / (panel->viewSpan * kVideoFrameRate);
  for (const VideoKeyframe* k : object->timeline.Keyframes()) {
    // A keyframe's time placed within the view: frame 60 is about 2 s, so with viewStart 1 and
    // viewSpan 4, u is about 0.25.
    const float u = (static_cast<float>(k->frame) * kVideoFrameTime - panel->viewStart) /
                    panel->viewSpan;
    // Keyframes outside the view window are not drawn.
    if (u < 0.0f || u > 1.0f) continue;
    const Vec2 a(position.x + u * size.x, position.y);
    draw.AddBox2D(a, a + Vec2(frameWidth, size.y), colour, true);
  }
  return true;
}

bool VidTimelineRow::OnButtonDown(const Vec2& point, int32_t button) {
  if (!video || !panel || !object || dragged) return false;
  // A drag needs a left press with Shift held on an enabled object.
  if (button != 0 || !editor::IsShiftDown() || !object->IsEnabled()) return false;
  video->selected = object;
  if (VideoKeyframe* k = KeyframeAt(point)) {
    panel->SetFrame(k->frame);
    dragged = k;
    // The active brush is cleared so it does not act on the object during the drag.
    if (editor::EditorMain* e = video->GetEditor()) e->SetBrush(nullptr);
    panel->dragging = true;
  }
  // Returns true even with no keyframe under the point, since the selection has already been set.
  return true;
}

bool VidTimelineRow::OnButtonUp(const Vec2& point, int32_t button) {
  if (!video || !panel) return false;
  if (dragged) {
    // The final pointer position is applied before the drag ends.
    DragTo(point);
    if (object) object->timeline.Rebuild();
    dragged = nullptr;
    panel->dragging = false;
    return true;
  }
  auto* editorObject = dynamic_cast<VidEditor*>(video->GetEditor());
  if (!object || !editorObject || !object->IsEnabled() || !Covers(point)) return false;
  // A right click acts only while no brush is active.
  if (button == 1 && !editorObject->GetBrush()) {
    if (editor::IsCtrlDown()) {
      VideoObject* gone = object;
      // ForgetObject runs before finished is set, and clearing object stops this row from drawing
      // it.
      editorObject->ForgetObject(gone);
      gone->finished = true;
      object = nullptr;
    } else if (VideoKeyframe* k = KeyframeAt(point)) {
      object->timeline.RemoveKeyframe(k);
    }
    return true;
  }
  if (button == 0) {
    video->selected = object;
    if (VideoKeyframe* k = KeyframeAt(point)) panel->SetFrame(k->frame);
    // Sets a keyframe brush now and also queues one, so another keyframe brush for the same object
    // follows when this one finishes.
    editorObject->SetBrush(std::make_unique<VidKeyframeBrush>(editorObject, object));
    editorObject->RequestBrush(VidEditor::kRequestKeyframe, object);
    return true;
  }
  return false;
}

}  // namespace cutscene
