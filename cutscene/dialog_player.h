// Plays dialog scenes on the dialog panel: puts the characters of a scene on stage in their
// slots, lets them walk in, slide or walk out, shows the bubble text and the options through
// a presenter, and runs the chosen option: the next scene, script actions handed to the
// driver's callback, or the end of the dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "cutscene/dialog_data.h"

namespace ui {
class UIWidget;
class UIListWidget;
}  // namespace ui

namespace cutscene {

class DialogActor;
class DialogPresenter;

// Where a widget stood and how large it was before the player changed anything.
struct WidgetOriginal {
  ui::UIWidget* widget = nullptr;
  Vec2 position{0.0f, 0.0f};  // screen position
  Vec2 size{0.0f, 0.0f};
};

class DialogScenePlayer {
 public:
  // Receives the value of each "action" token of a chosen option, in order.
  using ActionCallback = void (*)(const std::string& action, void* user);

  DialogScenePlayer();
  // Clears the stage, gives the widgets back their places and sizes.
  ~DialogScenePlayer();
  DialogScenePlayer(const DialogScenePlayer&) = delete;
  DialogScenePlayer& operator=(const DialogScenePlayer&) = delete;

  // Not immediate while a scene is on stage: the scene waits until every actor has gone.
  void StartScene(const std::string& sceneName, bool immediate);
  void Update(float dt);
  void RenderActors();
  // Every actor walks out; once the last has gone the player is idle.
  void EndScene();
  // Ends the conversation as its closing option does, once no character still moves (a
  // second call while they walk out changes nothing). False when no scene plays.
  bool Dismiss();
  bool IsIdle() const { return !currentScene && !pendingScene; }
  // Ended (its closing option or Dismiss): the characters walk out and no scene follows.
  bool IsEnding() const { return ending_ && !pendingScene; }
  bool IsEmpty() const { return actors.empty(); }
  // Hides the panel and drops every actor; the scenes stay as they are.
  void Clear();

  // The option's action: a scene, "_end", or tokens of scene and action kinds.
  void ChooseOption(int32_t index);
  // Event handlers of the option widgets, the option list and the panel (ClickAnywhere).
  void OnOptionClicked(int32_t event, ui::UIWidget* widget);
  void OnListClicked(int32_t event, ui::UIWidget* widget);
  void OnPanelClicked(int32_t event, ui::UIWidget* widget);
  // Grows the text bubble to its text and moves the options down with it.
  void FitBubble();

  const std::vector<std::unique_ptr<DialogActor>>& GetActors() const { return actors; }

  const DialogScene* currentScene = nullptr;
  const DialogScene* pendingScene = nullptr;
  std::vector<std::unique_ptr<DialogActor>> actors;  // in drawing order
  std::unique_ptr<DialogPresenter> presenter;
  ui::UIWidget* panel = nullptr;
  ui::UIWidget* textBubble = nullptr;
  ui::UIWidget* bubbleText = nullptr;
  ui::UIWidget* optionBubble = nullptr;
  ui::UIWidget* optionWidgets[kDialogOptionCount] = {nullptr, nullptr, nullptr};
  ui::UIWidget* optionLabels[kDialogOptionCount] = {nullptr, nullptr, nullptr};
  ui::UIListWidget* optionList = nullptr;
  ActionCallback actionCallback = nullptr;
  void* actionUser = nullptr;
  num::NamedSet<WidgetOriginal*> originals;

 private:
  void SetupUI();
  void CaptureWidgets();
  void Capture(ui::UIWidget* widget);
  void SetScene(const DialogScene* scene);
  void ShowOptions(const DialogScene& scene);
  void FillOptionList(const DialogScene& scene);
  // Replaces the actor's animation by the kind of that name, started; none when the kind
  // is unknown.
  void Animate(DialogActor& actor, const std::string& kind);
  // An actor that cannot walk out is gone at once, so the dialog still ends.
  void Leave(DialogActor& actor, const std::string& sceneName);
  void SetupActor(DialogActor& actor, const DialogScene* scene, int32_t slot);
  static void RenderActor(DialogActor& actor);
  // No option may be chosen while the presenter is busy or a character still moves.
  bool AcceptsChoice() const;
  // Takes the handlers off the widgets this player set them on.
  void ReleaseWidgets();

  bool ending_ = false;
};

}  // namespace cutscene
