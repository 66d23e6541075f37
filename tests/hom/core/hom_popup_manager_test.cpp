// The popup manager's overlay list (ordering, blocking, closing), its input chains, the
// overlay base's animations, the dialog overlay, and registered popups and the container.
#include "hom/core/hom_popup_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "doubles/fake_content.h"
#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using hom::HOMOverlay;
using hom::HOMPopupManager;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

// A transition that lasts `remaining` seconds ("fast": 0.1, anything else: 1.0).
struct PmFakeAnim : hom::HOMOverlayAnim {
  // remaining drops by dt each update; finishNow, from the base animation, sends it straight to
  // -1.
  explicit PmFakeAnim(float seconds) : remaining(seconds) {}
  void Start() override {}
  void Update(float dt) override { remaining = finishNow ? -1.0f : remaining - dt; }
  float GetRemaining() const override { return remaining; }
  float remaining;
};

// Empty or "unknown" names yield no animation; "fast" lasts 0.1 s and any other name, such as
// "slow", lasts 1 s.
hom::HOMOverlayAnim* PmMakeAnim(const std::string& name, HOMOverlay*) {
  if (name.empty() || name == "unknown") return nullptr;
  return new PmFakeAnim(name == "fast" ? 0.1f : 1.0f);
}

// Deletions and renders in the order they happen, read by the tests.
std::vector<std::string>* g_pmLog = nullptr;

// Test overlay that logs its deletion and each render, and counts updates with a positive dt so a
// test can tell whether it was animated in that frame.
class PmOverlay : public HOMOverlay {
 public:
  explicit PmOverlay(const std::string& n, bool letsBelowRun = false)
      : HOMOverlay(n, nullptr), letsBelow(letsBelowRun) {}
  ~PmOverlay() override {
    if (g_pmLog) g_pmLog->push_back("deleted " + name);
  }
  bool LetsBelowRun() override { return letsBelow; }
  void UpdateAnims(float dt) override {
    HOMOverlay::UpdateAnims(dt);
    if (dt > 0.0f) ++frames;
  }
  void Render(const Vec2&, float) override {
    if (g_pmLog) g_pmLog->push_back("render " + name);
  }
  // Returns takesHint, so tests choose which overlay takes a hint.
  bool OnHint(int32_t) override { return takesHint; }

  bool letsBelow;
  bool takesHint = true;
  int frames = 0;
};

class HOMPopupManagerTest : public ::testing::Test {
 protected:
  // Copies the demo's about.ui into a temporary ui folder next to a minimal plain.ui, then makes
  // that folder the working folder so panels load from it.
  void SetUp() override {
    g_pmLog = &log_;
    content_.overlayAnim = &PmMakeAnim;
    ui_.Reset();
    std::filesystem::create_directories(dir_.File("ui"));
    // The demo's own About panel.
    dir_.Write("ui/about.ui",
               TempDir::Read(std::string(VANTOR_TEST_DATA) + "/../../data/ui/about.ui"));
    dir_.Write("ui/plain.ui", R"(Panel = { Name = "plain" })");
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
  }
  // Resets every singleton so overlays and popups from one test never reach the next.
  void TearDown() override {
    HOMPopupManager::ResetInstance();
    hom::HOMPopupContainer::ResetInstance();
    gameflow::UIPopupManager::Instance().Reset();
    ui_.Reset();
    g_pmLog = nullptr;
  }

  PmOverlay* Add(const std::string& name, bool modal, bool letsBelow = false,
                 const std::string& open = "", const std::string& close = "") {
    // The manager takes the overlay and deletes it later, as the "deleted" lines in the log show.
    auto* o = new PmOverlay(name, letsBelow);
    pm_.AddOverlay(o, modal, open, close, "");
    return o;
  }
  // Names in list order, topmost first.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : pm_.GetOverlays()) out.push_back(e.overlay->name);
    return out;
  }

  HOMPopupManager& pm_ = HOMPopupManager::Instance();
  ui::UIManager& ui_ = ui::UIManager::Instance();
  test_doubles::FakeContent content_;
  std::vector<std::string> log_;
  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> folder_;
  graphics_test::FakeGraphics gfx_;
  DebugCapture capture_;
};

TEST_F(HOMPopupManagerTest, TwoNonModalOverlaysOpenOneAfterTheOther) {
  PmOverlay* a = Add("a", false);
  PmOverlay* b = Add("b", false);
  // overlayCount already counts both overlays while they are still waiting to be inserted.
  EXPECT_EQ(2, pm_.overlayCount);
  pm_.Update(0.0f);  // dt 0: nothing is inserted
  EXPECT_TRUE(pm_.GetOverlays().empty());
  pm_.Update(0.1f);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), Names());
  EXPECT_TRUE(a->opened);
  // a does not let the overlays below it run, so b stays unopened under it.
  EXPECT_FALSE(b->opened);
  pm_.Update(0.1f);
  EXPECT_EQ(1, a->frames);
  EXPECT_EQ(0, b->frames);  // held back below a
  EXPECT_FALSE(b->opened);
  a->done = true;
  // With no closing transition, a is deleted in the same update in which it closes.
  pm_.Update(0.1f);  // a closes (no transition: at once) and leaves
  EXPECT_EQ((std::vector<std::string>{"deleted a"}), log_);
  pm_.Update(0.1f);
  EXPECT_TRUE(b->opened);
  EXPECT_EQ(1, b->frames);
}

std::vector<std::string>* g_pmDumpLines = nullptr;
bool PmDumpLine(const char* line) {
  if (g_pmDumpLines) g_pmDumpLines->push_back(line);
  return true;
}

TEST_F(HOMPopupManagerTest, DebugDumpListsEachOverlayByItsType) {
  const int32_t types[] = {HOMOverlay::kMinigame, HOMOverlay::kDialog, HOMOverlay::kStory,
                           HOMOverlay::kTutorial, 99};
  // Letting the overlays below run makes all five open in one update; 99 is a type the dump does
  // not know.
  for (int32_t type : types) Add("o" + std::to_string(type), false, true)->type = type;
  pm_.Update(0.1f);
  ASSERT_EQ(pm_.GetOverlays().size(), 5u);

  std::vector<std::string> lines;
  g_pmDumpLines = &lines;
  Log& log = Log::Instance();
  const Log::LineCallback callback = log.lineCallback;
  const uint32_t mask = log.outputMask[MSG_COMMENT];
  const bool decorate = log.decorate;
  log.lineCallback = &PmDumpLine;
  // Comment messages are routed to the callback as well, since the dump writes its lines as
  // comments.
  log.outputMask[MSG_COMMENT] |= LOG_OUT_CALLBACK;
  log.decorate = false;
  pm_.DebugDump();
  log.lineCallback = callback;
  log.outputMask[MSG_COMMENT] = mask;
  log.decorate = decorate;
  g_pmDumpLines = nullptr;

  std::vector<std::string> kept;
  for (std::string line : lines) {
    // The callback gets each line with its ending.
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    if (line.find("OVERLAY") != std::string::npos) kept.push_back(line);
  }
  EXPECT_EQ(kept, (std::vector<std::string>{
                      " START OVERLAY DEBUG INFO", "ACTIVE OVERLAYS : 5",
                      "OVERLAY TYPE : Minigame", "OVERLAY TYPE : Dialog", "OVERLAY TYPE : Story",
                      "OVERLAY TYPE : Tutorial", "OVERLAY TYPE : Unknown"}));
}

TEST_F(HOMPopupManagerTest, AnOverlayThatLetsBelowRunDoesNotHoldTheNextBack) {
  // Both overlays let the ones below them run, so both open and both animate, and activityCount
  // counts both.
  PmOverlay* a = Add("a", false, true);
  PmOverlay* b = Add("b", false, true);
  pm_.Update(0.1f);
  EXPECT_TRUE(a->opened);
  EXPECT_TRUE(b->opened);
  pm_.Update(0.1f);
  EXPECT_EQ(1, a->frames);
  EXPECT_EQ(1, b->frames);
  EXPECT_EQ(2, pm_.activityCount);
}

TEST_F(HOMPopupManagerTest, AModalOverlayGoesOnTopAndFreezesTheOneBelow) {
  PmOverlay* below = Add("below", false);
  pm_.Update(0.1f);
  pm_.Update(0.1f);
  // Opens with the 1 s "slow" transition and goes to the top, above the open overlay.
  PmOverlay* modal = Add("modal", true, false, "slow");
  pm_.Update(0.1f);
  EXPECT_EQ((std::vector<std::string>{"modal", "below"}), Names());
  EXPECT_TRUE(modal->opened);
  EXPECT_TRUE(modal->inTransition);
  int frozenAt = below->frames;
  pm_.Update(0.1f);
  pm_.Update(0.1f);
  // The overlay below gets no frames while the modal one sits on top.
  EXPECT_EQ(frozenAt, below->frames);
  EXPECT_TRUE(pm_.anyTransitioning);

  // A click finishes the transition at once; a key is swallowed without finishing it.
  EXPECT_TRUE(pm_.OnKey(input::KeyRecord()));
  EXPECT_TRUE(modal->inTransition);
  // The click asks the animation to finish; the next update takes it to -1 and ends the
  // transition.
  EXPECT_TRUE(pm_.OnMouseUp(Vec2(0.5f, 0.5f), false));
  pm_.Update(0.1f);
  EXPECT_FALSE(modal->inTransition);

  modal->done = true;
  pm_.Update(0.1f);
  // One update closes the finished modal overlay and the next one removes it.
  pm_.Update(0.1f);
  EXPECT_EQ((std::vector<std::string>{"below"}), Names());
  pm_.Update(0.1f);
  EXPECT_GT(below->frames, frozenAt);
}

// 0.1 s of transition minus a 0.1 s frame leaves exactly 0, which still counts as running; 0.01 s
// more makes it negative and ends it.
TEST_F(HOMPopupManagerTest, TransitionEndsOnlyBelowZero) {
  PmOverlay* o = Add("o", true, false, "fast");
  pm_.Update(0.1f);  // opened: the transition starts with 0.1 s
  EXPECT_TRUE(o->inTransition);
  pm_.Update(0.1f);  // exactly 0 left: still running
  EXPECT_TRUE(o->inTransition);
  pm_.Update(0.01f);
  EXPECT_FALSE(o->inTransition);
}

TEST_F(HOMPopupManagerTest, InputChainsWalkFromTheTop) {
  PmOverlay* low = Add("low", false, true);
  PmOverlay* top = Add("top", true);
  EXPECT_TRUE(pm_.OnHint(0));  // pending entries swallow everything
  pm_.Update(0.1f);
  EXPECT_FALSE(pm_.OnKey(input::KeyRecord()));  // keys pass by default
  top->takesHint = false;
  low->takesHint = false;
  EXPECT_FALSE(pm_.OnHint(0));
  low->takesHint = true;
  EXPECT_TRUE(pm_.OnHint(0));
  top->visible = false;
  // With top hidden, the sparkle is still taken.
  EXPECT_TRUE(pm_.OnSparkle());
  // An empty name and type -1 match any overlay, so the first match is the topmost one.
  EXPECT_EQ(top, pm_.FindOverlay("", -1, nullptr));
  EXPECT_EQ(low, pm_.FindOverlay("low", -1, nullptr));
  EXPECT_EQ(nullptr, pm_.FindOverlay("low", HOMOverlay::kDialog, nullptr));
  // Passing low as the third argument still yields top.
  EXPECT_EQ(top, pm_.FindOverlay("", -1, low));
  EXPECT_TRUE(pm_.IsOverlayOpen("top", true));
  EXPECT_TRUE(pm_.IsPausing());
}

// The base overlay takes hints and sparkles, so nothing reaches the room below it, and lets
// keys pass; an overlay that replaces all closes it at once, without its closing transition.
TEST_F(HOMPopupManagerTest, BaseOverlayTakesHintsAndAReplacingOneClosesItAtOnce) {
  // Overlay that keeps the base input handling and differs only in whether it replaces all the
  // others.
  struct Plain : HOMOverlay {
    Plain(const std::string& n, bool replaces) : HOMOverlay(n, nullptr), replacesAll(replaces) {}
    ~Plain() override {
      if (g_pmLog) g_pmLog->push_back("deleted " + name);
    }
    bool ReplacesAll() override { return replacesAll; }
    void Render(const Vec2&, float) override {}
    bool replacesAll;
  };
  // "old" has the 1 s "slow" closing transition.
  pm_.AddOverlay(new Plain("old", false), false, "", "slow", "");
  pm_.Update(0.1f);
  ASSERT_EQ(Names(), std::vector<std::string>{"old"});
  // Both hint modes, 0 and 1, are taken by the base overlay.
  for (int32_t mode : {0, 1}) EXPECT_TRUE(pm_.OnHint(mode)) << mode;
  EXPECT_TRUE(pm_.OnSparkle());
  EXPECT_FALSE(pm_.OnKey(input::KeyRecord()));

  pm_.AddOverlay(new Plain("new", true), false, "", "", "");
  pm_.Update(0.1f);
  EXPECT_EQ(pm_.FindOverlay("old", -1, nullptr), nullptr) << "closed at once";
  pm_.Update(0.1f);  // a one-second closing transition would still be playing
  EXPECT_EQ(Names(), std::vector<std::string>{"new"});
  EXPECT_EQ(log_, std::vector<std::string>{"deleted old"});
}

TEST_F(HOMPopupManagerTest, RenderDrawsFromTheLowestCoveringOverlayUp) {
  // An overlay that covers what lies below it, so drawing starts with it and skips the overlay
  // underneath.
  struct Cover : PmOverlay {
    using PmOverlay::PmOverlay;
    bool CoversBelow() override { return true; }
  };
  // Each overlay is modal and lets below run, so all three stay in the list at once.
  pm_.AddOverlay(new PmOverlay("bottom", true), true, "", "", "");
  pm_.Update(0.1f);
  pm_.AddOverlay(new Cover("cover"), true, "", "", "");
  pm_.Update(0.1f);
  pm_.AddOverlay(new PmOverlay("top", true), true, "", "", "");
  pm_.Update(0.1f);
  log_.clear();
  pm_.RenderOverlays(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ((std::vector<std::string>{"render cover", "render top"}), log_);
  EXPECT_FALSE(pm_.AllOverlaysShowRoom());
}

TEST_F(HOMPopupManagerTest, CloseAllAnimatedLeavesTransitionsAloneAndPlainDeletes) {
  // busy is still in its opening transition, while idle opens at once and has a slow closing
  // transition.
  PmOverlay* busy = Add("busy", true, false, "slow", "slow");
  PmOverlay* idle = Add("idle", false, true, "", "slow");
  pm_.Update(0.1f);
  ASSERT_TRUE(busy->inTransition);
  ASSERT_TRUE(idle->opened);
  int closings = 0;
  // this is the registration key, removed at the end, so the lambda writing to the local closings
  // is not called once the test returns.
  pm_.closing.Register(
      this, [](HOMOverlay*, void* user) { ++*static_cast<int*>(user); }, &closings);
  pm_.CloseAll(true);
  // The closing signal fires once, and busy, still opening, is not closed.
  EXPECT_EQ(1, closings);
  EXPECT_FALSE(busy->closed);
  EXPECT_TRUE(idle->inTransition);  // its closing transition runs
  EXPECT_EQ(2u, pm_.GetOverlays().size());

  // Without animation both overlays are deleted at once.
  pm_.CloseAll(false);
  EXPECT_TRUE(pm_.GetOverlays().empty());
  EXPECT_EQ(2u, log_.size());
  pm_.closing.Unregister(this);
}

TEST_F(HOMPopupManagerTest, ClosingTransitionsPlayOnceAndTheOverlayLeaves) {
  // Both have the 0.1 s "fast" closing transition.
  PmOverlay* done = Add("done", false, true, "", "fast");
  Add("idle", false, true, "", "fast");
  pm_.Update(0.1f);
  done->done = true;
  pm_.Update(0.1f);
  EXPECT_TRUE(done->inTransition);
  pm_.CloseAll(true);  // the idle one starts its closing transition too
  // Half a second of updates outlasts both 0.1 s closing transitions.
  for (int i = 0; i < 5; ++i) pm_.Update(0.1f);
  EXPECT_TRUE(pm_.GetOverlays().empty());
  // Sorted, since the order of the two deletions is not what the test checks.
  std::sort(log_.begin(), log_.end());
  EXPECT_EQ((std::vector<std::string>{"deleted done", "deleted idle"}), log_);
}

TEST_F(HOMPopupManagerTest, CloseAllFromAnOverlayCallbackDeletesAfterTheWalk) {
  struct Closer : PmOverlay {
    using PmOverlay::PmOverlay;
    void UpdateAnims(float dt) override {
      PmOverlay::UpdateAnims(dt);
      // Once opened, each update with a positive dt empties the whole list from inside the
      // manager's own walk.
      if (dt > 0.0f && opened) HOMPopupManager::Instance().CloseAll(false);
    }
  };
  auto* closer = new Closer("closer", true);
  pm_.AddOverlay(closer, false, "", "", "");
  Add("other", false, true);
  pm_.Update(0.1f);
  pm_.Update(0.1f);  // the first overlay's update empties the list; the walk goes on safely
  EXPECT_TRUE(pm_.GetOverlays().empty());
  EXPECT_EQ(2u, log_.size());
}

TEST_F(HOMPopupManagerTest, UnknownAnimationsOpenAndCloseWithout) {
  PmOverlay* o = Add("o", true, false, "unknown", "unknown");
  pm_.Update(0.1f);
  // With no animation made, the overlay opens without a transition.
  EXPECT_TRUE(o->opened);
  EXPECT_FALSE(o->inTransition);
  o->Close("unknown");
  // With no closing animation either, Close closes at once.
  EXPECT_TRUE(o->closed);
}

TEST_F(HOMPopupManagerTest, PopupNamesComeFromThePath) {
  struct Case {
    const char* path;
    const char* name;
  };
  // Only a path with both the "ui/" prefix and the ".ui" extension is shortened; a subfolder stays
  // in the name, and any other path is kept whole.
  for (const Case& c : {Case{"ui/buy_furniture.ui", "buy_furniture"}, Case{"plain", "plain"},
                        Case{"/ui/x.ui", "/ui/x.ui"}, Case{"ui/noext", "ui/noext"},
                        Case{"a.b/c", "a.b/c"}, Case{"ui/sub/deep.ui", "sub/deep"}}) {
    EXPECT_EQ(c.name, HOMPopupManager::PopupNameOf(c.path)) << c.path;
  }
}

TEST_F(HOMPopupManagerTest, OpenPopupsCountAndSwallowInput) {
  int opens = 0;
  // Static, because the captureless lambda below cannot reach a local variable.
  static int* s_opens = nullptr;
  s_opens = &opens;
  gameflow::UIPopup* p = pm_.RegisterPopup(
      "ui/plain.ui", nullptr, [](gameflow::UIPopup*, uintptr_t) { ++*s_opens; }, nullptr, 0);
  ASSERT_NE(nullptr, p);
  // Registering the same path again returns the first popup and adds no second entry to the order.
  EXPECT_EQ(p, pm_.RegisterPopup("ui/plain.ui", nullptr, nullptr, nullptr, 7));
  EXPECT_EQ(1u, pm_.GetPopupOrder().size());
  PmOverlay* o = Add("o", true);
  pm_.Update(0.1f);
  // The popup is opened by the name PopupNameOf gives its path, and the open callback runs once.
  ASSERT_NE(nullptr, pm_.OpenPopup("plain", false, false));
  EXPECT_EQ(1, opens);
  EXPECT_FALSE(pm_.IsNoPopupOpen());
  o->takesHint = false;
  EXPECT_TRUE(pm_.OnHint(0));  // swallowed by the open popup
  gameflow::UIPopupManager::Instance().Tick(0.1f);
  int before = o->frames;
  pm_.Update(0.1f);
  EXPECT_EQ(before, o->frames);  // overlays do not animate under a popup
  EXPECT_TRUE(pm_.IsPausing());
  s_opens = nullptr;
}

// A popup of the container: counts its preparations and answers a set result.
class PmPopup : public hom::HOMUIPopup {
 public:
  PmPopup(const std::string& n, bool show) : name_(n), show_(show) {}
  std::string GetPanelName() override { return name_; }
  // Counts setups, so a test can tell whether the container loaded the panel.
  void SetupPanel(ui::UIWidget*) override { ++setups; }
  bool Prepare(bool, bool) override {
    ++prepares;
    return show_;
  }
  int setups = 0;
  int prepares = 0;

 private:
  std::string name_;
  bool show_;
};

TEST_F(HOMPopupManagerTest, ContainerKeepsTheFirstPopupAndShowsByName) {
  hom::HOMPopupContainer& box = hom::HOMPopupContainer::Instance();
  std::unique_ptr<hom::HOMUIPopup> first = std::make_unique<PmPopup>("about", true);
  auto* about = static_cast<PmPopup*>(first.get());
  // Add takes the popup out of the caller's pointer, which is left null.
  ASSERT_TRUE(box.Add(first));
  EXPECT_EQ(nullptr, first);
  std::unique_ptr<hom::HOMUIPopup> twin = std::make_unique<PmPopup>("about", true);
  // A second popup with the same panel name is refused.
  EXPECT_FALSE(box.Add(twin));
  ASSERT_NE(nullptr, twin);  // stays with the caller, never loaded
  EXPECT_EQ(0, static_cast<PmPopup*>(twin.get())->setups);
  EXPECT_EQ(1, about->setups);
  // The close button is found in the demo's about panel during setup.
  ASSERT_NE(nullptr, about->closeButton);

  box.Show("about", false, false);
  // Show prepares the popup, and a true answer lets it show after the next tick.
  EXPECT_EQ(1, about->prepares);
  gameflow::UIPopupManager::Instance().Tick(0.1f);
  ASSERT_TRUE(about->IsPanelVisible());
  box.Show("about", false, false);  // already visible: not prepared again
  EXPECT_EQ(1, about->prepares);
  about->closeButton->FireEvent(14);  // the close button hides it
  gameflow::UIPopupManager::Instance().Tick(0.1f);
  EXPECT_FALSE(about->IsPanelVisible());
}

TEST_F(HOMPopupManagerTest, PopupThatDeclinesShowsNothingAndMissingPanelsAreReported) {
  hom::HOMPopupContainer& box = hom::HOMPopupContainer::Instance();
  std::unique_ptr<hom::HOMUIPopup> shy = std::make_unique<PmPopup>("plain", false);
  auto* raw = static_cast<PmPopup*>(shy.get());
  box.Add(shy);
  box.Show("plain", false, false);
  // Prepare answered false, so nothing opens in either manager.
  EXPECT_EQ(1, raw->prepares);
  EXPECT_EQ(0, pm_.openPopupCount);
  EXPECT_EQ(0, gameflow::UIPopupManager::Instance().CountActivePopups(true));
  EXPECT_EQ(nullptr, raw->closeButton);  // a panel without close button is fine

  std::unique_ptr<hom::HOMUIPopup> ghost = std::make_unique<PmPopup>("ghost", true);
  auto* g = static_cast<PmPopup*>(ghost.get());
  box.Add(ghost);
  // No "ghost" panel exists, so SetupPanel is never called and the error below is logged.
  EXPECT_EQ(0, g->setups);
  EXPECT_NE(std::string::npos,
            capture_.text().find("ERROR!! Popup ghost does not have a valid panel!!"));
}

}  // namespace
