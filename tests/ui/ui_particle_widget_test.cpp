/*
 * Checks the part2d widget with a particle source installed in fake app services: each system it
 * makes writes its load, emits, ticks, renders and deletion to one shared log, and the tests
 * compare that log in order. SetUp clears the log and installs the source before any Build, so the
 * load during Build is recorded. A camera set on the UI manager decides whether the system
 * renders, and ForceOnTop moves rendering into the overlay pass.
 */
#include "ui/ui_particle_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doubles/fake_app_services.h"
#include "graphics/camera.h"
#include "panel_table_fixture.h"

namespace {

using ui::UIPart2DWidget;

// A function-local static, so the fake systems and the free source function write to one log
// without a fixture pointer.
std::vector<std::string>& ParticleLog() {
  static std::vector<std::string> log;
  return log;
}

class ParticleFakeSystem : public ui::UIWidgetParticles {
 public:
  explicit ParticleFakeSystem(std::string fileName) : file(std::move(fileName)) {}
  ~ParticleFakeSystem() override { ParticleLog().push_back("deleted " + file); }
  const std::string& GetFileName() const override { return file; }
  // Keeps three characters of each x, so 0.2f, printed as 0.200000, logs as 0.2.
  void EmitAlong(float, const Vec2& pos, const Vec2& size) override {
    ParticleLog().push_back("emit " + std::to_string(pos.x).substr(0, 3) + " " +
                            std::to_string(size.x).substr(0, 3));
  }
  void Tick(float) override { ParticleLog().push_back("tick"); }
  void Render() override { ParticleLog().push_back("render " + file); }
  std::string file;
};

// Stands in for loading: 'missing.p2d' yields no system, any other name a fake system logged as
// loaded.
std::unique_ptr<ui::UIWidgetParticles> ParticleFakeSource(const std::string& file) {
  if (file == "missing.p2d") return nullptr;
  ParticleLog().push_back("load " + file);
  return std::make_unique<ParticleFakeSystem>(file);
}

// Only its presence matters to the widget.
class ParticleTestCamera : public camera::AbstractCamera {
 public:
  ParticleTestCamera()
      : AbstractCamera(math::Vec3(0, 0, -1), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0), 1.0f, 1.0f,
                       Vec2(1.0f, 10.0f)) {}
  bool Begin() override { return true; }
  bool End() override { return true; }
};

class ParticleWidgetTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    ParticleLog().clear();
    // Installed after the base SetUp and before any Build, so each widget's Partsys key goes
    // through this source.
    services_.widgetParticles = &ParticleFakeSource;
  }
  std::unique_ptr<UIPart2DWidget> Make(const std::string& keys) {
    return Build<UIPart2DWidget>(
        "{ Type = 'part2d', Name = 'P', Pos = {0.2, 0.1}, Size = {0.3, 0.3}, Partsys = 'a.p2d', " +
        keys + " }");
  }
  ParticleTestCamera camera_;
  ui::FakeAppServices services_;
};

TEST_F(ParticleWidgetTest, HiddenWidgetsKeepTickingAndNothingDrawsWithoutACamera) {
  auto p = Make("");
  ASSERT_NE(nullptr, p);
  p->Visible = false;
  EXPECT_TRUE(p->Tick(0.1f));
  // The system loads at Build; the first Tick emits along the widget's rectangle (x 0.2, width
  // 0.3) and then ticks the system, hidden or not.
  EXPECT_EQ((std::vector<std::string>{"load a.p2d", "emit 0.2 0.3", "tick"}), ParticleLog());
  ParticleLog().clear();
  EXPECT_FALSE(p->Render(false));
  EXPECT_FALSE(p->Render(true));  // the force flag is not considered
  p->Visible = true;
  // Visible but without a camera: Render returns true yet the system is not drawn.
  EXPECT_TRUE(p->Render(false));
  EXPECT_TRUE(ParticleLog().empty());

  // With a camera, the two calls together draw the system once.
  ui::UIManager::Instance().camera = &camera_;
  EXPECT_TRUE(p->Render(false));
  p->RenderOverlay();
  EXPECT_EQ((std::vector<std::string>{"render a.p2d"}), ParticleLog());
}

TEST_F(ParticleWidgetTest, ForceOnTopDrawsInTheOverlayPassOnly) {
  ui::UIManager::Instance().camera = &camera_;
  auto p = Make("ForceOnTop = true");
  ASSERT_NE(nullptr, p);
  ParticleLog().clear();
  p->Render(false);
  EXPECT_TRUE(ParticleLog().empty());
  p->RenderOverlay();
  EXPECT_EQ((std::vector<std::string>{"render a.p2d"}), ParticleLog());
  ParticleLog().clear();
  // An inactive widget draws nothing in the overlay pass either.
  p->Active = false;
  p->RenderOverlay();
  EXPECT_TRUE(ParticleLog().empty());
}

TEST_F(ParticleWidgetTest, SettingTheSameFileOnlyWarnsAndClonesHaveNoSystem) {
  auto p = Make("ForceOnTop = true");
  ASSERT_NE(nullptr, p);
  // Naming the file already loaded neither reloads nor deletes it; the log still holds the single
  // load.
  p->SetPartsys("a.p2d");
  EXPECT_EQ((std::vector<std::string>{"load a.p2d"}), ParticleLog());
  const std::string saved = Saved(*p);
  EXPECT_NE(std::string::npos, saved.find("Partsys = \"a.p2d\""));
  EXPECT_NE(std::string::npos, saved.find("ForceOnTop = 1"));

  std::unique_ptr<ui::UIWidget> copy(p->Clone());
  auto* clone = dynamic_cast<UIPart2DWidget*>(copy.get());
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ(nullptr, clone->GetSystem());

  // A file that fails to load still deletes the old system and leaves none in its place.
  p->SetPartsys("missing.p2d");
  EXPECT_EQ(nullptr, p->GetSystem());
  EXPECT_EQ("deleted a.p2d", ParticleLog().back());
}

}  // namespace
