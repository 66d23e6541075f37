// The one game window: its creation, the message pump, focus, switching between windowed
// and full-screen display, the desktop's display mode, the save folder, the operating
// system's language, titles and file cursors, and the quit flag that ends the frame loop.
// WindowHandler is the window-system independent interface; WindowHandlerWin32 implements it
// over the platform's window calls. The graphics back end reads it as its display host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "core/relaxed_atomic.h"
#include "graphics/display_host.h"
#include "platform/win32/messages.h"

class WindowHandler : public DisplayHost {
 public:
  // The focus changes and the quit question go to the running application (AppBase), which
  // tells the layers it composes.
  WindowHandler(uint32_t width, uint32_t height, std::string gameFolder);
  ~WindowHandler() override;

  virtual bool Create(const std::string& className, const std::string& title, int x, int y,
                      int width, int height) = 0;
  virtual bool InitGraphics() = 0;
  virtual bool RequestQuit() = 0;
  virtual bool PumpMessages(float frameTime) = 0;
  virtual bool OnRender(int /*flag*/) { return true; }
  virtual void ApplyDisplayMode() = 0;
  virtual bool OnFocusGained();
  virtual bool OnFocusLost();
  virtual bool SleepIfInactive();
  virtual bool ReleaseResources() { return true; }
  virtual void GetFrameSize(int* /*width*/, int* /*height*/) {}
  virtual bool Minimize() = 0;
  virtual bool Restore() = 0;
  virtual void EnterFullScreen(int width, int height) = 0;
  virtual void EnterWindowed(int width, int height) = 0;
  virtual std::string GetOSLanguage() = 0;
  // The per-user save folder, ending with a separator; each level created when missing. A
  // folder that cannot be made is reported and never replaced by another folder.
  virtual std::string GetSaveFolder() = 0;
  virtual bool SetCursorFile(const std::string& fileName) = 0;
  virtual bool GetDesktopMode(uint32_t* width, uint32_t* height, uint32_t* depth);
  virtual bool QueryDesktopMode(uint32_t* width, uint32_t* height, uint32_t* depth) = 0;
  virtual bool ChangeDesktopMode(uint32_t width, uint32_t height, uint32_t depth) = 0;
  virtual bool RestoreDesktopMode() = 0;
  virtual bool DetectWideScreen() = 0;
  // The part of the screen the game area lies on, as fractions of the screen.
  virtual void GetViewRect(float* x0, float* y0, float* x1, float* y1, bool windowed);
  virtual void SetTitleW(const std::u16string& title);
  virtual void SetTitle(const std::string& title);
  virtual int GetWindowWidth() { return static_cast<int>(configuredWidth); }
  virtual int GetWindowHeight() { return static_cast<int>(configuredHeight); }
  virtual std::string GetGameFolderName() { return gameFolder_; }

  // The display host's view of the handler.
  uint32_t GetWidth() const override { return configuredWidth; }
  uint32_t GetHeight() const override { return configuredHeight; }
  bool ChangeDesktopResolution(uint32_t width, uint32_t height, uint32_t bits) override {
    return ChangeDesktopMode(width, height, bits);
  }
  bool RestoreDesktopResolution() override { return RestoreDesktopMode(); }

  bool IsDesktopWide() const { return desktopWide; }
  bool IsGameAreaWide() const { return gameAreaWide; }
  const std::string& GetTitle() const { return title_; }

  // The handler of the running program (the window procedure reads it); none after
  // RequestQuit.
  static WindowHandler* Instance();
  // What the input devices and panels ask of the running handler (the application passes it
  // on): whether it is active (true without one), the system cursor over its window in
  // screen fractions (false without one), and its view rectangle (the whole screen without
  // one).
  static bool IsCurrentActive();
  static bool GetCurrentCursor(Vec2* position);
  static void GetCurrentViewRect(float* x0, float* y0, float* x1, float* y1);

  uint32_t currentWidth = 0;  // the back buffer in use
  uint32_t currentHeight = 0;
  uint32_t configuredWidth = 0;  // the size the window was made for
  uint32_t configuredHeight = 0;
  int32_t windowX = 0;  // the client area's top-left on the screen
  int32_t windowY = 0;
  bool sleeping = false;
  bool quit = false;
  bool fullScreen = false;
  bool modeIsDesktop = false;
  bool desktopChanged = false;
  // Keys are taken only while set. The main thread's focus changes write it while a loading
  // task's worker reads it to draw the loading screen.
  RelaxedAtomic<bool> active = false;
  Vec2 mousePosition;   // the game area, 0..1
  int32_t mousePixelX = 0, mousePixelY = 0;
  bool mouseInside = true;

 protected:
  static void SetInstance(WindowHandler* handler);

  std::string className_;
  std::string title_;
  std::string gameFolder_;
};

// How much a window fitted to a small desktop was shrunk (1 while it was not).
struct WindowScaleValues {
  float x = 1.0f;
  float y = 1.0f;
};
extern WindowScaleValues WindowScale;

// True when width / height is above 1.5 (exactly 1.5 is not wide).
bool IsWideAspect(float ratio);

class WindowHandlerWin32 : public WindowHandler {
 public:
  struct CursorData {
    HCURSOR cursor = nullptr;
    std::string file;
  };

  // Reads the desktop's current mode and decides whether the desktop is wide; width and
  // height are the game area's (what CreateGameWindow makes).
  WindowHandlerWin32(uint32_t width, uint32_t height, std::string gameFolder = "");
  ~WindowHandlerWin32() override;

  bool Create(const std::string& className, const std::string& title, int x, int y, int width,
              int height) override;
  // Create with the title as class name and the game area's size; headless makes a window
  // record without a display window (tests, tools).
  bool CreateGameWindow(const std::string& title, bool headless = false);
  void DestroyGameWindow();
  bool InitGraphics() override;
  bool RequestQuit() override;
  bool OnFocusGained() override;
  bool PumpMessages(float frameTime) override;
  void ApplyDisplayMode() override;
  void GetFrameSize(int* width, int* height) override;
  bool Minimize() override;
  bool Restore() override;
  void EnterFullScreen(int width, int height) override;
  void EnterWindowed(int width, int height) override;
  std::string GetOSLanguage() override;
  std::string GetSaveFolder() override;
  bool SetCursorFile(const std::string& fileName) override;
  bool QueryDesktopMode(uint32_t* width, uint32_t* height, uint32_t* depth) override;
  bool ChangeDesktopMode(uint32_t width, uint32_t height, uint32_t depth) override;
  bool RestoreDesktopMode() override;
  bool DetectWideScreen() override;
  void SetTitleW(const std::u16string& title) override;
  void SetTitle(const std::string& title) override;

  virtual bool OnFileDropped(const std::string& /*fileName*/) { return true; }
  virtual bool FitsWindowToDesktop() { return false; }
  virtual bool FitWindowToDesktop(int* width, int* height, int desktopWidth, int desktopHeight);
  virtual bool OnCloseRequest(WPARAM, LPARAM) { return RequestQuit(); }
  virtual bool ConfirmsQuit() { return false; }
  // The window class's large and small icons: the system's application and logo icons.
  virtual HICON GetIcon();
  virtual HICON GetSmallIcon();

  // The class procedure: the running handler's WindowProc, or the default procedure once
  // none runs.
  static LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Client pixels to game-area fractions (the letter-box bars lie outside 0..1), through
  // the real client area and the game area drawn into it.
  Vec2 ToNormalized(int x, int y);
  void UpdateClientRect();
  void ReportLastError();

  const num::NamedSet<CursorData*>& GetCursorFiles() const { return cursorFiles_; }

  HWND window = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT clientRect{0, 0, 0, 0};
  bool suspendedByPower = false;
  bool trackingMouseLeave = false;

 private:
  void OnMouseMove(LPARAM lParam);
  void TrackMouseLeave();
  void OnMouseLeave();

  num::NamedSet<CursorData*> cursorFiles_;
  bool headless_ = false;
  // The queued message PumpMessages hands the window procedure: a key-down's translation
  // needs the whole message (its time too) to find the text typed with it.
  MSG pumped_{};
};

// Client pixels (x, y) to game-area fractions: through the back buffer as the device
// presents it into a client area of that size (scaled to fit, centred), then through the
// game area between the letter-box bars of the back buffer (offsetX, offsetY wide). The
// bars lie outside 0..1.
Vec2 ClientToGameArea(int clientWidth, int clientHeight, int backWidth, int backHeight,
                      int32_t offsetX, int32_t offsetY, int x, int y);

// The game area's offset inside a back buffer of the display's size, centred; when the
// display is shorter than the game area, the area is shifted only sideways, or not at all
// when both are equally wide or narrow.
void ComputeScreenOffset(int32_t displayWidth, int32_t displayHeight, int32_t gameWidth,
                         int32_t gameHeight, int32_t* x, int32_t* y);
