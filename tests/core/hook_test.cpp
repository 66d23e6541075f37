// Seams: one asked for while nothing is registered reports its name once, a registered one
// answers, and the lists name the seams not connected.
#include "core/hook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/seam.h"
#include "support/temp_dir.h"

namespace hook_test {

// VANTOR_SEAM gives the type the static Register, Get and IsRegistered used below.
class ProbeSeam {
  VANTOR_SEAM(ProbeSeam)

 public:
  virtual ~ProbeSeam() = default;
  virtual int Twice(int value) = 0;
};

}  // namespace hook_test

// Ties the type to the name "ProbeSeam" that the reports and lists use.
VANTOR_SEAM_DEFINE(hook_test::ProbeSeam, "ProbeSeam")

namespace hook_test {
namespace {

using testing_support::DebugCapture;

class Doubler : public ProbeSeam {
 public:
  int Twice(int value) override { return value * 2; }
};

// Counts overlapping matches, since each search restarts one character after the last hit.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Seam registration is shared static state, so each test starts and ends with nothing registered.
class HookTest : public ::testing::Test {
 protected:
  void SetUp() override { ProbeSeam::Register(nullptr); }
  void TearDown() override { ProbeSeam::Register(nullptr); }
};

// Get with nothing registered logs an error naming the seam only on the first miss, and the seam
// joins the reported list.
TEST_F(HookTest, AnUnconnectedSeamReportsItsNameOnceAndARegisteredOneAnswers) {
  DebugCapture log;
  EXPECT_EQ(ProbeSeam::Get(), nullptr);
  EXPECT_EQ(ProbeSeam::Get(), nullptr);
  EXPECT_EQ(Count(log.text(), "not connected: ProbeSeam"), 1u);
  EXPECT_NE(log.text().find("[MSG_ERROR]"), std::string::npos);
  EXPECT_TRUE(Listed(vantor::ReportedHooks(), "ProbeSeam"));
  // Looking without asking reports nothing.
  vantor::ForgetHookReports();
  log.clear();
  // IsRegistered only checks and logs nothing, unlike Get.
  EXPECT_FALSE(ProbeSeam::IsRegistered());
  EXPECT_EQ(log.text(), "");

  Doubler doubler;
  EXPECT_EQ(ProbeSeam::Register(&doubler), nullptr);
  ASSERT_EQ(ProbeSeam::Get(), &doubler);
  EXPECT_EQ(ProbeSeam::Get()->Twice(21), 42);
  EXPECT_EQ(ProbeSeam::Register(nullptr), &doubler);  // gives back the one before
  // The log was cleared before registering, so no "not connected" line appeared while a seam was
  // registered.
  EXPECT_EQ(log.text().find("not connected"), std::string::npos);
}

TEST_F(HookTest, TheListsNameTheSeamsNotConnected) {
  EXPECT_TRUE(Listed(vantor::EmptyHooks(), "ProbeSeam"));
  {
    DebugCapture log;
    // LogEmptyHooks logs a line for each unconnected seam and returns how many there were.
    const size_t empty = vantor::LogEmptyHooks();
    EXPECT_EQ(empty, vantor::EmptyHooks().size());
    EXPECT_NE(log.text().find("Seam not connected: ProbeSeam"), std::string::npos);
  }
  Doubler doubler;
  ProbeSeam::Register(&doubler);
  EXPECT_FALSE(Listed(vantor::EmptyHooks(), "ProbeSeam"));
  // ListHooks includes connected seams too, each name exactly once.
  const std::vector<vantor::HookState> all = vantor::ListHooks();
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const vantor::HookState& s) { return s.name == "ProbeSeam"; }),
            1);
}

}  // namespace
}  // namespace hook_test
