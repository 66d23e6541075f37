#include "platform/d3d8/com_ref.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/d3d8/d3d8.h"

namespace {

// Counts its references and the releases it got.
struct Counted : IUnknown {
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override {
    ++releases;
    return --refs;
  }
  ULONG refs = 1;
  int releases = 0;
};

// A creator in the style of the device's: hands out a new reference through the slot.
HRESULT MakeInto(Counted* object, Counted** out) {
  object->AddRef();
  *out = object;
  return D3D_OK;
}

}  // namespace

TEST(ComRefTest, ReleasesOnceOnDestroyAndReset) {
  Counted a, b;
  {
    ComRef<Counted> ref(&a);
    EXPECT_EQ(ref.get(), &a);
    ref.reset(&b);  // a is let go, b taken over
    EXPECT_EQ(a.releases, 1);
    EXPECT_EQ(b.releases, 0);
    ref.reset();
    EXPECT_EQ(b.releases, 1);
    EXPECT_FALSE(ref);
    ref.reset();  // nothing held: nothing released
  }
  EXPECT_EQ(a.releases, 1);
  EXPECT_EQ(b.releases, 1);

  { ComRef<Counted> held(&a); }
  EXPECT_EQ(a.releases, 2);
}

TEST(ComRefTest, MovesHandTheReferenceOver) {
  Counted a, b;
  {
    ComRef<Counted> first(&a);
    ComRef<Counted> second(std::move(first));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second.get(), &a);
    EXPECT_EQ(a.releases, 0);

    ComRef<Counted> third(&b);
    third = std::move(second);  // b released, a moved in
    EXPECT_EQ(b.releases, 1);
    EXPECT_EQ(a.releases, 0);
    auto& same = third;
    third = std::move(same);  // onto itself: kept
    EXPECT_EQ(third.get(), &a);
    EXPECT_EQ(a.releases, 0);
  }
  EXPECT_EQ(a.releases, 1);
  EXPECT_EQ(b.releases, 1);
}

TEST(ComRefTest, OutParameterSlotAndDetach) {
  Counted a, b;
  a.refs = 0;
  ComRef<Counted> ref;
  ASSERT_EQ(MakeInto(&a, ref.put()), D3D_OK);
  EXPECT_EQ(ref.get(), &a);
  EXPECT_EQ(a.refs, 1u);
  ASSERT_EQ(MakeInto(&b, ref.put()), D3D_OK);  // the slot lets a go first
  EXPECT_EQ(a.refs, 0u);
  EXPECT_EQ(a.releases, 1);
  EXPECT_EQ(b.refs, 2u);

  Counted* kept = ref.detach();
  EXPECT_EQ(kept, &b);
  EXPECT_FALSE(ref);
  EXPECT_EQ(b.releases, 0);  // detaching releases nothing
}
