/*
 * Shows a tutorial step's message on a named loaded panel and decides which clicks answer it. The
 * constructor subscribes to the interface's widget-destroyed notice, so the panel and the three
 * child widgets that Open looks up are cleared when the interface deletes them; the destructor
 * unsubscribes. Open records the main panel's position and size and the bubble's size, and Close
 * puts them back and forgets the children, so the next step's Open starts from the panel's own
 * layout. Mouse-up in the room goes to TakeRoomClick and over the interface to TakePanelClick;
 * these and AnswerEscape set the done flag once the step is answered.
 */
#include "hom/story/hom_tutorial_message_overlay.h"

#include "graphics/graphics.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_records.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/story/hom_tutorial.h"
#include "hom/story/tutorial_step_file.h"
#include "hom/room/hom_room_pool.h"
#include "ui/ui_auto_resize.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

HOMTutorialMessageOverlay::HOMTutorialMessageOverlay(const tutorial::TutorialInfo* step,
                                                     const std::string& panelName)
    : HOMOverlay(step ? step->Name : std::string(), ui::UIManager::Instance().FindPanel(panelName)),
      step(step) {
  type = kTutorial;
  ui::UIManager::Instance().widgetDestroyed.Register(
      this, &HOMTutorialMessageOverlay::OnWidgetDestroyed, this);
}

HOMTutorialMessageOverlay::~HOMTutorialMessageOverlay() {
  ui::UIManager::Instance().widgetDestroyed.Unregister(this);
}

void HOMTutorialMessageOverlay::OnWidgetDestroyed(ui::UIWidget* widget, void* self) {
  auto* overlay = static_cast<HOMTutorialMessageOverlay*>(self);
  // Losing the panel drops every child pointer with it, since they were all found inside it; any
  // other widget clears only the matching child pointer.
  if (widget == overlay->panel) {
    overlay->panel = nullptr;
    overlay->ForgetWidgets();
    return;
  }
  if (widget == overlay->mainPanel) overlay->mainPanel = nullptr;
  if (widget == overlay->portrait) overlay->portrait = nullptr;
  if (widget == overlay->bubble) overlay->bubble = nullptr;
}

void HOMTutorialMessageOverlay::ForgetWidgets() {
  mainPanel = nullptr;
  portrait = nullptr;
  bubble = nullptr;
  skinned = false;
}

void HOMTutorialMessageOverlay::Open(const std::string& openTransition,
                                     const std::string& stateAnimation) {
  HOMOverlay::Open(openTransition, stateAnimation);
  // Pointers from an earlier opening are dropped before the panel is searched again; with no panel
  // the overlay opens with no widgets at all.
  ForgetWidgets();
  if (!panel) return;
  const std::string message = step ? step->Message : std::string();
  mainPanel = panel->FindByName("main_panel");
  if (mainPanel) {
    savedPosition = mainPanel->position;
    savedSize = mainPanel->size;
    Graphics* g = Graphics::Instance();
    // MessageX and MessageY are pixels, turned here into fractions of the screen: 400 on an
    // 800-wide screen gives 0.5. A negative value (the file's default of -1) or a zero screen size
    // leaves the panel where it is.
    if (step && g && step->MessageX >= 0.0f && step->MessageY >= 0.0f && g->GetWidth() > 0 &&
        g->GetHeight() > 0) {
      mainPanel->SetScreenPos(Vec2(step->MessageX / static_cast<float>(g->GetWidth()),
                                   step->MessageY / static_cast<float>(g->GetHeight())));
    }
    skinned = mainPanel->skinInstance != nullptr;
  }
  portrait = panel->FindByName("portrait");
  if (portrait && step) portrait->SetStateImage(0, step->Image);
  bubble = panel->FindByName("TextBubble");
  if (bubble) {
    savedBubbleSize = bubble->size;
    // A skinned main panel grows downward to fit the text, and its auto-resize entry is added only
    // once per panel name; otherwise the text is set on the bubble alone. The bubble size saved
    // above is what Close restores in either case.
    if (!skinned || !mainPanel) {
      bubble->SetText(message);
    } else {
      if (!ui::UIAutoResize::Instance().Find(mainPanel->name)) {
        ui::UIAutoResize::Add(mainPanel, ui::UIAutoResize::kDown);
        ui::UIAutoResize::SetParts(mainPanel, mainPanel, bubble);
      }
      ui::UIAutoResize::Resize(mainPanel, message);
    }
  }
  panel->SetVisible(true);
  ui::UIManager::Instance().BringToFront(panel);
}

void HOMTutorialMessageOverlay::Close(const std::string& closeTransition) {
  HOMOverlay::Close(closeTransition);
  if (panel) {
    if (mainPanel) {
      mainPanel->SetScreenPos(savedPosition);
      mainPanel->SetSize(savedSize);
    }
    if (bubble) bubble->SetSize(savedBubbleSize);
    panel->SetVisible(false);
  }
  ForgetWidgets();
}

void HOMTutorialMessageOverlay::Render(const Vec2&, float) {}

bool HOMTutorialMessageOverlay::TakeRoomClick(const Vec2& point) {
  // With a white list the room click is never taken, so the room still gets it. Items are walked
  // from the back of the list, so only the first shown item hit there is tested, and the message
  // is done only when that item is listed.
  if (step && !step->WhiteList.empty()) {
    HOMRoom* room = HOMRoomPool::Instance().CurrentRoom(HOMRoomPool::GetDefaultOwner());
    if (room) {
      const std::vector<HOMItem*>& items = room->Items.Items();
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        HOMItem* item = *it;
        if (item && item->IsShown() && item->HitTest(point)) {
          if (step->IsWhiteListed(item->GetName())) done = true;
          break;
        }
      }
    }
    return false;
  }
  // Without a white list any room click answers the message, but the click is taken only where the
  // panel itself takes input.
  done = true;
  return panel && panel->TakesInputAt(point);
}

bool HOMTutorialMessageOverlay::TakePanelClick(const Vec2& point) {
  if (!panel || !panel->TakesInputAt(point)) return false;
  // With a white list, a click on the panel that is not over a listed inventory entry is swallowed
  // without answering. When there is no current inventory the list is not checked and the click
  // answers.
  if (step && !step->WhiteList.empty()) {
    if (HOMInventory* inventory = HOMInventory::Current()) {
      HOMInventoryEntry* entry = inventory->GetEntryAt(point);
      if (!entry || !entry->record || !step->IsWhiteListed(entry->record->GetName())) return true;
    }
  }
  done = true;
  return true;
}

bool HOMTutorialMessageOverlay::AnswerEscape() {
  if (done || closed) return true;
  // A shown main panel that handles a left-button release treats escape as its own click;
  // otherwise escape answers only a message without a white list.
  if (mainPanel && mainPanel->IsShown() && mainPanel->FireEvent(ui::kEventLmbRelease)) {
    return true;
  }
  if (!step || step->WhiteList.empty()) done = true;
  return true;
}

bool HOMTutorialMessageOverlay::OnMouseUp(const Vec2& mouse, bool) {
  return TakeRoomClick(mouse);
}

bool HOMTutorialMessageOverlay::OnMouseUpOverUI(const Vec2& mouse, bool) {
  return TakePanelClick(mouse);
}

}  // namespace hom
