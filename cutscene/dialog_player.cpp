/*
 * Plays dialog scenes on a shared UI panel. SetupUI finds or loads the panel, records the original
 * geometry of its widgets, installs click handlers and makes a presenter. SetScene matches the
 * existing actors to the scene's slots by name: actors that are not named leave, moved ones slide
 * and new ones enter. Update advances these stage animations and updates visuals or removes gone
 * actors only once none is running; a queued scene starts when every actor has gone. Option, list
 * and panel clicks end in ChooseOption, which parses the option's action into callbacks and a next
 * scene. The destructor drops this player's handlers and restores the widgets' geometry.
 */
#include "cutscene/dialog_player.h"

#include <algorithm>

#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "cutscene/character.h"
#include "cutscene/cutscene_actors.h"
#include "cutscene/cutscene_object.h"
#include "cutscene/dialog_presenter.h"
#include "cutscene/ui_panel_anim.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace cutscene {

namespace {

// The text option 1 shows when the scene gives it none: it ends the dialog.
constexpr const char* kDialogCloseText = "CLOSE";

// OptionC is clamped to 1..3 on load; the clamp here keeps the loop bound inside the option arrays
// even if the field was changed later.
int32_t DialogOptionLimit() {
  const int32_t count = DialogDataSet::Instance().OptionC;
  return std::clamp(count, 0, kDialogOptionCount);
}

// Only the left-button release event is set.
void SetDialogWidgetHandler(ui::UIWidget* widget, const ui::EventDelegate& handler) {
  if (widget) widget->SetEventDelegate(ui::kEventLmbRelease, handler);
}

// The panel is shared: a player leaving takes off only the handlers that are its own, not
// those of a player that already took over.
void DropDialogWidgetHandler(ui::UIWidget* widget, const ui::EventDelegate& own) {
  if (widget && widget->delegates[ui::kEventLmbRelease] == own) {
    widget->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
  }
}

}  // namespace

DialogScenePlayer::DialogScenePlayer() {
  SetupUI();
}

DialogScenePlayer::~DialogScenePlayer() {
  // Clear drops this player's panel handler and its actors; ReleaseWidgets drops its option and
  // list handlers.
  Clear();
  ReleaseWidgets();
  // The panel outlives the player: every widget goes back where it was.
  for (auto& entry : originals) {
    WidgetOriginal* original = entry.second.get();
    if (!original || !original->widget) continue;
    original->widget->SetScreenPos(original->position);
    original->widget->SetSize(original->size);
  }
  presenter.reset();
}

void DialogScenePlayer::SetupUI() {
  const DialogDataSet& data = DialogDataSet::Instance();
  ui::UIManager& manager = ui::UIManager::Instance();
  // A panel already known to the manager is reused; otherwise "ui/<Panel>.ui" is loaded, and an
  // empty panel name loads nothing.
  panel = manager.FindPanel(data.Panel);
  if (!panel && !data.Panel.empty()) {
    vfs::FileData file;
    if (vfs::FileSystem::Instance().Open("ui/" + data.Panel + ".ui", file)) {
      panel = manager.LoadPanel(file);
    }
  }
  // Without a panel the setup stops here, leaving no widgets, handlers or presenter.
  if (!panel) return;

  // With ClickAnywhere the whole panel takes clicks through OnPanelClicked; otherwise an empty
  // delegate clears any handler it had.
  SetDialogWidgetHandler(
      panel, data.ClickAnywhere ? ui::EventDelegate::Make<&DialogScenePlayer::OnPanelClicked>(this)
                                : ui::EventDelegate());
  textBubble = data.TextBubble.empty() ? nullptr : panel->FindByName(data.TextBubble);
  if (textBubble) {
    textBubble->SetText(std::string());
    // The text child is looked up as the bubble's name plus "_text".
    bubbleText = textBubble->FindByName(data.TextBubble + "_text");
    if (bubbleText) bubbleText->SetText(std::string());
  }
  // Without an OptionBubble name the options share the text bubble.
  optionBubble = data.OptionBubble.empty() ? textBubble : panel->FindByName(data.OptionBubble);

  // Any type but "list" (case ignored) means separate widgets named OptionWidget plus 1..3; the
  // search stops at the first one missing.
  if (!util::EqualsNoCase(data.OptionType, "list")) {
    for (int32_t i = 0; i < kDialogOptionCount; ++i) {
      ui::UIWidget* widget =
          panel->FindByNameF("%s%i", data.OptionWidget.c_str(), static_cast<int>(i + 1));
      if (!widget) break;
      optionWidgets[i] = widget;
      // A widget's first child serves as its label when it has children; the text is cleared on
      // the label, or else on the widget.
      optionLabels[i] = widget->Size() > 0 ? widget->At(0) : nullptr;
      (optionLabels[i] ? optionLabels[i] : widget)->SetText(std::string());
    }
  } else if (ui::UIWidget* list = panel->FindList(data.OptionWidget)) {
    // The list gets one handler for all its rows; the rows are cleared now and refilled for each
    // scene.
    optionList = static_cast<ui::UIListWidget*>(list);
    optionList->ClearRows();
    SetDialogWidgetHandler(optionList,
                           ui::EventDelegate::Make<&DialogScenePlayer::OnListClicked>(this));
  }
  panel->SetVisible(false);
  // Geometry is captured only while nothing is captured yet, so the first originals are kept.
  if (originals.Empty()) CaptureWidgets();

  presenter.reset();
  // The presenter kind is chosen by the UIAnimation setting and is given this player.
  presenter = DialogPresenterFactory::Instance().Create(data.UIAnimation, this);
  presenter->Init(panel, textBubble, optionBubble);
}

void DialogScenePlayer::Capture(ui::UIWidget* widget) {
  // Widgets are keyed by name; a widget whose name is already captured is not recorded again.
  if (!widget || originals.Contains(widget->GetName())) return;
  auto original = std::make_unique<WidgetOriginal>();
  original->widget = widget;
  original->position = widget->position;
  original->size = widget->size;
  originals.Add(widget->GetName(), std::move(original));
}

void DialogScenePlayer::CaptureWidgets() {
  if (!panel) return;
  Capture(textBubble);
  Capture(bubbleText);
  // A shared option bubble is the text bubble, which is already captured.
  if (optionBubble != textBubble) Capture(optionBubble);
  for (ui::UIWidget* widget : optionWidgets) Capture(widget);
}

void DialogScenePlayer::ReleaseWidgets() {
  // Delegates built the same way as when they were installed are compared against the widgets', so
  // only this player's handlers are dropped.
  const auto option = ui::EventDelegate::Make<&DialogScenePlayer::OnOptionClicked>(this);
  for (ui::UIWidget* widget : optionWidgets) DropDialogWidgetHandler(widget, option);
  DropDialogWidgetHandler(optionList,
                          ui::EventDelegate::Make<&DialogScenePlayer::OnListClicked>(this));
}

void DialogScenePlayer::Clear() {
  if (panel) {
    DropDialogWidgetHandler(panel,
                            ui::EventDelegate::Make<&DialogScenePlayer::OnPanelClicked>(this));
    panel->SetVisible(false);
  }
  // Actors are dropped at once, without leave animations.
  actors.clear();
}

void DialogScenePlayer::StartScene(const std::string& sceneName, bool immediate) {
  const DialogScene* scene = DialogDataSet::Instance().Find(sceneName);
  if (!scene) {
    VLOG(MSG_BADDATA, "Unable to start dialog scene " << sceneName << " !!!");
    return;
  }
  // Immediate replaces the scene now and drops any queued one; otherwise a scene starts at once
  // only when none is showing, else it is queued and replaces any scene queued before.
  if (immediate) {
    pendingScene = nullptr;
    SetScene(scene);
  } else if (!currentScene) {
    SetScene(scene);
  } else {
    pendingScene = scene;
  }
}

void DialogScenePlayer::Animate(DialogActor& actor, const std::string& kind) {
  actor.animation.reset();
  // Any running animation is dropped first; a kind the factory does not make leaves the actor
  // without one.
  actor.animation = UIPanelAnimation::Factory().Create(kind, &actor);
  if (actor.animation) actor.animation->Start();
}

void DialogScenePlayer::Leave(DialogActor& actor, const std::string& sceneName) {
  Animate(actor, DialogAnimSet::Instance().GetLeave(actor.name, sceneName));
  // Without a leave animation the actor is marked gone at once and is removed by the next update
  // that finds no stage animation running.
  if (!actor.animation) actor.gone = 1;
}

void DialogScenePlayer::SetupActor(DialogActor& actor, const DialogScene* scene, int32_t slot) {
  actor.player = this;
  actor.slotIndex = slot;
  actor.scene = scene;
  actor.gone = 0;
  actor.name = scene->SlotName[slot];
  actor.priority = scene->Priority[slot];
  const std::string& type = scene->Type[slot];
  // The visual is rebuilt only when it is missing or the slot's type has changed; any type but
  // "biped" makes a Character.
  if (!actor.visual || !util::EqualsNoCase(actor.type, type)) {
    actor.visual.reset();
    actor.type = type;
    if (util::EqualsNoCase(type, "biped")) {
      actor.visual = std::make_unique<BipedActor>(nullptr);
    } else {
      actor.visual = std::make_unique<Character>(nullptr);
    }
    actor.visual->Init(actor.name);
  }
  actor.visual->SetAnimation(scene->Animation[slot]);
  // A zero-length update lets the visual take up the new animation without advancing time.
  actor.visual->Update(0.0f);
}

void DialogScenePlayer::SetScene(const DialogScene* scene) {
  currentScene = scene;
  ending_ = false;
  // Working copy of the slot names: each name that an existing actor claims is cleared, and the
  // names left over become new actors.
  std::string names[kDialogSlotCount];
  for (int32_t j = 0; j < kDialogSlotCount; ++j) names[j] = scene->SlotName[j];
  const DialogAnimSet& anims = DialogAnimSet::Instance();

  // Actors missing from the new scene start to leave and stay in the list until gone; e.g. an
  // actor in slot 0 now named in slot 2 is set up there and slides.
  for (size_t k = actors.size(); k-- > 0;) {
    DialogActor& actor = *actors[k];
    int32_t found = -1;
    // The first slot with a matching name wins, case ignored.
    for (int32_t j = 0; j < kDialogSlotCount && found < 0; ++j) {
      if (!names[j].empty() && util::EqualsNoCase(names[j], actor.name)) found = j;
    }
    if (found < 0) {
      Leave(actor, scene->Name);
      continue;
    }
    const int32_t oldSlot = actor.slotIndex;
    SetupActor(actor, scene, found);
    if (found != oldSlot) Animate(actor, anims.GetSlide(actor.name, scene->Name));
    names[found].clear();
  }
  for (int32_t j = 0; j < kDialogSlotCount; ++j) {
    if (names[j].empty()) continue;
    auto actor = std::make_unique<DialogActor>();
    SetupActor(*actor, scene, j);
    Animate(*actor, anims.GetEnter(actor->name, scene->Name));
    actors.push_back(std::move(actor));
  }
  // The sort is stable, so actors of equal priority keep their list order and new ones stay behind
  // older ones; RenderActors draws in this order, lower priority first.
  std::stable_sort(actors.begin(), actors.end(),
                   [](const auto& a, const auto& b) { return a->priority < b->priority; });

  if (textBubble && presenter) {
    presenter->SetText(scene->TextBubble, bubbleText);
    if (DialogDataSet::Instance().ResizeBubble) FitBubble();
  }
  // A list, when there is one, takes the options; otherwise the separate widgets do.
  if (optionList) {
    FillOptionList(*scene);
  } else {
    ShowOptions(*scene);
  }
  if (presenter) presenter->Refresh();
}

void DialogScenePlayer::ShowOptions(const DialogScene& scene) {
  const ui::EventDelegate clicked =
      ui::EventDelegate::Make<&DialogScenePlayer::OnOptionClicked>(this);
  const int32_t limit = DialogOptionLimit();
  for (int32_t i = 0; i < limit; ++i) {
    ui::UIWidget* widget = optionWidgets[i];
    if (!widget) continue;
    const std::string& text = scene.OptionText[i];
    if (!text.empty()) {
      widget->SetEventDelegate(ui::kEventLmbRelease, clicked);
      if (presenter) presenter->SetOption(widget, true, optionLabels[i], text);
    } else if (i == 0) {
      widget->SetEventDelegate(ui::kEventLmbRelease, clicked);
      if (presenter) presenter->SetOption(widget, true, optionLabels[0], kDialogCloseText);
    } else {
      // The other empty options lose their handler and are passed to the presenter as not shown.
      widget->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
      if (presenter) presenter->SetOption(widget, false, optionLabels[i], std::string());
    }
  }
}

// One row per option of the scene, carrying the option's index; a scene without options
// offers "CLOSE" as option 1, as the separate widgets do.
void DialogScenePlayer::FillOptionList(const DialogScene& scene) {
  optionList->ClearRows();
  const int32_t count = std::min(scene.OptionCount, DialogOptionLimit());
  // max(count, 1) gives the single CLOSE row when there are no options; e.g. OptionCount 2 with
  // OptionC 3 gives two rows.
  for (int32_t i = 0; i < std::max(count, 1); ++i) {
    const std::string& text = count > 0 ? scene.OptionText[i] : std::string(kDialogCloseText);
    // The row itself (not a column's cell) carries the option index, in tables and grids.
    const int32_t row = optionList->AddRow(text, optionList->GetRowCount());
    if (ui::UIListCell* cell = optionList->GetCell(row, -1)) {
      cell->userData = static_cast<uint32_t>(i);
    }
  }
}

void DialogScenePlayer::Update(float dt) {
  // While the presenter is busy, stage animations and visuals get a zero step, but the presenter
  // itself still gets dt.
  const bool paused = presenter && presenter->IsBusy();
  const float step = paused ? 0.0f : dt;
  // The idle state before the step is kept to catch the moment the dialog ends.
  const bool idleBefore = IsIdle();

  int32_t busy = 0;
  for (auto& actor : actors) {
    if (actor->gone || !actor->animation) continue;
    UIPanelAnimation& animation = *actor->animation;
    if (!animation.IsDone()) animation.Update(step);
    // A done animation is finished and dropped; an unfinished one counts as busy.
    if (animation.IsDone()) {
      animation.Finish();
      actor->animation.reset();
    } else {
      ++busy;
    }
  }

  // Visuals advance and gone actors are removed only when no stage animation is running, so
  // removal waits for every entry, slide and leave.
  if (busy == 0) {
    // Going backwards means erasing index k leaves the indices still to visit unchanged.
    for (size_t k = actors.size(); k-- > 0;) {
      DialogActor& actor = *actors[k];
      if (!actor.gone && actor.visual) actor.visual->Update(step);
      if (actor.gone) actors.erase(actors.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (actors.empty()) {
      // With every actor gone a queued scene starts now, and the presenter skips its update for
      // this frame.
      if (pendingScene) {
        const DialogScene* next = pendingScene;
        pendingScene = nullptr;
        SetScene(next);
        return;
      }
      // Otherwise the dialog is over: there is no scene and no end in progress.
      currentScene = nullptr;
      ending_ = false;
    }
  }

  if (!presenter) return;
  const bool idleNow = IsIdle();
  // OnDialogEnd fires once, on the step that turns idle.
  if (idleNow && !idleBefore) presenter->OnDialogEnd();
  // Ready means no stage animation is running and someone is on stage.
  if (!idleNow) presenter->SetReady(busy == 0 && !actors.empty());
  presenter->Update(dt);
}

void DialogScenePlayer::RenderActors() {
  for (auto& actor : actors) {
    if (!actor->gone) RenderActor(*actor);
  }
}

void DialogScenePlayer::RenderActor(DialogActor& actor) {
  if (!actor.visual) return;
  // The actor's stage position, the alpha in its colour's w and its flip are pushed into the
  // visual each frame, and the visual is drawn with no origin offset at scale 1.
  actor.visual->SetPosition(actor.position);
  actor.visual->SetAlpha(actor.colour.w);
  actor.visual->SetFlipped(actor.flipped != 0);
  actor.visual->Render(Vec2(0.0f, 0.0f), 1.0f);
}

void DialogScenePlayer::EndScene() {
  // ending_ is set only while a scene shows; every actor leaves with the default leave kind,
  // because the scene name is empty.
  ending_ = currentScene != nullptr;
  for (auto& actor : actors) Leave(*actor, std::string());
}

bool DialogScenePlayer::Dismiss() {
  // False when nothing runs; while animations block choices the request is ignored but still
  // reported as handled.
  if (IsIdle()) return false;
  if (!AcceptsChoice()) return true;
  pendingScene = nullptr;
  EndScene();
  return true;
}

bool DialogScenePlayer::AcceptsChoice() const {
  if (!currentScene) return false;
  if (presenter && presenter->IsBusy()) return false;
  for (const auto& actor : actors) {
    // Any actor still in a stage animation blocks choices.
    if (!actor->gone && actor->animation) return false;
  }
  return true;
}

void DialogScenePlayer::OnOptionClicked(int32_t /*event*/, ui::UIWidget* widget) {
  if (!widget || !AcceptsChoice()) return;
  // The clicked widget is matched to its option slot; a widget that is not among them does
  // nothing.
  for (int32_t i = 0; i < kDialogOptionCount; ++i) {
    if (optionWidgets[i] != widget) continue;
    if (presenter) presenter->OnOptionChosen(optionWidgets[i], optionLabels[i]);
    ChooseOption(i);
    return;
  }
}

// The row under the pointer when the button came up is the one chosen.
void DialogScenePlayer::OnListClicked(int32_t /*event*/, ui::UIWidget* widget) {
  if (!optionList || widget != optionList || !AcceptsChoice()) return;
  // No row under the pointer, or the header row, chooses nothing.
  if (!optionList->hover || optionList->hover->header) return;
  const uint32_t index = optionList->hover->userData;
  // userData holds the index stored by FillOptionList; values outside 0..2 are ignored.
  if (index >= static_cast<uint32_t>(kDialogOptionCount)) return;
  if (presenter) presenter->OnOptionChosen(optionList, nullptr);
  ChooseOption(static_cast<int32_t>(index));
}

void DialogScenePlayer::OnPanelClicked(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  if (!currentScene || (presenter && presenter->IsBusy())) return;
  // Panel clicks only advance scenes with at most one option, and then always choose the first; a
  // scene with two options waits for an option click.
  if (currentScene->OptionCount > 1) return;
  if (presenter) presenter->OnOptionChosen(nullptr, nullptr);
  ChooseOption(0);
}

void DialogScenePlayer::ChooseOption(int32_t index) {
  if (!currentScene || index < 0 || index >= kDialogOptionCount) return;
  // A copy: a callback may start another dialog and reload the scenes.
  const std::string action = currentScene->OptionAction[index];
  // An empty action or "_end" (case ignored) ends the dialog.
  if (action.empty() || util::EqualsNoCase(action, "_end")) {
    EndScene();
    return;
  }
  const DialogDataSet& data = DialogDataSet::Instance();
  const DialogScene* next = nullptr;
  bool sceneSeen = false;
  // Actions are comma-separated tokens that SplitEnclosed splits at '[' and ']' into a value and a
  // kind. A token without a kind, or of kind "scene", names the next scene; a token of kind
  // "action" goes to the callback with actionUser.
  for (const std::string& token : util::Tokenize(action, ",")) {
    std::string value;
    std::string kind;
    util::SplitEnclosed(token, '[', ']', value, kind);
    if (kind.empty() || util::EqualsNoCase(kind, "scene")) {
      if (!sceneSeen) {
        next = data.Find(value);
        // Only a scene that exists counts as seen, so after an unknown name a later scene token is
        // still taken.
        sceneSeen = next != nullptr;
      } else {
        VLOG(MSG_BADDATA,
             "Warning!! Multiple instances of 'scene' parameter encountered!! "
             "Ignoring 2nd and subsequent instances...");
      }
    } else if (util::EqualsNoCase(kind, "action")) {
      // Callbacks run while parsing, before the new scene is set; any other kind is ignored.
      if (actionCallback) actionCallback(value, actionUser);
    }
  }
  // When no scene was found, the current scene stays up after the callbacks and a warning is
  // logged.
  if (next) {
    SetScene(next);
  } else {
    VLOG(MSG_BADDATA,
         "Warning!! Dialog option '" << action << "' did not result in any new scene!!");
  }
}

void DialogScenePlayer::FitBubble() {
  if (originals.Empty()) CaptureWidgets();
  if (!textBubble) return;
  ui::UIWidget* fitted = bubbleText ? bubbleText : textBubble;
  // Without a captured original for the fitted widget nothing is resized.
  const WidgetOriginal* fittedOriginal = originals.Find(fitted->GetName());
  if (!fittedOriginal) return;
  fitted->FitToText(true);
  const float grown = fitted->size.y - fittedOriginal->size.y;
  // The bubble only grows from its captured size; e.g. original height 40 fitted to 55 gives
  // growth 15, while a fit of 30 gives 0 and restores the original size.
  const Vec2 growth(0.0f, grown < 0.0f ? 0.0f : grown);
  fitted->SetSize(fittedOriginal->size + growth);
  // When the text child was fitted, the bubble around it grows by the same amount.
  if (fitted == bubbleText) {
    if (const WidgetOriginal* bubble = originals.Find(textBubble->GetName())) {
      textBubble->SetSize(bubble->size + growth);
    }
  }
  if (!optionBubble) return;
  // Options in the text bubble move down by the growth, measured from their captured positions.
  if (optionBubble == textBubble) {
    for (ui::UIWidget* widget : optionWidgets) {
      if (!widget) continue;
      if (const WidgetOriginal* original = originals.Find(widget->GetName())) {
        widget->SetScreenPos(original->position + growth);
      }
    }
  } else if (textBubble->FindByName(optionBubble->GetName()) == optionBubble) {
    if (const WidgetOriginal* original = originals.Find(optionBubble->GetName())) {
      optionBubble->SetScreenPos(original->position + growth);
    }
  }
}

}  // namespace cutscene
