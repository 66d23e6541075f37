/*
 * Runs the start of a story chapter. StartChapter tops up items and keywords, removes used items
 * and runs the chapter's actions in the active room. It then either moves to the chapter's room,
 * whose load event queues the chapter popup, or queues the popup at once. When that popup overlay
 * opens, the manager queues the chapter cutscene as a story overlay. The popup stays hidden while
 * the story plays, then fades in, holds for popupDisplayTime and fades out. The lazily made
 * manager listens to popup and room-pool events. Its flags let each step run once per chapter, and
 * Forget clears them when the chapter's popup closes, on reset or on shutdown.
 */
#include "hom/story/hom_chapters.h"

#include <memory>

#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/room/hom_story_overlay.h"
#include "hom/data/hom_data_recipes.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "hom/story/hom_tutorial.h"
#include "hom/room/hom_scene_view.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// The slot owns the manager. DestroyChapterManager empties it, and a later GetChapterManager
// builds a fresh, listening one.
std::unique_ptr<HOMChapterManager>& ChapterManagerSlot() {
  static std::unique_ptr<HOMChapterManager> manager;
  return manager;
}

HOMGameState* ChapterActiveState() {
  HOMSceneView* view = HOMSceneView::Get();
  return view ? view->CurrentState() : nullptr;
}

HOMRoom* ChapterStateRoom(HOMGameState* state) {
  HOMSceneView* view = state ? HOMSceneView::Get() : nullptr;
  return view ? view->StateRoom(state) : nullptr;
}

ui::UIWidget* ChapterPanel() {
  ui::UIManager& manager = ui::UIManager::Instance();
  if (ui::UIWidget* found = manager.FindPanel("chapter")) return found;
  vfs::FileData file;
  if (!vfs::FileSystem::Instance().Open("ui/chapter.ui", file)) file.name = "ui/chapter.ui";
  return manager.LoadPanel(file);
}

}  // namespace

HOMChapterManager& GetChapterManager() {
  // The manager listens to both for its whole life: they are made first and so go last.
  HOMPopupManager::Instance();
  HOMRoomPool::Instance();
  std::unique_ptr<HOMChapterManager>& slot = ChapterManagerSlot();
  // Created on first use; the constructor registers the listeners.
  if (!slot) slot = std::make_unique<HOMChapterManager>();
  return *slot;
}

void ResetChapterManager() {
  GetChapterManager().Reset();
}

// The object stays alive but stops listening. Only destroying it and getting it again restores the
// listeners.
void ShutdownChapterManager() {
  GetChapterManager().Shutdown();
}

void DestroyChapterManager() {
  ChapterManagerSlot().reset();
}

HOMChapterManager::HOMChapterManager() {
  Listen(true);
}

HOMChapterManager::~HOMChapterManager() {
  Listen(false);
}

// The listening_ guard makes repeated calls harmless. The destructor's Listen(false) after a
// Shutdown therefore does nothing. Registrations are keyed by this, which is what Unregister
// removes.
void HOMChapterManager::Listen(bool on) {
  if (on == listening_) return;
  listening_ = on;
  HOMPopupManager& popups = HOMPopupManager::Instance();
  HOMRoomPool& rooms = HOMRoomPool::Instance();
  if (on) {
    popups.opened.Register(this, &HOMChapterManager::OnOverlayOpening, this);
    popups.closing.Register(this, &HOMChapterManager::OnOverlayClosing, this);
    rooms.Loaded.Register(this, &HOMChapterManager::OnRoomLoaded, this);
  } else {
    popups.opened.Unregister(this);
    popups.closing.Unregister(this);
    rooms.Loaded.Unregister(this);
  }
}

void HOMChapterManager::Forget() {
  // Clearing current is what lets StartChapter accept another chapter.
  current = nullptr;
  roomChangeStarted = false;
  popupShown = false;
  cutsceneStarted = false;
  storyQueued = false;
}

void HOMChapterManager::Reset() {
  Forget();
}

void HOMChapterManager::Shutdown() {
  Forget();
  Listen(false);
}

bool HOMChapterManager::StartChapter(const std::string& name, bool warn) {
  // Only one chapter can run at a time; a second start is refused with false.
  if (current) {
    VLOG(MSG_WARNING, "Already started chapter '" << current->Name
                                                  << "', cannot start another chapter '" << name
                                                  << "' !!");
    return false;
  }
  current = ChapterData::Instance().Find(name);
  // An unknown name leaves current null, so a later start can still succeed.
  if (!current) {
    VLOG(MSG_BADDATA, "Could not find data for chapter '" << name << "' !!");
    return false;
  }
  const ChapterInfo& chapter = *current;
  if (HOMInventory* inventory = HOMInventory::Current()) {
    for (const util::KeyedInt& gain : chapter.GainItems) {
      // A quantity below 1 counts as 1. If the chapter needs 3 and 1 is held, 2 are added; if 3 or
      // more are held, nothing is added.
      const int32_t wanted = gain.value < 1 ? 1 : gain.value;
      HOMInventoryEntry* entry = inventory->Find(gain.name);
      const int32_t held = entry ? entry->quantity : 0;
      if (held >= wanted) continue;
      if (warn) {
        VLOG(MSG_BADDATA, "Warning!! Reached chapter '" << name << "' without enough of items '"
                                                        << gain.name << "' !!");
      }
      inventory->Add(gain.name, true, wanted - held);
    }
    for (const std::string& used : chapter.UsedItems) {
      // Held used items are removed. The warning is only about the correction; the removal happens
      // either way.
      if (!inventory->HasItem(used, true, false)) continue;
      if (warn) {
        VLOG(MSG_BADDATA, "Warning!! Reached chapter '"
                              << name << "', item '" << used
                              << "' should have been completely used up!!");
      }
      inventory->Remove(used, true);
    }
  }
  if (HOMGameRMS* store = HOMGameRMS::Instance()) {
    for (const util::KeyedInt& keyword : chapter.Keywords) {
      // Same minimum of 1. A keyword needing 2 while the store holds 0 is raised with the text
      // name[+2].
      const int32_t wanted = keyword.value < 1 ? 1 : keyword.value;
      const int32_t value = store->GetKeywordValue(keyword.name);
      if (value >= wanted) continue;
      if (warn) {
        VLOG(MSG_BADDATA, "Warning!! Reached chapter '" << name << "' without having keyword '"
                                                        << keyword.name << "' being set!!");
      }
      store->SetKeywords(keyword.name + "[+" + std::to_string(wanted - value) + "]", false, 0,
                         true);
    }
  }
  if (!chapter.Actions.empty()) {
    // Without an active state or a room, the actions are skipped with an error, but the chapter
    // still goes on to its room or popup.
    HOMGameState* state = ChapterActiveState();
    HOMRoom* room = ChapterStateRoom(state);
    if (!state) {
      VLOG(MSG_ERROR, "Error!! There is no active state to execute chapter actions!!");
    } else if (!room) {
      VLOG(MSG_ERROR,
           "Error!! There is no room loaded in the active state to execute chapter actions!!");
    } else {
      room->RunActions(chapter.Actions, false, "");
    }
  }
  // The actions may have ended the chapter (a reset); nothing more then.
  if (current != &chapter) return true;
  // A chapter with no room shows its popup straight away.
  if (chapter.Room.empty()) {
    ShowChapterPopup();
  } else {
    ChangeToChapterRoom();
  }
  return true;
}

void HOMChapterManager::ChangeToChapterRoom() {
  // Runs once per chapter. Each failure path below either shows the popup directly or abandons the
  // chapter.
  if (roomChangeStarted || !current) return;
  roomChangeStarted = true;
  HOMGameState* state = ChapterActiveState();
  if (!state) {
    VLOG(MSG_ERROR, "Error!! There is no active state for chapter room change!!");
    ShowChapterPopup();
    return;
  }
  if (current->Room.empty()) {
    ShowChapterPopup();
    return;
  }
  HOMRoom* room = ChapterStateRoom(state);
  // Already in the chapter's room (compared case-insensitively): the popup is shown now rather
  // than waiting for a room load.
  if (room && util::EqualsNoCase(room->GetName(), current->Room)) {
    ShowChapterPopup();
    return;
  }
  HOMTutorial* tutorial = CurrentTutorial();
  if (tutorial && tutorial->IsNavigationBlocked()) {
    VLOG(MSG_ERROR, "Cutscene unable to continue because tutorial blocks navigation!!");
    // The whole chapter is dropped, current included, so a later StartChapter can begin anew.
    Forget();
    return;
  }
  if (HOMSceneView* view = HOMSceneView::Get()) view->SetNextRoom(state, current->Room, -1.0f, true);
}

void HOMChapterManager::ShowChapterPopup() {
  // Once per chapter. The overlay is named after the chapter, which is what OnOverlayClosing
  // matches.
  if (popupShown || !current) return;
  popupShown = true;
  HOMPopupManager::Instance().AddOverlay(new HOMChapterPopup(current->Name), true, "", "", "");
}

void HOMChapterManager::StartChapterCutscene() {
  if (cutsceneStarted || !current) return;
  // Set before the checks, so a failed start is not retried for this chapter.
  cutsceneStarted = true;
  HOMGameState* state = ChapterActiveState();
  if (!state) {
    VLOG(MSG_ERROR, "Error!! There is no active state for chapter cutscene to start!!");
    return;
  }
  HOMRoom* room = ChapterStateRoom(state);
  if (!room) {
    VLOG(MSG_ERROR, "Error!! There is no room in the active state for chapter cutscene to start!!");
    return;
  }
  // With no cutscene, storyQueued stays false, and the popup stops waiting on its next update.
  if (current->Cutscene.empty()) return;
  auto* story = new HOMStoryOverlay(room);
  room->ShowTooltip("", 0.1f, 9999);
  story->Setup(current->Cutscene, "", "");
  HOMPopupManager::Instance().AddOverlay(story, true, "", "", "");
  // Tells the popup that a story is on its way, so it stays hidden until that story appears and
  // finishes.
  storyQueued = true;
}

void HOMChapterManager::OnOverlayOpening(HOMOverlay* overlay, void* user) {
  auto* self = static_cast<HOMChapterManager*>(user);
  // The opening of the chapter popup is what starts the cutscene, so the story overlay is added
  // after the popup.
  if (self->current && overlay && overlay->type == kChapterOverlayType) {
    self->StartChapterCutscene();
  }
}

void HOMChapterManager::OnOverlayClosing(HOMOverlay* overlay, void* user) {
  auto* self = static_cast<HOMChapterManager*>(user);
  // A popup left over from before a reset does not end the chapter started since.
  if (self->current && overlay && overlay->type == kChapterOverlayType &&
      util::EqualsNoCase(overlay->name, self->current->Name)) {
    self->Forget();
  }
}

void HOMChapterManager::OnRoomLoaded(HOMRoom* room, void* user) {
  auto* self = static_cast<HOMChapterManager*>(user);
  // Only a load of the chapter's own room counts; the popupShown flag guards against a second
  // popup.
  if (self->current && room && util::EqualsNoCase(room->GetName(), self->current->Room)) {
    self->ShowChapterPopup();
  }
}

// --- Chapter popup --------------------------------------------------------------------------

HOMChapterPopup::HOMChapterPopup(const std::string& chapterName)
    : HOMOverlay(chapterName, nullptr) {
  // Marks the overlay so the manager's callbacks recognise it.
  type = HOMChapterManager::kChapterOverlayType;
}

HOMChapterPopup::~HOMChapterPopup() {
  // The panel's delegates point at this object, so they are cleared before it goes away.
  ClearReleaseCallback();
}

// The stored pointer is used only while the UI manager still holds that very panel under
// "chapter".
bool HOMChapterPopup::PanelAlive() const {
  return chapterPanel && ui::UIManager::Instance().FindPanel("chapter") == chapterPanel;
}

void HOMChapterPopup::ClearReleaseCallback() {
  if (!PanelAlive()) return;
  chapterPanel->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
  chapterPanel->SetEventDelegate(ui::kEventLmbClick, ui::EventDelegate());
}

void HOMChapterPopup::Open(const std::string&, const std::string&) {
  HOMOverlay::Open("", "");
  // The overlay's name is the chapter name. An unknown chapter leaves chapter null, and the
  // widgets get empty text and image.
  chapter = ChapterData::Instance().Find(name);
  chapterPanel = ChapterPanel();
  if (!chapterPanel) return;
  ui::UIManager& manager = ui::UIManager::Instance();
  if (ui::UIWidget* story = manager.FindPanel("story")) {
    manager.MovePanel(chapterPanel, story);
  } else {
    manager.BringToFront(chapterPanel);
  }
  titleWidget = chapterPanel->FindByName("title_text");
  if (titleWidget) {
    titleWidget->SetText(chapter ? chapter->Name : std::string());
    // Each widget starts hidden; UpdateAnims shows them once the panel appears.
    titleWidget->SetVisible(false);
  }
  descWidget = chapterPanel->FindByName("desc_text");
  if (descWidget) {
    descWidget->SetText(chapter ? chapter->Desc : std::string());
    descWidget->SetVisible(false);
  }
  imageWidget = chapterPanel->FindByName("image");
  if (imageWidget) {
    imageWidget->SetStateImage(0, chapter ? chapter->Image : std::string());
    imageWidget->SetVisible(false);
  }
  HOMChapterManager& manager2 = GetChapterManager();
  // Copied from the manager at open, so a later change to popupDisplayTime affects only later
  // popups.
  display.duration = manager2.popupDisplayTime;
  display.remaining = manager2.popupDisplayTime;
  panelAlpha = 1.0f;
  textAlpha = 0.0f;
  waitingForStory = true;
  openedEventPending = true;
  chapterPanel->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  chapterPanel->SetVisible(false);
  chapterPanel->SetEventDelegate(ui::kEventLmbRelease,
                                 ui::EventDelegate::Make<&HOMChapterPopup::OnPanelRelease>(this));
  // A click that went down before the panel showed (the one that ended the story under it,
  // its release reaching the panel a slow frame later) must not end the display unread.
  pressedOnPanel = false;
  chapterPanel->SetEventDelegate(ui::kEventLmbClick,
                                 ui::EventDelegate::Make<&HOMChapterPopup::OnPanelPress>(this));
  // PopupOpened fires now; PopupShown fires later, on the first frame the panel is visible.
  manager2.PopupOpened.Fire(this);
}

void HOMChapterPopup::Close(const std::string&) {
  HOMOverlay::Close("");
  if (PanelAlive()) {
    chapterPanel->SetVisible(false);
    ClearReleaseCallback();
  }
}

void HOMChapterPopup::UpdateAnims(float dt) {
  HOMChapterManager& manager = GetChapterManager();
  if (chapterPanel) {
    HOMOverlay* story = HOMPopupManager::Instance().FindOverlay("", kStory, this);
    // Stays hidden while this chapter is current and its story is queued but not yet present. Once
    // the story is found, or none is coming, the wait ends for good.
    if (waitingForStory) {
      // Without a story on its way there is nothing to wait for.
      const bool storyComing =
          manager.GetCurrentChapter() == chapter && chapter && manager.IsStoryQueued();
      if (!story && storyComing) {
        chapterPanel->SetVisible(false);
        HOMOverlay::UpdateAnims(dt);
        return;
      }
      waitingForStory = false;
    }
    // Hidden while the story plays; the display timer does not run during that time.
    if (story && !story->done) {
      chapterPanel->SetVisible(false);
      HOMOverlay::UpdateAnims(dt);
      return;
    }
    chapterPanel->SetVisible(true);
    if (openedEventPending) {
      openedEventPending = false;
      manager.PopupShown.Fire(this);
    }
  }
  const float s = manager.fadeSpeed;
  // While the display runs, panelAlpha stays 1 and textAlpha rises. With fadeSpeed 2 and dt 0.1,
  // text reaches full after 5 frames. Afterwards the panel fades first: 1 falls below 0 on the
  // sixth frame, and the text fades from then on. The popup is done once textAlpha drops below 0.
  if (display.remaining < 0.0f) {
    panelAlpha -= s * dt;
    if (panelAlpha < 0.0f) {
      textAlpha -= s * dt;
      if (textAlpha < 0.0f) {
        done = true;
        manager.PopupFinished.Fire(this);
      }
    }
  } else {
    display.Advance(dt);
    panelAlpha = 1.0f;
    textAlpha += s * dt;
    // Fires on the frame where Advance takes remaining below zero.
    if (display.remaining < 0.0f) manager.DisplayEnded.Fire(this);
  }
  // Clamped after the sub-zero checks, so each alpha is drawn within 0..1.
  panelAlpha = panelAlpha < 0.0f ? 0.0f : (panelAlpha > 1.0f ? 1.0f : panelAlpha);
  textAlpha = textAlpha < 0.0f ? 0.0f : (textAlpha > 1.0f ? 1.0f : textAlpha);
  if (chapterPanel) {
    chapterPanel->SetColor(1.0f, 1.0f, 1.0f, panelAlpha);
    if (titleWidget) {
      titleWidget->SetVisible(true);
      titleWidget->SetTextColor(1.0f, 1.0f, 1.0f, textAlpha);
    }
    if (imageWidget) {
      imageWidget->SetVisible(true);
      imageWidget->SetColor(1.0f, 1.0f, 1.0f, textAlpha);
    }
    if (descWidget) {
      descWidget->SetVisible(true);
      descWidget->SetTextColor(1.0f, 1.0f, 1.0f, textAlpha);
    }
  }
  HOMOverlay::UpdateAnims(dt);
}

// Nothing to draw here; the panel widgets draw themselves.
void HOMChapterPopup::Render(const Vec2&, float) {}

void HOMChapterPopup::OnPanelPress(int32_t, ui::UIWidget*) {
  // Records whether the press landed while the panel was visible, so a release from an earlier
  // press is ignored.
  pressedOnPanel = chapterPanel && chapterPanel->Visible;
}

bool HOMChapterPopup::IsShowing() const {
  return !done && !closed && PanelAlive() && chapterPanel->Visible;
}

bool HOMChapterPopup::AnswerEscape() {
  // Always reports the escape as handled. A popup that is done, closed or already fading is left
  // unchanged.
  if (done || closed || display.remaining < 0.0f) return true;
  pressedOnPanel = false;
  // Any value below zero moves the next UpdateAnims into the fade-out.
  display.remaining = -1.0f;
  GetChapterManager().DisplayEnded.Fire(this);
  return true;
}

void HOMChapterPopup::OnPanelRelease(int32_t, ui::UIWidget*) {
  const bool pressed = pressedOnPanel;
  // Cleared on every release, so one press ends the display at most once.
  pressedOnPanel = false;
  if (!pressed || display.remaining < 0.0f) return;
  display.remaining = -1.0f;
  GetChapterManager().DisplayEnded.Fire(this);
}

}  // namespace hom
