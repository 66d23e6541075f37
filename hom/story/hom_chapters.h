// Story chapters: starting a chapter of infos/chapters.lua brings the inventory and keywords
// in line with it, runs its actions, moves to its room, plays its story and then shows the
// chapter popup (name, description, picture) that fades in, stays and fades out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "core/notify_event.h"
#include "hom/core/hom_overlay.h"
#include "ui/ui_widget.h"

namespace hom {

struct ChapterInfo;
class HOMChapterPopup;
class HOMRoom;

class HOMChapterManager {
 public:
  // The chapter popup's overlay type, beyond the named ones.
  static constexpr int32_t kChapterOverlayType = 5;

  // Listens to the popup manager's opening and closing overlays and to room loads.
  HOMChapterManager();
  ~HOMChapterManager();
  HOMChapterManager(const HOMChapterManager&) = delete;
  HOMChapterManager& operator=(const HOMChapterManager&) = delete;

  // warn logs every correction of the inventory and keywords.
  bool StartChapter(const std::string& name, bool warn);
  // Forgets the running chapter and clears the flags.
  void Reset();
  // Reset, and the listeners go.
  void Shutdown();

  void ChangeToChapterRoom();
  void ShowChapterPopup();
  void StartChapterCutscene();

  static void OnOverlayOpening(HOMOverlay* overlay, void* user);
  static void OnOverlayClosing(HOMOverlay* overlay, void* user);
  static void OnRoomLoaded(HOMRoom* room, void* user);

  const ChapterInfo* GetCurrentChapter() const { return current; }
  // The running chapter's story went to the popup manager.
  bool IsStoryQueued() const { return storyQueued; }

  const ChapterInfo* current = nullptr;  // the Chapters table's
  float popupDisplayTime = 5.0f;
  float fadeSpeed = 1.0f;
  bool roomChangeStarted = false;
  bool popupShown = false;
  bool cutsceneStarted = false;
  num::NotifyEvent<HOMChapterPopup*> PopupOpened;
  num::NotifyEvent<HOMChapterPopup*> PopupShown;
  num::NotifyEvent<HOMChapterPopup*> DisplayEnded;
  num::NotifyEvent<HOMChapterPopup*> PopupFinished;

 private:
  void Forget();
  void Listen(bool on);

  bool storyQueued = false;
  bool listening_ = false;
};

HOMChapterManager& GetChapterManager();
// The options object's entries.
void ResetChapterManager();
void ShutdownChapterManager();
// Destroys the manager; the next GetChapterManager makes a new one (tests).
void DestroyChapterManager();

class HOMChapterPopup : public HOMOverlay {
 public:
  explicit HOMChapterPopup(const std::string& chapterName);
  ~HOMChapterPopup() override;

  bool CoversBelow() override { return true; }
  virtual bool IsFading() const { return panelAlpha < 1.0f; }
  // The animation names are not used.
  void Open(const std::string& openTransition, const std::string& stateAnimation) override;
  void Close(const std::string& closeTransition) override;
  void UpdateAnims(float dt) override;
  // The panel is drawn by the user interface.
  void Render(const Vec2& scroll, float zoom) override;

  void OnPanelPress(int32_t eventId, ui::UIWidget* widget);
  void OnPanelRelease(int32_t eventId, ui::UIWidget* widget);
  // Shown (its story over): the panel is on screen to be read.
  bool IsShowing() const;
  // Escape ends the display as a click on the panel does; while it fades out the key is
  // spent on it. True: the key was the popup's.
  bool AnswerEscape();

  const ChapterInfo* chapter = nullptr;
  ui::UIWidget* chapterPanel = nullptr;  // the UI manager's
  ui::UIWidget* titleWidget = nullptr;
  ui::UIWidget* imageWidget = nullptr;
  ui::UIWidget* descWidget = nullptr;
  math::Counter display{5.0f, 5.0f};
  float panelAlpha = 1.0f;
  float textAlpha = 0.0f;
  bool waitingForStory = true;
  bool openedEventPending = true;
  // The button went down on the shown panel: only such a click ends the display.
  bool pressedOnPanel = false;

 private:
  void ClearReleaseCallback();
  // The panel may go before the popup (the user interface is torn down first): it is used
  // only while the user interface still lists it.
  bool PanelAlive() const;
};

}  // namespace hom
