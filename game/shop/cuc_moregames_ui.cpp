/*
 * Backs the more-games popup. SetupPanel binds the numbered link buttons and fills them right away
 * from the Lua file; Prepare shows or hides each button before the popup opens; OnLink opens a
 * clicked address through the Windows shell. The global MoreGamesAvailable is rewritten on every
 * load.
 */
#include "game/shop/cuc_moregames_ui.h"

#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "gameflow/popup_manager.h"
#include "platform/win32/shell.h"
#include "script/script_runtime.h"
#include "ui/ui_widget.h"

// Written by LoadLinks; it stays false until links are read and whenever the file cannot be
// loaded.
bool MoreGamesAvailable = false;

CucMoregamesUI::CucMoregamesUI() = default;

CucMoregamesUI::~CucMoregamesUI() = default;

void CucMoregamesUI::SetupPanel(ui::UIWidget* root) {
  // Rebinding starts from an empty list, so buttons bound for an earlier panel are dropped.
  entries_.clear();
  if (root) {
    // Buttons are numbered from 1, and the first missing number ends the list.
    for (int n = 1;; ++n) {
      ui::UIWidget* button = root->FindByNameF("moregame%i", n);
      if (!button) break;
      button->SetEventDelegate(ui::kEventLmbRelease,
                               ui::EventDelegate::Make<&CucMoregamesUI::OnLink>(this));
      Entry entry;
      entry.widget = button;
      entries_.push_back(entry);
    }
  }
  if (enginePopup) {
    enginePopup->SetStartAnimations("PopupStart3", false);
    enginePopup->SetEndAnimations("PopupEnd2", false);
  }
  // The entries are bound before loading because ReadLinks fills only as many entries as there are
  // buttons.
  LoadLinks();
}

bool CucMoregamesUI::ReadLinks(LuaPlus::LuaState* state, std::vector<Entry>& entries,
                               float invWidth, float invHeight) {
  bool available = false;
  if (!state) return false;
  LuaPlus::LuaObject urls = script::GetGlobal(state, "URLs");
  if (!urls.IsTable()) return false;
  const int count = urls.GetTableCount();
  size_t k = 0;
  // k counts filled entries: rows that are not tables are skipped without using up a button, and
  // rows beyond the last button are ignored.
  for (int i = 1; i <= count && k < entries.size(); ++i) {
    LuaPlus::LuaObject link = urls.GetByIndex(i);
    if (!link.IsTable()) continue;
    Entry& entry = entries[k++];
    entry.Image = script::ReadString(link, "Image", "");
    entry.URL = script::ReadString(link, "URL", "");
    entry.Description = script::ReadString(link, "Description", "");
    entry.Size = script::ReadVec2(link, "Size", Vec2(0.0f, 0.0f));
    entry.Pos = script::ReadVec2(link, "Pos", Vec2(0.0f, 0.0f));
    // Pixels become screen fractions: on an 800 by 600 screen, Pos (400, 300) becomes (0.5, 0.5).
    entry.Size = Vec2(entry.Size.x * invWidth, entry.Size.y * invHeight);
    entry.Pos = Vec2(entry.Pos.x * invWidth, entry.Pos.y * invHeight);
    if (!entry.Image.empty() && !entry.URL.empty()) available = true;
  }
  return available;
}

void CucMoregamesUI::LoadLinks() {
  MoreGamesAvailable = false;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return;
  if (!script::LoadScriptFile(state, kFile)) {
    LuaPlus::LuaState::Destroy(state);
    return;
  }
  // A zero screen size gives a factor of 1, which leaves the values in pixels.
  const float w = ScreenMetrics.width ? static_cast<float>(ScreenMetrics.width) : 1.0f;
  const float h = ScreenMetrics.height ? static_cast<float>(ScreenMetrics.height) : 1.0f;
  MoreGamesAvailable = ReadLinks(state, entries_, 1.0f / w, 1.0f / h);
  // The state is destroyed on every path once it has been created.
  LuaPlus::LuaState::Destroy(state);
}

bool CucMoregamesUI::Prepare(bool, bool) {
  // Cleared on each opening, so the hide flag reflects only the current showing.
  linkOpened_ = false;
  for (Entry& entry : entries_) {
    if (!entry.widget) continue;
    // Buttons without both a picture and an address are hidden and deactivated; this includes
    // buttons beyond the file's links.
    const bool shown = !entry.Image.empty() && !entry.URL.empty();
    entry.widget->SetVisible(shown);
    entry.widget->SetActive(shown);
    if (!shown) continue;
    entry.widget->SetStateImage(0, entry.Image);
    entry.widget->SetPos(entry.Pos);
    entry.widget->SetSize(entry.Size);
  }
  return true;
}

bool CucMoregamesUI::IsOpenableLink(const std::string& url) {
  auto startsWith = [&url](const std::string& prefix) {
    return url.size() > prefix.size() && util::EqualsNoCase(url.substr(0, prefix.size()), prefix);
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (unsigned char c : url) {
    // Spaces, control characters and DEL are refused; bytes above 127 pass.
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

void CucMoregamesUI::OnLink(int32_t eventId, ui::UIWidget* widget) {
  Entry* found = nullptr;
  for (Entry& entry : entries_) {
    // Entries are matched by widget; an entry with no widget never matches.
    if (entry.widget && entry.widget == widget) found = &entry;
  }
  if (!found || eventId != ui::kEventLmbRelease || found->URL.empty()) return;
  // Log lines number an entry from 1 in list order, which matches its button number.
  if (!IsOpenableLink(found->URL)) {
    // Data that is no web address is not handed to the desktop.
    VLOG(MSG_WARNING, "Refusing to open more-games link " << (found - entries_.data()) + 1
                                                          << ": not a web address");
    return;
  }
  // The shell answers above 32 when it opened the address. A desktop without a browser opens
  // nothing: the popup then stays and says so, where closing it would look like a dead click.
  const intptr_t result =
      ShellExecuteA(nullptr, "open", found->URL.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (result <= 32) {
    VLOG(MSG_WARNING, "Could not open more-games link " << (found - entries_.data()) + 1
                                                        << ": no program took the address");
    gameflow::UIPopupManager::Instance().ShowPrompt(u"MOREGAMES_FAILED_TITLE",
                                                    u"MOREGAMES_FAILED", u"OK_TXT",
                                                    ui::EventDelegate(), false, false);
    return;
  }
  // Set before Hide, so GetHideFlag reports the opened link during the hide.
  linkOpened_ = true;
  Hide();
}
