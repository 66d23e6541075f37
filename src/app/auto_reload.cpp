/*
 * Keeps one AutoReload, made on first use and held in a file-level pointer, whose constructor
 * binds the font reload to F and the image reload to I. A key press runs its key's binding only
 * while the modifier chord holds. The chord is checked by the test hook when one is set, else by
 * Ctrl and Alt.
 */
#include "app/auto_reload.h"

#include "core/res_man.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "ui/font_manager.h"

namespace {

std::unique_ptr<AutoReload> g_autoReload;
AutoReload::ModifierQuery g_autoReloadModifiers = nullptr;

}  // namespace

AutoReload& AutoReload::Instance() {
  // Destroy resets the pointer; the next call here then makes a new object with fresh bindings.
  if (!g_autoReload) g_autoReload = std::make_unique<AutoReload>();
  return *g_autoReload;
}

AutoReload::ModifierQuery AutoReload::SetModifierQuery(ModifierQuery query) {
  // The previous hook is returned so a test can put it back; setting null returns to the real Ctrl
  // and Alt check.
  ModifierQuery previous = g_autoReloadModifiers;
  g_autoReloadModifiers = query;
  return previous;
}

bool AutoReload::Exists() {
  return g_autoReload != nullptr;
}

void AutoReload::Destroy() {
  g_autoReload.reset();
}

AutoReload::AutoReload() {
  AddReload(kFontKey, &AutoReload::ReloadFonts, 0);
  AddReload(kImageKey, &AutoReload::ReloadImages, 0);
}

AutoReload::~AutoReload() = default;

void AutoReload::AddReload(uint32_t key, ReloadFunction function, int32_t user) {
  // A key that is already bound keeps its first binding; later ones are ignored.
  if (reloads_.count(key)) return;
  reloads_[key] = std::make_unique<ReloadData>(ReloadData{key, function, user});
}

void AutoReload::OnKeyDown(const input::KeyRecord& key) {
  const bool chord =
      g_autoReloadModifiers ? g_autoReloadModifiers() : (input::IsAltDown() && input::IsCtrlDown());
  if (!chord) return;
  auto it = reloads_.find(key.code);
  // The key code is matched against the bound keys; a binding without a function does nothing.
  if (it != reloads_.end() && it->second->function) it->second->function(it->second->user);
}

void AutoReload::ReloadFonts(int32_t /*user*/) {
  FontManager::Instance().ForEach(
      [](Font* font, void*) {
        if (font) font->Reload();
      },
      nullptr);
}

void AutoReload::ReloadImages(int32_t /*user*/) {
  res::ResMan& manager = res::ResMan::Instance();
  for (uint32_t i = 0; i < manager.GetCount(); ++i) {
    res::ResourceFile* resource = manager.GetAt(static_cast<int32_t>(i));
    // Only surface resources are unloaded, and those marked keepLoaded are left alone; unloading
    // is what makes images reload from their files.
    if (!resource || resource->GetKind() != res::RES_KIND_SURFACE) continue;
    auto* surface = dynamic_cast<Surface*>(resource);
    if (surface && !surface->keepLoaded) surface->Unload();
  }
}
