/*
 * Implements the drifting backdrop. TransientBackdrop owns its elements in a vector kept sorted by
 * layer, draws them in that order after its background, and reads or writes them as Lua global
 * tables. Each element keeps its position and its sprite's position in step, wraps round the unit
 * screen while drifting, and keeps startPosition as the position that is saved.
 * TransientBackdropHolder owns at most one backdrop and forwards hit tests and removals to it.
 */
#include "puzzle/backdrop.h"

#include <algorithm>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"

namespace {

const Vec2 kBackdropUvMin(0.0f, 0.0f);
const Vec2 kBackdropUvMax(1.0f, 1.0f);
constexpr uint32_t kBackdropWhite = 0xFFFFFFFF;

// Restores the quad builder's pixel snapping when the elements are drawn.
class BackdropSnapOff {
 public:
  // Saves the current PixelSnap and turns snapping off for the object's lifetime; the destructor
  // puts the saved value back on every exit from the scope.
  BackdropSnapOff() : saved_(PixelSnap) { PixelSnap = false; }
  ~BackdropSnapOff() { PixelSnap = saved_; }
  BackdropSnapOff(const BackdropSnapOff&) = delete;
  BackdropSnapOff& operator=(const BackdropSnapOff&) = delete;

 private:
  bool saved_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TransientElement

TransientElement::TransientElement(TransientBackdrop* backdrop) : owner(backdrop) {}

void TransientElement::SetPosition(const Vec2& pos) {
  position = pos;
  sprite.position = pos;
}

void TransientElement::Tick(float dt, bool drift) {
  sprite.Animate(dt);
  // A zero direction, or one whose squared length is not a number, leaves the element where it is.
  if (!drift || !(direction.x * direction.x + direction.y * direction.y > 0.0f)) return;
  Vec2 p = position + direction * dt;
  const Vec2 size = sprite.size;
  // Wrapping places an element fully outside the opposite edge so that it drifts back in. Example:
  // an element 0.2 wide moving right that reaches x 1.01 jumps to -0.2; moving left, at x -0.25
  // its right edge is at -0.05, so it jumps to 1.
  if (p.x > 1.0f) {
    p.x = -size.x;
  } else if (p.x + size.x < 0.0f) {
    p.x = 1.0f;
  }
  if (p.y > 1.0f) {
    p.y = -size.y;
  } else if (p.y + size.y < 0.0f) {
    p.y = 1.0f;
  }
  SetPosition(p);
}

void TransientElement::Render() {
  if (!visible || !sprite.HasImage()) return;
  // The rectangle is rebuilt on every draw from the element's position, so any move made since the
  // last frame is shown.
  sprite.SetRect(position, sprite.size, 0.0f, kBackdropWhite);
  sprite.Render();
}

// ---------------------------------------------------------------------------------------------
// TransientBackdrop

TransientBackdrop::~TransientBackdrop() {
  Clear();
}

void TransientBackdrop::Clear() {
  // Elements are owned raw pointers, so each one is deleted before the list is emptied.
  for (TransientElement* e : elements_) delete e;
  elements_.clear();
  background_.Release();
}

void TransientBackdrop::Tick(float dt, bool drift) {
  if (background_.HasImage()) background_.Animate(dt);
  for (TransientElement* e : elements_) e->Tick(dt, drift);
}

void TransientBackdrop::RenderBackground() {
  if (background_.HasImage()) background_.Render();
}

void TransientBackdrop::RenderElements() {
  // Snapping is off only while the elements draw; RenderBackground draws with whatever setting is
  // current.
  BackdropSnapOff snapOff;
  for (TransientElement* e : elements_) e->Render();
}

void TransientBackdrop::SetBackground(const std::string& imageName) {
  // A picture that fails to load leaves the background as it was.
  if (!background_.SetImage(imageName, kBackdropUvMin, kBackdropUvMax, false)) return;
  if (!background_.spriteEntry && background_.image) {
    const int32_t w = background_.image->GetWidth();
    const int32_t h = background_.image->GetHeight();
    const float sw = static_cast<float>(ScreenMetrics.width);
    const float sh = static_cast<float>(ScreenMetrics.height);
    // Only a picture without a spriteEntry is cropped. Each axis larger than the screen shows
    // screen/picture of its range. Example: a picture 2048 wide on a 1280 screen gives u 0.625;
    // smaller pictures keep 1 and are stretched over the screen.
    const float u = w > 0 && static_cast<float>(w) > sw ? sw / static_cast<float>(w) : 1.0f;
    const float v = h > 0 && static_cast<float>(h) > sh ? sh / static_cast<float>(h) : 1.0f;
    background_.uv1 = Vec2(0.0f, 0.0f);
    background_.uv2 = Vec2(u, v);
  }
  background_.SetRect(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), 0.0f, kBackdropWhite);
}

TransientElement* TransientBackdrop::CreateElement(const std::string& image, const Vec2& pos,
                                                   const Vec2& dir, int32_t elementLayer) {
  auto* e = new TransientElement(this);
  e->imageName = image;
  e->sprite.SetImage(image, kBackdropUvMin, kBackdropUvMax, false);
  e->SetPosition(pos);
  e->startPosition = pos;
  e->direction = dir;
  e->layer = elementLayer;
  AddElement(e);
  return e;
}

void TransientBackdrop::AddElement(TransientElement* element) {
  if (!element) return;
  // Keeping the list sorted means later layers draw on top. Example: layers 0, 0, 2 plus a new
  // element of layer 0 give 0, 0, 0, 2.
  auto it = std::find_if(elements_.begin(), elements_.end(), [element](const TransientElement* e) {
    return e->layer > element->layer;
  });
  elements_.insert(it, element);
}

void TransientBackdrop::RemoveElement(TransientElement* element, bool destroy) {
  if (!element) return;
  const auto before = elements_.size();
  // Removes every occurrence of the pointer.
  elements_.erase(std::remove(elements_.begin(), elements_.end(), element), elements_.end());
  // Only an element this backdrop held is ours to delete.
  if (destroy && elements_.size() != before) delete element;
}

TransientElement* TransientBackdrop::FindElementAt(const Vec2& point) const {
  // Scans from the end, which is drawn last, so the topmost visible element under the point is
  // found first.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if ((*it)->visible && (*it)->sprite.HitTest(point, false)) return *it;
  }
  return nullptr;
}

bool TransientBackdrop::LoadFromState(LuaPlus::LuaState* state) {
  LuaPlus::LuaObject list = script::GetGlobal(state, "Transient");
  const bool isTable = list.IsTable();
  if (isTable) {
    const int count = list.GetLength();
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = list.RawGetByIndex(i);
      const std::string image = script::ReadString(entry, "Image", "");
      if (image.empty()) continue;
      // The limit counts elements already held, since Load may keep them. Entries without an image
      // are skipped before the limit is checked.
      if (static_cast<int32_t>(elements_.size()) >= kMaxElements) {
        VLOG(MSG_BADDATA, "Transient backdrop holds "
                              << kMaxElements << " elements, refused the rest from entry " << i);
        break;
      }
      CreateElement(image, script::ReadVec2(entry, "Pos", Vec2(0.0f, 0.0f)),
                    script::ReadVec2(entry, "Dir", Vec2(0.0f, 0.0f)),
                    script::ReadInt(entry, "Layer", 0));
    }
  }
  // The background is read whether or not Transient is a table; the result reports only on
  // Transient.
  LuaPlus::LuaObject bg = script::GetGlobal(state, "Transient_Background");
  const std::string image = script::ReadString(bg, "Image", "");
  if (!image.empty()) SetBackground(image);
  return isTable;
}

void TransientBackdrop::WriteTables(WriteLua& writer) const {
  if (!elements_.empty()) {
    writer.BeginTable("Transient");
    for (const TransientElement* e : elements_) {
      writer.BeginTable("");
      writer.WriteString("Image", e->imageName);
      // The start position is saved rather than the drifted one, so a reload puts elements back
      // where they began.
      writer.WriteVec2("Pos", e->startPosition);
      writer.WriteVec2("Dir", e->direction);
      writer.WriteInt("Layer", e->layer);
      writer.EndTable(true);
    }
    writer.EndTable(false);
  }
  if (background_.HasImage()) {
    writer.BeginTable("Transient_Background");
    writer.WriteString("Image", background_.name);
    writer.EndTable(false);
  }
}

bool TransientBackdrop::Save(const std::string& fileName) {
  WriteLua writer;
  if (!writer.Open(fileName)) return false;
  // The name is stored only once the file has opened.
  fileName_ = fileName;
  WriteTables(writer);
  return writer.Close();
}

bool TransientBackdrop::Load(const std::string& fileName, bool clearFirst) {
  if (clearFirst) Clear();
  // The name is stored even if the load fails. Without clearFirst, the loaded elements are added
  // to those already held.
  fileName_ = fileName;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return false;
  bool result = false;
  if (!script::LoadScriptFile(state, fileName)) {
    VLOG(MSG_ERROR, "Unable to load transient backdrop from file " << fileName << "!");
  } else {
    result = LoadFromState(state);
  }
  LuaPlus::LuaState::Destroy(state);
  return result;
}

// ---------------------------------------------------------------------------------------------
// TransientBackdropHolder

TransientBackdropHolder::TransientBackdropHolder(bool makeBackdrop)
    : backdrop_(makeBackdrop ? new TransientBackdrop() : nullptr) {}

TransientBackdropHolder::~TransientBackdropHolder() {
  delete backdrop_;
}

void TransientBackdropHolder::SetBackdrop(TransientBackdrop* backdrop) {
  // Setting the held backdrop again must not delete it, or the holder would keep a pointer to a
  // deleted object.
  if (backdrop == backdrop_) return;
  delete backdrop_;
  backdrop_ = backdrop;
}

TransientElement* TransientBackdropHolder::FindElementAt(const Vec2& point) const {
  return backdrop_ ? backdrop_->FindElementAt(point) : nullptr;
}

void TransientBackdropHolder::RemoveElement(TransientElement* element, bool destroy) {
  if (backdrop_) backdrop_->RemoveElement(element, destroy);
}
