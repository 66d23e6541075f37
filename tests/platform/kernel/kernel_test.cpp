/*
 * Exercises the Windows-style kernel shims: the performance counter and a fake for it,
 * debug-output capture and the sleep hook, a recursive critical section, UTF-8 to UTF-16
 * conversion in both directions, and path splitting on either separator.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/path.h"
#include "platform/kernel/utf.h"
#include "support/temp_dir.h"

TEST(KernelTest, CounterIsMonotonicFromProcessStart) {
  int64_t freq = 0, a = 0, b = 0;
  ASSERT_TRUE(QueryPerformanceFrequency(&freq));
  ASSERT_TRUE(QueryPerformanceCounter(&a));
  ASSERT_TRUE(QueryPerformanceCounter(&b));
  EXPECT_GT(freq, 0);
  EXPECT_GE(b, a);
  // Counted from process start, so float seconds keep millisecond resolution.
  EXPECT_LT(static_cast<double>(a) / static_cast<double>(freq), 3600.0);
  {
    // While the fake lives, the counter reports the set seconds in ticks, so 2.0 gives 2 * freq.
    // The braces end the fake's life within this test.
    testing_support::FakeCounter fake;
    fake.SetSeconds(2.0);
    ASSERT_TRUE(QueryPerformanceCounter(&a));
    EXPECT_EQ(a, 2 * freq);
  }
}

TEST(KernelTest, DebugOutputSinkAndSleepHook) {
  testing_support::DebugCapture capture;
  OutputDebugStringA("one ");
  OutputDebugStringA(nullptr);
  OutputDebugStringA("two");
  EXPECT_EQ(capture.text(), "one two");
  uint32_t slept = 0;
  // The hook receives the milliseconds passed to Sleep, and it is cleared with nullptr before the
  // check.
  platform::SetSleepHook([&](uint32_t ms) { slept += ms; });
  Sleep(100);
  platform::SetSleepHook(nullptr);
  EXPECT_EQ(slept, 100u);
}

TEST(KernelTest, CriticalSectionIsRecursive) {
  CriticalSection cs;
  cs.Enter();
  // TryEnter succeeds on a section this thread already holds, so the two Leave calls balance the
  // two entries.
  EXPECT_TRUE(cs.TryEnter());
  cs.Leave();
  cs.Leave();
}

TEST(UtfTest, SizesAndBounds) {
  const char* text = "a\xC3\xA9\xF0\x9F\x98\x80";  // a, e-acute, one astral character
  // With a length of -1 the terminator counts: 1 + 1 + 2 surrogate units + 1 = 5 units. Converted
  // back, the text is 1 + 2 + 4 + 1 = 8 bytes.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), 5);  // with the zero
  char16_t small[3] = {u'q', u'q', u'q'};
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, small, 2), 0);
  EXPECT_EQ(small[2], u'q');  // nothing written past the capacity
  char16_t wide[8] = {};
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 8), 5);
  EXPECT_EQ(std::u16string(wide), u"a\u00e9\U0001F600");
  char back[16] = {};
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, back, 16, nullptr, nullptr), 8);
  EXPECT_STREQ(back, text);
  // Overlong forms and lone surrogates become U+FFFD.
  char16_t bad[4] = {};
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC0\xAF", 2, bad, 4), 1);
  EXPECT_EQ(bad[0], 0xFFFD);
  const char16_t lone[] = {0xD800, u'x', 0};
  char out[8] = {};
  // The lone surrogate becomes three replacement bytes, followed by x and the zero, 5 bytes in
  // all.
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, -1, out, 8, nullptr, nullptr), 5);
  EXPECT_STREQ(out, "\xEF\xBF\xBDx");
}

TEST(PathTest, SplitsOnBothSeparators) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"c:\\games\\cuca\\save.rms", "c:", "\\games\\cuca\\", "save", ".rms"},
      {"data/ui/shop.ui", "", "data/ui/", "shop", ".ui"},
      {"mixed\\a/b.c.d", "", "mixed\\a/", "b.c", ".d"},
      {"noext", "", "", "noext", ""},
      {"dir.x/name", "", "dir.x/", "name", ""},
  };
  for (const Case& c : cases) {
    // The drive is a leading letter and colon, and dir runs to the last separator of either kind.
    // The extension starts at the last dot of the name only, so dir.x/name has none and b.c.d
    // splits into b.c and .d.
    platform::SplitPathParts p = platform::SplitPath(c.path);
    EXPECT_EQ(p.drive, c.drive) << c.path;
    EXPECT_EQ(p.dir, c.dir) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.ext, c.ext) << c.path;
  }
}
