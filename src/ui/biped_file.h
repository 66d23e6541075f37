// Skeletal "biped" animations: the shared set that holds every animation once, and its
// three sources: Lua descriptions (".sbp"), binary animations (".bpp", magic "bpib") and the
// pack "anim/mega.pak" that holds many binary animations in one disk file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"

namespace util {
class AbstractFile;
}
namespace vfs {
struct FileData;
}

namespace bones {

// One pose of one bone; the same 16 bytes in memory and in binary files.
struct BipedFrame {
  float rotation = 0.0f;  // degrees
  float x = 0.0f;         // pivot, pixels from the animation's origin
  float y = 0.0f;
  uint8_t flags = 0;  // bit 0: visible
  uint8_t padding[3] = {0, 0, 0};
};
static_assert(sizeof(BipedFrame) == 16, "a frame is 16 bytes on disk");

constexpr uint8_t kFrameVisible = 1;

struct BipedBoneDef {
  uint32_t nameHash = 0;  // HashName of the name, case folded
  std::string name;       // empty for animations read from binary data
  std::string defaultImage;
  float height = 0.0f;  // pixels; the bone's length for capsule hit tests
  int16_t sortLeft = 0;
  int16_t sortRight = 0;
  std::vector<BipedFrame> frames;

  int FrameCount() const { return static_cast<int>(frames.size()); }
};

struct BipedAnimation {
  std::string name;  // file base name, at most 63 characters
  std::string path;  // the file name as given to the loader, at most 63 characters
  std::vector<BipedBoneDef> bones;
  float duration = 0.0f;                // seconds: the longest bone's frame count / 30
  int frameCount = 0;                   // the largest frame count of its bones
  Vec2 extentsMin{10000.0f, 10000.0f};  // pixels, over every pivot of every frame
  Vec2 extentsMax{-10000.0f, -10000.0f};

  int BoneCount() const { return static_cast<int>(bones.size()); }
};

// Text fields hold at most 63 characters; a longer text keeps its last 63.
std::string CopyTail63(const std::string& text);

// Writes one animation in the binary layout. Bones with fewer frames than the animation are
// padded by repeating their frames from the start, so every bone holds frameCount frames as
// the reader expects.
void WriteBipedAnimation(const BipedAnimation& animation, util::AbstractFile& file);

// Binary animations read so far in the program; every tenth calls the loading callback.
int GetBinaryLoadCount();
void SetBinaryLoadCount(int count);

// Every animation, loaded once and kept until the program ends. Keys are the case-folded
// hash of the animation's name.
class BipedAnimSet : public num::NamedSet<BipedAnimation*> {
 public:
  static constexpr const char* kPakPath = "anim/mega.pak";

  static BipedAnimSet& Instance();

  // Loads the pack, or else every loose file.
  BipedAnimSet();
  // An empty set that loads nothing unless asked (tools and tests).
  explicit BipedAnimSet(bool loadFiles);

  // Binary files, then descriptions, from the archives and the disk.
  void LoadAll();
  void LoadScript(const std::string& path);
  // Reads one binary animation from the data's read position.
  void LoadBinary(const std::string& path, vfs::FileData& data);
  // False on any error of the pack itself; bad entries are skipped.
  bool LoadPak(const std::string& path);
  void SavePak(const std::string& path);

  // Developer switch: write the pack after loading the loose files. Nothing turns it on.
  static bool writePak;
};

}  // namespace bones
