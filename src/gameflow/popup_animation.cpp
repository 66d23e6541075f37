/*
 * Reads the popup animation file once, on first access through Instance, and turns a named
 * animation's steps into actions queued on a panel. Load fills the two default name lists from the
 * file's StartAnimations and EndAnimations arrays. Play walks the steps of one table in order, and
 * each step's end position becomes the default start of the next. Reset drops the state, so the
 * next Instance reads the file again.
 */
#include "gameflow/popup_animation.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "audio/audio_manager.h"
#include "script/script_runtime.h"
#include "ui/ui_widget.h"

namespace gameflow {

namespace {

// Appends entries 1 to length of a Lua array and never clears the output. A value that is not a
// table leaves it untouched. An entry that does not convert to text is added as an empty string.
void ReadNameList(const LuaPlus::LuaObject& table, std::vector<std::string>& out) {
  if (!table.IsTable()) return;
  const int n = table.GetLength();
  for (int i = 1; i <= n; ++i) out.push_back(script::ObjectToString(table.RawGetByIndex(i), ""));
}

// Each coordinate is compared within 0.000001. For example, (0, 0) and (0, 0.0000005) count as the
// same point, so Play queues no move for that step.
bool PopupVecDiffers(const Vec2& a, const Vec2& b) {
  return !(std::fabs(a.x - b.x) < 0.000001f && std::fabs(a.y - b.y) < 0.000001f);
}

}  // namespace

std::string PickRandomName(const std::vector<std::string>& names) {
  if (names.empty()) return std::string();
  // The next rand value modulo the list length: with three names, a draw of 7 picks index 1.
  return names[static_cast<size_t>(std::rand()) % names.size()];
}

bool UIPopupAnimations::loaded_ = false;

UIPopupAnimations& UIPopupAnimations::Storage() {
  static UIPopupAnimations instance;
  return instance;
}

UIPopupAnimations& UIPopupAnimations::Instance() {
  if (!loaded_) {
    // The flag is set before Load runs, so an Instance call reached during loading returns the
    // storage without loading it a second time.
    loaded_ = true;
    Storage().Load();
  }
  return Storage();
}

void UIPopupAnimations::Load() {
  startAnimations.clear();
  endAnimations.clear();
  StateHolder::Load(kFileName);
  // When the file gives no state, both lists stay empty, because they were cleared above.
  if (!state_) return;
  ReadNameList(GetObject("StartAnimations"), startAnimations);
  ReadNameList(GetObject("EndAnimations"), endAnimations);
}

void UIPopupAnimations::Reset() {
  // Does nothing if the file was never loaded, so it closes no state it never opened.
  if (!loaded_) return;
  loaded_ = false;
  Storage().CloseState();
  Storage().startAnimations.clear();
  Storage().endAnimations.clear();
}

std::string UIPopupAnimations::RandomStartAnimation() const {
  return PickRandomName(startAnimations);
}

std::string UIPopupAnimations::RandomEndAnimation() const {
  return PickRandomName(endAnimations);
}

bool UIPopupAnimations::Play(ui::UIWidget* panel, const std::string& name, float delay,
                             bool endAnimation, const ui::MoverDelegate& callback) {
  if (!panel || !state_ || name.empty()) return false;
  LuaPlus::LuaObject anim = GetObject(name);
  if (!anim.IsTable()) return false;
  // Running movers are stopped before this animation's steps queue theirs.
  panel->StopMovers();
  Vec2 current = panel->GetRelativePos();
  const int n = anim.GetLength();
  for (int i = 1; i <= n; ++i) {
    const LuaPlus::LuaObject step = anim.RawGetByIndex(i);
    const float duration = script::ReadFloat(step, "Duration", 1.0f);
    const std::string sound = script::ReadString(step, "Audio", "");
    // The defaults chain together: Pos defaults to where the previous step ended, From to Pos, and
    // To to From. A step giving only From={0,-1} and To={0,0}, followed by one giving only
    // Duration, makes the second step run from (0,0) to (0,0), so it queues no move.
    const Vec2 pos = script::ReadVec2(step, "Pos", current);
    const Vec2 from = script::ReadVec2(step, "From", pos);
    const Vec2 to = script::ReadVec2(step, "To", from);
    current = to;
    // Only the first step snaps the panel to its start position. Later steps start where the
    // previous one ended.
    if (i == 1) panel->SetPos(from);
    const std::string partSys = script::ReadString(step, "PartSys", "");
    // The particle effect is queued at time 0 rather than at the delay. Every other action in the
    // step uses the delay argument.
    if (!partSys.empty()) ui::UIMover::AddPart(panel, 0.0f, duration, partSys);
    const std::string image = script::ReadString(step, "Anim", "");
    if (!image.empty()) ui::UIMover::AddSetImage(panel, delay, image);
    // The default (-2, -2) means the step has no cross-fade; any x above -1 queues one.
    const Vec2 fade = script::ReadVec2(step, "XFade", Vec2(-2.0f, -2.0f));
    if (fade.x > -1.0f) ui::UIMover::AddXFade(panel, delay, duration, fade);
    if (PopupVecDiffers(from, to)) {
      ui::UIMover* move = ui::UIMover::AddMove(panel, delay, duration, from, to);
      // The callback is attached to every move the animation queues, not only to the last one.
      if (move && callback) move->finishCallback = callback;
    }
    if (!sound.empty()) audio::AudioManager::Instance().PlaySound(sound, false);
  }
  // For an end animation, a hide is queued after all steps, so the panel stays visible until its
  // movers reach it.
  if (endAnimation) ui::UIMover::AddHide(panel);
  return true;
}

}  // namespace gameflow
