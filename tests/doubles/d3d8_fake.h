// A recording Direct3D 8 for tests: scripted adapters, capabilities, display modes and
// desktop; results injected per method; a journal of every call with its arguments; the
// vertices of every draw; and a strict mode that flags what a real device refuses.
//
//   platform::d3d8::FakeD3D fake;
//   platform::d3d8::UseFake(&fake);          // Direct3DCreate8 now answers the fake
//   fake.QueueResults("Reset", {D3DERR_DEVICENOTRESET});
//   ... run the code under test ...
//   EXPECT_EQ(fake.Count("Reset"), 1);
//
// Objects made by the fake keep their pixels and bytes in memory, so locks, copies and
// clears of 32-bit surfaces behave as on a device; draws are recorded, not rasterised.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3d8_source.h"

namespace platform::d3d8 {

struct FakeAdapter {
  D3DADAPTER_IDENTIFIER8 identifier{};
  HRESULT identifier_result = D3D_OK;  // what GetAdapterIdentifier answers
  bool hal = true;                     // CheckDeviceType answers D3D_OK, else NOTAVAILABLE
  D3DCAPS8 caps{};
  HRESULT caps_result = D3D_OK;       // what GetDeviceCaps answers
  std::vector<D3DDISPLAYMODE> modes;  // EnumAdapterModes, in this order
};

// One recorded call. Objects appear as their id (FakeD3D::IdOf; 0 for none), floats as
// their value, everything else as the number passed.
struct FakeCall {
  std::string method;
  std::vector<double> args;
  HRESULT result = D3D_OK;
  // "Method(a, b, c)"; integers in decimal.
  std::string Text() const;
};

// One draw as the device saw it. vertices holds the vertex bytes from the stream's first
// vertex (StartVertex for DrawPrimitive, the base vertex for indexed draws) so that
// indices index it directly.
struct FakeDraw {
  std::string method;
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
  UINT primitive_count = 0;
  DWORD fvf = 0;
  UINT stride = 0;
  std::vector<uint8_t> vertices;
  std::vector<uint32_t> indices;
  uint32_t textures[D3DTSS_STAGE_COUNT] = {};  // ids of the bound textures
  uint32_t render_target = 0;                  // id of the target surface

  UINT VertexCount() const { return stride ? static_cast<UINT>(vertices.size() / stride) : 0; }
  template <class T>
  T VertexAs(size_t i) const {
    T v{};
    if (stride && (i + 1) * stride <= vertices.size()) {
      std::memcpy(&v, vertices.data() + i * stride, sizeof(T) < stride ? sizeof(T) : stride);
    }
    return v;
  }
};

class FakeD3D final : public Direct3DSource {
 public:
  // One adapter (HAL, hardware transform and lighting, pixel shader 1.1, 4096 textures),
  // 640x480, 800x600, 1024x768 and 1280x1024 at 60 Hz in X8R8G8B8 and R5G6B5, and a
  // 1280x1024 X8R8G8B8 desktop.
  FakeD3D();
  ~FakeD3D();
  // The adapter a new fake starts with; tests add more from it.
  static FakeAdapter StandardAdapter();
  FakeD3D(const FakeD3D&) = delete;
  FakeD3D& operator=(const FakeD3D&) = delete;

  // --- script -------------------------------------------------------------------------
  std::vector<FakeAdapter> adapters;
  D3DDISPLAYMODE desktop{1280, 1024, 60, D3DFMT_X8R8G8B8};  // GetAdapterDisplayMode
  bool create_fails = false;                                // Direct3DCreate8 answers none
  // Flags resets while default-pool objects (or back-buffer references) live, unbalanced
  // locks, locks of default-pool textures that are not dynamic, and draws that read
  // beyond their vertices; each such call fails with D3DERR_INVALIDCALL.
  bool strict = false;

  // The next calls of a method (the name as the journal shows it: "CreateDevice",
  // "Reset", "TestCooperativeLevel", "BeginScene", "Present", "LockRect" of textures and
  // surfaces, "Lock" of buffers, "CreateTexture", ...) answer these results in order.
  void QueueResults(std::string_view method, std::initializer_list<HRESULT> results);
  // Every later call of a method answers this result once its queue is empty;
  // D3D_OK lifts it. A call answered with a failure changes nothing.
  void SetResult(std::string_view method, HRESULT result);

  // --- what happened ------------------------------------------------------------------
  const std::vector<FakeCall>& journal() const { return journal_; }
  const std::vector<FakeDraw>& draws() const { return draws_; }
  const std::vector<std::string>& violations() const { return violations_; }
  // Number of recorded calls of a method; with a prefix of arguments, only those calls.
  int Count(std::string_view method) const;
  int Count(std::string_view method, std::initializer_list<double> argsPrefix) const;
  // The recorded calls of one method, in order.
  std::vector<FakeCall> Calls(std::string_view method) const;
  // Every call as Text(), one per line.
  std::string JournalText() const;
  void ClearJournal();  // forgets calls and draws, keeps violations
  // Records a line of the caller's own (the sleep hook uses it: "Sleep(100)").
  void Note(std::string_view method, std::initializer_list<double> args);

  // Direct3DCreate8 while this fake is in use (journaled as "Direct3DCreate8(version)").
  IDirect3D8* CreateDirect3D(UINT sdkVersion) override;

  // Id of an object made by this fake (stable for its life), 0 for none or unknown.
  uint32_t IdOf(const void* object) const;
  // Objects of this fake still alive, and those of them in D3DPOOL_DEFAULT.
  int LiveObjects() const;
  int LiveDefaultPoolObjects() const;
  // The device made last (no reference added), or none.
  IDirect3DDevice8* device() const { return device_; }

  // --- used by the fake's objects -----------------------------------------------------
  size_t Record(std::string_view method, std::vector<double> args);
  HRESULT Scripted(std::string_view method);
  HRESULT Finish(size_t entry, HRESULT result);
  void Violation(std::string text);
  void AddDraw(FakeDraw draw) { draws_.push_back(std::move(draw)); }
  // counted: the object shows in LiveObjects (level surfaces and the device's own back
  // buffer get ids without counting).
  uint32_t Register(const void* object, bool defaultPool, bool counted = true);
  void Unregister(const void* object);
  void SetDevice(IDirect3DDevice8* device) { device_ = device; }

 private:
  struct Script {
    std::vector<HRESULT> queue;
    HRESULT standing = D3D_OK;
  };
  std::map<std::string, Script, std::less<>> scripts_;
  std::vector<FakeCall> journal_;
  std::vector<FakeDraw> draws_;
  std::vector<std::string> violations_;
  struct Entry {
    uint32_t id;
    bool default_pool;
    bool counted;
  };
  std::map<const void*, Entry> objects_;
  uint32_t next_id_ = 1;
  IDirect3DDevice8* device_ = nullptr;
};

// Makes Direct3DCreate8 answer an object of this fake (none: the OpenGL implementation
// again). While a fake is in use, platform sleeps return at once and are journaled as
// "Sleep(ms)".
void UseFake(FakeD3D* fake);
FakeD3D* ActiveFake();

}  // namespace platform::d3d8
