/*
 * Implements the navigation action types and registers their creators. Most actions set done_
 * first in Execute, check their record's Var fields, then pass the work to the scene view, the
 * popup managers or the room, so they end in the frame they start. START_YESNO is the exception:
 * it stays open until its box answers. The box's buttons call free functions that find the current
 * asker through one static slot. Execute fills that slot, and Answer, Finish and the destructor
 * clear it through Unbind, so only the latest yes/no action can receive an answer.
 */
#include "hom/room/hom_actions_navigation.h"

#include <cstdlib>

#include "core/log.h"
#include "core/string_util.h"
#include "gameflow/popup_manager.h"
#include "hom/room/hom_dialog.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_view.h"
#include "hom/room/hom_story_overlay.h"
#include "hom/core/hom_sys_opt.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// The one yes/no box reaches its asker through this slot, never through a pointer the
// engine keeps: an action that ends or goes away leaves the slot, and a late answer then
// finds nobody.
HOMActionStartYesNo*& NavYesNoAskerSlot() {
  // A function-local static, so all yes/no actions share this one slot; a second Execute
  // overwrites the first asker, and the earlier action then never hears its box.
  static HOMActionStartYesNo* asker = nullptr;
  return asker;
}

// The event and widget are ignored: the answer goes to whoever holds the slot now, or nowhere when
// it is empty.
void NavYesNoAnswerYes(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  if (HOMActionStartYesNo* asker = NavYesNoAskerSlot()) asker->Answer(true);
}

void NavYesNoAnswerNo(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  if (HOMActionStartYesNo* asker = NavYesNoAskerSlot()) asker->Answer(false);
}

// Whole-number conversion of a parameter ("2.5" gives 2).
int32_t NavParamToInt(const std::string& text) {
  // strtol stops at the first character that is not a digit and reports no error, so "abc" or ""
  // give 0 rather than a failure.
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// True when an overlay of that name is open now or is queued to open and not yet closed;
// START_DIALOG uses it to refuse a second dialog of the same name.
bool NavOverlayListed(const std::string& name) {
  HOMPopupManager& manager = HOMPopupManager::Instance();
  if (manager.IsOverlayOpen(name, false)) return true;
  // Added this frame: listed from the next update on, but already there.
  for (const HOMPopupManager::PendingEntry& p : manager.GetPending()) {
    // Queued entries with no overlay, or whose overlay already closed, do not count.
    if (p.entry.overlay && !p.entry.overlay->closed && p.entry.overlay->name == name) return true;
  }
  return false;
}

// Creator for types that take only the three common arguments.
template <typename T>
std::unique_ptr<HOMAction> NavCreate(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<T>(item, record, room);
}

// These four creators exist only to fix the constructor flag: START_DIALOG_HIDE and
// START_STORY_FADE pass true, their plain forms false.
std::unique_ptr<HOMAction> NavCreateStartDialog(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<HOMActionStartDialog>(item, record, room, false);
}
std::unique_ptr<HOMAction> NavCreateStartDialogHide(HOMItem* item, ActionInfo* record,
                                                    HOMRoom* room) {
  return std::make_unique<HOMActionStartDialog>(item, record, room, true);
}
std::unique_ptr<HOMAction> NavCreateStartStory(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<HOMActionStartStory>(item, record, room, false);
}
std::unique_ptr<HOMAction> NavCreateStartStoryFade(HOMItem* item, ActionInfo* record,
                                                   HOMRoom* room) {
  return std::make_unique<HOMActionStartStory>(item, record, room, true);
}

}  // namespace

void RegisterNavigationActions() {
  HOMActionRegistry& registry = HOMActionRegistry::Instance();
  const struct {
    const char* name;
    HOMActionCreator creator;
  } types[] = {
      {"GO_ROOM", &NavCreate<HOMActionGoRoom>},
      {"START_DIALOG", &NavCreateStartDialog},
      {"START_DIALOG_HIDE", &NavCreateStartDialogHide},
      {"END_DIALOG", &NavCreate<HOMActionEndDialog>},
      {"START_STORY", &NavCreateStartStory},
      {"START_STORY_FADE", &NavCreateStartStoryFade},
      {"START_PROMPT", &NavCreate<HOMActionStartPrompt>},
      {"START_YESNO", &NavCreate<HOMActionStartYesNo>},
      {"START_GENPOPUP", &NavCreate<HOMActionStartGenPopup>},
      {"SET_TOOLTIP", &NavCreate<HOMActionSetTooltip>},
      {"CLEAR_TOOLTIP", &NavCreate<HOMActionClearTooltip>},
  };
  // A creator in place already (the game's own type, or an earlier call) stays.
  for (const auto& t : types) {
    // Because an existing creator is kept, a second call to this function registers nothing new.
    if (!registry.FindCreator(t.name)) registry.Register(t.name, t.creator, true);
  }
}

std::string FadeStoryEffectText(const std::string& scene, const std::string& actions) {
  // Example: scene "intro" with actions "a" gives "fadestory[scene['intro'],action['a']]"; empty
  // actions drop the action part.
  std::string text = "fadestory[scene['" + scene + "']";
  if (!actions.empty()) text += ",action['" + actions + "']";
  return text + "]";
}

// --- GO_ROOM ---------------------------------------------------------------------------------

void HOMActionGoRoom::Execute() {
  // Set first so every early return below still ends the action at once. An empty Var1 returns
  // silently, and a missing scene view drops the request.
  done_ = true;
  if (!room_) {
    VLOG(MSG_ERROR, "No valid room passed to Go_room " << record_->Var1);
    return;
  }
  if (record_->Var1.empty()) return;
  if (HOMSceneView* view = HOMSceneView::Get()) view->RequestRoom(record_->Var1);
}

// --- Dialogs ---------------------------------------------------------------------------------

void HOMActionStartDialog::Execute() {
  // Var1 names the dialog, and both the duplicate check and END_DIALOG find it by this name. Var2
  // goes to CreateRoomDialog and Var3 to AddOverlay.
  done_ = true;
  const ActionInfo& r = *record_;
  if (r.Var1.empty()) {
    VLOG(MSG_BADDATA, r.Name << " Start dialog need at least Var1 to be set!");
    return;
  }
  if (NavOverlayListed(r.Var1)) {
    VLOG(MSG_BADDATA, r.Name << " Adding the same dialog twice.");
    return;
  }
  HOMDialog* dialog = CreateRoomDialog(room_, r.Var2);
  dialog->SetDialogName(r.Var1);
  // Only START_DIALOG_HIDE hands the dialog the action's item.
  if (hideItem_ && item_) dialog->SetItem(item_);
  HOMPopupManager::Instance().AddOverlay(dialog, true, std::string(), std::string(), r.Var3);
}

void HOMActionEndDialog::Execute() {
  // Var1 names the dialog overlay to close; when none of that name is found, nothing happens.
  done_ = true;
  HOMOverlay* dialog =
      HOMPopupManager::Instance().FindOverlay(record_->Var1, HOMOverlay::kDialog, nullptr);
  if (dialog) dialog->Close(std::string());
}

// --- Stories ---------------------------------------------------------------------------------

void HOMActionStartStory::Execute() {
  done_ = true;
  const ActionInfo& r = *record_;
  if (r.Var1.empty()) {
    VLOG(MSG_BADDATA, r.Name << " Start story needs at least Var1 to be set!");
    return;
  }
  // The fade form opens no overlay: the room effect gets the scene in Var1 and the action list in
  // Var2. A failure is only logged, and the action still ends.
  if (fade_) {
    if (!room_) {
      VLOG(MSG_BADDATA, r.Name << " Start story needs a valid room!");
      return;
    }
    const std::string text = FadeStoryEffectText(r.Var1, r.Var2);
    if (!room_->StartRoomEffect(text)) {
      VLOG(MSG_BADDATA,
           r.Name << " Failed to start cutscene '" << r.Var1 << "' with fade effect!!");
    }
    return;
  }
  // This path does not require a room. The tooltip is cleared only when one exists, and Setup
  // receives Var1 to Var3 unchanged.
  auto* overlay = new HOMStoryOverlay(room_);
  if (room_) room_->ShowTooltip(std::string(), 0.1f, 9999);
  overlay->Setup(r.Var1, r.Var2, r.Var3);
  HOMPopupManager::Instance().AddOverlay(overlay, true, std::string(), std::string(),
                                         std::string());
}

// --- Engine boxes ----------------------------------------------------------------------------

void HOMActionStartPrompt::Execute() {
  done_ = true;
  const ActionInfo& r = *record_;
  if (r.Var1.empty()) {
    VLOG(MSG_BADDATA, r.Name << " Start Prompt requires at least Var1 set!!");
    return;
  }
  std::string head;
  std::string inner;
  // Var1 is split at '[' and ']'. The enclosed part is passed to ShowPrompt as the first text and
  // the remainder as the second.
  util::SplitEnclosed(r.Var1, '[', ']', head, inner);
  gameflow::UIPopupManager::Instance().ShowPrompt(util::Utf8ToWide(inner), util::Utf8ToWide(head),
                                                  u"OK_TXT", ui::EventDelegate(), false, true);
}

HOMActionStartYesNo* HOMActionStartYesNo::CurrentAsker() {
  return NavYesNoAskerSlot();
}

void HOMActionStartYesNo::ResetAsker() {
  NavYesNoAskerSlot() = nullptr;
}

HOMActionStartYesNo::~HOMActionStartYesNo() {
  // Unbinds so that a button pressed after deletion finds an empty slot instead of a freed action.
  Unbind();
}

void HOMActionStartYesNo::Unbind() {
  // Clears the slot only when this action holds it, so an older action that ends does not cut off
  // a newer asker.
  if (NavYesNoAskerSlot() == this) NavYesNoAskerSlot() = nullptr;
}

// Unlike the other actions, a successful Execute leaves done_ false. The action keeps running
// until Answer ends it or it ends some other way.
void HOMActionStartYesNo::Execute() {
  const ActionInfo& r = *record_;
  if (r.Var1.empty()) {
    VLOG(MSG_BADDATA, r.Name << " Start Prompt requires at least Var1 set!!");
    done_ = true;
    return;
  }
  ui::EventDelegate onYes;
  ui::EventDelegate onNo;
  onYes.BindFunction(&NavYesNoAnswerYes);
  onNo.BindFunction(&NavYesNoAnswerNo);
  // The slot is filled before the box shows, so a button pressed at once still reaches this
  // action.
  NavYesNoAskerSlot() = this;
  gameflow::UIPopupManager::Instance().ShowYesNo(util::Utf8ToWide(r.Var1), onYes, onNo, false,
                                                 u"YES_TXT", u"NO_TXT", true);
  boxShown_ = true;
}

void HOMActionStartYesNo::Answer(bool yes) {
  Unbind();
  // Ended without an answer (its timer ran out): the answer comes too late.
  if (IsDone()) return;
  // Yes runs Var2 and No runs Var3. The item's own runner is used before the room's, and an empty
  // list runs nothing but still ends the action.
  const std::string& list = yes ? record_->Var2 : record_->Var3;
  if (!list.empty()) {
    if (item_) {
      item_->RunActions(list);
    } else if (room_) {
      room_->RunActions(list, false, std::string());
    }
  }
  done_ = true;
  boxShown_ = false;
}

void HOMActionStartYesNo::Finish() {
  Unbind();
  // boxShown_ is still true only when the action ended without an answer; in that case the engine
  // box named "yesno" is hidden here.
  if (!boxShown_) return;
  boxShown_ = false;
  gameflow::UIPopupManager::Instance().HidePopup("yesno", gameflow::PopupDoneCallback(), true);
}

// --- Popups and tooltips ---------------------------------------------------------------------

void HOMActionStartGenPopup::Execute() {
  done_ = true;
  if (record_->Var1.empty()) {
    VLOG(MSG_BADDATA, record_->Name << " start gen popup requires at least VAR1 set!!");
    return;
  }
  // Var1 names the popup to show.
  HOMPopupContainer::Instance().Show(record_->Var1, false, false);
}

void HOMActionSetTooltip::Execute() {
  done_ = true;
  const ActionInfo& r = *record_;
  if (!room_) {
    VLOG(MSG_BADDATA, r.Name << " Set tooltip needs a valid room!");
    return;
  }
  if (r.Var1.empty()) {
    VLOG(MSG_BADDATA, r.Name << " Set tooltip need at least Var1 set!");
    return;
  }
  // Var2 is read as whole seconds and defaults to 4 when empty ("2.5" gives 2.0). Var3 is the
  // style, which defaults to -1.
  const float seconds = r.Var2.empty() ? 4.0f : static_cast<float>(NavParamToInt(r.Var2));
  const int32_t style = r.Var3.empty() ? -1 : NavParamToInt(r.Var3);
  room_->ShowTooltip(r.Var1, seconds, style);
}

void HOMActionClearTooltip::Execute() {
  done_ = true;
  if (!room_) return;
  // An empty text with zero seconds clears whatever tooltip the room shows.
  room_->ShowTooltip(std::string(), 0.0f, 100);
}

}  // namespace hom
