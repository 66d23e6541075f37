/*
 * Gives cutscene objects their default behaviour and a starting sort value taken from a file-wide
 * creation counter. Objects made later therefore sort after earlier ones until a kind or an owner
 * sets sort.
 */
#include "cutscene/cutscene_object.h"

namespace cutscene {

namespace {
// Counts every object constructed; GetCreationCount and SetCreationCount read and overwrite it.
int32_t g_cutsceneObjectCount = 0;
}  // namespace

CutsceneObject::CutsceneObject(void* holder)
    : owner(holder), sort(static_cast<float>(g_cutsceneObjectCount++)) {}

CutsceneObject::~CutsceneObject() = default;

// By default an object never takes a click.
bool CutsceneObject::HitTest(const Vec2& /*point*/) {
  return false;
}

bool CutsceneObject::IsUpdatedByOwner() {
  return false;
}

void CutsceneObject::SetScale(float value) {
  scale = value;
}

void CutsceneObject::SetPosition(const Vec2& value) {
  position = value;
}

void CutsceneObject::SetFlipped(bool value) {
  flipped = value;
}

void CutsceneObject::SetSpeed(float value) {
  speed = value;
}

void CutsceneObject::SetAlpha(float value) {
  alpha = value;
}

void CutsceneObject::SetSort(float value) {
  sort = value;
}

void CutsceneObject::OnAnimationEnd() {}

int32_t CutsceneObject::GetCreationCount() {
  return g_cutsceneObjectCount;
}

void CutsceneObject::SetCreationCount(int32_t count) {
  g_cutsceneObjectCount = count;
}

}  // namespace cutscene
