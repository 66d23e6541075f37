#include "ui/ui_movie_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/avi_image.h"
#include "panel_table_fixture.h"

namespace {

using ui::UIMovieWidget;

// A clip that counts its frame updates.
class MovieFakeAvi : public AVI {
 public:
  bool Update() override {
    ++updates;
    return false;
  }
  bool Bind(uint32_t) override { return true; }
  void UploadFrame() override {}
  bool CreateTexture() override { return true; }
  bool ReleaseTexture() override { return true; }
  int updates = 0;
};

// Makes clips and keeps count of them. As the real device does, it hands back a clip for
// any name: one whose load failed (and so carries no name) for a file it does not know.
class MovieFakeGraphics : public graphics_test::FakeGraphics {
 public:
  AVI* CreateAVI(const std::string& fileName) override {
    created.push_back(fileName);
    auto clip = std::make_unique<MovieFakeAvi>();
    if (fileName == "clip.avi" || fileName == "other.avi") clip->name = fileName;
    clips.push_back(std::move(clip));
    return clips.back().get();
  }
  void DestroyAVI(AVI* avi) override {
    destroyed.push_back(avi->GetName());
    for (auto it = clips.begin(); it != clips.end(); ++it) {
      if (it->get() == avi) {
        clips.erase(it);
        break;
      }
    }
  }
  std::vector<std::unique_ptr<MovieFakeAvi>> clips;
  std::vector<std::string> created;
  std::vector<std::string> destroyed;
};

class MovieWidgetTest : public PanelTableTest {
 protected:
  static constexpr const char* kTable =
      "{ Type = 'movie', Name = 'M', Pos = {0.1, 0.2}, Size = {0.4, 0.3}, Clip = 'clip.avi', "
      "Looping = false }";
  // Made after the fixture's device, so it is the one in use.
  MovieFakeGraphics movieGfx_;
};

TEST_F(MovieWidgetTest, TheSameClipAgainRewindsInsteadOfReopening) {
  auto m = Build<UIMovieWidget>(kTable);
  ASSERT_NE(nullptr, m);
  auto* clip = static_cast<MovieFakeAvi*>(m->GetMovie());
  ASSERT_NE(nullptr, clip);
  EXPECT_FALSE(clip->looping);
  clip->frameIndex = 12;
  // The panel loaded a second time into the same widget.
  m->Load(script::GetGlobal(state_, "Panel"));
  EXPECT_EQ(clip, m->GetMovie());
  EXPECT_EQ(0, clip->frameIndex);
  EXPECT_EQ((std::vector<std::string>{"clip.avi"}), movieGfx_.created);

  m->SetClip("other.avi");
  EXPECT_EQ((std::vector<std::string>{"clip.avi"}), movieGfx_.destroyed);
  // A clip that does not load is given back at once: nothing is left to draw.
  m->SetClip("missing.avi");
  EXPECT_EQ(nullptr, m->GetMovie());
  EXPECT_EQ(3u, movieGfx_.destroyed.size());
  EXPECT_TRUE(movieGfx_.clips.empty());
  movieGfx_.draws.clear();
  ASSERT_TRUE(m->Render(false));
  EXPECT_TRUE(movieGfx_.draws.empty());
}

TEST_F(MovieWidgetTest, DrawsTheFrameOverItsRectangleAndKeepsPlayingWhenHidden) {
  auto m = Build<UIMovieWidget>(kTable);
  ASSERT_NE(nullptr, m);
  auto* clip = static_cast<MovieFakeAvi*>(m->GetMovie());
  ASSERT_TRUE(m->Render(false));
  ASSERT_EQ(1u, movieGfx_.draws.size());
  EXPECT_EQ(clip, movieGfx_.draws[0].texture);
  EXPECT_EQ(6u, movieGfx_.draws[0].vertices.size());

  m->Visible = false;
  EXPECT_TRUE(m->Tick(0.1f));
  EXPECT_EQ(1, clip->updates);
  EXPECT_FALSE(m->Render(false));
  EXPECT_EQ(1u, movieGfx_.draws.size());

  const std::string saved = Saved(*m);
  EXPECT_NE(std::string::npos, saved.find("Clip = \"clip.avi\""));
  EXPECT_NE(std::string::npos, saved.find("Looping = 0"));

  std::unique_ptr<ui::UIWidget> copy(m->Clone());
  auto* clone = dynamic_cast<UIMovieWidget*>(copy.get());
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ(nullptr, clone->GetMovie());
  EXPECT_EQ(std::string::npos, Saved(*clone).find("Clip"));

  m.reset();
  EXPECT_EQ((std::vector<std::string>{"clip.avi"}), movieGfx_.destroyed);
}

}  // namespace
