/*
 * Gives each grid element one handle at its position, plus one handle per displacement placed at
 * the element's position plus that displacement and linked to the element handle as its parent.
 * Tick sets the hovered handle by hit-testing under the cursor, nudges it with the arrow keys, and
 * moves the dragged handle with the cursor; releasing the button writes the handle back into the
 * grid through Apply. Handles hold raw pointers to grid elements, so any command that removes
 * elements (delete, clear, load) also drops or rebuilds the handles. Drops and the key and wheel
 * commands call AutoSave before they change the grid.
 */
#include "hom/puzzles/hom_tanagram_grid_edit.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "graphics/debug_draw.h"
#include "ui/font_manager.h"
#include "ui/input_latch.h"
#include "ui/keyboard_device.h"

namespace hom {

namespace {

constexpr uint32_t kGridKeyDelete = 46;
constexpr uint32_t kGridKeyLeft = 37;
constexpr uint32_t kGridKeyUp = 38;
constexpr uint32_t kGridKeyRight = 39;
constexpr uint32_t kGridKeyDown = 40;
constexpr uint32_t kGridKeyComma = 188;
constexpr uint32_t kGridKeyPeriod = 190;
constexpr size_t kGridShortestPath = 3;
constexpr float kGridStatusSeconds = 4.0f;
constexpr float kGridHandleBox = 0.005f;

}  // namespace

// Lays the picture out again at the handle's own position and angle, because Render last placed it
// shifted by the origin. With a hit mask the test goes by pixels, otherwise by the rectangle. A
// handle with no picture can never be hovered.
bool TangramGridHandle::Contains(const Vec2& point) {
  if (!picture.HasImage()) return false;
  Vec2 size(0.0f, 0.0f);
  picture.GetSize(size, 1.0f);
  picture.SetRect(position, size, angle, picture.color);
  if (picture.hitMask) return picture.HitTestPixelSpan(point, true, 0, 0);
  return picture.HitTest(point, true);
}

// The grid keeps only a raw back pointer and the caller takes ownership; the destructor and
// OnClosed clear that pointer.
std::unique_ptr<editor::ChildEditor> TanagramGrid::OpenEditor(editor::EditorMain* parent) {
  auto made = std::make_unique<TangramGridEditor>(parent, this);
  gridEditor = made.get();
  return made;
}

TangramGridEditor::TangramGridEditor(editor::EditorMain* parent, TanagramGrid* grid)
    : editor::ChildEditor(parent, grid, "TngGrid"), grid_(grid) {
  helpText = kHelp;
  initialFolder = "tangram";
  // Handles are made at once from the grid's current elements.
  RebuildHandles();
}

TangramGridEditor::~TangramGridEditor() {
  handles_.clear();
  // The grid's pointer is cleared only while it still names this editor, so an older editor going
  // away does not detach a newer one.
  if (grid_ && grid_->gridEditor == this) grid_->DetachEditor();
}

void TangramGridEditor::OnClosed() {
  if (grid_ && grid_->gridEditor == this) grid_->DetachEditor();
}

// One rotation step is 360 / RotationCount degrees, so with a count of 8 a rotation of 3 gives 135
// degrees. A count of zero or less counts as 1.
float TangramGridEditor::AngleOf(const TanagramGridElement* element) const {
  const int32_t count = grid_ && grid_->RotationCount > 0 ? grid_->RotationCount : 1;
  return static_cast<float>(element->Rotation) * 360.0f / static_cast<float>(count);
}

// Index -1 makes an element handle. Index 0 or more makes a displacement handle at Pos plus that
// displacement, parented to the element's handle, which must already be in handles_
// (RebuildHandles makes it first). Returns null for a null element or base, for example when
// AddElement returned null.
TangramGridHandle* TangramGridEditor::MakeHandle(TanagramGridElement* element, int32_t index) {
  if (!element || !element->base) return nullptr;
  auto handle = std::make_unique<TangramGridHandle>();
  handle->element = element;
  handle->index = index;
  ui::UISprite& picture = handle->picture;
  const std::string& image = element->base->GetImageName();
  if (!image.empty() && picture.SetImage(image, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false)) {
    picture.name = image;
    picture.BuildHitMask();
  }
  handle->angle = AngleOf(element);
  handle->position = element->Pos;
  if (index >= 0) {
    handle->position = element->Pos + grid_->GetDisplacement(element, index);
    for (const auto& h : handles_) {
      if (h->element == element && h->index < 0) handle->parent = h.get();
    }
  }
  handles_.push_back(std::move(handle));
  return handles_.back().get();
}

void TangramGridEditor::RebuildHandles() {
  handles_.clear();
  // The hovered and dragged pointers pointed into the handles just freed.
  hovered_ = nullptr;
  dragged_ = nullptr;
  if (!grid_) return;
  for (const auto& e : grid_->elements) {
    MakeHandle(e.get(), -1);
    for (size_t i = 0; i < e->Displacements.size(); ++i) {
      MakeHandle(e.get(), static_cast<int32_t>(i));
    }
  }
}

void TangramGridEditor::Apply(TangramGridHandle* handle) {
  if (!handle || !grid_) return;
  // A displacement handle stores its offset from its parent handle, and without a parent nothing
  // is written. An element handle moves the element, then re-places each of its displacement
  // handles from the element's new Pos, so they follow it.
  if (handle->index >= 0) {
    if (handle->parent) {
      grid_->SetDisplacement(handle->element, handle->Position() - handle->parent->Position(),
                             handle->index);
    }
    return;
  }
  grid_->SetElementPos(handle->element, handle->Position());
  for (const auto& h : handles_) {
    if (h->element == handle->element && h->index >= 0) {
      h->position = handle->element->Pos + grid_->GetDisplacement(handle->element, h->index);
    }
  }
}

void TangramGridEditor::TurnHandles(const TanagramGridElement* element) {
  for (const auto& h : handles_) {
    // A null element turns every handle; this is used after the grid's rotation count changes.
    if (!element || h->element == element) h->angle = AngleOf(h->element);
  }
}

void TangramGridEditor::Tick(float dt) {
  if (statusTime_ > 0.0f) {
    statusTime_ -= dt;
    if (statusTime_ <= 0.0f) status_.clear();
  }
  const Vec2 cursor = GetMouse();
  // Without a drag, the first handle under the cursor in handles_ order is hovered. One held arrow
  // key moves it by kNudge each tick, with left and right taking precedence over up and down, and
  // Apply writes the move into the grid at once.
  if (!dragged_) {
    hovered_ = nullptr;
    for (const auto& h : handles_) {
      if (h->Contains(cursor)) {
        hovered_ = h.get();
        break;
      }
    }
    if (!hovered_) return;
    Vec2 step(0.0f, 0.0f);
    if (input::IsKeyHeld(kGridKeyLeft)) {
      step.x = -kNudge;
    } else if (input::IsKeyHeld(kGridKeyRight)) {
      step.x = kNudge;
    } else if (input::IsKeyHeld(kGridKeyUp)) {
      step.y = -kNudge;
    } else if (input::IsKeyHeld(kGridKeyDown)) {
      step.y = kNudge;
    } else {
      return;
    }
    hovered_->position = hovered_->position + step;
    Apply(hovered_);
    return;
  }
  Vec2 p = cursor;
  // Ctrl snaps a displacement handle around its parent: mostly horizontal (dx > 2dy) keeps the
  // parent's y, mostly vertical (dx <= dy) keeps its x, and anything between goes on the slope +1
  // diagonal. Example: parent (0,0) and cursor (0.3,0.2) give dx 0.3 and dy 0.2, so the diagonal
  // applies and the handle goes to (0.3,0.3).
  if (dragged_->index >= 0 && dragged_->parent && editor::IsCtrlDown()) {
    const Vec2 from = dragged_->parent->Position();
    const float dx = std::fabs(from.x - p.x);
    const float dy = std::fabs(from.y - p.y);
    if (dx > 2.0f * dy) {
      p.y = from.y;
    } else if (dx <= dy) {
      p.x = from.x;
    } else {
      p.y = from.y + (p.x - from.x);
    }
  }
  // During a drag only the handle moves; the grid changes when the button is released.
  dragged_->position = p;
  hovered_ = nullptr;
}

void TangramGridEditor::Render(const Vec2& origin, float scale) {
  // The grid's places are drawn first, under the base editor's drawing and under the handles.
  if (grid_) grid_->DrawPositions(Vec2(0.0f, 0.0f) - origin, 0.0f);
  editor::ChildEditor::Render(origin, scale);
  FontManager& fonts = FontManager::Instance();
  // Shows the hovered element's base count, or the grid's count when nothing is hovered.
  const int32_t count = hovered_ && hovered_->element && hovered_->element->base
                            ? hovered_->element->base->RotationCount
                            : (grid_ ? grid_->RotationCount : 0);
  fonts.DrawTextF(Vec2(0.0f, 0.0f), "Rotation count : %i\n", static_cast<int>(count));
  if (!status_.empty()) fonts.DrawTextF(Vec2(0.3f, 0.02f), "%s", status_.c_str());
  dd::DebugDraw& debug = dd::DebugDraw::Instance();
  const Vec2 half(kGridHandleBox, kGridHandleBox);
  for (const auto& h : handles_) {
    ui::UISprite& picture = h->picture;
    if (picture.HasImage()) {
      Vec2 size(0.0f, 0.0f);
      picture.GetSize(size, 1.0f);
      // Each picture is drawn white at the handle's position minus the origin, whatever colour the
      // hit test used.
      picture.SetRect(h->position - origin, size, h->angle, 0xffffffffu);
      picture.RenderRotated();
    }
    const Vec2 at = h->Position() - origin;
    if (h->index < 0) {
      debug.AddBox2D(at - half, at + half, kElementBoxColour);
    } else {
      debug.AddBox2D(at - half, at + half, kDisplacementBoxColour);
      if (h->parent) debug.AddLine2D(h->parent->Position() - origin, at, kDisplacementLineColour);
    }
  }
}

void TangramGridEditor::OnButtonDown(const input::ButtonRecord& button, const Vec2& position) {
  editor::ChildEditor::OnButtonDown(button, position);
  // Only the left button starts a drag, and it drags whatever is hovered, which may be nothing.
  if (button.button != 0 || dragged_) return;
  dragged_ = hovered_;
}

void TangramGridEditor::OnButtonUp(const input::ButtonRecord& button, const Vec2& position) {
  editor::ChildEditor::OnButtonUp(button, position);
  if (button.button != 0 || !dragged_) return;
  // AutoSave runs before Apply writes the drop into the grid.
  AutoSave();
  Apply(dragged_);
  dragged_ = nullptr;
}

void TangramGridEditor::OnWheel(int step, const Vec2& position) {
  editor::ChildEditor::OnWheel(step, position);
  if (!grid_) return;
  // A step below 1, zero included, counts as downward.
  const int32_t direction = step < 1 ? -1 : 1;
  // With nothing hovered, the wheel changes the grid's own count and turns every handle.
  if (!hovered_ || !hovered_->element || !hovered_->element->base) {
    AutoSave();
    grid_->SetRotationCount(grid_->RotationCount + direction);
    TurnHandles(nullptr);
    return;
  }
  TanagramElementBase* base = hovered_->element->base;
  const int32_t total = grid_->RotationCount;
  // Example: with a grid count of 12 and a base count of 4, wheeling up tries 5 and stops at 6.
  int32_t n = base->RotationCount + direction;
  // Only counts that divide the grid's: with 8, the wheel steps 1, 2, 4, 8.
  while (n >= 1 && n <= total && total % n != 0) n += direction;
  // When no divisor is left in range the count stays as it is and nothing is saved.
  if (n < 1 || n > total) return;
  AutoSave();
  base->SetRotationCount(n);
  grid_->dirty = true;
}

void TangramGridEditor::DeleteHovered() {
  TangramGridHandle* doomed = hovered_;
  hovered_ = nullptr;
  if (!doomed || !grid_) return;
  if (dragged_ == doomed) dragged_ = nullptr;
  TanagramGridElement* element = doomed->element;
  // Deleting one displacement clears all of the element's displacements and appends again the
  // offset of each remaining handle, walking handles_ from the back. Each handle takes the index
  // that SetDisplacement returns, and the doomed handle is erased last.
  if (doomed->index >= 0) {
    grid_->ClearDisplacements(element);
    for (size_t i = handles_.size(); i-- > 0;) {
      TangramGridHandle* h = handles_[i].get();
      if (h == doomed || h->element != element || h->index < 0 || !h->parent) continue;
      h->index = grid_->SetDisplacement(element, h->Position() - h->parent->Position(), -1);
    }
    handles_.erase(std::find_if(handles_.begin(), handles_.end(),
                                [doomed](const auto& h) { return h.get() == doomed; }));
    return;
  }
  // Every handle of the element goes before RemoveElement, so none keeps a pointer to the freed
  // element.
  handles_.erase(std::remove_if(handles_.begin(), handles_.end(),
                                [element](const auto& h) { return h->element == element; }),
                 handles_.end());
  // This also ends a drag on one of the element's displacement handles.
  if (dragged_ && dragged_->element == element) dragged_ = nullptr;
  grid_->RemoveElement(element);
}

void TangramGridEditor::AddElementFromDialog() {
  const std::string chosen = editor::OpenFileDialog("png", "Select image", "tangram");
  // A path of kGridShortestPath characters or fewer counts as no choice.
  if (chosen.size() <= kGridShortestPath) return;
  const std::string path = TanagramDataPath(chosen);
  ui::UISprite probe;
  // The image is tried before anything changes, so a pick that cannot be loaded leaves the grid as
  // it was.
  if (!probe.SetImage(path, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false) || !probe.HasImage()) {
    VLOG(MSG_ERROR, "Cannot load image " << path);
    return;
  }
  AutoSave();
  MakeHandle(grid_->AddElement(path, 0), -1);
}

void TangramGridEditor::OnKeyDown(const input::KeyRecord& key) {
  editor::ChildEditor::OnKeyDown(key);
  if (!grid_) return;
  switch (key.code) {
    case kGridKeyDelete:
      if (editor::IsCtrlDown()) {
        AutoSave();
        // Handles are dropped before the grid clears its elements.
        handles_.clear();
        hovered_ = nullptr;
        dragged_ = nullptr;
        grid_->Clear();
      } else if (hovered_) {
        AutoSave();
        DeleteHovered();
      }
      break;
    case '1':
      AddElementFromDialog();
      break;
    case '2':
      if (hovered_ && hovered_->element) {
        AutoSave();
        TanagramGridElement* element = hovered_->element;
        // The new displacement is appended at (0.05, 0.05), and its handle uses the index that
        // comes back.
        MakeHandle(element, grid_->SetDisplacement(element, Vec2(0.05f, 0.05f), -1));
      }
      break;
    case 'E':
      if (GetOwner()) GetOwner()->CloseDialog(false);
      break;
    case kGridKeyComma:
    case kGridKeyPeriod:
      if (hovered_ && hovered_->element) {
        AutoSave();
        // Comma turns the element back one step and period turns it forward one, then only that
        // element's handles are turned again.
        grid_->RotateElement(hovered_->element, key.code == kGridKeyComma ? -1 : 1);
        TurnHandles(hovered_->element);
      }
      break;
    default:
      break;
  }
}

void TangramGridEditor::ShowSaveDialog() {
  const std::string path = editor::SaveFileDialog(defaultExtension, "Save level File", initialFolder);
  if (path.size() <= kGridShortestPath || !grid_) return;
  if (!grid_->Save(path)) {
    VLOG(MSG_ERROR, "Cannot save " << path);
    // The message stays for kGridStatusSeconds while Tick counts it down; OnSaved runs only after
    // a save that succeeded.
    status_ = "Cannot save " + path;
    statusTime_ = kGridStatusSeconds;
    return;
  }
  status_.clear();
  OnSaved();
}

}  // namespace hom
