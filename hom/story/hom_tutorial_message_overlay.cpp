#include "hom/story/hom_tutorial_message_overlay.h"

#include "graphics/graphics.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_records.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/story/hom_tutorial.h"
#include "hom/story/tutorial_step_file.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

HOMTutorialMessageOverlay::HOMTutorialMessageOverlay(const tutorial::TutorialInfo* step,
                                                     const std::string& panelName)
    : HOMOverlay(step ? step->Name : std::string(), ui::UIManager::Instance().FindPanel(panelName)),
      step(step) {
  type = kTutorial;
}

HOMTutorialMessageOverlay::~HOMTutorialMessageOverlay() = default;

void HOMTutorialMessageOverlay::Open(const std::string& openTransition,
                                     const std::string& stateAnimation) {
  HOMOverlay::Open(openTransition, stateAnimation);
  if (!panel || !step) return;
  if (ui::UIWidget* main = panel->FindByName("main_panel")) {
    Graphics* g = Graphics::Instance();
    if (g && step->MessageX >= 0.0f && step->MessageY >= 0.0f) {
      main->SetPos(Vec2(step->MessageX / g->GetWidth(), step->MessageY / g->GetHeight()));
    }
  }
  if (ui::UIWidget* portrait = panel->FindByName("portrait")) {
    portrait->SetStateImage(0, step->Image);
  }
  if (ui::UIWidget* bubble = panel->FindByName("TextBubble")) bubble->SetText(step->Message);
  panel->SetVisible(true);
}

void HOMTutorialMessageOverlay::Close(const std::string& closeTransition) {
  HOMOverlay::Close(closeTransition);
  if (panel) panel->SetVisible(false);
}

void HOMTutorialMessageOverlay::Render(const Vec2&, float) {}

bool HOMTutorialMessageOverlay::ClickCloses(const Vec2& mouse) {
  if (!step || step->WhiteList.empty()) return true;
  if (HOMRoom* room = GetStoryCalls().currentRoom ? GetStoryCalls().currentRoom() : nullptr) {
    const std::vector<HOMItem*>& items = room->Items.Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      HOMItem* item = *it;
      if (item && item->IsShown() && item->HitTest(mouse)) {
        return step->IsWhiteListed(item->GetName());
      }
    }
  }
  if (HOMInventory* inventory = HOMInventory::Current()) {
    HOMInventoryEntry* entry = inventory->GetEntryAt(mouse);
    if (entry && entry->record) return step->IsWhiteListed(entry->record->GetName());
  }
  return false;
}

bool HOMTutorialMessageOverlay::OnMouseUp(const Vec2& mouse, bool notLeft) {
  if (!notLeft && ClickCloses(mouse)) done = true;
  return false;
}

bool HOMTutorialMessageOverlay::OnMouseUpOverUI(const Vec2& mouse, bool notLeft) {
  return OnMouseUp(mouse, notLeft);
}

}  // namespace hom
