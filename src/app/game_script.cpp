/*
 * Implements the GameScript helper: language switching, font loading from the font script,
 * windowed and full-screen switching, and the editors' file dialogs. Process-wide state (current
 * language, East-Asian flag) lives in one GsState, read by font creation and the text layout and
 * saved or restored whole. A language switch checks the name, loads its localisation table or
 * falls back to the default language, records it in the save store, makes it current, then reads
 * the font script. The current language must be set before fonts are made, because CreateFont
 * picks the character set from it. A file dialog leaves full screen for its duration and re-enters
 * it afterwards.
 */
#include "app/game_script.h"

#include <cstring>
#include <utility>

#include "app/app_base.h"
#include "app/window_handler.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "core/string_util.h"
#include "graphics/font.h"
#include "graphics/quad_builder.h"
#include "platform/win32/file_dialog.h"
#include "script/script_runtime.h"
#include "ui/font_manager.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"

namespace {

// Size of both the path and file-title buffers, terminator included; a chosen path that does not
// fit makes the dialog fail, and the result is then "".
constexpr size_t kGsDialogBufferSize = 256;
// Upper bound on the length IsBareLanguageName accepts: a 64-character name passes and a
// 65-character one fails.
constexpr size_t kGsMaxLanguageName = 64;

// The module's shared state. Save/RestoreGameScriptGlobals copy both fields together, so a new
// field belongs in GameScriptGlobals too.
struct GsState {
  std::string currentLanguage = "english";
  bool eastAsianText = false;
};

GsState& GsGlobals() {
  // A function-local static is built on first use, so the state exists even when it is touched
  // during static initialisation.
  static GsState state;
  return state;
}

// The character set handed to the font rasteriser for the current language.
int GsCharSetFor(const std::string& language) {
  // Comparison ignores case, so "Korean" matches too; any other language, an empty one included,
  // falls through to 1.
  if (util::EqualsNoCase(language, "korean")) return 129;
  if (util::EqualsNoCase(language, "chinese")) return 136;
  if (util::EqualsNoCase(language, "taiwanese")) return 134;
  if (util::EqualsNoCase(language, "japanese")) return 128;
  return 1;
}

void GsRefreshTexts() {
  ui::UIManager::Instance().RefreshAllText();
}

WindowHandler* GsWindowHandler() {
  AppBase* app = AppBase::Get();
  return app ? app->GetWindowHandler() : nullptr;
}

void GsStoreFullScreen(bool on) {
  AppBase* app = AppBase::Get();
  // Without an application or a store the mode is not recorded, but the caller's switch has
  // already happened.
  if (GameRMS* rms = app ? app->GetRMS() : nullptr) rms->SetFullScreen(on);
}

// Filters as the dialog record takes them: (description, patterns) pairs, each ending with
// a '\0', the list with a second one.
const char kGsSaveFilter[] = "All Files (*.*)\0*.*\0";
const char kGsOpenFilter[] =
    "All Files (*.*)\0*.*\0Lua Files\0*.lua\0Particles\0*.p2d;\0Images\0*.dds;*.png;*.jpg\0";

}  // namespace

bool GameScript::IsBareLanguageName(const std::string& name) {
  // "english" and "pt-br" pass; "", "../x" (the '.' and '/') and any name over 64 characters fail,
  // so no path can get through.
  if (name.empty() || name.size() > kGsMaxLanguageName) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool GameScript::IsEastAsianLanguage(const std::string& language) {
  return util::EqualsNoCase(language, "taiwanese") || util::EqualsNoCase(language, "japanese") ||
         util::EqualsNoCase(language, "chinese") || util::EqualsNoCase(language, "korean");
}

const std::string& GameScript::GetCurrentLanguage() {
  return GsGlobals().currentLanguage;
}

bool GameScript::IsEastAsianText() {
  return GsGlobals().eastAsianText;
}

GameScriptGlobals SaveGameScriptGlobals() {
  const GsState& state = GsGlobals();
  return {state.currentLanguage, state.eastAsianText};
}

void RestoreGameScriptGlobals(const GameScriptGlobals& globals) {
  GsState& state = GsGlobals();
  state.currentLanguage = globals.currentLanguage;
  state.eastAsianText = globals.eastAsianText;
}

// --- Language ---------------------------------------------------------------------------

void GameScript::LoadLanguageFonts(const std::string& requested) {
  // Lower-casing comes first, so "English" is checked and stored as "english".
  std::string language = util::ToLower(requested);
  // The switch takes language names only: a path here would come from a save or a setting.
  if (!IsBareLanguageName(language) || !LoadLocalization(language)) {
    VLOG(MSG_WARNING, "Could not load language " << language << " !!! File corrupt?");
    language = LoadDefaultLanguage();
    VLOG(MSG_COMMENT, "Defaulting to default language " << language);
  }
  AppBase* app = AppBase::Get();
  // The store gets the language actually in use, which is the default one after a fallback.
  if (GameRMS* rms = app ? app->GetRMS() : nullptr) rms->SetLanguage(language);
  // Set before the fonts are loaded so that CreateFont picks the new language's character set.
  SetCurrentLanguage(language);
  GsGlobals().eastAsianText = IsEastAsianLanguage(language);
  if (app) LoadFontDefinitions(app->GetFontsFile(), language);
}

bool GameScript::LoadLocalization(const std::string& language) {
  // A name with a separator or a dot is a path the caller chose; anything else is a name.
  AppBase* app = AppBase::Get();
  std::string path;
  // "fr.bin" or "data/fr" contains '.', '/' or '\' and is loaded as given; "french" goes through
  // the application's GetLocalizationPath.
  if (language.find_first_of("/\\.") != std::string::npos) {
    path = language;
  } else if (app) {
    path = app->GetLocalizationPath(language);
  } else {
    path = "localization/" + language + ".bin";
  }
  // On failure texts are not refreshed and the application is not told, so the caller decides the
  // fallback.
  if (!lang::StrMan::Instance().Load(path)) return false;
  GsRefreshTexts();
  if (app) app->OnLanguageChanged();
  return true;
}

std::string GameScript::LoadDefaultLanguage() {
  AppBase* app = AppBase::Get();
  std::string language = app ? app->GetDefaultLanguage() : "english";
  std::string path =
      app ? app->GetLocalizationPath(language) : "localization/" + language + ".bin";
  // The load result is ignored: texts are refreshed and the name returned even when the default
  // table is missing.
  lang::StrMan::Instance().Load(path);
  GsRefreshTexts();
  return language;
}

void GameScript::SetCurrentLanguage(const std::string& language) {
  GsGlobals().currentLanguage = language;
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.SetLanguageName(language);
  // Localised images are chosen by the language name just set, so they are reloaded after it
  // changes.
  manager.ReloadAllImages();
  ui::SpriteSet::Instance().ResetAllLocalized();
}

// --- Fonts ------------------------------------------------------------------------------

void GameScript::LoadFontDefinitions(const std::string& path, const std::string& language) {
  LuaPlus::LuaState* state = script::CreateState(false);
  // The state is destroyed on both paths; a null state is only logged.
  if (!state || !script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load font data " << path << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return;
  }
  ReadFontDefinitions(state, path, language);
  LuaPlus::LuaState::Destroy(state);
}

void GameScript::ReadFontDefinitions(LuaPlus::LuaState* state, const std::string& path,
                                     const std::string& language) {
  // The key is for lookup only: with FONTS.german = {MapTo = "english"}, the English records are
  // read, but the language made current below stays "german".
  std::string key = language.empty() ? kDefaultFontKey : language;
  LuaPlus::LuaObject fonts = script::GetGlobal(state, "FONTS");
  if (!fonts.IsTable()) {
    VLOG(MSG_ERROR, "Unable to load font data " << path << ". No active FONTS object!");
    return;
  }
  LuaPlus::LuaObject entry = script::GetField(fonts, key);
  // One step only: the mapped entry's own MapTo is not followed.
  std::string mapTo = script::ReadString(entry, "MapTo", "");
  if (!mapTo.empty()) {
    key = mapTo;
    entry = script::GetField(fonts, key);
  }
  if (!entry.IsTable()) {
    VLOG(MSG_ERROR, "Unable to load font data " << path << ". No active language " << key << "!");
    return;
  }

  // Reached only after the entry is confirmed, so a missing script, FONTS table or entry leaves
  // the current language untouched.
  SetCurrentLanguage(language);
  FontManager& manager = FontManager::Instance();
  manager.defaultFont = nullptr;
  const math::Vec4 defaultHighlight(1.0f, 1.0f, 0.0f, 1.0f);
  const math::Vec4 defaultColour(1.0f, 1.0f, 1.0f, 1.0f);
  // Lua arrays start at 1; the first nil ends the list, so a gap cuts off later records.
  for (int index = 1;; ++index) {
    LuaPlus::LuaObject record = entry.RawGetByIndex(index);
    if (record.IsNil()) break;
    std::string name = script::ReadString(record, "Name", "");
    // A record replaces any font of the same name rather than adding a second one.
    manager.Remove(name);
    std::string bitmap = script::ReadString(record, "Bitmap", "");
    math::Vec4 highlight = script::ReadColor(record, "Highlight", defaultHighlight);
    // No Bitmap means a system font built from Face and the size fields; with a Bitmap those
    // fields are ignored. The highlight applies to both kinds.
    if (bitmap.empty()) {
      std::string face = script::ReadString(record, "Face", "");
      bool border = script::ReadBool(record, "Border", false);
      bool shadow = script::ReadBool(record, "HasDropShadow", false);
      int width = script::ReadInt(record, "Width", 0);
      int height = script::ReadInt(record, "Height", 20);
      int weight = script::ReadInt(record, "Weight", 500);
      math::Vec4 colour = script::ReadColor(record, "Color", defaultColour);
      int lineOffset = script::ReadInt(record, "LinePreOffset", 0);
      CreateFont(name, face, width, height, weight, shadow);
      if (Font* font = manager.Find(name)) {
        font->border = border;
        font->tint[0] = colour.x;
        font->tint[1] = colour.y;
        font->tint[2] = colour.z;
        font->tint[3] = colour.w;
        // Zero keeps whatever vertical offset the font already has.
        if (lineOffset != 0) font->verticalOffset = lineOffset;
      }
    } else {
      manager.AddBitmapFont(name, bitmap);
    }
    if (Font* font = manager.Find(name)) {
      font->highlightColour = PackColorARGB(highlight.x, highlight.y, highlight.z, highlight.w);
    }
  }
  // Widgets are told to pick up the fonts just made or replaced.
  ui::UIManager::Instance().ReloadAllFonts();
}

Font* GameScript::CreateFont(const std::string& name, const std::string& face, int width,
                             int height, int weight, bool dropShadow) {
  // Read at call time, so a font made before SetCurrentLanguage would get the previous language's
  // set.
  int charSet = GsCharSetFor(GsGlobals().currentLanguage);
  FontManager& manager = FontManager::Instance();
  if (Font* existing = manager.Find(name)) {
    // An existing font is set up again in place and the same object is returned, so pointers to it
    // stay valid.
    existing->Setup(face, width, height, weight, charSet, dropShadow);
    return existing;
  }
  // The line-breaking rule follows the language through the save store, not the font.
  return manager.AddFont(name, face, width, height, dropShadow, weight, charSet);
}

// --- Display ----------------------------------------------------------------------------

bool GameScript::IsFullScreen() {
  WindowHandler* handler = GsWindowHandler();
  return handler && handler->fullScreen;
}

bool GameScript::SwitchToFullScreen() {
  WindowHandler* handler = GsWindowHandler();
  if (!handler) return false;
  uint32_t width = 0, height = 0, depth = 0;
  handler->GetDesktopMode(&width, &height, &depth);
  // Keeps the handler's current size; only the mode changes.
  handler->EnterFullScreen(static_cast<int>(handler->currentWidth),
                           static_cast<int>(handler->currentHeight));
  GsStoreFullScreen(true);
  return true;
}

bool GameScript::SwitchToWindowed() {
  WindowHandler* handler = GsWindowHandler();
  if (!handler) return false;
  uint32_t desktopWidth = 0, desktopHeight = 0, depth = 0;
  handler->GetDesktopMode(&desktopWidth, &desktopHeight, &depth);
  int frameX = 0, frameY = 0;
  handler->GetFrameSize(&frameX, &frameY);
  // A 1024x768 game with a 16x39 frame on a 1024x768 desktop gives 1040 > 1024, so the prompt
  // shows, the function answers false and the display stays full screen.
  if (ScreenMetrics.width + static_cast<uint32_t>(frameX) > desktopWidth ||
      ScreenMetrics.height + static_cast<uint32_t>(frameY) > desktopHeight) {
    if (AppBase* app = AppBase::Get()) {
      app->ShowPrompt("RESOLUTION_TOO_SMALL", "RESOLUTION_TOO_SMALL_TXT", "OK_TXT");
    }
    return false;
  }
  handler->EnterWindowed(static_cast<int>(handler->currentWidth),
                         static_cast<int>(handler->currentHeight));
  GsStoreFullScreen(false);
  return true;
}

// --- File dialogs -----------------------------------------------------------------------

namespace {

// Fills the dialog record, shows the dialog (windowed for its duration) and gives the path.
std::string GsRunFileDialog(GameScript& script, bool save, const std::string& extension,
                            const std::string& title, const std::string& folder) {
  bool wasFullScreen = script.IsFullScreen();
  // If this switch fails (after its prompt), the dialog still opens over the full-screen display.
  if (wasFullScreen) script.SwitchToWindowed();

  char file[kGsDialogBufferSize] = {};
  char fileTitle[kGsDialogBufferSize] = {};
  OPENFILENAMEA record;
  record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  record.hwndOwner = nullptr;
  record.lpstrFile = file;
  record.nMaxFile = kGsDialogBufferSize;
  record.lpstrFileTitle = fileTitle;
  record.nMaxFileTitle = kGsDialogBufferSize;
  // An empty folder starts the dialog in the current directory.
  record.lpstrInitialDir = folder.empty() ? "." : folder.c_str();
  const char* defaultTitle = save ? GameScript::kSaveDialogTitle : GameScript::kOpenDialogTitle;
  record.lpstrTitle = title.empty() ? defaultTitle : title.c_str();
  record.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  record.lpstrFilter = save ? kGsSaveFilter : kGsOpenFilter;
  // OFN_NOCHANGEDIR makes the dialog restore the process's current directory, so a folder picked
  // in the dialog does not change where relative paths resolve.
  record.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (save) record.Flags |= OFN_OVERWRITEPROMPT;

  BOOL chosen = save ? GetSaveFileNameA(&record) : GetOpenFileNameA(&record);

  // Full screen is restored whether or not a file was chosen.
  if (wasFullScreen) script.SwitchToFullScreen();
  if (!chosen) return "";
  // strnlen stops at the buffer's end even if no terminator is found.
  return std::string(file, strnlen(file, sizeof(file)));
}

}  // namespace

std::string GameScript::SaveFileDialog(const std::string& defaultExtension,
                                       const std::string& title, const std::string& folder) {
  return GsRunFileDialog(*this, true, defaultExtension, title, folder);
}

std::string GameScript::OpenFileDialog(const std::string& defaultExtension,
                                       const std::string& title, const std::string& folder) {
  return GsRunFileDialog(*this, false, defaultExtension, title, folder);
}
