// Hook entries: an empty one reports itself by name once when asked for or called, a filled
// one calls through, and the registered tables list their empty entries.
#include "core/hook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace hook_test {
namespace {

using testing_support::DebugCapture;

int Twice(int value) { return value * 2; }
std::string Named(const std::string& name) { return "<" + name + ">"; }

struct ProbeCalls {
  vantor::Hook<"ProbeCalls.twice", int (*)(int)> twice;
  vantor::Hook<"ProbeCalls.named", std::string (*)(const std::string&)> named;
  vantor::Hook<"ProbeCalls.touch", void (*)()> touch;
};

ProbeCalls& ProbeSlot() {
  static ProbeCalls calls;
  return calls;
}

void ListProbeCalls(std::vector<vantor::HookState>& out) {
  const ProbeCalls& t = ProbeSlot();
  vantor::CollectHooks(out, t.twice, t.named, t.touch);
}

const vantor::HookTableRegistration kProbeTable("ProbeCalls", &ListProbeCalls);

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class HookTest : public ::testing::Test {
 protected:
  void SetUp() override { ProbeSlot() = ProbeCalls{}; }
  void TearDown() override { ProbeSlot() = ProbeCalls{}; }
};

TEST_F(HookTest, AnEmptyEntryReportsItsNameOnceWhetherAskedForOrCalled) {
  DebugCapture log;
  const ProbeCalls& calls = ProbeSlot();
  EXPECT_FALSE(calls.twice);
  EXPECT_EQ(calls.twice(4), 0);  // the type's default
  EXPECT_EQ(calls.named("x"), "");
  calls.touch();
  EXPECT_EQ(Count(log.text(), "not connected: ProbeCalls.twice"), 1u);
  EXPECT_EQ(Count(log.text(), "not connected: ProbeCalls.named"), 1u);
  EXPECT_EQ(Count(log.text(), "not connected: ProbeCalls.touch"), 1u);
  EXPECT_NE(log.text().find("[MSG_ERROR]"), std::string::npos);
  EXPECT_TRUE(Listed(vantor::ReportedHooks(), "ProbeCalls.touch"));
  // Installers look without a report.
  vantor::ForgetHookReports();
  log.clear();
  EXPECT_FALSE(calls.twice.IsSet());
  EXPECT_TRUE(calls.twice == nullptr);
  EXPECT_EQ(log.text(), "");
}

TEST_F(HookTest, AFilledEntryCallsThroughAndCopiesWithItsTable) {
  DebugCapture log;
  ProbeCalls calls;
  calls.twice = &Twice;
  calls.named = [](const std::string& name) { return Named(name); };
  ASSERT_TRUE(calls.twice);
  EXPECT_EQ(calls.twice(21), 42);
  EXPECT_EQ(calls.named("a"), "<a>");
  ProbeSlot() = calls;
  EXPECT_TRUE(ProbeSlot().twice == &Twice);
  EXPECT_TRUE(ProbeSlot().twice == calls.twice);
  EXPECT_EQ(log.text().find("not connected"), std::string::npos);
}

TEST_F(HookTest, TheRegisteredTablesListTheirEmptyEntries) {
  ProbeSlot().twice = &Twice;
  const std::vector<std::string> empty = vantor::EmptyHooks();
  EXPECT_FALSE(Listed(empty, "ProbeCalls.twice"));
  EXPECT_TRUE(Listed(empty, "ProbeCalls.named"));
  EXPECT_TRUE(Listed(empty, "ProbeCalls.touch"));
  // Registering the same lister again adds nothing.
  vantor::RegisterHookTable("ProbeCalls", &ListProbeCalls);
  const std::vector<std::string> again = vantor::EmptyHooks();
  EXPECT_EQ(std::count(again.begin(), again.end(), "ProbeCalls.named"), 1);

  DebugCapture log;
  EXPECT_EQ(vantor::LogEmptyHooks(), again.size());
  EXPECT_NE(log.text().find("Empty hook entry: ProbeCalls.touch"), std::string::npos);
  EXPECT_EQ(log.text().find("Empty hook entry: ProbeCalls.twice"), std::string::npos);
}

}  // namespace
}  // namespace hook_test
