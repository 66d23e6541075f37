// Layouts: the file text, loading rules, queries, and layered items on a bare room.
#include "hom/room/hom_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/fake_graphics.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "item_fixture.h"
#include "script/write_lua.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace hom_layout_test {

// Positions pass through float arithmetic and text, so they are compared within 1e-5.
void ExpectNear(const Vec2& expected, const Vec2& got) {
  EXPECT_NEAR(expected.x, got.x, 1e-5f);
  EXPECT_NEAR(expected.y, got.y, 1e-5f);
}
using hom::HOMItem;
using hom::HOMLayout;
using hom::HOMPath;
using hom::HOMRoom;
using hom::HOMWaypoint;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

// Each test runs in a fresh temporary folder with a "layouts" subfolder, so relative Save and Load
// paths land there and the log is captured. Items listed in room_ are cleared before the room
// goes.
class HOMLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.File("layouts"));
  }
  ~HOMLayoutTest() override { room_.Items.Clear(); }

  // An item of the fixture's room, not listed in it, at pos of size (screen fractions).
  std::unique_ptr<item_test::TestItem> Item(const Vec2& pos, const Vec2& size = Vec2(0.1f, 0.1f)) {
    // The item refers to room_ but is not added to its item list. The position is the top-left
    // corner, as the volume cases show.
    auto item = std::make_unique<item_test::TestItem>(&room_);
    item->Init("thing", "", 0, 0, 0, 0, 0, "");
    item->SetSize(size);
    item->SetPosition(pos, true);
    return item;
  }

  // Always uses layouts/t.lua, so log messages name that path.
  bool LoadText(HOMLayout& layout, const std::string& text) {
    dir_.Write("layouts/t.lua", text);
    return layout.Load("layouts/t.lua");
  }

  TempDir dir_;
  // Declared after dir_, so the folder exists before it becomes the working folder.
  ScopedWorkingFolder cwd_{dir_.path()};
  DebugCapture log_;
  hom::HOMRoom room_;
};

// The exact text Save writes. Floats have six decimals and links use UIDs. Volume corners are
// stored as min and max, and a one-point path is left out.
constexpr const char* kGolden =
    "Waypoints = \n"
    "{ \n"
    "   { \n"
    "      UID = 1,\n"
    "      Pos = { 0.250000, 0.500000 },\n"
    "      Type = 2,\n"
    "      Rot = 90.000000,\n"
    "      Layer = -1,\n"
    "      Alignment = 0,\n"
    "   }, \n"
    "   { \n"
    "      UID = 2,\n"
    "      Pos = { 0.750000, 0.500000 },\n"
    "      Type = 0,\n"
    "      Rot = 0.000000,\n"
    "      Layer = 5,\n"
    "      Alignment = 1,\n"
    "   }, \n"
    "}\n"
    "\n"
    "Links = \n"
    "{ \n"
    "   { \n"
    "      LinkFrom = 2,\n"
    "      LinkTo = 1,\n"
    "   }, \n"
    "}\n"
    "\n"
    "Paths = \n"
    "{ \n"
    "   { \n"
    "      1,\n"
    "      2,\n"
    "   }, \n"
    "}\n"
    "\n"
    "Volumes = \n"
    "{ \n"
    "   { \n"
    "      From = { 0.100000, 0.200000 },\n"
    "      To = { 0.800000, 0.600000 },\n"
    "      Type = 3,\n"
    "   }, \n"
    "}\n"
    "\n";

TEST_F(HOMLayoutTest, SavesTheExactTextAndReadsItBack) {
  {
    HOMLayout layout(nullptr, false);
    // Arguments are position, type, rotation and layer, as the golden text shows. UIDs are handed
    // out 1, 2 in order.
    HOMWaypoint* a = layout.AddWaypoint(Vec2(0.25f, 0.5f), 2, 90.0f, -1);
    HOMWaypoint* b = layout.AddWaypoint(Vec2(0.75f, 0.5f), 0, 0.0f, 5);
    b->Alignment = HOMWaypoint::kAlignBottomCenter;
    // Written as LinkFrom 2, LinkTo 1, keeping the order given.
    layout.AddLink(b, a);
    layout.CreatePath(a)->AddPoint(b);
    layout.CreatePath(b);  // one point: not written
    // Corners are given swapped and saved as From (0.1, 0.2) and To (0.8, 0.6).
    layout.AddVolume(Vec2(0.8f, 0.2f), Vec2(0.1f, 0.6f), 3);
    ASSERT_TRUE(layout.Save("layouts/golden.lua"));
    // A successful Save records the path as the layout's name.
    EXPECT_EQ("layouts/golden.lua", layout.name);
  }
  EXPECT_EQ(kGolden, TempDir::Read(dir_.File("layouts/golden.lua")));

  HOMLayout back(nullptr, false);
  ASSERT_TRUE(back.Load("layouts/golden.lua"));
  ASSERT_EQ(2u, back.Waypoints().size());
  // The counter takes the highest UID read, here 2.
  EXPECT_EQ(2u, back.uidCounter);
  EXPECT_EQ(-1, back.Waypoints()[0]->Layer);
  EXPECT_EQ(5, back.Waypoints()[1]->Layer);
  EXPECT_EQ(1, back.Waypoints()[1]->Alignment);
  EXPECT_FLOAT_EQ(90.0f, back.Waypoints()[0]->Rot);
  ASSERT_EQ(1u, back.links.size());
  EXPECT_EQ(back.Waypoints()[1], back.links[0]->from);
  ASSERT_EQ(1u, back.paths.size());
  // A loaded path gets a spline with one control point per waypoint.
  ASSERT_NE(nullptr, back.paths[0]->spline);
  EXPECT_EQ(2, back.paths[0]->spline->GetControlPointCount());
  ASSERT_EQ(1u, back.volumes.size());
  // Saving what was read gives the same bytes again.
  ASSERT_TRUE(back.Save("layouts/again.lua"));
  EXPECT_EQ(kGolden, TempDir::Read(dir_.File("layouts/again.lua")));
}

// A missing folder fails to open, so Save answers false, logs, and leaves name empty. /dev/full
// opens but each write fails, and Save still notices. WriteLua reports that failure at Close and
// through HasFailed.
TEST_F(HOMLayoutTest, SaveFailuresAnswerFalse) {
  HOMLayout layout(nullptr, false);
  layout.AddWaypoint(Vec2(0.5f, 0.5f), 0, 0.0f, -1);
  EXPECT_FALSE(layout.Save("missing_folder/x.lua"));
  EXPECT_NE(std::string::npos,
            log_.text().find("Unable to save layout file missing_folder/x.lua!"));
  EXPECT_EQ("", layout.name);
  if (std::filesystem::exists("/dev/full")) {
    log_.clear();
    EXPECT_FALSE(layout.Save("/dev/full"));  // opens, but every write fails
    EXPECT_NE(std::string::npos, log_.text().find("Unable to save layout file /dev/full!"));
    WriteLua writer;
    ASSERT_TRUE(writer.Open("/dev/full"));
    writer.WriteInt("UID", 1);
    EXPECT_FALSE(writer.Close());
    EXPECT_TRUE(writer.HasFailed());
  }
}

// The repository's demo layout must load with these counts and save back byte for byte.
TEST_F(HOMLayoutTest, DemoRoomLayoutReadsAndWritesBackUnchanged) {
  const std::string text =
      TempDir::Read(std::string(VANTOR_TEST_DATA) + "/../../data/layouts/demo_room.lua");
  ASSERT_FALSE(text.empty());
  HOMLayout layout(nullptr, false);
  ASSERT_TRUE(LoadText(layout, text));
  ASSERT_EQ(3u, layout.Waypoints().size());
  EXPECT_EQ(1, layout.Waypoints()[2]->Type);
  EXPECT_EQ(0, layout.Waypoints()[2]->Alignment);
  EXPECT_EQ(1, layout.Waypoints()[0]->Alignment);
  EXPECT_EQ(1u, layout.links.size());
  EXPECT_EQ(1u, layout.paths.size());
  EXPECT_EQ(1u, layout.volumes.size());
  ASSERT_TRUE(layout.Save("layouts/copy.lua"));
  EXPECT_EQ(text, TempDir::Read(dir_.File("layouts/copy.lua")));
}

// Waypoint entries without a UID take their table index, and the 'junk' entry is skipped but
// counted, giving UIDs 1, 7, 4, 9. A Layer of 0 reads as -1. Self-links and links to an unknown
// UID are logged and dropped, while UID 0 is dropped silently. In the path {1, 42, 'x', 4, 1, 9},
// the unknown 42, the 'x' and the second 1 are not kept, and paths left with fewer than two points
// go. A zero-area volume is dropped and swapped corners are ordered.
TEST_F(HOMLayoutTest, LoadAppliesTheFileRules) {
  HOMLayout layout(nullptr, false);
  ASSERT_TRUE(LoadText(layout, R"(
Waypoints = {
  { Pos = { 0.1, 0.1 }, Layer = 0 },
  { UID = 7, Pos = { 0.2, 0.1 }, Layer = 5 },
  'junk',
  { Pos = { 0.3, 0.1 } },
  { UID = 9, Pos = { 0.4, 0.1 } },
}
Links = {
  { LinkFrom = 7, LinkTo = 7 },
  { LinkFrom = 0, LinkTo = 7 },
  { LinkFrom = 1, LinkTo = 42 },
  { LinkFrom = 1, LinkTo = 4 },
}
Paths = { { 7 }, { 7, 7 }, { 1, 42, 'x', 4, 1, 9 }, {} }
Volumes = {
  { From = { 0.5, 0.5 }, To = { 0.5, 0.5 } },
  { From = { 0.8, 0.2 }, To = { 0.1, 0.6 }, Type = 2 },
}
)"));
  const auto& w = layout.Waypoints();
  ASSERT_EQ(4u, w.size());
  EXPECT_EQ(1, w[0]->UID);
  EXPECT_EQ(4, w[2]->UID);  // its index in the table, the skipped element counted
  EXPECT_EQ(-1, w[0]->Layer);
  EXPECT_EQ(5, w[1]->Layer);
  // The counter follows the highest UID, 9, so the next waypoint gets 10.
  EXPECT_EQ(9u, layout.uidCounter);
  EXPECT_EQ(10, layout.AddWaypoint(Vec2(0.0f, 0.0f), 0, 0.0f, -1)->UID);

  ASSERT_EQ(1u, layout.links.size());
  EXPECT_EQ(w[0], layout.links[0]->from);
  EXPECT_EQ(w[2], layout.links[0]->to);
  EXPECT_NE(std::string::npos,
            log_.text().find("Could not load links 7, 7 from layout layouts/t.lua !!!"));
  EXPECT_NE(std::string::npos, log_.text().find("Could not load links 1, 42 from"));
  EXPECT_EQ(std::string::npos, log_.text().find("Could not load links 0"));

  ASSERT_EQ(1u, layout.paths.size());
  ASSERT_EQ(3u, layout.paths[0]->points.size());
  EXPECT_EQ(w[0], layout.paths[0]->points[0]);
  EXPECT_EQ(w[2], layout.paths[0]->points[1]);
  EXPECT_EQ(w[3], layout.paths[0]->points[2]);

  ASSERT_EQ(1u, layout.volumes.size());
  ExpectNear(Vec2(0.1f, 0.2f), layout.volumes[0]->From);
  ExpectNear(Vec2(0.8f, 0.6f), layout.volumes[0]->To);
}

// A failed load still empties the layout and resets the counter.
TEST_F(HOMLayoutTest, MissingFileLeavesTheLayoutCleared) {
  HOMLayout layout(nullptr, false);
  layout.AddWaypoint(Vec2(0.5f, 0.5f), 0, 0.0f, -1);
  EXPECT_FALSE(layout.Load("layouts/none.lua"));
  EXPECT_TRUE(layout.Waypoints().empty());
  EXPECT_EQ(0u, layout.uidCounter);
}

// The two waypoints are 4 pixels apart. With type -1 either matches and the later one is picked,
// while type 1 picks the first. The pick radius is under 15 pixels on an 800-pixel width: 14 hits
// and 15 misses.
TEST_F(HOMLayoutTest, PicksAndFindsWaypoints) {
  HOMLayout layout(nullptr, false);
  HOMWaypoint* first = layout.AddWaypoint(Vec2(0.5f, 0.5f), 1, 0.0f, -1);
  HOMWaypoint* later = layout.AddWaypoint(Vec2(0.505f, 0.5f), 2, 0.0f, -1);
  EXPECT_EQ(later, layout.PickWaypoint(Vec2(0.5f, 0.5f), -1));
  EXPECT_EQ(first, layout.PickWaypoint(Vec2(0.5f, 0.5f), 1));
  // 15 pixels on an 800-pixel screen, strictly.
  EXPECT_EQ(nullptr, layout.PickWaypoint(Vec2(0.5f + 15.0f / 800.0f, 0.5f), 1));
  EXPECT_EQ(first, layout.PickWaypoint(Vec2(0.5f + 14.0f / 800.0f, 0.5f), 1));
  EXPECT_EQ(later, layout.FindNearestWaypoint(Vec2(0.9f, 0.9f), -1));
  EXPECT_EQ(first, layout.FindNearestWaypoint(Vec2(0.9f, 0.9f), 1));
  EXPECT_EQ(nullptr, layout.FindNearestWaypoint(Vec2(0.9f, 0.9f), 3));

  // GetWaypoints fills the vector with waypoints passing the predicate and answers their count.
  std::vector<HOMWaypoint*> found;
  EXPECT_EQ(1, layout.GetWaypoints(found, -1, [](const Vec2& p) { return p.x > 0.501f; }));
  EXPECT_EQ(later, found[0]);

  // Between BeginPass and EndPass, adds and removals are held back. EndPass applies them: first
  // goes and queued is appended.
  layout.waypoints.BeginPass();
  HOMWaypoint* queued = layout.AddWaypoint(Vec2(0.1f, 0.1f), 0, 0.0f, -1);
  EXPECT_TRUE(layout.RemoveWaypoint(first, true));
  EXPECT_EQ(2u, layout.Waypoints().size());  // nothing changes during the walk
  layout.waypoints.EndPass();
  ASSERT_EQ(2u, layout.Waypoints().size());
  EXPECT_EQ(later, layout.Waypoints()[0]);
  EXPECT_EQ(queued, layout.Waypoints()[1]);

  // UIDs are reassigned from 1 in list order, and the counter follows.
  layout.RenumberWaypoints();
  EXPECT_EQ(2, queued->UID);
  EXPECT_EQ(2u, layout.uidCounter);
}

// Size (0.1, 0.2) at (0.5, 0.5). Bottom-centre gives (0.5 - 0.05, 0.5 - 0.2) = (0.45, 0.3), and
// middle gives (0.45, 0.4). The unlisted value 7 behaves and is named as middle.
TEST_F(HOMLayoutTest, AlignmentPlacesTheTopLeftCorner) {
  struct Case {
    int32_t alignment;
    Vec2 expected;
    const char* name;
  };
  for (const Case& c :
       {Case{1, Vec2(0.45f, 0.3f), "bottomcenter"}, Case{0, Vec2(0.45f, 0.4f), "middle"},
        Case{7, Vec2(0.45f, 0.4f), "middle"}}) {
    HOMWaypoint w;
    w.Pos = Vec2(0.5f, 0.5f);
    w.Alignment = c.alignment;
    Vec2 got = w.GetAlignedPosition(Vec2(0.1f, 0.2f));
    EXPECT_NEAR(c.expected.x, got.x, 1e-6f) << c.alignment;
    EXPECT_NEAR(c.expected.y, got.y, 1e-6f) << c.alignment;
    EXPECT_STREQ(c.name, HOMLayout::AlignmentName(c.alignment));
  }
}

// FindLink matches either direction. FindLinkAt finds the horizontal link 5 pixels off it but not
// 7 pixels off.
TEST_F(HOMLayoutTest, LinksAndPathsAreFoundNearAPoint) {
  HOMLayout layout(nullptr, false);
  HOMWaypoint* a = layout.AddWaypoint(Vec2(0.1f, 0.5f), 0, 0.0f, -1);
  HOMWaypoint* b = layout.AddWaypoint(Vec2(0.9f, 0.5f), 0, 0.0f, -1);
  HOMWaypoint* c = layout.AddWaypoint(Vec2(0.9f, 0.9f), 0, 0.0f, -1);
  layout.AddLink(a, b);
  EXPECT_EQ(layout.links[0], layout.FindLink(b, a));
  EXPECT_EQ(nullptr, layout.FindLink(a, c));
  EXPECT_EQ(layout.links[0], layout.FindLinkAt(Vec2(0.5f, 0.5f + 5.0f / 800.0f)));
  EXPECT_EQ(nullptr, layout.FindLinkAt(Vec2(0.5f, 0.5f + 7.0f / 800.0f)));

  HOMWaypoint* d = layout.AddWaypoint(Vec2(0.1f, 0.7f), 0, 0.0f, -1);
  layout.CreatePath(a)->AddPoint(b);
  layout.CreatePath(d)->AddPoint(c);
  // Paths are rebuilt before FindPathAt can hit them. With a 0.05 tolerance, a point just off the
  // first path finds it, while y 0.3 with no tolerance finds none.
  layout.RebuildPaths(nullptr);
  EXPECT_EQ(layout.paths[0], layout.FindPathAt(Vec2(0.5f, 0.501f), 0.05f));
  EXPECT_EQ(nullptr, layout.FindPathAt(Vec2(0.5f, 0.3f), 0.0f));
}

TEST_F(HOMLayoutTest, ClearingLinksPathsOrVolumesKeepsTheWaypoints) {
  HOMLayout layout(nullptr, false);
  HOMWaypoint* a = layout.AddWaypoint(Vec2(0.1f, 0.5f), 0, 0.0f, -1);
  HOMWaypoint* b = layout.AddWaypoint(Vec2(0.9f, 0.5f), 0, 0.0f, -1);
  layout.AddLink(a, b);
  layout.CreatePath(a)->AddPoint(b);
  // The layout takes the path as built, and a null path is ignored.
  auto* made = new hom::HOMPath();  // a path built elsewhere joins as it is
  made->points = {b, a};
  layout.AddPath(made);
  layout.AddPath(nullptr);
  ASSERT_EQ(2u, layout.paths.size());
  EXPECT_EQ(made, layout.paths[1]);
  layout.AddVolume(Vec2(0.0f, 0.0f), Vec2(0.5f, 0.5f), 1);

  // Each Clear removes only its own kind, and the waypoints always stay.
  layout.ClearLinks();
  EXPECT_TRUE(layout.links.empty());
  EXPECT_EQ(nullptr, layout.FindLink(a, b));
  EXPECT_EQ(2u, layout.paths.size());
  layout.ClearPaths();
  EXPECT_TRUE(layout.paths.empty());
  EXPECT_TRUE(layout.IsInVolume(Vec2(0.25f, 0.25f), 1));
  layout.ClearVolumes();
  EXPECT_FALSE(layout.IsInVolume(Vec2(0.25f, 0.25f), 1));
  EXPECT_EQ(2u, layout.Waypoints().size());
}

// Volume edges count as inside. With type -1, every volume containing the point is gathered, here
// both.
TEST_F(HOMLayoutTest, VolumesContainAndConstrainItems) {
  HOMLayout layout(nullptr, false);
  layout.AddVolume(Vec2(0.2f, 0.2f), Vec2(0.6f, 0.6f), 1);
  layout.AddVolume(Vec2(0.5f, 0.0f), Vec2(1.0f, 0.3f), 2);
  EXPECT_TRUE(layout.IsInVolume(Vec2(0.2f, 0.6f), 1));  // edges are inside
  EXPECT_FALSE(layout.IsInVolume(Vec2(0.2f, 0.6f), 2));
  std::vector<hom::HOMVolume*> at;
  EXPECT_EQ(2, layout.GetVolumesAt(Vec2(0.55f, 0.25f), at, -1));

  struct Case {
    Vec2 pos;
    int32_t type;
    bool moves;
    Vec2 offset;
  };
  // The items are 0.1 square. Moving by the offset brings the whole item inside: 0.15 + 0.05 = 0.2
  // is the left edge, and 0.65 - 0.05 = 0.6 is the right edge.
  const Case cases[] = {
      {Vec2(0.15f, 0.3f), 1, true, Vec2(0.05f, 0.0f)},     // out on the left
      {Vec2(0.55f, 0.3f), 1, true, Vec2(-0.05f, 0.0f)},    // out on the right only
      {Vec2(0.3f, 0.3f), 1, false, Vec2(0.0f, 0.0f)},      // wholly inside
      {Vec2(0.55f, 0.25f), -1, true, Vec2(0.0f, -0.05f)},  // the shorter move wins
  };
  for (const Case& c : cases) {
    auto item = Item(c.pos);
    // Filled with 9 so the test sees the call wrote the offset.
    Vec2 offset(9.0f, 9.0f);
    EXPECT_EQ(c.moves, layout.ConstrainToVolume(item.get(), c.type, false, &offset)) << c.pos.x;
    if (c.moves) {
      EXPECT_NEAR(c.offset.x, offset.x, 1e-5f);
      EXPECT_NEAR(c.offset.y, offset.y, 1e-5f);
      ExpectNear(c.pos + c.offset, item->GetPosition(true));
    } else {
      ExpectNear(c.pos, item->GetPosition(true));
    }
  }
  auto probe = Item(Vec2(0.15f, 0.3f));
  // With the third argument true, the call answers true but leaves the item where it was.
  EXPECT_TRUE(layout.ConstrainToVolume(probe.get(), 1, true, nullptr));
  ExpectNear(Vec2(0.15f, 0.3f), probe->GetPosition(true));
}

// The pool room stands for a room a layout holds. The AddRef is the layout's reference, which the
// layout drops when it goes.
TEST_F(HOMLayoutTest, LayeredItemsOnTheirRoom) {
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  HOMRoom* room = pool.Allocate(nullptr);
  pool.AddRef(room);  // the layout's reference, dropped once the room is released
  {
    HOMLayout layout(room, true);
    HOMWaypoint* a = layout.AddWaypoint(Vec2(0.5f, 0.5f), 3, 45.0f, 4);
    a->Alignment = HOMWaypoint::kAlignBottomCenter;
    HOMWaypoint* b = layout.AddWaypoint(Vec2(0.2f, 0.2f), 1, 0.0f, -1);
    HOMWaypoint* c = layout.AddWaypoint(Vec2(0.8f, 0.2f), 1, 0.0f, -1);
    layout.AddLink(a, b);
    layout.AddLink(b, c);
    layout.CreatePath(a)->AddPoint(b);
    HOMPath* longPath = layout.CreatePath(a);
    longPath->AddPoint(b);
    longPath->AddPoint(c);

    HOMItem* item = Item(Vec2(0.0f, 0.0f), Vec2(0.1f, 0.2f)).release();
    // Bottom-centre at (0.5, 0.5) with size (0.1, 0.2) puts the corner at (0.45, 0.3). Rotation
    // and layer come from the waypoint, change recording is off, and the item joins the room's
    // list.
    EXPECT_TRUE(layout.AttachLayeredItem(item, a, true));
    ExpectNear(Vec2(0.45f, 0.3f), item->GetPosition(true));
    EXPECT_EQ(45.0f, item->GetRotation());
    EXPECT_EQ(4, item->GetLayer());
    EXPECT_FALSE(item->GetRecordChanges());
    EXPECT_FALSE(item->GetRestoreChanges());
    ASSERT_EQ(room->Items.Items(), std::vector<HOMItem*>{item});
    auto other = Item(Vec2(0.0f, 0.0f));
    // A waypoint holds one item, and an item sits on one waypoint.
    EXPECT_FALSE(layout.AttachLayeredItem(other.get(), a, false));  // the waypoint is taken
    EXPECT_FALSE(layout.AttachLayeredItem(item, b, false));         // the item is layered
    std::vector<HOMItem*> items;
    // Layered items are counted by their waypoint's type, and a has type 3.
    EXPECT_EQ(0, layout.GetLayeredItems(items, 1));
    EXPECT_EQ(1, layout.GetLayeredItems(items, 3));
    layout.PlaceLayeredItems();
    // Its waypoint moved and turned (as the editor carries it), the item follows it alone; a
    // waypoint without an item moves nothing.
    item->SetPosition(Vec2(0.0f, 0.0f), true);
    a->Pos = Vec2(0.6f, 0.5f);
    a->Rot = 90.0f;
    a->Layer = 2;
    layout.PlaceLayeredItem(b);
    ExpectNear(Vec2(0.0f, 0.0f), item->GetPosition(true));
    // Recomputed from the new waypoint: (0.6 - 0.05, 0.5 - 0.2) = (0.55, 0.3).
    layout.PlaceLayeredItem(a);
    ExpectNear(Vec2(0.55f, 0.3f), item->GetPosition(true));
    EXPECT_EQ(90.0f, item->GetRotation());
    EXPECT_EQ(2, item->GetLayer());

    bool destroyed = false;
    hom::ItemRemovedEvent().Register(
        &destroyed, [](HOMItem*, void* user) { *static_cast<bool*>(user) = true; }, &destroyed);
    // Removing the waypoint destroys its item and its a-b link. The a-b path drops below two
    // points and goes, and the three-point path keeps b and c.
    EXPECT_TRUE(layout.RemoveWaypoint(a, true));
    hom::ItemRemovedEvent().Unregister(&destroyed);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(room->Items.Size(), 0u);
    ASSERT_EQ(1u, layout.links.size());
    ASSERT_EQ(1u, layout.paths.size());  // the two-point path lost a point and went
    EXPECT_EQ(2u, layout.paths[0]->points.size());

    // Once the pool lets go of the room, the geometry stays and items are not touched.
    HOMItem* late = Item(Vec2(0.0f, 0.0f)).release();
    layout.AttachLayeredItem(late, b, false);
    // Two references, one from the pool and one for the layout. Two Frees release the room, after
    // which the layout forgets it and item lookups and adds return null.
    EXPECT_EQ(pool.GetRefCount(room), 2);
    pool.Free(room);
    pool.Free(room);
    EXPECT_FALSE(pool.HasRoom(room));
    EXPECT_EQ(nullptr, layout.room);
    EXPECT_EQ(nullptr, layout.GetLayeredItem(b));
    EXPECT_EQ(nullptr, layout.AddLayeredItem("thing", "pics/none", b));
  }
  // The released room is no longer held; an editable layout over a room drops its reference.
  EXPECT_FALSE(pool.HasRoom(room));
  HOMRoom* again = pool.Allocate(nullptr);
  pool.AddRef(again);
  { HOMLayout held(again, true); }
  EXPECT_EQ(pool.GetRefCount(again), 1);
  pool.Free(again);
}

// The item takes the given name and picture, and the room finds it case-insensitively. Its layer
// comes from the waypoint and it is tied to that waypoint. A second item on the same waypoint is
// refused with a log, and the room still holds one.
TEST_F(HOMLayoutTest, LayeredItemIsMadeFromItsTextAndPicture) {
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("pics/lamp.png", 80, 120);
  HOMLayout layout(&room_, false);
  HOMWaypoint* a = layout.AddWaypoint(Vec2(0.5f, 0.5f), 0, 0.0f, 2);
  HOMItem* item = layout.AddLayeredItem("lamp", "pics/lamp.png", a);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetName(), "lamp");
  EXPECT_EQ(room_.FindItem("LAMP"), item);
  EXPECT_EQ(2, item->GetLayer());
  EXPECT_FALSE(item->GetRecordChanges());
  EXPECT_EQ(layout.GetLayeredItem(a), item);
  // A second item on the taken waypoint is refused and deleted.
  EXPECT_EQ(nullptr, layout.AddLayeredItem("vase", "pics/lamp.png", a));
  EXPECT_NE(std::string::npos, log_.text().find("Could not add layered item vase because it "
                                                "already exists, or waypoint is already "
                                                "occupied!!!"));
  EXPECT_EQ(room_.Items.Size(), 1u);
}

// An unloadable picture refuses the item with a log, and nothing is added to the room.
TEST_F(HOMLayoutTest, LayeredItemWithoutAPictureIsRefused) {
  HOMLayout layout(&room_, false);
  HOMWaypoint* a = layout.AddWaypoint(Vec2(0.5f, 0.5f), 0, 0.0f, -1);
  EXPECT_EQ(nullptr, layout.AddLayeredItem("lamp", "pics/missing.png", a));
  EXPECT_NE(std::string::npos, log_.text().find("Could not add layered item because failed to "
                                                "load sprite pics/missing.png !!!"));
  EXPECT_EQ(room_.Items.Size(), 0u);
}

}  // namespace hom_layout_test
