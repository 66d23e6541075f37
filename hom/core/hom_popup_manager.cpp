/*
 * Manages two kinds of layers over the game: engine popups, registered by panel name with
 * callbacks, and overlays that the manager owns. Overlays sit in a list whose front is the top, so
 * input goes from the front down and drawing from the bottom up to the front. New overlays wait in
 * a pending queue until an Update with a positive time step inserts them, after closed overlays
 * have been deleted or retired. BeginWalk and EndWalk count nested walks over the list, so a
 * delete-all requested during a walk runs when the outermost walk ends.
 */
#include "hom/core/hom_popup_manager.h"

#include <algorithm>

#include "core/log.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_overlay.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

bool PopupManagerPanelVisible(const gameflow::UIPopup* popup) {
  return popup && popup->panel && popup->panel->Visible;
}

std::unique_ptr<HOMPopupManager>& PopupManagerSlot() {
  static std::unique_ptr<HOMPopupManager> instance;
  return instance;
}

}  // namespace

HOMPopupManager& HOMPopupManager::Instance() {
  std::unique_ptr<HOMPopupManager>& slot = PopupManagerSlot();
  if (!slot) slot = std::make_unique<HOMPopupManager>();
  return *slot;
}

void HOMPopupManager::ResetInstance() {
  std::unique_ptr<HOMPopupManager>& slot = PopupManagerSlot();
  // Clears the manager but keeps the same instance.
  if (slot) slot->Clear();
}

HOMPopupManager::~HOMPopupManager() {
  Clear();
}

void HOMPopupManager::Clear() {
  DeleteAllOverlays();
  DeleteUnlisted();
  popups.Clear();
  popupOrder.clear();
  opened.Clear();
  closing.Clear();
  openPopupCount = visiblePopupCount = overlayCount = activityCount = 0;
  anyTransitioning = false;
  deleteAllAfterWalk_ = false;
}

void HOMPopupManager::DeleteUnlisted() {
  // Taken out first: a destructor that queues or retires another finds empty lists.
  std::vector<PendingEntry> queued;
  queued.swap(pending);
  for (PendingEntry& p : queued) delete p.entry.overlay;
  std::vector<HOMOverlay*> waiting;
  waiting.swap(retired);
  for (HOMOverlay* o : waiting) delete o;
}

void HOMPopupManager::DeleteAllOverlays() {
  std::vector<OverlayEntry> old;
  old.swap(overlays);
  // The list is emptied before the deletes, so a destructor that looks at it finds nothing.
  for (OverlayEntry& e : old) delete e.overlay;
}

void HOMPopupManager::EndWalk() {
  // Only the end of the outermost walk runs the deferred delete; the count is clamped at zero.
  if (--walking_ > 0) return;
  walking_ = 0;
  if (deleteAllAfterWalk_) {
    deleteAllAfterWalk_ = false;
    DeleteAllOverlays();
  }
}

std::string HOMPopupManager::PopupNameOf(const std::string& path) {
  // Takes the part between the first slash and the last dot: ui/shop.ui gives shop, while shop.ui,
  // /shop.ui and a.b/c come back unchanged.
  size_t slash = path.find('/');
  size_t dot = path.rfind('.');
  if (slash == std::string::npos || slash == 0 || dot == std::string::npos || dot <= slash) {
    return path;
  }
  return path.substr(slash + 1, dot - slash - 1);
}

gameflow::UIPopup* HOMPopupManager::RegisterPopup(const std::string& path, PopupCallback onUpdate,
                                                  PopupCallback onOpen, PopupCallback onClose,
                                                  uintptr_t userWord) {
  std::string name = PopupNameOf(path);
  // A known name returns its engine popup and ignores the new callbacks.
  if (PopupRecord* known = popups.Find(name)) return known->enginePopup;
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().AddPopup(path, std::string());
  if (!popup) return nullptr;
  auto record = std::make_unique<PopupRecord>();
  record->name = name;
  record->enginePopup = popup;
  record->onUpdate = onUpdate;
  record->onOpen = onOpen;
  record->onClose = onClose;
  record->userWord = userWord;
  PopupRecord* raw = record.get();
  // The order list gets the record only when the name was actually added.
  if (popups.Add(name, std::move(record))) popupOrder.push_back(raw);
  return popup;
}

gameflow::UIPopup* HOMPopupManager::OpenPopup(const std::string& name, bool a, bool b) {
  gameflow::UIPopup* popup =
      gameflow::UIPopupManager::Instance().ShowPopup(name, gameflow::PopupDoneCallback(), a, b);
  if (!popup) return nullptr;
  PopupRecord* record = popups.Find(name);
  if (record && record->onOpen) record->onOpen(popup, record->userWord);
  // The counts go up at once, so the popup blocks overlay input before the next Update recounts
  // openPopupCount from the engine and resets activityCount.
  ++openPopupCount;
  ++activityCount;
  return popup;
}

bool HOMPopupManager::ClosePopup(const std::string& name, bool a) {
  PopupRecord* record = popups.Find(name);
  // The close callback runs before the engine hides the popup, and the hide happens whether or not
  // the name is known; the result is always true.
  if (record && record->onClose) record->onClose(record->enginePopup, record->userWord);
  gameflow::UIPopupManager::Instance().HidePopup(name, gameflow::PopupDoneCallback(), a);
  return true;
}

bool HOMPopupManager::IsAnimating() const {
  // Pending overlays do not count as animating.
  for (const PopupRecord* r : popupOrder) {
    if (r->enginePopup && r->enginePopup->panel && r->enginePopup->panel->HasMovers()) return true;
  }
  for (const OverlayEntry& e : overlays) {
    if (e.overlay->inTransition) return true;
  }
  return false;
}

void HOMPopupManager::AddOverlay(HOMOverlay* overlay, bool modal, const std::string& openTransition,
                                 const std::string& closeTransition,
                                 const std::string& stateAnimation) {
  // The manager takes ownership. The overlay is neither listed nor opened until an Update with a
  // positive step inserts it, but overlayCount counts it at once.
  if (!overlay) return;
  PendingEntry p;
  p.entry.overlay = overlay;
  p.entry.openTransition = openTransition;
  p.entry.closeTransition = closeTransition;
  p.entry.stateAnimation = stateAnimation;
  p.modal = modal;
  pending.push_back(std::move(p));
  ++overlayCount;
  if (modal) ++activityCount;
}

HOMOverlay* HOMPopupManager::FindOverlay(const std::string& name, int32_t type,
                                         const HOMOverlay* exclude) const {
  for (const OverlayEntry& e : overlays) {
    HOMOverlay* o = e.overlay;
    if (o->closed || o == exclude) continue;
    // A negative type or an empty name matches anything; the first match from the top wins.
    if (type >= 0 && o->type != type) continue;
    if (!name.empty() && o->name != name) continue;
    return o;
  }
  return nullptr;
}

bool HOMPopupManager::IsOverlayOpen(const std::string& name, bool openedOnly) const {
  for (const OverlayEntry& e : overlays) {
    const HOMOverlay* o = e.overlay;
    if (!o->closed && o->name == name && (!openedOnly || o->opened)) return true;
  }
  return false;
}

background::BGScene* HOMPopupManager::GetInputReceiver() const {
  for (const OverlayEntry& e : overlays) {
    HOMOverlay* o = e.overlay;
    // Only an overlay that is open, not in transition and not closed can receive input.
    if (!o->opened || o->inTransition || o->closed) continue;
    if (background::BGScene* receiver = o->GetInputReceiver()) return receiver;
  }
  return nullptr;
}

void HOMPopupManager::CloseAll(bool animated) {
  if (animated) {
    for (PopupRecord* r : popupOrder) {
      if (PopupManagerPanelVisible(r->enginePopup) && r->onClose) {
        r->onClose(r->enginePopup, r->userWord);
      }
    }
  }
  gameflow::UIPopupManager::Instance().HideAll(animated, gameflow::PopupDoneCallback());
  BeginWalk();
  // Overlays not yet opened or still in transition get no close request here.
  for (size_t i = 0; i < overlays.size(); ++i) {
    OverlayEntry& e = overlays[i];
    HOMOverlay* o = e.overlay;
    if (!o->opened || o->inTransition) continue;
    if (animated) closing.Fire(o);
    o->Close(e.closeTransition);
    e.closeRequested = true;
  }
  // Without animation every listed overlay, skipped ones included, is deleted when the walk ends,
  // with no closing event. Inside an outer walk the delete waits for that walk to end.
  if (!animated) deleteAllAfterWalk_ = true;
  EndWalk();
}

bool HOMPopupManager::AllOverlaysShowRoom() const {
  for (const OverlayEntry& e : overlays) {
    HOMOverlay* o = e.overlay;
    // True also when there are no overlays.
    if (o->opened && !o->closed && !o->ShowsBelow()) return false;
  }
  return true;
}

bool HOMPopupManager::IsPausing() const {
  if (gameflow::UIPopupManager::Instance().CountActivePopups(true) > 0) return true;
  for (const OverlayEntry& e : overlays) {
    // Any listed overlay that pauses play counts, whether it is opened or closed.
    if (e.overlay->PausesPlay()) return true;
  }
  return false;
}

template <typename Fn>
bool HOMPopupManager::OfferInput(Fn handler, bool finishTransition) {
  // An open engine popup or a queued overlay takes every input before any overlay sees it.
  if (openPopupCount > 0 || !pending.empty()) return true;
  bool taken = false;
  BeginWalk();
  for (size_t i = 0; i < overlays.size() && !taken; ++i) {
    HOMOverlay* o = overlays[i].overlay;
    // A closed overlay only waits for removal.
    if (!o->opened || !o->visible || o->closed) continue;
    // An overlay in transition takes the input. A mouse up also asks it to finish the transition;
    // other input does not.
    if (o->inTransition) {
      if (finishTransition) o->FinishTransition();
      taken = true;
    } else {
      taken = handler(o);
    }
  }
  EndWalk();
  return taken;
}

bool HOMPopupManager::OnKey(const input::KeyRecord& key) {
  return OfferInput([&](HOMOverlay* o) { return o->OnKey(key); }, false);
}

bool HOMPopupManager::OnKeyHeld(const input::KeyRecord& key) {
  return OfferInput([&](HOMOverlay* o) { return o->OnKeyHeld(key); }, false);
}

bool HOMPopupManager::OnMouseUp(const Vec2& mouse, bool notLeft) {
  return OfferInput([&](HOMOverlay* o) { return o->OnMouseUp(mouse, notLeft); }, true);
}

bool HOMPopupManager::OnMouseUpOverUI(const Vec2& mouse, bool notLeft) {
  return OfferInput([&](HOMOverlay* o) { return o->OnMouseUpOverUI(mouse, notLeft); }, false);
}

bool HOMPopupManager::OnMouseMove(const Vec2& from, const Vec2& to) {
  return OfferInput([&](HOMOverlay* o) { return o->OnMouseMove(from, to); }, false);
}

bool HOMPopupManager::OnHint(int32_t mode) {
  return OfferInput([&](HOMOverlay* o) { return o->OnHint(mode); }, false);
}

bool HOMPopupManager::OnSparkle() {
  return OfferInput([&](HOMOverlay* o) { return o->OnSparkle(); }, false);
}

void HOMPopupManager::RenderOverlays(const Vec2& scroll, float zoom) {
  if (overlays.empty()) return;
  // Drawing starts at the topmost overlay that hides what is below, or at the bottom when none
  // does. With three overlays where index 1 hides below, 1 is drawn and then 0, and 2 is not
  // drawn.
  size_t lowest = overlays.size() - 1;
  for (size_t i = 0; i < overlays.size(); ++i) {
    HOMOverlay* o = overlays[i].overlay;
    if (o->opened && o->visible && !o->closed && !o->ShowsBelow()) {
      lowest = i;
      break;
    }
  }
  BeginWalk();
  for (size_t n = lowest + 1; n-- > 0;) {
    // The index is checked against the current list size on each step.
    if (n >= overlays.size()) continue;
    HOMOverlay* o = overlays[n].overlay;
    if (!o->opened || !o->visible || o->closed) continue;
    o->RenderBackground(scroll, zoom);
    // A transition drawn in place takes the place of the overlay's own Render, after the
    // background has been drawn.
    if (o->transitionAnim && o->transitionAnim->IsDrawnInPlace()) {
      o->transitionAnim->DrawOverlay(scroll, zoom);
    } else {
      o->Render(scroll, zoom);
    }
  }
  EndWalk();
}

void HOMPopupManager::RenderTop(const Vec2& scroll, float zoom) {
  for (const OverlayEntry& e : overlays) {
    // Only the topmost overlay that is opened and not closed draws its top layer.
    if (e.overlay->opened && !e.overlay->closed) {
      BeginWalk();
      e.overlay->RenderTop(scroll, zoom);
      EndWalk();
      return;
    }
  }
}

void HOMPopupManager::RenderDebug(const Vec2& scroll, float zoom) {
  for (const OverlayEntry& e : overlays) {
    // Only the topmost overlay that is opened and not closed draws debug output.
    if (e.overlay->opened && !e.overlay->closed) {
      BeginWalk();
      e.overlay->RenderDebug(scroll, zoom);
      EndWalk();
      return;
    }
  }
}

void HOMPopupManager::OpenEntry(OverlayEntry& entry) {
  HOMOverlay* o = entry.overlay;
  // The opened event fires before Open starts the overlay's animations.
  opened.Fire(o);
  o->Open(entry.openTransition, entry.stateAnimation);
}

void HOMPopupManager::InsertPending(PendingEntry& p) {
  HOMOverlay* fresh = p.entry.overlay;
  bool all = fresh->ReplacesAll();
  // A replacing overlay closes the unclosed overlays it replaces. Opened ones get the closing
  // event and CloseNow; unopened ones are only marked closed and are removed in the next sweep.
  if (all || fresh->ReplacesSameType()) {
    for (size_t i = 0; i < overlays.size(); ++i) {
      HOMOverlay* o = overlays[i].overlay;
      if (o->closed || (!all && o->type != fresh->type)) continue;
      if (o->opened) {
        closing.Fire(o);
        o->CloseNow();
      } else {
        o->closed = true;
      }
    }
  }
  if (p.modal) {
    // A modal overlay goes on top and opens at once.
    overlays.insert(overlays.begin(), p.entry);
    OpenEntry(overlays.front());
  } else {
    overlays.push_back(p.entry);
    // A non-modal overlay goes to the bottom. It opens now only if LetsBelowRun is true or the
    // list holds only it; otherwise Update opens it when it first runs.
    if (fresh->LetsBelowRun() || overlays.size() == 1) OpenEntry(overlays.back());
  }
}

void HOMPopupManager::Update(float dt) {
  const bool advancing = dt > 0.0f;
  gameflow::UIPopupManager& engine = gameflow::UIPopupManager::Instance();
  if (advancing) {
    visiblePopupCount = 0;
    gameflow::UIPopup* top = engine.GetTopPopup();
    for (size_t i = 0; i < popupOrder.size(); ++i) {
      PopupRecord* r = popupOrder[i];
      if (!PopupManagerPanelVisible(r->enginePopup)) continue;
      ++visiblePopupCount;
      // Only the engine's top popup is updated, and only while its panel has no movers.
      if (r->onUpdate && !r->enginePopup->panel->HasMovers() && top == r->enginePopup) {
        r->onUpdate(r->enginePopup, r->userWord);
      }
    }
  }
  openPopupCount = engine.CountActivePopups(true);
  bool animate = true;
  // While any engine popup is open or visible, the cursor is reset and no overlay advances.
  if (openPopupCount > 0 || visiblePopupCount > 0) {
    HOMCursorManager::Instance().SetCursor(0, false, false);
    animate = false;
  }

  activityCount = 0;
  anyTransitioning = false;
  bool blocked = false;
  BeginWalk();
  for (size_t i = 0; i < overlays.size(); ++i) {
    OverlayEntry& e = overlays[i];
    HOMOverlay* o = e.overlay;
    if (o->closed || !o->visible) continue;
    // Below the first running overlay that keeps lower ones from running, an overlay still
    // advances if it is done, was asked to close, lets lower ones run itself, or is in transition.
    bool runs = animate && advancing &&
                (!blocked || o->done || e.closeRequested || o->LetsBelowRun() || o->inTransition);
    if (!runs) {
      // A frozen overlay still gets a zero step, which can drop finished animations and mark a
      // closing overlay closed.
      o->UpdateAnims(0.0f);
      continue;
    }
    if (!o->opened) OpenEntry(e);
    o->UpdateAnims(dt);
    ++activityCount;
    if (!o->closed && !o->inTransition) {
      // Once the overlay is idle, a close already asked for is repeated without a transition. A
      // done overlay gets the closing event and its close transition once.
      if (e.closeRequested) {
        o->Close(std::string());
      } else if (o->done) {
        closing.Fire(o);
        o->Close(e.closeTransition);
        e.closeRequested = true;
      }
    }
    if (!o->LetsBelowRun()) blocked = true;
    if (o->inTransition) anyTransitioning = true;
  }
  EndWalk();
  // Without a positive step, nothing is removed or inserted.
  if (!advancing) return;

  // The walk runs from the back so that erasing does not shift entries still to be checked.
  for (size_t n = overlays.size(); n-- > 0;) {
    HOMOverlay* o = overlays[n].overlay;
    if (!o->closed) continue;
    overlays.erase(overlays.begin() + static_cast<std::ptrdiff_t>(n));
    if (o->CanDelete()) {
      delete o;
    } else {
      // An overlay that cannot be deleted yet is retired, and each later advancing Update tries
      // again.
      retired.push_back(o);
    }
  }
  std::vector<PendingEntry> incoming;
  incoming.swap(pending);
  BeginWalk();
  // Pending overlays are inserted in the order they were queued, after the closed ones are gone.
  for (PendingEntry& p : incoming) InsertPending(p);
  EndWalk();
  // From here overlayCount counts only listed overlays.
  overlayCount = static_cast<int32_t>(overlays.size());
  for (size_t n = retired.size(); n-- > 0;) {
    if (retired[n]->CanDelete()) {
      delete retired[n];
      retired.erase(retired.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
}

void HOMPopupManager::DebugDump() const {
  std::string title = " START OVERLAY DEBUG INFO ";
  title.resize(83, ' ');
  VLOG(MSG_COMMENT, std::string(80, '-'));
  VLOG(MSG_COMMENT, title);
  VLOG(MSG_COMMENT, "");
  VLOG(MSG_COMMENT, "ACTIVE OVERLAYS : " << overlays.size());
  for (const OverlayEntry& e : overlays) {
    e.overlay->DebugDump();
    VLOG(MSG_COMMENT, "");
  }
  VLOG(MSG_COMMENT, "");
}

}  // namespace hom
