#include "ui/biped_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/directory.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "script/script_runtime.h"
#include "ui/ui_sprite.h"

namespace bones {

namespace {

constexpr uint32_t kBinaryMagic = 0x62697062;  // "bpib"
constexpr int32_t kBinaryVersion = 8;
constexpr int32_t kBinaryVersion2 = 2;
constexpr uint32_t kHeaderSize = 40;
constexpr uint32_t kBoneRecordSize = 136;
constexpr uint32_t kFrameSize = 16;
constexpr uint32_t kPakMagic = 0x42494742;  // "BGIB"
constexpr uint32_t kPakVersion = 2;
constexpr uint32_t kPakEntryHead = 68;
constexpr float kSecondsPerFrame = 0.033333335f;

int g_binaryLoads = 0;

uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t GetI32(const uint8_t* p) {
  return static_cast<int32_t>(GetU32(p));
}
int16_t GetI16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
float GetF32(const uint8_t* p) {
  return std::bit_cast<float>(GetU32(p));
}

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutI16(uint8_t* p, int16_t v) {
  p[0] = static_cast<uint8_t>(static_cast<uint16_t>(v));
  p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}
void PutF32(uint8_t* p, float v) {
  PutU32(p, std::bit_cast<uint32_t>(v));
}

// A value times 1000, truncated toward zero, kept inside 32 bits.
int32_t Milli(float v) {
  double m = static_cast<double>(v) * 1000.0;
  if (!(m == m)) return 0;
  m = std::clamp(m, -2147483648.0, 2147483647.0);
  return static_cast<int32_t>(m);
}

// A zero-terminated text field of n bytes; a field without a zero ends at n.
std::string FieldText(const uint8_t* p, size_t n) {
  const void* zero = std::memchr(p, 0, n);
  size_t len = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : n;
  return std::string(reinterpret_cast<const char*>(p), len);
}

void PutField(uint8_t* p, size_t n, const std::string& text) {
  std::memset(p, 0, n);
  std::string t = CopyTail63(text);
  std::memcpy(p, t.data(), std::min(t.size(), n - 1));
}

void WidenExtents(BipedAnimation& a, float x, float y) {
  a.extentsMin.x = std::min(a.extentsMin.x, x);
  a.extentsMin.y = std::min(a.extentsMin.y, y);
  a.extentsMax.x = std::max(a.extentsMax.x, x);
  a.extentsMax.y = std::max(a.extentsMax.y, y);
}

void ReadBoneDescription(const LuaPlus::LuaObject& entry, BipedAnimation& anim,
                         BipedBoneDef& bone) {
  bone.name = CopyTail63(script::ReadString(entry, "Name", ""));
  bone.nameHash = HashName(bone.name, true);
  bone.height = script::ReadFloat(entry, "Height", 0.0f);
  bone.defaultImage = CopyTail63(script::ReadString(entry, "DefaultImg", ""));
  int32_t sortL = script::ReadInt(entry, "DefaultsortL", 0);
  bone.sortLeft = static_cast<int16_t>(sortL);
  bone.sortRight = static_cast<int16_t>(script::ReadInt(entry, "DefaultsortR", sortL));

  LuaPlus::LuaObject frames = script::GetField(entry, "Frames");
  if (frames.IsTable()) {
    int count = std::max(0, frames.GetLength());
    bone.frames.assign(static_cast<size_t>(count), BipedFrame{});
    for (int j = 0; j < count; ++j) {
      LuaPlus::LuaObject f = frames.RawGetByIndex(j + 1);
      if (!f.IsTable()) continue;
      BipedFrame& frame = bone.frames[static_cast<size_t>(j)];
      Vec2 pos = script::ReadVec2(f, "Pos", Vec2(0.0f, 0.0f));
      float rot = script::ReadFloat(f, "Rot", 0.0f);
      if (rot < 0.0f) rot += 360.0f;
      frame.rotation = rot;
      frame.x = pos.x;
      frame.y = pos.y;
      frame.flags = script::ReadBool(f, "Visible", true) ? kFrameVisible : 0;
      WidenExtents(anim, pos.x, pos.y);
    }
  }
  int n = bone.FrameCount();
  anim.duration = std::max(anim.duration, static_cast<float>(n) * kSecondsPerFrame);
  anim.frameCount = std::max(anim.frameCount, n);
  if (n < 1) {
    VLOG(MSG_WARNING,
         "Bone " << bone.name << " in animation " << anim.name << " has no animations!");
  }
}

void ListDiskDescriptions(const std::string& pattern, std::vector<std::string>& out) {
  DirectoryList list;
  list.Scan(pattern);
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const DirectoryList::Entry* e = list.GetEntryRecord(i);
    if (e && !(e->flags & DIR_FLAG_DIRECTORY)) names.push_back(e->name);
  }
  // The platform's order is not fixed here; a sorted list keeps "first found wins" stable.
  std::sort(names.begin(), names.end());
  out.insert(out.end(), names.begin(), names.end());
}

}  // namespace

bool BipedAnimSet::writePak = false;

std::string CopyTail63(const std::string& text) {
  return text.size() <= 63 ? text : text.substr(text.size() - 63);
}

BipedAnimSet& BipedAnimSet::Instance() {
  static BipedAnimSet set;
  return set;
}

BipedAnimSet::BipedAnimSet() : BipedAnimSet(true) {}

BipedAnimSet::BipedAnimSet(bool loadFiles) : num::NamedSet<BipedAnimation*>(true, true) {
  if (!loadFiles) return;
  if (util::FileIO::Exists(kPakPath) && LoadPak(kPakPath)) {
    VLOG(MSG_INIT, "Loaded animations from PAK file");
    return;
  }
  LoadAll();
  if (writePak) SavePak(kPakPath);
}

void BipedAnimSet::LoadAll() {
  vfs::FileSystem& fs = vfs::FileSystem::Instance();
  std::vector<std::string> names;
  fs.ListArchiveFiles("anim", "bpp", names);
  fs.ListArchiveFiles("bganim", "bpp", names);
  for (const std::string& name : names) {
    vfs::FileData data;
    if (!fs.Open(name, data)) {
      // One missing file does not cost the others.
      VLOG(MSG_ERROR, "+Unable to load Animation " << name << "!");
      continue;
    }
    LoadBinary(name, data);
  }

  names.clear();
  fs.ListArchiveFiles("anim", "sbp", names);
  fs.ListArchiveFiles("bganim", "sbp", names);
  if (names.empty()) {
    ListDiskDescriptions("anim/*.sbp", names);
    ListDiskDescriptions("bganim/*.sbp", names);
  }
  for (const std::string& name : names) LoadScript(name);
}

void BipedAnimSet::LoadScript(const std::string& path) {
  std::string baseName = util::GetFileBaseName(path);
  if (Find(baseName)) return;

  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load biped data " << path << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return;
  }

  {
    LuaPlus::LuaObject data = script::GetGlobal(state, "AnimationData");
    if (data.IsTable()) {
      auto* anim = new BipedAnimation;
      anim->name = CopyTail63(baseName);
      anim->path = CopyTail63(path);
      int count = std::max(0, data.GetLength());
      anim->bones.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) {
        LuaPlus::LuaObject entry = data.RawGetByIndex(i + 1);
        if (entry.IsTable()) ReadBoneDescription(entry, *anim, anim->bones[static_cast<size_t>(i)]);
      }
      if (!Add(anim->name, anim)) delete anim;
    }
  }
  ui::CallLoadingCallback();
  LuaPlus::LuaState::Destroy(state);
}

void BipedAnimSet::LoadBinary(const std::string& path, vfs::FileData& data) {
  std::string baseName = util::GetFileBaseName(path);
  if (BipedAnimation* existing = Find(baseName)) {
    VLOG(MSG_ERROR, "+Animation " << path << " already exists as " << existing->name);
    return;
  }

  uint8_t header[kHeaderSize];
  if (!data.Read(header, kHeaderSize) || GetU32(header) != kBinaryMagic ||
      GetI32(header + 4) != kBinaryVersion || GetI32(header + 8) != kBinaryVersion2) {
    VLOG(MSG_ERROR, "+Animation file has invalid magic or version ID");
    return;
  }
  const int32_t frameCount = GetI32(header + 32);
  const int32_t boneCount = GetI32(header + 36);
  // The counts must fit in the bytes that follow the header.
  const uint64_t remaining = data.position <= data.size ? data.size - data.position : 0;
  const uint64_t perBone =
      kBoneRecordSize + static_cast<uint64_t>(std::max(frameCount, 0)) * kFrameSize;
  if (frameCount < 0 || boneCount < 0 || static_cast<uint64_t>(boneCount) * perBone > remaining) {
    VLOG(MSG_ERROR, "+Animation file " << path << " is shorter than its bone and frame counts");
    return;
  }

  auto* anim = new BipedAnimation;
  anim->name = CopyTail63(baseName);
  anim->path = CopyTail63(path);
  anim->frameCount = frameCount;
  anim->duration = static_cast<float>(GetI32(header + 12)) * 0.001f;
  anim->extentsMin = Vec2(static_cast<float>(GetI32(header + 16)) * 0.001f,
                          static_cast<float>(GetI32(header + 20)) * 0.001f);
  anim->extentsMax = Vec2(static_cast<float>(GetI32(header + 24)) * 0.001f,
                          static_cast<float>(GetI32(header + 28)) * 0.001f);
  anim->bones.resize(static_cast<size_t>(boneCount));
  const uint8_t* p = data.data + data.position;
  for (BipedBoneDef& bone : anim->bones) {
    bone.nameHash = HashName(FieldText(p, 64), true);
    bone.height = static_cast<float>(GetI32(p + 64)) * 0.001f;
    bone.defaultImage = FieldText(p + 68, 64);
    bone.sortLeft = GetI16(p + 132);
    bone.sortRight = GetI16(p + 134);
    p += kBoneRecordSize;
    bone.frames.resize(static_cast<size_t>(frameCount));
    for (BipedFrame& f : bone.frames) {
      f.rotation = GetF32(p);
      f.x = GetF32(p + 4);
      f.y = GetF32(p + 8);
      f.flags = p[12];
      p += kFrameSize;
    }
  }
  data.position += static_cast<uint32_t>(static_cast<uint64_t>(boneCount) * perBone);

  if (++g_binaryLoads % 10 == 0) ui::CallLoadingCallback();
  if (!Add(anim->name, anim)) delete anim;
}

bool BipedAnimSet::LoadPak(const std::string& path) {
  util::FileIO file;
  util::MemoryFile memory;
  if (!file.Open(path, util::FILE_READ | util::FILE_BINARY) || !memory.CacheFrom(file)) {
    VLOG(MSG_ERROR, "Unable to load Pak file " << path);
    return false;
  }
  file.Close();
  const uint8_t* bytes = memory.GetBuffer();
  const uint32_t size = memory.GetCapacity();
  if (size < 12 || GetU32(bytes) != kPakMagic) {
    VLOG(MSG_ERROR, "Error in PAK File Magic #");
    return false;
  }
  if (GetU32(bytes + 4) != kPakVersion) {
    VLOG(MSG_ERROR, "Error in PAK Version #");
    return false;
  }
  const uint32_t count = GetU32(bytes + 8);

  // Walk the directory first: a pack whose entries do not fit its bytes is refused whole,
  // before any of it joins the set.
  uint64_t at = 12;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + kPakEntryHead > size || at + kPakEntryHead + GetU32(bytes + at + 64) > size) {
      VLOG(MSG_ERROR, "Error in PAK File " << path << ": entry " << static_cast<int32_t>(i)
                                           << " runs past the end of the file");
      return false;
    }
    at += kPakEntryHead + GetU32(bytes + at + 64);
  }

  at = 12;
  for (uint32_t i = 0; i < count; ++i) {
    std::string name = FieldText(bytes + at, 64);
    uint32_t entrySize = GetU32(bytes + at + 64);
    vfs::FileData entry;
    entry.ownsData = false;
    entry.name = name;
    entry.data = const_cast<uint8_t*>(bytes + at + kPakEntryHead);
    entry.size = entrySize;
    entry.position = 0;
    LoadBinary(name, entry);
    entry.data = nullptr;
    at += kPakEntryHead + entrySize;
  }
  return true;
}

void BipedAnimSet::SavePak(const std::string& path) {
  if (Empty()) return;
  util::FileIO file;
  if (!file.Open(path, util::FILE_WRITE | util::FILE_BINARY)) {
    VLOG(MSG_ERROR, "unable to save Pak file " << path);
    return;
  }
  uint8_t header[12];
  PutU32(header, kPakMagic);
  PutU32(header + 4, kPakVersion);
  PutU32(header + 8, static_cast<uint32_t>(Size()));
  file.Write(header, sizeof(header));
  for (const auto& kv : *this) {
    const BipedAnimation* anim = kv.second;
    if (!anim) continue;
    util::MemoryFile memory;
    memory.Open("Memfile", util::FILE_WRITE | util::FILE_BINARY);
    WriteBipedAnimation(*anim, memory);
    uint8_t head[kPakEntryHead];
    PutField(head, 64, anim->name);
    PutU32(head + 64, memory.GetSize());
    file.Write(head, sizeof(head));
    if (memory.GetSize() > 0) file.Write(memory.GetBuffer(), memory.GetSize());
  }
  file.Close();
}

void WriteBipedAnimation(const BipedAnimation& animation, util::AbstractFile& file) {
  uint8_t header[kHeaderSize];
  const int32_t frameCount = std::max(animation.frameCount, 0);
  PutU32(header, kBinaryMagic);
  PutU32(header + 4, static_cast<uint32_t>(kBinaryVersion));
  PutU32(header + 8, static_cast<uint32_t>(kBinaryVersion2));
  PutU32(header + 12, static_cast<uint32_t>(Milli(animation.duration)));
  PutU32(header + 16, static_cast<uint32_t>(Milli(animation.extentsMin.x)));
  PutU32(header + 20, static_cast<uint32_t>(Milli(animation.extentsMin.y)));
  PutU32(header + 24, static_cast<uint32_t>(Milli(animation.extentsMax.x)));
  PutU32(header + 28, static_cast<uint32_t>(Milli(animation.extentsMax.y)));
  PutU32(header + 32, static_cast<uint32_t>(frameCount));
  PutU32(header + 36, static_cast<uint32_t>(animation.bones.size()));
  file.Write(header, sizeof(header));

  for (const BipedBoneDef& bone : animation.bones) {
    uint8_t record[kBoneRecordSize];
    PutField(record, 64, bone.name);
    PutU32(record + 64, static_cast<uint32_t>(Milli(bone.height)));
    PutField(record + 68, 64, bone.defaultImage);
    PutI16(record + 132, bone.sortLeft);
    PutI16(record + 134, bone.sortRight);
    file.Write(record, sizeof(record));
    // The reader takes the header's frame count for every bone; a shorter bone repeats
    // its frames (a bone without any gets invisible ones).
    const size_t own = bone.frames.size();
    for (int32_t j = 0; j < frameCount; ++j) {
      BipedFrame f = own ? bone.frames[static_cast<size_t>(j) % own] : BipedFrame{};
      uint8_t out[kFrameSize] = {};
      PutF32(out, f.rotation);
      PutF32(out + 4, f.x);
      PutF32(out + 8, f.y);
      out[12] = f.flags;
      file.Write(out, sizeof(out));
    }
  }
}

}  // namespace bones
