// The application's helper without data of its own: switching the running language
// (localisation table, fonts, user-interface texts) with a fallback to the default language,
// reading a language's fonts from the font script, switching between windowed and full-screen
// display from code, and the save and open file dialogs of the in-game editors.
// The application makes exactly one (GameApp::CreateGameScript).
#pragma once

#include <cstdint>
#include <string>

class Font;

namespace LuaPlus {
class LuaState;
}

class GameScript {
 public:
  static constexpr const char* kDefaultFontKey = "default";
  static constexpr const char* kSaveDialogTitle = "Save Level";
  static constexpr const char* kOpenDialogTitle = "Load Level";

  GameScript() = default;
  virtual ~GameScript() = default;
  GameScript(const GameScript&) = delete;
  GameScript& operator=(const GameScript&) = delete;

  // Switches the running language (lower-cased): its localisation table, or the default
  // language's when that does not load or the name is no bare name; stores it in the save store,
  // sets it current, sets the East-Asian flag and loads its fonts from GameApp::GetFontsFile.
  virtual void LoadLanguageFonts(const std::string& language);
  // Creates or renews the fonts of one language ("default" for an empty one) from the FONTS
  // table of the font script. Fonts and the current language stay as they were when the
  // script, FONTS or the language's entry is missing.
  virtual void LoadFontDefinitions(const std::string& path, const std::string& language);
  // The same from a state that ran the font script (path names it in the log); the state
  // stays the caller's.
  void ReadFontDefinitions(LuaPlus::LuaState* state, const std::string& path,
                           const std::string& language);
  // Sets the current language and the UI's language name, and reloads localised pictures.
  virtual void SetCurrentLanguage(const std::string& language);
  // Loads the localisation table of a language. A name with '/', '\' or '.' is taken as a
  // file path (for callers passing a path on purpose); names from config, saves or the OS
  // must pass IsBareLanguageName first. On success texts are laid out again and the
  // running application hears of the change (AppBase::OnLanguageChanged).
  virtual bool LoadLocalization(const std::string& language);
  // Loads the default language's table (result not examined), refreshes texts and returns
  // the default language's name.
  virtual std::string LoadDefaultLanguage();
  // Makes or re-makes a system font with the current language's character set and layout.
  virtual Font* CreateFont(const std::string& name, const std::string& face, int width, int height,
                           int weight, bool dropShadow);

  // False without an application or window handler.
  virtual bool IsFullScreen();
  virtual bool SwitchToFullScreen();
  // False, with the "resolution too small" prompt, when the window and its frame do not
  // fit on the desktop.
  virtual bool SwitchToWindowed();

  // The chosen full path, or "" when cancelled or failed. A full-screen display is left
  // for the dialog and entered again after it. Empty arguments take the defaults.
  virtual std::string SaveFileDialog(const std::string& defaultExtension, const std::string& title,
                                     const std::string& folder);
  virtual std::string OpenFileDialog(const std::string& defaultExtension, const std::string& title,
                                     const std::string& folder);

  // A language name as config, saves and the OS may give it: 1..64 characters, each an
  // ASCII letter, digit, '_' or '-'. Never a path.
  static bool IsBareLanguageName(const std::string& name);
  // True for "taiwanese", "japanese", "chinese" and "korean" in any letter case.
  static bool IsEastAsianLanguage(const std::string& language);

  // The current language ("english" at program start); font creation reads it.
  static const std::string& GetCurrentLanguage();
  // True while the running language is East-Asian; the text layout reads it.
  static bool IsEastAsianText();
};

// The module's process-wide state, saved and put back whole (tests).
struct GameScriptGlobals {
  std::string currentLanguage;
  bool eastAsianText = false;
  bool operator==(const GameScriptGlobals&) const = default;
};
GameScriptGlobals SaveGameScriptGlobals();
void RestoreGameScriptGlobals(const GameScriptGlobals& globals);
