// Framework popup panels: a popup knows its panel file, loads it once through the popup
// manager, binds the panel's close button and is shown and hidden by name; the container
// keeps the popups by name and owns them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/named_set.h"

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIWidget;
}

namespace hom {

class HOMUIPopup {
 public:
  HOMUIPopup() = default;
  virtual ~HOMUIPopup() = default;
  HOMUIPopup(const HOMUIPopup&) = delete;
  HOMUIPopup& operator=(const HOMUIPopup&) = delete;

  // The panel file is "ui/" + name + ".ui".
  virtual std::string GetPanelName() = 0;
  virtual std::string GetCloseButtonName() { return "close_btn"; }
  virtual bool GetShowFlagA() { return false; }
  virtual bool GetHideFlag() { return false; }
  virtual bool GetShowFlagB() { return false; }
  virtual void Show(bool a, bool b);
  virtual void Hide();
  // Binds the panel's widgets once after loading.
  virtual void SetupPanel(ui::UIWidget* panel) = 0;
  // Fills the panel for this showing; false shows nothing.
  virtual bool Prepare(bool a, bool b) = 0;
  virtual void OnOpen() {}
  virtual void OnClose() {}
  virtual void OnUpdate(float /*frameTime*/) {}

  // Once, by the container.
  void Load();
  bool IsPanelVisible() const;

  gameflow::UIPopup* enginePopup = nullptr;  // the engine popup manager's
  ui::UIWidget* panel = nullptr;
  ui::UIWidget* closeButton = nullptr;

 private:
  void OnCloseButton(int32_t eventId, ui::UIWidget* widget);
};

class HOMPopupContainer {
 public:
  static HOMPopupContainer& Instance();
  // Deletes every popup (for tests).
  static void ResetInstance();

  // The first popup of a name is kept and loaded; a later one stays with the caller.
  bool Add(std::unique_ptr<HOMUIPopup>& popup);
  void Show(const std::string& name, bool a, bool b);
  HOMUIPopup* Find(const std::string& name) const { return popups_.Find(name); }

 private:
  num::NamedSet<HOMUIPopup*> popups_;
};

}  // namespace hom
