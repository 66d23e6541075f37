/*
 * Collects six-vertex quads and sends each run that shares a surface and a blend to the graphics
 * device in one draw call.
 */
#include "background/bg_draw_batch.h"

#include "graphics/image.h"

namespace background {

namespace {

// Images loaded from one file are separate objects over one shared surface.
bool BatchSameTexture(Image* a, Image* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  Surface* surface = a->GetSurface();
  return surface && surface == b->GetSurface();
}

}  // namespace

void BGDrawBatch::Add(Image* texture, bool additive, const ScreenVertex* quad) {
  // A quad on another surface, a change of blend, or a 513th quad flushes what came before, so the
  // new quad starts a fresh batch.
  if (!vertices_.empty() && (!BatchSameTexture(texture, texture_) || additive != additive_ ||
                             GetQuadCount() >= kMaxQuads)) {
    Flush();
  }
  texture_ = texture;
  additive_ = additive;
  vertices_.insert(vertices_.end(), quad, quad + 6);
}

void BGDrawBatch::Flush() {
  if (vertices_.empty()) return;
  if (Graphics* g = Graphics::Instance()) {
    g->SetTexture(0, texture_);
    // Additive blending is switched off after the draw so that later drawing is unaffected;
    // without a Graphics instance the collected quads are dropped.
    if (additive_) g->SetAdditiveBlend(true);
    g->DrawArray(vertices_.data(), static_cast<uint32_t>(vertices_.size()), GPT_TRIANGLELIST);
    if (additive_) g->SetAdditiveBlend(false);
  }
  vertices_.clear();
  texture_ = nullptr;
}

}  // namespace background
