#include "graphics/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "dx8_fixture.h"
#include "graphics/dx8_image.h"
#include "support/archive_builder.h"
#include "graphics/avi_image.h"
#include "platform/vfw/avi_fixture.h"

namespace {

using dx8_test::Dx8Test;
using dx8_test::Tga;

std::unique_ptr<Image> FromBytes(Graphics* g, const std::string& bytes) {
  return g->CreateImage(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// An uncompressed 32-bit dds of one colour.
std::string Dds(int w, int h, uint32_t argb) {
  std::string s(128, '\0');
  auto put = [&s](size_t at, uint32_t v) { std::memcpy(&s[at], &v, 4); };
  put(0, 0x20534444u);  // "DDS "
  put(4, 124);
  put(8, 0x100F);  // caps, height, width, pitch, pixel format
  put(12, static_cast<uint32_t>(h));
  put(16, static_cast<uint32_t>(w));
  put(20, static_cast<uint32_t>(w * 4));
  put(76, 32);
  put(80, 0x41);  // rgb with alpha
  put(88, 32);
  put(92, 0x00FF0000u);
  put(96, 0x0000FF00u);
  put(100, 0x000000FFu);
  put(104, 0xFF000000u);
  put(108, 0x1000);
  for (int i = 0; i < w * h; ++i) s.append(reinterpret_cast<const char*>(&argb), 4);
  return s;
}

// A compressed (DXT5) dds of 8 x 4 pixels: two blocks of opaque red; the left block's alpha
// is 255, the right block's 0.
std::string Dxt5Dds() {
  std::string s(128, '\0');
  auto put = [&s](size_t at, uint32_t v) { std::memcpy(&s[at], &v, 4); };
  put(0, 0x20534444u);  // "DDS "
  put(4, 124);
  put(8, 0x81007);  // caps, height, width, pixel format, linear size
  put(12, 4);
  put(16, 8);
  put(20, 32);
  put(76, 32);
  put(80, 0x4);  // four-character code
  put(84, 0x35545844u);  // "DXT5"
  put(108, 0x1000);
  for (int block = 0; block < 2; ++block) {
    s += static_cast<char>(0xFF);  // alpha 0
    s += static_cast<char>(0x00);  // alpha 1
    uint64_t indices = 0;  // 3 bits a pixel: alpha 0 on the left, alpha 1 on the right
    for (int k = 0; k < 16; ++k) indices |= static_cast<uint64_t>(block) << (3 * k);
    for (int b = 0; b < 6; ++b) s += static_cast<char>((indices >> (8 * b)) & 0xFF);
    s += std::string("\x00\xF8\x00\x00", 4);  // colour 0 pure red, colour 1 black
    s += std::string(4, '\0');                  // every pixel colour 0
  }
  return s;
}

TEST(HitMaskTest, BitsAreLaidOutRowByRowFromTheLowestBit) {
  HitMask mask;
  mask.Create(10, 3);
  std::memset(mask.bits.get(), 0, 4);
  mask.Set(9, 2, true);  // index 29: bit 5 of byte 3
  EXPECT_EQ(mask.bits[3], 1 << 5);
  EXPECT_TRUE(mask.Test(9, 2));
  mask.Set(10, 0, true);  // outside: nothing
  mask.Set(-1, 0, true);
  EXPECT_FALSE(mask.Test(10, 0));
  EXPECT_EQ(mask.bits[0] | mask.bits[1] | mask.bits[2], 0);
  mask.Set(9, 2, false);
  EXPECT_FALSE(mask.Test(9, 2));
  mask.Free();
  EXPECT_FALSE(mask.Test(0, 0));
}

TEST_F(Dx8Test, SquareOnlyDevicesClampImagesToASquare) {
  fake.adapters[0].caps.TextureCaps |= D3DPTEXTURECAPS_SQUAREONLY;
  StartDevice();
  const int cases[][3] = {
      {300, 200, 256}, {512, 512, 256}, {64, 10, 32}, {1000, 20, 512}, {129, 1, 128}};
  for (const auto& c : cases) {
    auto image = FromBytes(g, Tga(c[0], c[1], {}));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), c[2]) << c[0] << "x" << c[1];
    EXPECT_EQ(image->GetHeight(), c[2]);
    EXPECT_TRUE(Logged("Clamping texture size for texture FROM_MEMORY"));
  }
}

TEST_F(Dx8Test, OtherDevicesKeepTheSizeAndWarnAboutNonPowerOfTwo) {
  StartDevice();
  auto image = FromBytes(g, Tga(300, 200, {}));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 300);
  EXPECT_EQ(image->GetHeight(), 200);
  EXPECT_TRUE(Logged("Texture FROM_MEMORY is 300x200. Only pow2 textures"));
  EXPECT_FALSE(Logged("Clamping"));
}

TEST_F(Dx8Test, HitMaskTakesAlphaAboveOneAsSolidAndNeedsAlphaInTheFile) {
  StartDevice();
  // A 10 x 3 image whose alpha is the pixel index: 0 and 1 clear, 2 and up solid.
  std::vector<uint32_t> pixels;
  for (uint32_t i = 0; i < 30; ++i) pixels.push_back((i << 24) | 0x00336699u);
  auto image = FromBytes(g, Tga(10, 3, pixels));
  ASSERT_NE(image, nullptr);
  std::unique_ptr<HitMask> mask(image->GetSurface()->CreateHitMask());
  ASSERT_NE(mask, nullptr);
  EXPECT_FALSE(mask->Test(0, 0));
  EXPECT_FALSE(mask->Test(1, 0));
  EXPECT_TRUE(mask->Test(2, 0));
  EXPECT_TRUE(mask->Test(9, 2));
  EXPECT_EQ(mask->bits[3] & 0x3F, 0x3F);  // pixels 24..29

  std::unique_ptr<uint32_t[]> read(image->GetSurface()->ReadPixels());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read[29], 0x1D336699u);
  std::unique_ptr<float[]> floats(image->GetSurface()->ReadPixelsFloat());
  ASSERT_NE(floats, nullptr);
  EXPECT_EQ(floats[29 * 4 + 0], 0x99);  // blue first, as the bytes lie
  EXPECT_EQ(floats[29 * 4 + 3], 29);

  // Without alpha in the file there is no mask, but the pixels can be read.
  auto opaque = FromBytes(g, Tga(4, 4, {}, 24));
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(opaque->GetSurface()->CreateHitMask(), nullptr);
  std::unique_ptr<uint32_t[]> rgb(opaque->GetSurface()->ReadPixels());
  EXPECT_NE(rgb, nullptr);
  uint32_t total, compressed, uncompressed, other;
  opaque->GetSurface()->GetMemoryUsage(&total, &compressed, &uncompressed, &other);
  EXPECT_EQ(total, 4u * 4u * 4u);
  EXPECT_EQ(uncompressed, total);
}

TEST_F(Dx8Test, ImagesThatDoNotDecodeReportFailure) {
  StartDevice();
  EXPECT_EQ(FromBytes(g, "not an image at all"), nullptr);
  EXPECT_TRUE(Logged("Dx8Surface::InitTexture() pTexture not initialized"));

  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  std::filesystem::create_directories(dir.File("img"));
  dir.Write("img/bad.png", "garbage");
  EXPECT_EQ(g->LoadTexture("img/bad.png"), nullptr);
  EXPECT_EQ(g->LoadTexture("img/missing.png"), nullptr);
}

TEST_F(Dx8Test, LoadTextureSharesSurfacesAndPrefersADdsOfTheSameName) {
  StartDevice();
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  std::filesystem::create_directories(dir.File("img"));
  dir.Write("img/a.png", Tga(8, 8, {}));
  dir.Write("img/a.dds", Dds(4, 4, 0xFF00FF00u));
  dir.Write("img/b.tga", Tga(16, 8, {}));

  std::unique_ptr<Image> a(g->LoadTexture("img/A.PNG"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetName(), "img/a.dds");
  EXPECT_EQ(a->GetWidth(), 4);

  std::unique_ptr<Image> b1(g->LoadTexture("img/b.tga"));
  std::unique_ptr<Image> b2(g->LoadTexture("img/b.tga"));
  ASSERT_NE(b1, nullptr);
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(b1->GetSurface(), b2->GetSurface());
  EXPECT_EQ(b1->GetWidth(), 16);

  // Unloaded through the resource manager, the surface is made again at the next bind.
  res::ResMan::Instance().UnloadResource("img/b.tga");
  EXPECT_EQ(b1->GetSurface()->GetState(), res::RES_STATE_UNLOADED);
  g->SetTexture(0, b2.get());
  EXPECT_EQ(b1->GetSurface()->GetState(), res::RES_STATE_PREPARED);

  // A surface kept loaded survives unloading.
  b1->GetSurface()->keepLoaded = true;
  b1->GetSurface()->Unload();
  EXPECT_EQ(b1->GetSurface()->GetState(), res::RES_STATE_PREPARED);

  log.clear();
  EXPECT_EQ(g->LoadTexture("img/c.gif"), nullptr);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(g->LoadTexture("abc"), nullptr);
  EXPECT_TRUE(Logged("Unable to find the file-type of image file abc"));
  EXPECT_EQ(g->LoadTexture(""), nullptr);
  EXPECT_TRUE(Logged("Trying to load texture, but no file-name given"));
}

// A picture unloaded and changed on the disk is read again when it is next loaded by name,
// before its size is taken: the first load after the change already has the new size.
TEST_F(Dx8Test, LoadingAnUnloadedPictureReadsItsNewSize) {
  StartDevice();
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  std::filesystem::create_directories(dir.File("img"));
  dir.Write("img/atlas.tga", Tga(32, 32, {}));
  std::unique_ptr<Image> first(g->LoadTexture("img/atlas.tga"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetWidth(), 32);

  res::ResMan::Instance().UnloadResource("img/atlas.tga");
  dir.Write("img/atlas.tga", Tga(64, 16, {}));
  std::unique_ptr<Image> second(g->LoadTexture("img/atlas.tga"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetWidth(), 64);
  EXPECT_EQ(second->GetHeight(), 16);
  EXPECT_EQ(second->GetSurface()->GetState(), res::RES_STATE_PREPARED);

  // Gone from the disk meanwhile: the load fails instead of keeping the old size.
  res::ResMan::Instance().UnloadResource("img/atlas.tga");
  std::filesystem::remove(dir.File("img/atlas.tga"));
  EXPECT_EQ(g->LoadTexture("img/atlas.tga"), nullptr);
}

TEST_F(Dx8Test, DynamicImagesAreWrittenFromMemory) {
  StartDevice();
  std::unique_ptr<DynamicImage> image(g->CreateDynamicImage(4, 2, 32));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetName(), "dynamic");
  EXPECT_EQ(image->GetType(), 0x64796E78u);
  EXPECT_FALSE(image->Update());
  const uint32_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(image->Write(pixels));
  auto* dx = static_cast<Dx8DynamicImage*>(image.get());
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(dx->texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  uint32_t second;
  std::memcpy(&second, static_cast<uint8_t*>(locked.pBits) + locked.Pitch, 4);
  dx->texture->UnlockRect(0);
  EXPECT_EQ(second, 5u);

  // Drawn like any picture, it binds its own texture on the stage asked for.
  fake.ClearJournal();
  g->SetTexture(1, image.get());
  const auto binds = fake.Calls("SetTexture");
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].args[0], 1.0);
  EXPECT_EQ(binds[0].args[1], double(fake.IdOf(dx->texture.get())));
  EXPECT_NE(binds[0].args[1], 0.0);
}

TEST_F(Dx8Test, CompressedPicturesAreReadThroughAnUncompressedCopy) {
  StartDevice();
  auto image = FromBytes(g, Dxt5Dds());
  ASSERT_NE(image, nullptr);
  fake.ClearJournal();
  std::unique_ptr<HitMask> mask(image->GetSurface()->CreateHitMask());
  ASSERT_NE(mask, nullptr) << fake.JournalText();
  EXPECT_TRUE(mask->Test(0, 0));
  EXPECT_TRUE(mask->Test(3, 3));
  EXPECT_FALSE(mask->Test(4, 0));
  EXPECT_FALSE(mask->Test(7, 3));
  // The copy is a system-memory surface of the picture's size in 32-bit ARGB.
  const auto made = fake.Calls("CreateImageSurface");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].args, (std::vector<double>{8, 4, double(D3DFMT_A8R8G8B8)}));
  std::unique_ptr<uint32_t[]> pixels(image->GetSurface()->ReadPixels());
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[8 * 3 + 7], 0x00FF0000u);

  // No copy: no mask and no pixels, and nothing is locked.
  fake.QueueResults("CreateImageSurface", {E_OUTOFMEMORY, E_OUTOFMEMORY});
  EXPECT_EQ(image->GetSurface()->CreateHitMask(), nullptr);
  EXPECT_EQ(image->GetSurface()->ReadPixels(), nullptr);
}

TEST_F(Dx8Test, AClipNamedAsATextureLoadsAsAVideoPicture) {
  StartDevice();
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  dir.Write("clip.avi",
            testing_support::MakeAvi(8, 6, 5, 10, 1, testing_support::FlatFramesTopWhite()));
  std::unique_ptr<Image> clip(g->LoadTexture("clip.avi"));
  ASSERT_NE(clip, nullptr);
  auto* avi = dynamic_cast<Dx8AVI*>(clip.get());
  ASSERT_NE(avi, nullptr);
  EXPECT_NE(avi->texture, nullptr);
  EXPECT_EQ(clip->GetWidth(), 8);
  EXPECT_EQ(clip->GetHeight(), 6);
}

}  // namespace
