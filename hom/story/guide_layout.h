// The guide's page layouts: one panel per layout ("ui/<layout>.ui") hung hidden under each
// page panel that uses it, its field widgets (<layout>_title, _image, _body, _caption) bound
// by field name, one layout shown at a time, an entry's texts put into the bound widgets by
// each field's kind, and clicks on linked body rows raised as the link event.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/named_set.h"
#include "core/notify_event.h"

namespace ui {
class UIWidget;
}

namespace guide {

struct GuideBodyItem;

enum GuideFieldKind : int32_t { kGuideFieldText = 0, kGuideFieldImage = 1, kGuideFieldList = 2 };

struct GuideLayoutField {
  std::string name;
  int32_t kind = kGuideFieldText;
};

struct GuideFieldBinding {
  ui::UIWidget* widget = nullptr;  // not owned
  int32_t kind = kGuideFieldText;
};

struct GuideLayout {
  std::string name;
  ui::UIWidget* panel = nullptr;  // the page panel; not owned
  ui::UIWidget* root = nullptr;   // the layout's panel, a child of the page panel
  num::NamedSet<GuideFieldBinding*> bindings{true};

  GuideFieldBinding* Find(const std::string& field) const { return bindings.Find(field); }
};

// The picture states 2, 1 and 0 from up to three comma-separated names (empty clears).
void ApplyImageField(ui::UIWidget* widget, const std::string& text);
// One list row per piece of the text split at ",", ":" and "|".
void ApplyListField(ui::UIWidget* widget, const std::string& text);

class GuideLayoutManager {
 public:
  using LinkEvent = num::NotifyEvent<const GuideBodyItem*>;

  static GuideLayoutManager& Instance();
  // Back to the start state: no panel, no layouts, the four fields, no listeners (tests).
  static void ResetInstance();

  GuideLayoutManager();
  ~GuideLayoutManager();
  GuideLayoutManager(const GuideLayoutManager&) = delete;
  GuideLayoutManager& operator=(const GuideLayoutManager&) = delete;

  void SetPanel(ui::UIWidget* panel) { panel_ = panel; }
  ui::UIWidget* GetPanel() const { return panel_; }

  // An empty name does nothing; a known one changes its kind only with replace.
  void RegisterField(const std::string& name, int32_t kind, bool replace);
  const std::vector<GuideLayoutField*>& GetFields() const { return fieldOrder_; }

  void AddLayouts(const std::vector<std::string>& names);
  // Loads one layout into the current panel, once per panel.
  void AddLayoutPanel(const std::string& name);
  GuideLayout* AddLayout(const std::string& name, ui::UIWidget* root);
  // Shows the named layout of the current panel and hides its others; null for an empty
  // name (all hidden) or an unknown one (nothing changes).
  GuideLayout* SelectLayout(const std::string& name);
  GuideLayout* FindLayout(ui::UIWidget* panel, const std::string& name) const;

  void ApplyField(GuideLayout* layout, const std::string& field, const std::string& text);
  void ApplyBodyItems(GuideLayout* layout, const std::string& field,
                      const std::vector<GuideBodyItem>& items);

  // Bound to the "lmb_release" event of every list field.
  void OnListEvent(int32_t eventId, ui::UIWidget* widget);

  LinkEvent& GetLinkEvent() { return linkEvent_; }

 private:
  // Forgets the layouts of a destroyed page panel or layout root.
  static void OnWidgetGone(ui::UIWidget* widget, void* user);
  static std::string LayoutKey(const ui::UIWidget* panel, const std::string& name);
  void FillBodyList(ui::UIWidget* widget, const std::vector<GuideBodyItem>& items);

  ui::UIWidget* panel_ = nullptr;
  num::NamedSet<GuideLayout*> layouts_{true};
  std::vector<GuideLayout*> layoutOrder_;
  num::NamedSet<GuideLayoutField*> fields_{true};
  std::vector<GuideLayoutField*> fieldOrder_;
  // A list cell holds a 32-bit word, too small for a pointer: a linked row's word is the
  // 1-based position of its item in the list's entry here.
  std::unordered_map<const ui::UIWidget*, std::vector<const GuideBodyItem*>> bodyRows_;
  LinkEvent linkEvent_;
};

}  // namespace guide
