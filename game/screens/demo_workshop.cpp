/*
 * The demo screen's second page: the constructor finds the state's panel named "workshop_page" and
 * wires its widgets, which are a cargo list, a town choice with a note that resizes to its text, a
 * sales chart, a breathing lamp halo, a four-part lantern build, a showroom button and a
 * transition tryout. The demo screen calls Open, Close, OnEntered and DrawPage. Open replays the
 * chart's rise and restarts the build from its first part. The build row group, the note's resize
 * entry and the step list are program-wide, so the destructor takes this page's widgets back out
 * of them.
 */
#include "game/screens/demo_workshop.h"

#include <cmath>

#include "core/log.h"
#include "game/screens/demo_room_state.h"
#include "game/screens/demo_state.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_state.h"
#include "script/script_runtime.h"
#include "ui/step_list.h"
#include "ui/ui_auto_arrange.h"
#include "ui/ui_auto_resize.h"
#include "ui/ui_drop_down.h"
#include "ui/ui_flex_effect.h"
#include "ui/ui_graph.h"
#include "ui/ui_scroll_list.h"
#include "ui/ui_widget.h"

namespace {

// The cargo rows; the list holds pointers to these texts.
const char* const kCargo[] = {"Lamp oil",    "Wicks",       "Glass panes", "Brass hooks",
                              "Coils of rope", "Candles",   "Matches",     "Spare lantern",
                              "Tin shades",  "Polish"};

// The note under the town choice, one per option.
const char* const kTownNotes[] = {"WORKSHOP_NOTE_HARBOUR", "WORKSHOP_NOTE_MARKET",
                                  "WORKSHOP_NOTE_LIGHTHOUSE"};

// The parts in build order: a part's index here is both its step and its id, so id 3 (the flame)
// is the last part revealed.
const char* const kBuildNames[] = {"build_frame", "build_glass", "build_wick", "build_flame"};

// The best night of the chart is ringed; the level line is the night a wagon pays its way.
constexpr int32_t kBestNight = 6;
// The chart value of the level line, drawn across the chart at this height.
constexpr float kPaysItsWay = 7.0f;

// A row is a plain label until clicked; the chosen row stands out in amber.
void FillCargoRow(ui::UIScrollList* list, ui::UIWidget* row, void* item, void*) {
  // The item is one of kCargo's texts, given to the list by the constructor.
  row->SetText(static_cast<const char*>(item));
  // Rows are matched by pointer: the selected entry holds the same text pointer the row was filled
  // from.
  const bool chosen = list->selected && list->selected->item == item;
  if (chosen) {
    row->SetColor(1.0f, 0.72f, 0.35f, 1.0f);
  } else {
    row->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
}

// The list's selection changed: the row is filled again (and redrawn) with its new look.
void RefillCargoRow(ui::UIScrollList* list, ui::UIWidget*, void* item, void*) {
  // An item no longer in the list has nothing to refill.
  const int32_t index = list->FindItem(item);
  if (index < 0) return;
  // Marking the entry changed and asking for a row update makes the list fill that row again
  // through FillCargoRow, so its colour follows the selection.
  list->entries[static_cast<size_t>(index)]->changed = true;
  list->updateRows = true;
}

// Null-safe on the page, so the constructor's lookups need no check of their own.
ui::UIWidget* Find(ui::UIWidget* page, const char* name) {
  return page ? page->FindByName(name) : nullptr;
}

}  // namespace

// When several panels share the name, the last one wins; with none, nothing is wired and Open and
// DrawPage do nothing.
CucDemoWorkshop::CucDemoWorkshop(gameflow::UIState* state) : state_(state) {
  for (ui::UIWidget* panel : state_->GetPanels()) {
    if (panel->name == "workshop_page") page_ = panel;
  }
  if (!page_) return;
  if (auto* list = dynamic_cast<ui::UIScrollList*>(Find(page_, "cargo_list"))) {
    list->fill = &FillCargoRow;
    list->select = &RefillCargoRow;
    list->deselect = &RefillCargoRow;
    // The list stores void pointers; the texts are only ever read back as const char*.
    for (const char* cargo : kCargo) list->AddItem(const_cast<char*>(cargo), -1);
  }
  if (ui::UIWidget* choice = Find(page_, "route_choice")) {
    choice->SetEventDelegate(ui::kEventSelected,
                             ui::EventDelegate::Make<&CucDemoWorkshop::OnTownChosen>(this));
  }
  ui::UIWidget* note = Find(page_, "route_note");
  ui::UIAutoResize::Add(note, 0);
  ui::UIAutoResize::SetParts(note, Find(page_, "route_note_base"), Find(page_, "route_note_text"));
  // The note starts sized for the first town, the choice's first option.
  ui::UIAutoResize::Resize(note, kTownNotes[0]);
  if (auto* chart = dynamic_cast<ui::UIGraph*>(Find(page_, "sales_chart"))) {
    ui::UIGraph::Mark best;
    // The ring goes on the chart's seventh node, counting from 0.
    best.node = kBestNight;
    best.r = 0.8f;
    best.g = 0.15f;
    best.b = 0.1f;
    chart->marks.push_back(best);
    ui::UIGraph::Level level;
    level.value = kPaysItsWay;
    level.r = 0.3f;
    level.g = 0.45f;
    level.b = 0.7f;
    level.a = 0.8f;
    chart->levels.push_back(level);
    chart->UpdateDisplay();
  }
  halo_ = Find(page_, "lamp_halo");
  if (auto* flex = dynamic_cast<ui::UIFlexEffect*>(halo_)) {
    haloSprite_.SetImage("ui_img/halo.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), true);
    // The effect's tick drives the halo's clock; DrawHalo reads time_ for the breathing.
    flex->tickHook = [this](float dt) {
      time_ += dt;
      return true;
    };
    flex->renderHook = [this](bool force) { return DrawHalo(force); };
  }
  // A part missing from the page stays null, is skipped by StartBuild and leaves a gap in the
  // steps.
  for (int i = 0; i < 4; ++i) buildParts_[i] = Find(page_, kBuildNames[i]);
  buildDone_ = Find(page_, "build_done");
  ui::UIAutoArrange::Add(kBuildRow, ui::UIAutoArrange::kCentre, ui::UIAutoArrange::kHorizontal);
  ui::UIAutoArrange::AddWidgets(kBuildRow, {buildParts_[0], buildParts_[1], buildParts_[2],
                                            buildParts_[3]},
                                true);
  if (ui::UIWidget* next = Find(page_, "build_next")) {
    next->SetEventDelegate(ui::kEventLmbRelease,
                           ui::EventDelegate::Make<&CucDemoWorkshop::OnNextStep>(this));
  }
  if (ui::UIWidget* showroom = Find(page_, "showroom_button")) {
    showroom->SetEventDelegate(ui::kEventLmbRelease,
                               ui::EventDelegate::Make<&CucDemoWorkshop::OnShowroom>(this));
  }
  LoadTransitions();
  if (ui::UIWidget* tryIt = Find(page_, "transition_try")) {
    tryIt->SetEventDelegate(ui::kEventLmbRelease,
                            ui::EventDelegate::Make<&CucDemoWorkshop::OnTryTransition>(this));
  }
  if (ui::UIWidget* back = Find(page_, "ledger_back")) {
    back->SetEventDelegate(ui::kEventLmbRelease,
                           ui::EventDelegate::Make<&CucDemoWorkshop::OnBack>(this));
  }
}

CucDemoWorkshop::~CucDemoWorkshop() {
  // The groups and the step list are the program's; they must not keep this page's widgets.
  ui::UIAutoArrange::Instance().Remove(kBuildRow);
  // The resize entry is removed by the note's name, the key it is held under.
  if (page_) {
    if (ui::UIWidget* note = Find(page_, "route_note")) ui::UIAutoResize::Instance().Remove(note->name);
  }
  // Only an open page still has its parts in the step list; Close has already reset it otherwise.
  if (open_) ui::UIStepList::Instance().Reset();
}

void CucDemoWorkshop::Open() {
  if (!page_) return;
  open_ = true;
  page_->SetVisible(true);
  if (auto* chart = dynamic_cast<ui::UIGraph*>(Find(page_, "sales_chart"))) {
    // Dropping the height to zero makes the chart rise again from the bottom each time the page
    // opens.
    chart->height = 0.0f;
    chart->Rise();
  }
  StartBuild();
}

void CucDemoWorkshop::Close() {
  open_ = false;
  if (page_) page_->SetVisible(false);
  ui::UIStepList::Instance().Reset();
}

void CucDemoWorkshop::DrawPage() {
  // When the page does not render, its overlay is not drawn either.
  if (!page_ || !open_ || !page_->Render(false)) return;
  page_->RenderOverlay();
}

void CucDemoWorkshop::OnEntered() {
  // Coming back to the demo screen, for example from the showroom, shows the page again only if it
  // was left open.
  if (page_) page_->SetVisible(open_);
}

void CucDemoWorkshop::OnTownChosen(int32_t, ui::UIWidget* widget) {
  auto* choice = dynamic_cast<ui::UIDropDown*>(widget);
  // Only indexes 0 to 2 have a note in kTownNotes; anything else leaves the note as it was.
  if (!choice || choice->selected < 0 || choice->selected >= 3) return;
  ui::UIAutoResize::Resize(Find(page_, "route_note"), kTownNotes[choice->selected]);
}

// Each part of the lantern joins the row at its step; the row closes up around the parts
// shown so far.
void CucDemoWorkshop::StartBuild() {
  ui::UIStepList& steps = ui::UIStepList::Instance();
  steps.Reset();
  for (int i = 0; i < 4; ++i) {
    if (!buildParts_[i]) continue;
    ui::UIStepList::Entry entry;
    entry.widget = buildParts_[i];
    entry.id = i;
    // The step is the part's index, so with a part missing, the step after it reveals nothing.
    entry.step = i;
    entry.controlsVisible = true;
    steps.entries.push_back(entry);
  }
  steps.revealDelegate = ui::UIStepList::RevealDelegate::Make<&CucDemoWorkshop::OnPartAdded>(this);
  if (buildDone_) buildDone_->SetText("");
  // Step 0 shows the frame alone; the row is arranged afterwards so it closes up around the parts
  // shown.
  steps.SetStep(0, true);
  ui::UIAutoArrange::Arrange(kBuildRow);
}

void CucDemoWorkshop::OnNextStep(int32_t, ui::UIWidget*) {
  ui::UIStepList& steps = ui::UIStepList::Instance();
  // Step 3 is the flame, the last part: with steps 0, 1, 2, 3 shown, further clicks do nothing, as
  // they also do before any build has started.
  if (steps.entries.empty() || steps.GetCurrentStep() >= 3) return;
  steps.SetStep(steps.GetCurrentStep() + 1, true);
  ui::UIAutoArrange::Arrange(kBuildRow);
}

void CucDemoWorkshop::OnPartAdded(ui::UIWidget*, int32_t id) {
  // Revealing the flame completes the lantern, and the done label shows its ready text.
  if (id == 3 && buildDone_) buildDone_->SetText("WORKSHOP_LANTERN_READY");
}

void CucDemoWorkshop::OnBack(int32_t, ui::UIWidget*) { Close(); }

// The room host opens the lamp maker's showroom behind a closing circle; Escape there comes
// back to this page.
void CucDemoWorkshop::OnShowroom(int32_t, ui::UIWidget*) {
  // The room is requested before the transition starts, so the room host's next Enter opens the
  // showroom and then clears the request.
  CucDemoRoomState::RequestRoom(kShowroom);
  gameflow::GameFlowManager::Instance().TransitionTo("circle", CucDemoState::kRoomHostState, "",
                                                     gameflow::TransitionCallback());
}

// The list shows each kind by its text; the kinds themselves are kept in the list's order.
void CucDemoWorkshop::LoadTransitions() {
  auto* choice = dynamic_cast<ui::UIDropDown*>(Find(page_, "transition_choice"));
  if (!choice) return;
  // A separate Lua state is used only to read the file; it is destroyed below whether or not the
  // file loaded.
  LuaPlus::LuaState* lua = script::CreateState(false);
  if (!lua) return;
  if (script::LoadScriptFile(lua, kTransitionsFile)) {
    const LuaPlus::LuaObject rows = script::GetGlobal(lua, "ScreenTransitions");
    // Lua arrays count from 1; a missing or non-table global adds nothing.
    for (int i = 1; rows.IsTable() && i <= rows.GetTableCount(); ++i) {
      const LuaPlus::LuaObject row = rows.GetByIndex(i);
      const std::string kind = script::ReadString(row, "Kind", std::string());
      // A row without a kind is skipped entirely, so option indexes and transitionKinds_ stay
      // aligned; a row without text shows its kind.
      if (kind.empty()) continue;
      transitionKinds_.push_back(kind);
      choice->AddOption(script::ReadString(row, "Text", kind));
    }
  }
  LuaPlus::LuaState::Destroy(lua);
  if (transitionKinds_.empty()) {
    VLOG(MSG_ERROR, "The workshop page found no screen transitions in " << kTransitionsFile);
  }
}

// The demo screen goes out through the chosen kind and comes back in through it.
void CucDemoWorkshop::OnTryTransition(int32_t, ui::UIWidget*) {
  auto* choice = dynamic_cast<ui::UIDropDown*>(Find(page_, "transition_choice"));
  if (!choice || choice->selected < 0 ||
      choice->selected >= static_cast<int32_t>(transitionKinds_.size())) {
    return;
  }
  // The target is this page's own screen, so the screen leaves through the chosen kind and enters
  // again through it.
  gameflow::GameFlowManager::Instance().TransitionTo(transitionKinds_[choice->selected],
                                                     state_->GetName(), "",
                                                     gameflow::TransitionCallback());
}

// A warm halo behind the lamp, breathing twice every three seconds.
bool CucDemoWorkshop::DrawHalo(bool) {
  if (!halo_ || !haloSprite_.HasImage()) return true;
  // The sine's period is 2π/4.2, about 1.5 seconds, and breath swings between 0.1 and 1.0, so the
  // alpha runs from about 25 to 255.
  const float breath = 0.55f + 0.45f * std::sin(time_ * 4.2f);
  const uint32_t alpha = static_cast<uint32_t>(255.0f * breath);
  // The alpha takes the top byte above a fixed warm colour.
  haloSprite_.SetRect(halo_->position, halo_->size, 0.0f, (alpha << 24) | 0x00FFC060u);
  haloSprite_.Render();
  return true;
}
