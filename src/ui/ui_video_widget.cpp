/*
 * Implements the video widget. Load reads the first video name, the looping flag, an optional
 * animation set and a delay from a Lua table, and Play then acquires that video from the
 * registered cache. Tick advances the held video; once the video has finished and a set exists, it
 * waits out the delay and plays a random entry once. Render draws the video beneath the widget's
 * children. The held video belongs to the cache, so Play and the destructor give it back with
 * Release, and SaveTypeKeys writes the keys that Load reads.
 */
#include "ui/ui_video_widget.h"

#include "core/random_gen.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_widget_clone.h"

namespace ui {


UIVideoWidget::UIVideoWidget(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName), random(&RandomGen::Instance()) {
  typeId = kTypeVideo;
}

UIVideoWidget::~UIVideoWidget() {
  // A video held came from the registered cache.
  if (video_) {
    // Without a registered cache the clip is only forgotten, not released.
    if (UIVideoCache* cache = UIVideoCache::Get()) cache->Release(video_);
  }
  video_ = nullptr;
}

bool UIVideoWidget::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

bool UIVideoWidget::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  const std::string first = script::ReadString(table, "Video", std::string());
  // Looping defaults to on.
  bool looping = script::ReadBool(table, "Looping", true);
  RenderAtPos = script::ReadBool(table, "RenderAtPos", false);
  const LuaPlus::LuaObject set = script::GetField(table, "AnimSet");
  if (set.IsTable()) {
    const size_t before = AnimSet.size();
    for (int i = 1; i <= set.GetLength(); ++i) {
      const LuaPlus::LuaObject entry = set.RawGetByIndex(i);
      if (entry.IsString()) AnimSet.emplace_back(entry.GetString(), entry.GetStringLength());
    }
    // An AnimSet table that adds no string entries turns looping off; for example, {1, 2} adds
    // nothing. Entries are appended to any already held.
    if (AnimSet.size() == before) looping = false;
  }
  const float pause = script::ReadFloat(table, "SetDelay", 0.0f);
  // Both fields are set, so the first random pick waits the full delay after the first video
  // finishes.
  delay.duration = pause;
  delay.remaining = pause;
  // SetLooping acts on the freshly acquired clip and does nothing when no video was acquired.
  Play(first);
  SetLooping(looping);
  return true;
}

void UIVideoWidget::Play(const std::string& videoName) {
  // Copied first: the name may be the widget's own, cleared below.
  const std::string wanted = videoName;
  if (video_) {
    if (UIVideoCache* cache = UIVideoCache::Get()) cache->Release(video_);
  }
  video_ = nullptr;
  videoName_.clear();
  if (wanted.empty()) return;
  UIVideoCache* cache = UIVideoCache::Get();
  if (!cache) return;
  video_ = cache->Acquire("cutscenes/" + wanted + ".lua");
  // videoName_ is set only on success, so OnRestore and SaveTypeKeys see only a video that is
  // actually held.
  if (video_) videoName_ = wanted;
}

void UIVideoWidget::SetLooping(bool flag) {
  if (video_) video_->SetLooping(flag);
}

bool UIVideoWidget::Tick(float dt) {
  if (!IsShown()) return false;
  UIWidget::Tick(dt);
  if (video_) video_->Tick(dt);
  // While the held video still plays, the set waits. With no video at all, for example after a
  // failed acquire, the delay starts running at once.
  if (video_ && !video_->IsFinished()) return true;
  // Without a set, a finished video simply stays at its end.
  if (AnimSet.empty()) return true;
  delay.Advance(dt);
  if (delay.IsFinished()) {
    // The delay is rewound before each pick, so every random video is followed by another full
    // delay.
    delay.remaining = delay.duration;
    // For example, a set of 3 entries and Next() returning 7 picks entry 1.
    const size_t index = random->Next() % AnimSet.size();
    Play(AnimSet[index]);
    // Random picks play once, whatever the loaded Looping flag was.
    SetLooping(false);
  }
  return true;
}

bool UIVideoWidget::Render(bool force) {
  // The base draws the image, text and children. When it declines (hidden or dragged), the video
  // is skipped but true is still returned.
  if (!UIWidget::Render(force)) return true;
  if (video_) video_->Render(RenderAtPos ? -position : Vec2(0.0f, 0.0f), 1.0f);
  // Once more, so the children lie over the video.
  for (size_t i = 0; i < Size(); ++i) At(i)->Render(false);
  return true;
}

void UIVideoWidget::OnRestore() {
  // Only a widget that holds a video acquires it again by name, restarting it, before the children
  // are restored.
  if (video_) Play(videoName_);
  UIWidget::OnRestore();
}

UIWidget* UIVideoWidget::Clone() {
  // The clone gets the set, the delay (with full remaining time) and the generator, but no video
  // until Play is called on it.
  auto* copy = new UIVideoWidget(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  copy->RenderAtPos = RenderAtPos;
  copy->AnimSet = AnimSet;
  copy->delay.duration = delay.duration;
  copy->delay.remaining = delay.duration;
  copy->random = random;
  return copy;
}

bool UIVideoWidget::SaveTypeKeys(WriteLua& writer) {
  // Video, Looping, SetDelay and AnimSet are written only while a video is held; RenderAtPos is
  // always written. Set entries are escaped and quoted, one per line, at the writer's indent.
  if (video_) {
    writer.WriteString("Video", videoName_);
    writer.WriteInt("Looping", video_->GetLooping() ? 1 : 0);
    writer.WriteFloat("SetDelay", delay.duration);
    if (!AnimSet.empty()) {
      writer.BeginTable("AnimSet");
      const std::string indent = writer.GetIndent();
      for (const std::string& entry : AnimSet) {
        writer.Printf("%s\"%s\",\n", indent.c_str(), WriteLua::Escape(entry).c_str());
      }
      writer.EndTable(true);
    }
  }
  writer.WriteInt("RenderAtPos", RenderAtPos ? 1 : 0);
  return true;
}

}  // namespace ui

// Defines the seam through which the cutscene layer registers the cache that UIVideoCache::Get
// returns.
VANTOR_SEAM_DEFINE(ui::UIVideoCache, "ui::UIVideoCache")
