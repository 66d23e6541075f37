/*
 * Builds the background scene editor and its brushes, each registered under a name and key with a
 * factory that makes the brush and fills its resource panel. An element brush keeps a
 * not-yet-selectable preview element inside the scene that follows the mouse. A click places that
 * element, or first starts a drag for kinds that need a motion vector, and then a fresh preview is
 * made from the same resource. Other brushes paint background tiles or a single image, place or
 * take waypoints, or pick two corners and save the region between them as a prefab. Every brush
 * reaches the scene through its editor, which must be a BGEditor.
 */
#include "editor/bg_editor.h"

#include <cmath>

#include "app/app_base.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "editor/editor_side_panel.h"
#include "editor/spline_edit_brush.h"
#include "graphics/debug_draw.h"
#include "ui/biped_instance.h"
#include "ui/font_manager.h"
#include "ui/ui_manager.h"

namespace background {
namespace {

constexpr uint32_t kBgEdVkF7 = 0x76;
constexpr const char* kBgEdDecalTypes[] = {"Plain",   "transient", "Rotating",
                                           "Bobbing", "UV",        "GLOW"};
constexpr const char* kBgEdDecalKinds[] = {"Decal",    "PanDecal", "RotDecal",
                                           "BobDecal", "UVDecal",  "GlowDecal"};
constexpr int32_t kBgEdDecalTypeCount = 6;

// The factories below are registered only by BGEditor's constructor, so the editor they receive is
// one.
BGEditor* AsBGEditor(editor::EditorMain* e) {
  return static_cast<BGEditor*>(e);
}

std::unique_ptr<editor::EditorBrush> MakeSplineBrush(editor::EditorMain* e) {
  return std::make_unique<SplineEditBrush>(e);
}

std::unique_ptr<editor::EditorBrush> MakeWaypointBrush(editor::EditorMain* e) {
  return std::make_unique<WayPointBrush>(AsBGEditor(e));
}

std::unique_ptr<editor::EditorBrush> MakePrefabBrush(editor::EditorMain* e) {
  return std::make_unique<PrefabSaveBrush>(AsBGEditor(e));
}

std::unique_ptr<editor::EditorBrush> MakeDecalBrush(editor::EditorMain* e) {
  auto brush = std::make_unique<DecalBrush>(AsBGEditor(e));
  // The decal panel is filled from a sprite set rather than from file patterns.
  e->OpenPanel(brush.get(), "Decals")->LoadSpriteSet("decals/sprites2.lua", true);
  return brush;
}

std::unique_ptr<editor::EditorBrush> MakeBackgroundBrush(editor::EditorMain* e) {
  auto brush = std::make_unique<BackgroundBrush>(AsBGEditor(e));
  // The panel lists images from several folders and extensions; only the first call passes true.
  editor::EditorPanel* panel = e->OpenPanel(brush.get(), "Backgrounds");
  panel->FillFromFiles("backgrounds/*.tga", true);
  panel->FillFromFiles("backgrounds/*.jpg", false);
  panel->FillFromFiles("backgrounds/*.png", false);
  panel->FillFromFiles("ui_img/*.jpg", false);
  panel->FillFromFiles("img/*.jpg", false);
  return brush;
}

std::unique_ptr<editor::EditorBrush> MakePartBrush(editor::EditorMain* e) {
  auto brush = std::make_unique<PartBrush>(AsBGEditor(e));
  e->OpenSelection(brush.get(), "Particles")->FillFromFiles("effects/*.p2d", false);
  return brush;
}

std::unique_ptr<editor::EditorBrush> MakeBipedBrush(editor::EditorMain* e) {
  auto brush = std::make_unique<BipedBrush>(AsBGEditor(e));
  e->OpenSelection(brush.get(), "Bipeds")->FillFromFiles("bganim/*.sbp", true);
  return brush;
}

std::unique_ptr<editor::EditorBrush> MakeSoftbodyBrush(editor::EditorMain* e) {
  auto brush = std::make_unique<SoftbodyBrush>(AsBGEditor(e));
  e->OpenSelection(brush.get(), "Softbody")->FillFromFiles("effects/*.sbd", false);
  return brush;
}

}  // namespace

std::unique_ptr<BGSceneEditor> OpenBackgroundEditor(BGScene* scene) {
  auto made = std::make_unique<BGEditor>(scene);
  // Components registered from outside bring their own brushes.
  CustomComponentFactory::Instance().ForEach([&made](const CreateComponentData& component) {
    if (component.createBrush) {
      made->RegisterBrush(component.name, static_cast<uint32_t>(component.keyCode),
                          component.createBrush);
    }
  });
  return made;
}

namespace {

// Maps scene coordinates to screen coordinates: camera (1,1), zoom 0.5 and point (3,2) give
// (1,0.5).
Vec2 BgEdScreen(const Vec2& p, const Vec2& camera, float zoom) {
  return Vec2((p.x - camera.x) * zoom, (p.y - camera.y) * zoom);
}

}  // namespace

bool BGSceneDocument::Save(const std::string& fileName) {
  return scene_->Save(fileName);
}

bool BGSceneDocument::Load(const std::string& fileName) {
  return scene_->Load(fileName);
}

// --- BGEditor ---------------------------------------------------------------------------

BGEditor::BGEditor(BGScene* scene)
    : BGEditorDocumentHolder(scene), EditorMain(&document, "background"), scene_(scene) {
  helpText = kHelp;
  RegisterBrush("Spline", '5', &MakeSplineBrush);
  RegisterBrush("Waypoint", 'W', &MakeWaypointBrush);
  RegisterBrush("Prefab", kBgEdVkF7, &MakePrefabBrush);
  RegisterBrush("Decal", '1', &MakeDecalBrush);
  RegisterBrush("Background", '2', &MakeBackgroundBrush);
  RegisterBrush("Part2D", '3', &MakePartBrush);
  RegisterBrush("Biped", '4', &MakeBipedBrush);
  RegisterBrush("Softbody", '6', &MakeSoftbodyBrush);
}

BGEditor::~BGEditor() {
  // The brush goes while the scene is still whole: an element brush takes its element out.
  SetBrush(nullptr);
  DropSidePanel();
  // Whatever UI visibility the editor left behind, the UI manager ends up visible.
  ui::UIManager::Instance().visible = true;
}

void BGEditor::AddSpline(const math::SplineCache2D& spline) {
  scene_->AddPath(spline, -1);
}

Vec2 BGEditor::ToScene(const Vec2& screen) const {
  // The inverse of the scene-to-screen mapping, with a zero view scale treated as 1 so the
  // division stays finite.
  const float z = GetViewScale() != 0.0f ? GetViewScale() : 1.0f;
  const Vec2& c = GetViewOrigin();
  return Vec2(c.x + screen.x / z, c.y + screen.y / z);
}

bool BGEditor::TakesButton(const input::ButtonRecord& button, bool release) const {
  if (editor::ChildEditor* dialog = GetDialog()) {
    // A dialog that takes all input claims every button before any other rule applies.
    if (dialog->TakesAllInput()) return true;
  }
  // Button 1 is claimed only on release; button 0 only when no panel is shown and a brush is
  // active.
  if (button.button == 1) return release;
  return button.button == 0 && !IsPanelShown() && GetBrush() != nullptr;
}

bool BGEditor::OnRightClick(const Vec2& position) {
  const Vec2 q = ToScene(position);
  // The first hit wins, in this order: an element, then a path, then a waypoint.
  if (scene_->DeleteElementAt(q)) return true;
  // A path takes the click but is not deleted here.
  if (BGPath* path = scene_->FindPathAt(q)) {
    (void)path;
    return true;
  }
  return scene_->TakeWaypointAt(q) != nullptr;
}

// --- ElementBrush -----------------------------------------------------------------------

ElementBrush::ElementBrush(BGEditor* owner) : EditorBrush(owner) {}

ElementBrush::~ElementBrush() {
  // The preview element lives in the scene, so it has to be taken back out when the brush goes.
  if (held_) Scene()->RemoveElement(held_);
  held_ = nullptr;
}

BGScene* ElementBrush::Scene() const {
  return static_cast<BGEditor*>(editor)->GetScene();
}

Vec2 ElementBrush::SceneMouse() {
  return GetWorldMouse();
}

void ElementBrush::MakeElement(const std::string& resourceName) {
  // If the kind makes no element, the previous preview, if any, stays held.
  std::unique_ptr<BGElement> element = NewElement();
  if (!element) return;
  element->SetResource(resourceName);
  element->position = element->panOrigin = SceneMouse();
  element->rotation = rotation_;
  element->sort = layer_;
  element->UpdateExtent();
  HoldElement(std::move(element));
  // Moves the new preview to the mouse and re-sorts it into its layer.
  FollowPosition(lastPosition_);
}

void ElementBrush::HoldElement(std::unique_ptr<BGElement> element) {
  if (held_) Scene()->RemoveElement(held_);
  held_ = nullptr;
  if (!element) return;
  // The preview cannot be picked while it follows the mouse; Click makes it selectable once
  // placed.
  element->selectable = false;
  // The scene owns the element; held_ is only the pointer it hands back.
  held_ = Scene()->AddElement(std::move(element));
}

void ElementBrush::Resort() {
  if (!held_) return;
  // Removing and re-adding lets the scene place the element by its current sort value; if the
  // scene gives nothing back, the brush holds nothing.
  std::unique_ptr<BGElement> element = Scene()->RemoveElement(held_);
  held_ = element ? Scene()->AddElement(std::move(element)) : nullptr;
}

void ElementBrush::FollowPosition(const Vec2& position) {
  if (held_) {
    // While dragging a kind that records motion, only the direction changes and the element stays
    // where the drag began.
    if (dragging_ && SetsMotionWhileDragging()) {
      held_->direction = dragVector_;
    } else {
      const Vec2 m = SceneMouse();
      if (editor->IsSnapping()) {
        held_->position = held_->panOrigin = m;
      } else {
        // Without snapping the element is centred on the mouse: mouse (10,10) and size (4,2) give
        // (8,9).
        held_->position = held_->panOrigin =
            Vec2(m.x - held_->size.x * 0.5f, m.y - held_->size.y * 0.5f);
      }
    }
    Resort();
  }
  lastPosition_ = position;
}

void ElementBrush::OnPanelSelect(const std::string& entry) {
  resource_ = entry;
  MakeElement(entry);
}

void ElementBrush::Render(const Vec2& camera, float zoom) {
  FontManager& fonts = FontManager::Instance();
  if (editor->IsHelpShown()) {
    fonts.DrawTextF(Vec2(0.02f, 0.675f),
                    "Layer : %.1f. [Up/Down for single steps, PgUp/PgDown for steps of 10]. >0 is "
                    "above the game board, ",
                    static_cast<double>(layer_));
    fonts.DrawTextF(Vec2(0.02f, 0.7f),
                    "Rotation : %.1f. [Left/Right to rotation 90 degrees. Mousewheel to rotate "
                    "single degrees",
                    static_cast<double>(rotation_));
    fonts.DrawTextF(Vec2(0.02f, 0.725f), "Alpha : %.3f. [Ins/Del]", static_cast<double>(value));
  }
  const Vec2& mouse = editor->GetMouse();
  if (dragging_ && held_) {
    dd::DebugDraw::Instance().AddLine2D(dragStart_, mouse, 0xFFFFFFFF, true);
    // The drag vector is refreshed every frame from the drag start to the mouse; Click stores it
    // as the placed element's direction.
    dragVector_ = Vec2(mouse.x - dragStart_.x, mouse.y - dragStart_.y);
    if (SetsMotionWhileDragging()) held_->direction = dragVector_;
    if (editor->IsHelpShown())
      fonts.DrawTextF(Vec2(0.04f, 0.75f), "%s", "[Enter] to turn off motion");
  } else if (held_) {
    // Outside a drag the preview is put at the mouse each frame, without the centring
    // FollowPosition applies.
    held_->position = held_->panOrigin = SceneMouse();
  }
  if (held_ && editor->WantsDebugDraw()) held_->DrawOutline(camera, zoom);
}

void ElementBrush::Click() {
  if (!held_) return;
  if (!dragging_) {
    dragStart_ = editor->GetMouse();
    dragging_ = true;
    // Kinds that need a motion drag wait for a second click; the rest are placed by this same
    // click.
    if (NeedsMotionDrag()) return;
  }
  held_->direction = dragVector_;
  const float z = GetViewScale() != 0.0f ? GetViewScale() : 1.0f;
  const Vec2 origin = GetViewOrigin();
  // The drag start is in screen units, so it goes through the view scale and origin to land in the
  // scene.
  held_->position = held_->panOrigin =
      Vec2(dragStart_.x / z + origin.x, dragStart_.y / z + origin.y);
  // Reset before MakeElement so the next preview, which DecalBrush gives the current drag vector,
  // starts without motion.
  dragVector_ = Vec2(0.0f, 0.0f);
  held_->selectable = true;
  // Dropping the pointer leaves the placed element with the scene; the next line makes a new
  // preview from the same resource.
  held_ = nullptr;
  MakeElement(resource_);
  dragging_ = false;
}

bool ElementBrush::OnRightUp(const Vec2& /*position*/) {
  const bool deleted = Scene()->DeleteElementAt(SceneMouse());
  // A right click also cancels any drag in progress.
  dragging_ = false;
  return deleted;
}

void ElementBrush::StepVertical(int direction) {
  // The layer moves against the step: a step of +1 lowers it by 1. Re-sorting is needed because
  // the sort value decides drawing order.
  layer_ -= static_cast<float>(direction);
  if (!held_) return;
  held_->sort = layer_;
  Resort();
}

void ElementBrush::StepHorizontal(int direction) {
  rotation_ += static_cast<float>(direction);
  // The angle is wrapped into 0..360: 350 plus a step of 20 gives 10, and 360 itself is kept.
  if (rotation_ > 360.0f) rotation_ -= 360.0f;
  if (rotation_ < 0.0f) rotation_ += 360.0f;
  if (!held_) return;
  held_->rotation = rotation_;
  held_->UpdateExtent();
}

// --- Kinds ------------------------------------------------------------------------------

DecalBrush::DecalBrush(BGEditor* owner) : ElementBrush(owner) {
  UpdateInfo();
  // Starts with a preview that has no resource, so the brush follows the mouse before anything is
  // picked.
  MakeElement("");
}

void DecalBrush::UpdateInfo() {
  // decalType_ indexes both name tables; OnCtrlKey keeps it in 0..5.
  infoText = std::string("Decal Type [CTRL]: ") + kBgEdDecalTypes[decalType_] + "\n" +
             (additive_ ? "[SHIFT] Toggle Non-Additive" : "[SHIFT] Toggle Additive");
}

std::unique_ptr<BGElement> DecalBrush::NewElement() {
  return CreateElement(Scene(), kBgEdDecalKinds[decalType_]);
}

void DecalBrush::MakeElement(const std::string& resourceName) {
  ElementBrush::MakeElement(resourceName);
  // The new decal gets the current drag vector as its direction.
  if (held_) held_->direction = dragVector_;
  UpdateInfo();
}

void DecalBrush::OnShiftKey() {
  additive_ = !additive_;
  // Only a decal takes the flag; for any other held kind only the text changes.
  if (auto* decal = dynamic_cast<BGDecal*>(held_)) decal->additive = additive_;
  UpdateInfo();
}

void DecalBrush::OnCtrlKey() {
  // Cycles the kind, with 5 wrapping to 0, and rebuilds the preview as that kind.
  decalType_ = (decalType_ + 1) % kBgEdDecalTypeCount;
  const Vec2 oldSize = held_ ? held_->size : Vec2(0.0f, 0.0f);
  MakeElement(resource_);
  // A new kind that comes with no size keeps the previous preview's size.
  if (held_ && (held_->size.x == 0.0f && held_->size.y == 0.0f)) held_->size = oldSize;
}

void DecalBrush::OnShiftMove(const Vec2& delta) {
  if (!held_) return;
  // Decals grow by twice the mouse delta; particle and softbody previews grow by the delta itself.
  held_->size = Vec2(held_->size.x + 2.0f * delta.x, held_->size.y + 2.0f * delta.y);
}

void DecalBrush::AdjustValue(float delta) {
  EditorBrush::AdjustValue(delta);
  if (auto* decal = dynamic_cast<BGDecal*>(held_)) {
    // After the base class updates value, the decal takes it as alpha and is ticked with a zero
    // time step.
    decal->alpha = value;
    decal->Tick(0.0f);
  }
}

std::unique_ptr<BGElement> PartBrush::NewElement() {
  return CreateElement(Scene(), "PartSys");
}

void PartBrush::OnShiftMove(const Vec2& delta) {
  if (held_) held_->size = Vec2(held_->size.x + delta.x, held_->size.y + delta.y);
}

SoftbodyBrush::SoftbodyBrush(BGEditor* owner) : ElementBrush(owner) {
  infoText = "[SHIFT] Toggle Additive";
  MakeElement("");
}

std::unique_ptr<BGElement> SoftbodyBrush::NewElement() {
  auto element = std::make_unique<BGSoftbody>(Scene());
  // Each new softbody takes the current additive flag, and the hint text is brought in line with
  // it.
  element->additive = additive_;
  infoText = additive_ ? "[SHIFT] Toggle Non-Additive" : "[SHIFT] Toggle Additive";
  return element;
}

void SoftbodyBrush::OnShiftKey() {
  additive_ = !additive_;
  if (auto* body = dynamic_cast<BGSoftbody*>(held_)) body->additive = additive_;
  infoText = additive_ ? "[SHIFT] Toggle Non-Additive" : "[SHIFT] Toggle Additive";
}

void SoftbodyBrush::OnShiftMove(const Vec2& delta) {
  if (held_) held_->size = Vec2(held_->size.x + delta.x, held_->size.y + delta.y);
}

void SoftbodyBrush::AdjustValue(float delta) {
  EditorBrush::AdjustValue(delta);
  if (auto* body = dynamic_cast<BGSoftbody*>(held_)) body->alpha = value;
}

BipedBrush::BipedBrush(BGEditor* owner) : ElementBrush(owner) {
  infoText = "[CTRL]: toggle Biped flipping";
  MakeElement("");
}

std::unique_ptr<BGElement> BipedBrush::NewElement() {
  return std::make_unique<BGBiped>(Scene());
}

void BipedBrush::OnCtrlKey() {
  auto* biped = dynamic_cast<BGBiped*>(held_);
  // Flips only bipeds that have an animation; otherwise nothing happens.
  if (biped && biped->animation) biped->animation->SetMirrored(!biped->animation->IsMirrored());
}

// --- BackgroundBrush --------------------------------------------------------------------

BackgroundBrush::BackgroundBrush(BGEditor* owner) : EditorBrush(owner) {
  infoText = "Toggle [CTRL] to replace all tiles";
}

BGScene* BackgroundBrush::Scene() const {
  return static_cast<BGEditor*>(editor)->GetScene();
}

bool BackgroundBrush::CellUnderMouse(int32_t* column, int32_t* row) {
  const Vec2& tile = Scene()->GetTileSize();
  if (tile.x <= 0.0f || tile.y <= 0.0f) return false;
  const Vec2 m = GetWorldMouse();
  // Truncation rounds toward zero: mouse (250,-30) on 100×100 tiles gives column 2, row 0.
  const float cx = std::trunc(m.x / tile.x);
  const float cy = std::trunc(m.y / tile.y);
  // Non-finite or huge cell numbers are refused so the int conversion below stays in range; tiles
  // of zero or negative size were refused above.
  if (!std::isfinite(cx) || !std::isfinite(cy) || std::fabs(cx) > 1e6f || std::fabs(cy) > 1e6f) {
    return false;
  }
  *column = static_cast<int32_t>(cx);
  *row = static_cast<int32_t>(cy);
  return true;
}

void BackgroundBrush::Render(const Vec2& camera, float zoom) {
  int32_t column = 0, row = 0;
  if (!CellUnderMouse(&column, &row)) return;
  const Vec2& tile = Scene()->GetTileSize();
  const Vec2 corner = BgEdScreen(
      Vec2(static_cast<float>(column) * tile.x, static_cast<float>(row) * tile.y), camera, zoom);
  Vec2 span;
  // The preview takes the image's size at scale 1 times the zoom, placed at the cell's screen
  // corner and turned by the current orientation.
  preview_.GetSize(span, 1.0f);
  preview_.position = corner;
  preview_.size = Vec2(span.x * zoom, span.y * zoom);
  preview_.quadMode = orientation_;
  if (preview_.HasImage()) preview_.Render();
  dd::DebugDraw::Instance().AddBox2D(
      corner, Vec2(corner.x + preview_.size.x, corner.y + preview_.size.y), 0xFFFFFFFF);
}

void BackgroundBrush::OnLeftUp() {
  BGScene* scene = Scene();
  // Without a grid the resource becomes the single background image.
  if (!scene->HasGrid()) {
    scene->SetBackgroundImage(resource_);
    return;
  }
  if (replaceAll_) {
    for (int32_t y = 0; y < scene->GetGridHeight(); ++y) {
      for (int32_t x = 0; x < scene->GetGridWidth(); ++x)
        scene->SetTile(x, y, resource_, orientation_);
    }
    return;
  }
  int32_t column = 0, row = 0;
  if (CellUnderMouse(&column, &row)) scene->SetTile(column, row, resource_, orientation_);
}

bool BackgroundBrush::OnRightUp(const Vec2& /*position*/) {
  BGScene* scene = Scene();
  if (scene->HasGrid()) {
    int32_t column = 0, row = 0;
    // Sets the cell under the mouse to an empty resource with orientation 0; nothing happens off
    // the grid or outside a valid cell.
    if (CellUnderMouse(&column, &row)) scene->SetTile(column, row, "", 0);
    return false;
  }
  scene->SetBackgroundImage("");
  return true;
}

void BackgroundBrush::StepHorizontal(int direction) {
  // Only the sign of the step matters; orientation cycles through 0..3.
  orientation_ += direction < 0 ? -1 : 1;
  if (orientation_ > 3) orientation_ = 0;
  if (orientation_ < 0) orientation_ = 3;
}

void BackgroundBrush::OnCtrlKey() {
  replaceAll_ = !replaceAll_;
  infoText =
      replaceAll_ ? "Toggle [CTRL] to replace single tile" : "Toggle [CTRL] to replace all tiles";
}

void BackgroundBrush::OnPanelSelect(const std::string& entry) {
  if (!Scene()->HasGrid()) {
    // Without a grid a pick takes effect at once: tiles are dropped and the image becomes the
    // background. With a grid, the pick only sets what the next left click paints.
    Scene()->DeleteTiles();
    Scene()->SetBackgroundImage(entry);
  }
  resource_ = entry;
  preview_.Load(entry);
}

// --- WayPointBrush, PrefabSaveBrush -----------------------------------------------------

void WayPointBrush::Render(const Vec2& camera, float zoom) {
  const Vec2 s = BgEdScreen(GetWorldMouse(), camera, zoom);
  // Three pixels each way, turned into normalised screen units: on a 1,280-pixel-wide screen,
  // 3/1280.
  const Vec2 half(3.0f / static_cast<float>(ScreenMetrics.width),
                  3.0f / static_cast<float>(ScreenMetrics.height));
  dd::DebugDraw::Instance().AddBox2D(Vec2(s.x - half.x, s.y - half.y),
                                     Vec2(s.x + half.x, s.y + half.y), 0xFFFF0000);
}

void WayPointBrush::OnLeftUp() {
  static_cast<BGEditor*>(editor)->GetScene()->AddWaypoint(GetWorldMouse(), -1);
}

bool WayPointBrush::OnRightUp(const Vec2& /*position*/) {
  static_cast<BGEditor*>(editor)->GetScene()->TakeWaypointAt(GetWorldMouse());
  return true;
}

void PrefabSaveBrush::Render(const Vec2& camera, float zoom) {
  Vec2 a, b;
  // Until the first corner is set, a small fixed box follows the mouse; after that the box spans
  // from the first corner to the mouse.
  if (!firstSet_) {
    first_ = GetWorldMouse();
    a = first_;
    b = Vec2(first_.x + 0.015f, first_.y + 0.02f);
  } else {
    second_ = GetWorldMouse();
    a = first_;
    b = second_;
  }
  dd::DebugDraw::Instance().AddBox2D(BgEdScreen(a, camera, zoom), BgEdScreen(b, camera, zoom),
                                     0xFFFF00FF);
}

void PrefabSaveBrush::OnLeftUp() {
  if (!firstSet_) {
    first_ = GetWorldMouse();
    firstSet_ = true;
    return;
  }
  second_ = GetWorldMouse();
  const std::string path = editor::SaveFileDialog("lua", "Save Prefab File", "");
  // A path of three characters or fewer ends the click without saving; firstSet_ stays set, so the
  // next click opens the dialog again.
  if (path.size() <= 3) return;
  std::unique_ptr<BGScene> prefab =
      static_cast<BGEditor*>(editor)->GetScene()->MakePrefab(first_, second_);
  if (!prefab->Save(path)) VLOG(MSG_ERROR, "Cannot save the prefab " << path);
  // The brush is marked finished whether or not the save succeeded.
  finished = true;
}

}  // namespace background
