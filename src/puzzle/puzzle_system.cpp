/*
 * Holds the puzzle's volumes, paths and objects in three owning lists, reads and writes them as
 * three global Lua tables, and each tick runs and sweeps every list, then moves the held object to
 * the top. Input goes to an open editor first; otherwise a press makes the topmost object under
 * the cursor the held one and a release drops it, unless a hosted editor is open. Render stores
 * the view offset and scale, so ToPuzzleSpace and ToScreen use the last drawn view. The solve
 * queries walk the objects in list order.
 */
#include "puzzle/puzzle_system.h"

#include "core/log.h"
#include "puzzle/puzzle_editor.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_volume.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"

PuzzleSystem::PuzzleSystem() = default;

PuzzleSystem::~PuzzleSystem() {
  // The editor points into the puzzle: it goes first.
  editor_.reset();
  held_ = nullptr;
  volumes_.Clear();
  objects_.Clear();
  paths_.Clear();
}

bool PuzzleSystem::Clear() {
  // held_ is cleared before the lists destroy their elements, so it never points at a deleted
  // object.
  held_ = nullptr;
  volumes_.Clear();
  objects_.Clear();
  paths_.Clear();
  return true;
}

bool PuzzleSystem::Save(const std::string& fileName) {
  WriteLua writer;
  // When the file cannot be opened, nothing is written and the answer is false.
  if (!writer.Open(fileName)) return false;
  writer.BeginTable("Volumes");
  for (PuzVolume* v : volumes_.Items()) v->Save(writer);
  writer.EndTable(false);
  writer.BeginTable("Paths");
  for (PuzPath* p : paths_.Items()) p->Save(writer);
  writer.EndTable(false);
  writer.BeginTable("Objects");
  for (PuzObjectBase* o : objects_.Items()) o->Save(writer);
  writer.EndTable(false);
  // The answer is whatever Close reports, so a failing write shows up here.
  return writer.Close();
}

bool PuzzleSystem::Load(const std::string& fileName) {
  LuaPlus::LuaState* state = script::CreateState(false);
  // The state may be null or hold a failed script; each failing path destroys whatever was
  // created.
  if (!state || !script::LoadScriptFile(state, fileName)) {
    VLOG(MSG_ERROR, "\t Error loading Puzzle system object " << fileName);
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  ReadFromState(state);
  LuaPlus::LuaState::Destroy(state);
  return true;
}

void PuzzleSystem::ReadFromState(LuaPlus::LuaState* state) {
  // Volumes before paths before objects: objects find both by ID among those loaded.
  LuaPlus::LuaObject volumes = script::GetGlobal(state, "Volumes");
  if (volumes.IsTable()) {
    const int count = volumes.GetLength();
    // Lua tables are indexed from 1; entries that are not tables are skipped.
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = volumes.GetByIndex(i);
      if (!entry.IsTable()) continue;
      auto* v = new PuzVolume(this);
      v->Load(entry);
      volumes_.Add(v);
    }
  }
  LuaPlus::LuaObject paths = script::GetGlobal(state, "Paths");
  if (paths.IsTable()) {
    const int count = paths.GetLength();
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = paths.GetByIndex(i);
      if (!entry.IsTable()) continue;
      auto* p = new PuzPath(this);
      p->Load(entry);
      paths_.Add(p);
    }
  }
  LuaPlus::LuaObject objects = script::GetGlobal(state, "Objects");
  if (objects.IsTable()) {
    const int count = objects.GetLength();
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = objects.GetByIndex(i);
      if (!entry.IsTable()) continue;
      std::unique_ptr<PuzObjectBase> o =
          CreatePuzObject(script::ReadString(entry, "Type", ""), this);
      // An unknown Type yields no object, and that entry is dropped while the rest still load.
      if (!o) continue;
      o->Load(entry);
      // Ownership passes to the list only after Load, so an object never sits in the list
      // half-read.
      objects_.Add(o.release());
    }
  }
}

template <typename T>
void PuzzleSystem::SweepDead(PuzList<T>& list) {
  // Walking backwards keeps the unvisited indices valid while EraseAt shifts later elements down.
  // A dead element that refuses MayDelete stays in the list.
  for (size_t i = list.Size(); i-- > 0;) {
    T* e = list[i];
    if (!e->IsDead() || !e->MayDelete()) continue;
    list.EraseAt(i, true);
  }
}

void PuzzleSystem::Tick(float dt) {
  // Inside the pass, objects that add or remove objects during Tick are deferred until EndPass.
  objects_.BeginPass();
  for (size_t i = objects_.Size(); i-- > 0;) objects_[i]->Tick(dt);
  objects_.EndPass();
  // held_ is cleared before its object is erased. With three objects and the middle one deleted,
  // i=2 survives, i=1 is erased, then i=0 is tested.
  for (size_t i = objects_.Size(); i-- > 0;) {
    PuzObjectBase* o = objects_[i];
    if (!o->IsDeleted() || !o->MayDelete()) continue;
    if (o == held_) held_ = nullptr;
    objects_.EraseAt(i, true);
  }

  volumes_.BeginPass();
  for (size_t i = volumes_.Size(); i-- > 0;) volumes_[i]->Tick(dt);
  volumes_.EndPass();
  SweepDead(volumes_);
  paths_.BeginPass();
  for (size_t i = paths_.Size(); i-- > 0;) paths_[i]->Tick(dt);
  paths_.EndPass();
  SweepDead(paths_);

  // The held object rises to the top: drawn last, hit first.
  if (held_ && !objects_.Empty() && objects_.Items().back() != held_ && objects_.Contains(held_)) {
    objects_.Items().back()->OnLowered();
    held_->OnRaised();
    objects_.Remove(held_, false);
    objects_.Add(held_);
  }

  if (editor_) {
    editor_->Tick(dt);
    // F4 inside the editor asks to close it.
    if (editor_ && editor_->IsClosed()) CloseEditor();
  }
}

bool PuzzleSystem::IsInView(const PuzObjectBase& object, const Vec2& offset, float scale) const {
  const Vec2& p = object.GetPosition();
  const Vec2& s = object.GetSize();
  const float hiX = (p.x + s.x - offset.x) * scale;
  const float hiY = (p.y + s.y - offset.y) * scale;
  const float loX = (p.x - s.x - offset.x) * scale;
  const float loY = (p.y - s.y - offset.y) * scale;
  // Size counts as a half-extent on each side of the position. With position (0.5,0.5), size
  // (0.1,0.1), offset 0 and scale 1, the edges fall at 0.4 and 0.6, so the object is drawn. An
  // object is culled only when it lies wholly below -1 or beyond 2.
  return !(hiX < -1.0f || hiY < -1.0f || loX > 2.0f || loY > 2.0f);
}

void PuzzleSystem::Render(const Vec2& offset, float scale) {
  viewOffset_ = offset;
  viewScale_ = scale;
  objects_.BeginPass();
  for (PuzObjectBase* o : objects_.Items()) {
    if (IsInView(*o, offset, scale)) o->Render(offset, scale);
  }
  objects_.EndPass();
  volumes_.BeginPass();
  for (PuzVolume* v : volumes_.Items()) v->Render(offset, scale);
  volumes_.EndPass();
  paths_.BeginPass();
  for (PuzPath* p : paths_.Items()) p->Render(offset, scale);
  paths_.EndPass();
  if (editor_) editor_->Render(offset, scale);
}

void PuzzleSystem::RenderDebug(const Vec2& offset, float scale) {
  if (objects_.IsEnabled()) {
    objects_.BeginPass();
    for (PuzObjectBase* o : objects_.Items()) o->RenderDebug(offset, scale);
    objects_.EndPass();
  }
  if (volumes_.IsEnabled()) {
    volumes_.BeginPass();
    for (PuzVolume* v : volumes_.Items()) v->RenderDebug(offset, scale);
    volumes_.EndPass();
  }
  if (paths_.IsEnabled()) {
    paths_.BeginPass();
    for (PuzPath* p : paths_.Items()) p->RenderDebug(offset, scale);
    paths_.EndPass();
  }
}

Vec2 PuzzleSystem::ToPuzzleSpace(const Vec2& point) const {
  // With scale 2 and offset (0.25,0), the point (0.5,0.5) maps to (0.5,0.25); ToScreen reverses
  // it.
  const float scale = viewScale_ != 0.0f ? viewScale_ : 1.0f;
  return Vec2(point.x / scale + viewOffset_.x, point.y / scale + viewOffset_.y);
}

Vec2 PuzzleSystem::ToScreen(const Vec2& position) const {
  const float scale = viewScale_ != 0.0f ? viewScale_ : 1.0f;
  return Vec2((position.x - viewOffset_.x) * scale, (position.y - viewOffset_.y) * scale);
}

void PuzzleSystem::PickObject(const input::ButtonRecord& buttons, const Vec2& point) {
  if (editor_) {
    editor_->OnButtonDown(buttons, point);
    return;
  }
  if (hosted_) return;
  // Testing from the last element matches the draw order, so the topmost object wins. A miss
  // leaves no object held.
  held_ = objects_.FindAt(ToPuzzleSpace(point), -1);
}

void PuzzleSystem::OnMouseUp(const input::ButtonRecord& buttons, const Vec2& point) {
  if (editor_) {
    editor_->OnButtonUp(buttons, point);
    return;
  }
  if (hosted_) return;
  held_ = nullptr;
}

void PuzzleSystem::OnMouseMove(const Vec2& from, const Vec2& to) {
  if (editor_) editor_->OnMouseMove(from, to);
}

void PuzzleSystem::OnKeyDown(const input::KeyRecord& key) {
  if (editor_) {
    editor_->OnKeyDown(key);
    return;
  }
  // A hosted editor blocks opening an owned one.
  if (key.code == kEditorKey && !hosted_) OpenEditor();
}

void PuzzleSystem::OnKeyHeld(const input::KeyRecord& key) {
  if (editor_) editor_->OnKeyHeld(key);
}

bool PuzzleSystem::IsSolved() const {
  for (PuzObjectBase* o : objects_.Items()) {
    // With no objects the loop never runs, so an empty puzzle counts as solved.
    if (!o->IsCorrect()) return false;
  }
  return true;
}

bool PuzzleSystem::SolveNext() {
  for (PuzObjectBase* o : objects_.Items()) {
    // Only the first incorrect object is tried; its Solve result is the answer.
    if (!o->IsCorrect()) return o->Solve();
  }
  return false;
}

bool PuzzleSystem::SolveAll() {
  for (PuzObjectBase* o : objects_.Items()) {
    if (o->IsCorrect()) continue;
    // Objects solved before a failure stay solved.
    if (!o->Solve()) return false;
  }
  return true;
}

void PuzzleSystem::OpenEditor() {
  // The old editor is destroyed before the new one is built, and held_ is cleared so a drag does
  // not carry into editing.
  editor_.reset();
  editor_ = std::make_unique<PuzzleEditor>(nullptr, this);
  held_ = nullptr;
}

void PuzzleSystem::CloseEditor() {
  editor_.reset();
}

std::unique_ptr<PuzzleEditor> PuzzleSystem::OpenHostedEditor() {
  editor_.reset();
  auto made = std::make_unique<PuzzleEditor>(nullptr, this);
  // hosted_ does not own the editor; the caller gets ownership and must call ForgetEditor before
  // destroying it.
  hosted_ = made.get();
  held_ = nullptr;
  return made;
}

void PuzzleSystem::RemoveVolumeRefs(PuzVolume* volume) {
  for (PuzObjectBase* o : objects_.Items()) o->RemoveVolume(volume);
}

void PuzzleSystem::RemovePathRefs(PuzPath* path) {
  for (PuzObjectBase* o : objects_.Items()) o->OnPathRemoved(path);
}
