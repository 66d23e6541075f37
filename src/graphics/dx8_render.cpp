// Render states, texture stages, draw calls through pooled dynamic buffers, and the image
// factories of the Direct3D 8 device.
#include <cstring>

#include "core/file_system.h"
#include "core/log.h"
#include "core/math_vector.h"
#include "core/string_util.h"
#include "graphics/avi_image.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "graphics/dx_error_text.h"

namespace {

// Pooled buffers are rewritten for each draw, hence dynamic and write-only; the
// software-processing flag is added when the device was set up for it.
DWORD BufferUsage(bool softwareProcessing) {
  return D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY |
         (softwareProcessing ? DWORD{D3DUSAGE_SOFTWAREPROCESSING} : DWORD{0});
}

// Unknown blend codes fall back to source alpha.
DWORD BlendFactor(uint32_t code) {
  switch (code) {
    case GBLEND_ONE:
      return D3DBLEND_ONE;
    case GBLEND_ZERO:
      return D3DBLEND_ZERO;
    case GBLEND_SRCCOLOR:
      return D3DBLEND_SRCCOLOR;
    case GBLEND_INVSRCCOLOR:
      return D3DBLEND_INVSRCCOLOR;
    case GBLEND_SRCALPHA:
      return D3DBLEND_SRCALPHA;
    case GBLEND_INVSRCALPHA:
      return D3DBLEND_INVSRCALPHA;
    case GBLEND_DESTCOLOR:
      return D3DBLEND_DESTCOLOR;
    case GBLEND_INVDESTCOLOR:
      return D3DBLEND_INVDESTCOLOR;
    case GBLEND_DESTALPHA:
      return D3DBLEND_DESTALPHA;
    case GBLEND_INVDESTALPHA:
      return D3DBLEND_INVDESTALPHA;
    default:
      return D3DBLEND_SRCALPHA;
  }
}

// Any state code not listed maps to the colour operation.
D3DTEXTURESTAGESTATETYPE StageState(uint32_t code) {
  switch (code) {
    case GTSS_COLORARG1:
      return D3DTSS_COLORARG1;
    case GTSS_COLORARG2:
      return D3DTSS_COLORARG2;
    case GTSS_ALPHAARG1:
      return D3DTSS_ALPHAARG1;
    case GTSS_ALPHAARG2:
      return D3DTSS_ALPHAARG2;
    case GTSS_ALPHAOP:
      return D3DTSS_ALPHAOP;
    case GTSS_MIPFILTER:
      return D3DTSS_MIPFILTER;
    default:
      return D3DTSS_COLOROP;
  }
}

// One Direct3D value per code, whatever the state it is given to.
DWORD StageValue(uint32_t code) {
  static const DWORD kValues[12] = {4, 7, 4, 2, 3, 1, 0, 1, 2, 3, 2, 0};
  // Codes of 12 and above get 4 instead of reading past the table.
  return code < 12 ? kValues[code] : 4;
}

// An unknown comparison code gives NEVER, so the stencil test then fails for every pixel.
D3DCMPFUNC StencilCompare(uint32_t code) {
  switch (code) {
    case GSTENCIL_ALWAYS:
      return D3DCMP_ALWAYS;
    case GSTENCIL_LESS:
      return D3DCMP_LESS;
    case GSTENCIL_EQUAL:
      return D3DCMP_EQUAL;
    case GSTENCIL_GREATER:
      return D3DCMP_GREATER;
    case GSTENCIL_GREATEREQUAL:
      return D3DCMP_GREATEREQUAL;
    default:
      return D3DCMP_NEVER;
  }
}

// Unknown codes keep the stored stencil value.
D3DSTENCILOP StencilOp(uint32_t code) {
  switch (code) {
    case GSTENCILOP_ZERO:
      return D3DSTENCILOP_ZERO;
    case GSTENCILOP_REPLACE:
      return D3DSTENCILOP_REPLACE;
    case GSTENCILOP_INCRSAT:
      return D3DSTENCILOP_INCRSAT;
    case GSTENCILOP_DECRSAT:
      return D3DSTENCILOP_DECRSAT;
    default:
      return D3DSTENCILOP_KEEP;
  }
}

// An image made from bytes in memory: its surface is nobody else's, so it goes with it.
class MemoryImage : public Image {
 public:
  // own_ is initialised before the body runs, so SetSurface receives a live pointer; the surface
  // then lives exactly as long as the image.
  explicit MemoryImage(std::unique_ptr<Surface> own) : own_(std::move(own)) {
    SetSurface(own_.get());
  }

 private:
  std::unique_ptr<Surface> own_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Buffers.

DX8VertexBuffer::DX8VertexBuffer(IDirect3DDevice8* device, uint32_t cap, uint32_t str,
                                 uint32_t format, bool softwareProcessing) {
  capacity = cap;
  stride = str;
  vertexFormat = format;
  // The byte size Fill checks against, for example 1024 vertices times the stride; without a
  // device no buffer is made and every Fill fails.
  size = cap * str;
  if (device) {
    device->CreateVertexBuffer(size, BufferUsage(softwareProcessing), format, D3DPOOL_DEFAULT,
                               buffer.put());
  }
}

bool DX8VertexBuffer::Fill(const void* data, uint32_t count) {
  // The byte count is computed in 64 bits so that a huge count cannot wrap around below the size
  // check.
  const uint64_t bytes = static_cast<uint64_t>(count) * stride;
  if (!buffer || bytes > size) return false;
  BYTE* p = nullptr;
  // DISCARD hands back fresh memory, so refilling a buffer that a pending draw still uses need not
  // wait; data always starts at offset 0, which the draw calls rely on.
  if (FAILED(buffer->Lock(0, static_cast<UINT>(bytes), &p, D3DLOCK_DISCARD)) || !p) return false;
  std::memcpy(p, data, static_cast<size_t>(bytes));
  buffer->Unlock();
  return true;
}

DX8IndexBuffer::DX8IndexBuffer(IDirect3DDevice8* device, uint32_t cap, bool softwareProcessing) {
  capacity = cap;
  // Indices are 16-bit, so each takes 2 bytes and can name vertices 0 to 65535.
  stride = 2;
  size = cap * 2;
  if (device) {
    device->CreateIndexBuffer(size, BufferUsage(softwareProcessing), D3DFMT_INDEX16,
                              D3DPOOL_DEFAULT, buffer.put());
  }
}

bool DX8IndexBuffer::Fill(const void* data, uint32_t count) {
  const uint64_t bytes = static_cast<uint64_t>(count) * stride;
  if (!buffer || bytes > size) return false;
  BYTE* p = nullptr;
  if (FAILED(buffer->Lock(0, static_cast<UINT>(bytes), &p, D3DLOCK_DISCARD)) || !p) return false;
  std::memcpy(p, data, static_cast<size_t>(bytes));
  buffer->Unlock();
  return true;
}

GraphicsBuffer* GraphicsBufferSet::Next() {
  if (buffers.empty()) return nullptr;
  // Buffers are handed out in turn: in a set of 30, the 31st call returns the first again; an
  // empty set gives null.
  GraphicsBuffer* b = buffers[handedOut % buffers.size()].get();
  ++handedOut;
  return b;
}

DX8VBSet::DX8VBSet(IDirect3DDevice8* device, uint32_t count, uint32_t cap, uint32_t stride,
                   uint32_t format, bool softwareProcessing) {
  capacity = cap;
  for (uint32_t i = 0; i < count; ++i) {
    buffers.push_back(
        std::make_unique<DX8VertexBuffer>(device, cap, stride, format, softwareProcessing));
  }
}

DX8IBSet::DX8IBSet(IDirect3DDevice8* device, uint32_t count, uint32_t cap,
                   bool softwareProcessing) {
  capacity = cap;
  for (uint32_t i = 0; i < count; ++i) {
    buffers.push_back(std::make_unique<DX8IndexBuffer>(device, cap, softwareProcessing));
  }
}

DX8VertexBuffer* Dx8Graphics::GetVertexBuffer(uint32_t count) {
  if (vertexPool_.empty()) {
    // The pools are built on first use: 30 buffers of 32 vertices, 10 of 128, 5 of 1024 and 2 of
    // 65536.
    static const uint32_t kSets[4][2] = {{30, 32}, {10, 128}, {5, 1024}, {2, 65536}};
    for (const auto& s : kSets) {
      vertexPool_.push_back(std::make_unique<DX8VBSet>(device_.get(), s[0], s[1],
                                                       sizeof(ScreenVertex), kScreenVertexFVF,
                                                       softwareVertexProcessing_));
    }
  }
  for (auto& set : vertexPool_) {
    // The first set whose capacity is strictly greater than count is used; 32 vertices go to the
    // 128 set, and 65536 or more find no set, so the caller draws nothing.
    if (set->capacity > count) return static_cast<DX8VertexBuffer*>(set->Next());
  }
  return nullptr;
}

DX8IndexBuffer* Dx8Graphics::GetIndexBuffer(uint32_t count) {
  if (indexPool_.empty()) {
    // The index sets are 30 of 32, 5 of 1024 and 5 of 65536, picked by the same strictly-greater
    // rule.
    static const uint32_t kSets[3][2] = {{30, 32}, {5, 1024}, {5, 65536}};
    for (const auto& s : kSets) {
      indexPool_.push_back(
          std::make_unique<DX8IBSet>(device_.get(), s[0], s[1], softwareVertexProcessing_));
    }
  }
  for (auto& set : indexPool_) {
    if (set->capacity > count) return static_cast<DX8IndexBuffer*>(set->Next());
  }
  return nullptr;
}

void Dx8Graphics::DeleteBufferPools() {
  // Dropping the sets frees their device buffers; the next Get call builds the pools again with
  // the current device.
  vertexPool_.clear();
  indexPool_.clear();
}

// ---------------------------------------------------------------------------------------
// States.

void Dx8Graphics::SetRenderState(uint32_t id, uint32_t value) {
  // Only ids 0 to 10 have a cache slot, and larger ids are ignored; a value equal to the cached
  // one is not sent again.
  if (id > 10) return;
  if (renderStateCache_[id] == static_cast<int32_t>(value)) return;
  // The cache is written before the device check, so a value set without a device is later skipped
  // as already applied.
  renderStateCache_[id] = static_cast<int32_t>(value);
  if (!device_) return;
  switch (id) {
    case GRS_ALPHABLEND:
      device_->SetRenderState(D3DRS_ALPHABLENDENABLE, value);
      break;
    case GRS_ALPHATEST:
      device_->SetRenderState(D3DRS_ALPHATESTENABLE, value);
      break;
    case GRS_ALPHAREF:
      device_->SetRenderState(D3DRS_ALPHAREF, value);
      break;
    case GRS_LIGHTING:
      device_->SetRenderState(D3DRS_LIGHTING, value);
      break;
    case GRS_ZWRITE:
      device_->SetRenderState(D3DRS_ZWRITEENABLE, value);
      break;
    case GRS_ZENABLE:
      device_->SetRenderState(D3DRS_ZENABLE, value);
      break;
    case GRS_SRCBLEND:
      device_->SetRenderState(D3DRS_SRCBLEND, BlendFactor(value));
      break;
    case GRS_DESTBLEND:
      device_->SetRenderState(D3DRS_DESTBLEND, BlendFactor(value));
      break;
    case GRS_CULLMODE:
      // GCULL_CW and GCULL_NONE map straight across; any other value culls counter-clockwise.
      device_->SetRenderState(D3DRS_CULLMODE, value == GCULL_CW     ? D3DCULL_CW
                                              : value == GCULL_NONE ? D3DCULL_NONE
                                                                    : D3DCULL_CCW);
      break;
    case GRS_ALPHAFUNC:
      device_->SetRenderState(D3DRS_ALPHAFUNC, value);
      break;
    case GRS_COLORWRITE:
      // Only the low four bits are passed, one per colour channel.
      device_->SetRenderState(D3DRS_COLORWRITEENABLE, value & 0xF);
      break;
    default:
      break;
  }
}

void Dx8Graphics::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
  // Only the first two stages' first seven states are cached; the rest deliberately always
  // reach the device.
  if (stage < 2 && state < 7) {
    if (stageStateCache_[stage][state] == value) return;
    stageStateCache_[stage][state] = value;
  }
  if (!device_) return;
  // Both codes are translated here, but the cache holds the untranslated value code.
  const HRESULT hr = device_->SetTextureStageState(stage, StageState(state), StageValue(value));
  if (FAILED(hr)) VLOG(MSG_WARNING, "Unable to set texture stage because " << DxErrorText(hr));
}

void Dx8Graphics::SetTransform(uint32_t id, const math::Matrix4& matrix) {
  if (!device_) return;
  // World and projection map directly, ids 3 to 10 pick texture matrices 0 to 7 (id 5 sets
  // TEXTURE2), and any other id sets the view matrix.
  D3DTRANSFORMSTATETYPE state = D3DTS_VIEW;
  if (id == GTS_WORLD) {
    state = D3DTS_WORLD;
  } else if (id == GTS_PROJECTION) {
    state = D3DTS_PROJECTION;
  } else if (id >= 3 && id <= 10) {
    state = static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + (id - 3));
  }
  D3DMATRIX m;
  // The matrix is copied element for element with no transposition, so Matrix4 must share
  // D3DMATRIX's layout.
  std::memcpy(&m, matrix.Data(), sizeof(m));
  device_->SetTransform(state, &m);
}

void Dx8Graphics::SetViewport(const GraphicsViewport& viewport) {
  if (resetPending_ || !device_) return;
  const D3DVIEWPORT8 v{viewport.x,      viewport.y,    viewport.width,
                       viewport.height, viewport.minZ, viewport.maxZ};
  const HRESULT hr = device_->SetViewport(&v);
  if (FAILED(hr)) {
    VLOG(MSG_ERROR, "Failed to set viewport " << viewport.width << "x" << viewport.height
                                              << " for Camera : " << DxErrorText(hr));
  }
}

void Dx8Graphics::SetTexture(uint32_t stage, Image* image) {
  // Dynamic images and clips are checked before the generic case because they bind their own
  // textures; a null image, or one without a surface, unbinds the stage.
  if (auto* dynamic = dynamic_cast<DynamicImage*>(image)) {
    dynamic->Bind(stage);
  } else if (auto* clip = dynamic_cast<AVI*>(image)) {
    // A clip has no surface: its current frame lives in a texture of its own.
    clip->Bind(stage);
  } else if (image && image->GetSurface()) {
    image->Bind(stage);
  } else if (device_) {
    device_->SetTexture(stage, nullptr);
  }
}

void Dx8Graphics::SetBilinearFilter(bool on) {
  // The flag is cached, and only stage 0's magnification and minification filters change.
  if (bilinear_ == on) return;
  bilinear_ = on;
  if (!device_) return;
  const DWORD filter = on ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  device_->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
  device_->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
}

void Dx8Graphics::SetStencilCompare(uint32_t compare, uint32_t reference, uint32_t writeMask,
                                    uint32_t failOp, uint32_t passOp, uint32_t depthFailOp) {
  if (!device_) return;
  device_->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  device_->SetRenderState(D3DRS_STENCILWRITEMASK, writeMask);
  device_->SetRenderState(D3DRS_STENCILREF, reference);
  device_->SetRenderState(D3DRS_STENCILFUNC, StencilCompare(compare));
  // All 8 bits on both sides take part in the comparison.
  device_->SetRenderState(D3DRS_STENCILMASK, 255);
  device_->SetRenderState(D3DRS_STENCILFAIL, StencilOp(failOp));
  device_->SetRenderState(D3DRS_STENCILZFAIL, StencilOp(depthFailOp));
  device_->SetRenderState(D3DRS_STENCILPASS, StencilOp(passOp));
}

void Dx8Graphics::DisableStencil() {
  if (!device_) return;
  device_->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  // The write mask is also zeroed, so drawing writes no stencil bits.
  device_->SetRenderState(D3DRS_STENCILWRITEMASK, 0);
}

void Dx8Graphics::SetDefaultRenderStates() {
  // These states go straight to the device, bypassing the caches, which are reset below.
  if (device_) {
    IDirect3DDevice8* d = device_.get();
    d->SetRenderState(D3DRS_WRAP0, 0);
    d->SetRenderState(D3DRS_WRAP1, 0);
    d->SetRenderState(D3DRS_WRAP2, 0);
    d->SetRenderState(D3DRS_WRAP3, 0);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // With reference 2 and GREATER, pixels whose alpha is 0, 1 or 2 are discarded.
    d->SetRenderState(D3DRS_ALPHAREF, 2);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_ZVISIBLE, 0);
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    d->SetRenderState(D3DRS_CLIPPING, FALSE);
    d->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    d->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    d->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d->SetTexture(0, nullptr);
    d->SetTexture(1, nullptr);
  }
  // Filled with -1 and 12 so each cached state is sent again on its next use with any other value.
  for (int32_t& v : renderStateCache_) v = -1;
  for (auto& stage : stageStateCache_) {
    for (uint32_t& v : stage) v = 12;
  }
  // SetBilinearFilter returns early when the flag is unchanged, so switching it off and then on
  // forces both filters to be written and leaves bilinear on.
  SetBilinearFilter(false);
  SetBilinearFilter(true);
  // Direct3D 8 takes the vertex format through this call; the screen vertex format is the default.
  if (device_) device_->SetVertexShader(kScreenVertexFVF);
}

void Dx8Graphics::SetDefaultTextureStages() {
  // Restores the stage setup that the default states use, writing to the device without touching
  // the caches.
  if (!device_) return;
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

// ---------------------------------------------------------------------------------------
// Draw calls.

D3DPRIMITIVETYPE Dx8Graphics::PrepareDraw(uint32_t kind, uint32_t count, uint32_t* primitiveCount) {
  // Kinds not listed, unknown ones included, draw as triangle lists and are counted as such.
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
  switch (kind) {
    case GPT_POINTLIST:
      type = D3DPT_POINTLIST;
      break;
    case GPT_LINELIST:
      type = D3DPT_LINELIST;
      break;
    case GPT_LINESTRIP:
      type = D3DPT_LINESTRIP;
      break;
    case GPT_TRIANGLESTRIP:
      type = D3DPT_TRIANGLESTRIP;
      break;
    case GPT_TRIANGLEFAN:
      type = D3DPT_TRIANGLEFAN;
      break;
    default:
      kind = GPT_TRIANGLELIST;
      break;
  }
  *primitiveCount = PrimitiveCount(kind, count);
  // Statistics are counted here, before a buffer is fetched, so a draw skipped later still counts.
  primitivesThisFrame_ += *primitiveCount;
  ++drawCallsThisFrame_;
  return type;
}

static void LogDrawFailure(HRESULT hr) {
  if (FAILED(hr)) VLOG(MSG_ERROR, "Unable to draw array : DX Error: " << DxErrorText(hr));
}

void Dx8Graphics::DrawArray(const ScreenVertex* vertices, uint32_t count, uint32_t kind) {
  if (count == 0 || !device_ || !vertices) return;
  uint32_t primitives = 0;
  const D3DPRIMITIVETYPE type = PrepareDraw(kind, count, &primitives);
  // The vertices go through a pooled buffer; a count the pools cannot hold draws nothing.
  DX8VertexBuffer* vb = GetVertexBuffer(count);
  if (!vb) return;
  if (!vb->Fill(vertices, count)) return;
  device_->SetStreamSource(0, vb->buffer.get(), sizeof(ScreenVertex));
  // Start vertex 0 matches Fill writing from the start of the buffer.
  LogDrawFailure(device_->DrawPrimitive(type, 0, primitives));
}

void Dx8Graphics::DrawIndexedArray(const ScreenVertex* vertices, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount, uint32_t kind) {
  if (vertexCount == 0 || indexCount == 0 || !device_ || !vertices || !indices) return;
  uint32_t primitives = 0;
  // The primitive count comes from the index count, because indexed primitives are assembled from
  // indices.
  const D3DPRIMITIVETYPE type = PrepareDraw(kind, indexCount, &primitives);
  DX8VertexBuffer* vb = GetVertexBuffer(vertexCount);
  DX8IndexBuffer* ib = GetIndexBuffer(indexCount);
  if (!vb || !ib) return;
  if (!vb->Fill(vertices, vertexCount) || !ib->Fill(indices, indexCount)) return;
  device_->SetStreamSource(0, vb->buffer.get(), sizeof(ScreenVertex));
  device_->SetIndices(ib->buffer.get(), 0);
  // The range 0 to vertexCount tells the device which vertices the indices may reach.
  LogDrawFailure(device_->DrawIndexedPrimitive(type, 0, vertexCount, 0, primitives));
}

void Dx8Graphics::DrawIndexedArray2Tex(const ScreenVertex2Tex* vertices, uint32_t vertexCount,
                                       const uint16_t* indices, uint32_t indexCount,
                                       uint32_t kind) {
  if (!device_) return;
  uint32_t primitives = 0;
  const D3DPRIMITIVETYPE type = PrepareDraw(kind, indexCount, &primitives);
  // Stage 1 mixes the stage 0 colour with its own texture, weighting stage 0 by its alpha and the
  // texture by one minus it; alpha is taken from stage 1's texture.
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDCURRENTALPHA);
  device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
  device_->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
  device_->SetVertexShader(kScreenVertex2TexFVF);
  // The draw reads straight from caller memory; the stage setup above and the cleanup below run
  // even when there is nothing to draw.
  if (vertices && indices && vertexCount && indexCount) {
    LogDrawFailure(device_->DrawIndexedPrimitiveUP(type, 0, vertexCount, primitives, indices,
                                                   D3DFMT_INDEX16, vertices,
                                                   sizeof(ScreenVertex2Tex)));
  }
  // Afterwards stage 0 is unbound and stage 1 disabled.
  device_->SetTexture(0, nullptr);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void Dx8Graphics::DrawArray3D(const Vertex3D* vertices, uint32_t count, uint32_t kind) {
  if (count == 0 || !device_ || !vertices) return;
  uint32_t primitives = 0;
  const D3DPRIMITIVETYPE type = PrepareDraw(kind, count, &primitives);
  // 3D draws switch to their own vertex format and read from caller memory rather than pooled
  // buffers.
  device_->SetVertexShader(kVertex3DFVF);
  LogDrawFailure(device_->DrawPrimitiveUP(type, primitives, vertices, sizeof(Vertex3D)));
}

void Dx8Graphics::DrawIndexedArray3D(const Vertex3D* vertices, uint32_t vertexCount,
                                     const uint16_t* indices, uint32_t indexCount, uint32_t kind) {
  if (vertexCount == 0 || indexCount == 0 || !device_ || !vertices || !indices) return;
  uint32_t primitives = 0;
  const D3DPRIMITIVETYPE type = PrepareDraw(kind, indexCount, &primitives);
  device_->SetVertexShader(kVertex3DFVF);
  LogDrawFailure(device_->DrawIndexedPrimitiveUP(type, 0, vertexCount, primitives, indices,
                                                 D3DFMT_INDEX16, vertices, sizeof(Vertex3D)));
}

// ---------------------------------------------------------------------------------------
// Factories.

std::unique_ptr<Image> Dx8Graphics::LoadTexture(const std::string& fileName) {
  if (fileName.empty()) {
    VLOG(MSG_WARNING, "Trying to load texture, but no file-name given");
    return nullptr;
  }
  // The name must end in a dot and three letters, so a.jpeg is rejected.
  if (fileName.size() < 4 || fileName[fileName.size() - 4] != '.') {
    VLOG(MSG_WARNING, "Unable to find the file-type of image file " << fileName);
    return nullptr;
  }
  std::string name = fileName;
  // For Button.TGA the extension is tga, and the lower-cased button.dds is looked up; if it
  // exists, it is loaded instead.
  std::string extension = util::ToLower(fileName.substr(fileName.size() - 3));
  if (extension != "dds") {
    // A .dds of the same name takes the place of the named file.
    const std::string dds = util::ToLower(fileName.substr(0, fileName.size() - 4)) + ".dds";
    if (vfs::FileSystem::Instance().Exists(dds)) {
      name = dds;
      extension = "dds";
    }
  }
  std::unique_ptr<Image> image;
  // Image file types get a plain Image and avi gets a clip; any other extension yields null.
  if (extension == "dds" || extension == "tga" || extension == "bmp" || extension == "jpg" ||
      extension == "png" || extension == "ddc" || extension == "tex") {
    image = std::make_unique<Image>();
  } else if (extension == "avi") {
    image = NewAviImage();
  }
  // A failed load yields null as well.
  if (!image || !image->Load(name)) return nullptr;
  return image;
}

std::unique_ptr<Image> Dx8Graphics::CreateImage(const void* bytes, uint32_t byteCount) {
  auto surface = std::make_unique<Dx8Surface>();
  surface->SetFromMemory(bytes, byteCount);
  surface->InitTexture();
  // Bytes that do not decode give no image, as a file that does not decode.
  if (surface->GetState() != res::RES_STATE_PREPARED) return nullptr;
  // The size is read before the surface is moved into the image.
  const int32_t width = surface->width;
  const int32_t height = surface->height;
  auto image = std::make_unique<MemoryImage>(std::move(surface));
  image->width = width;
  image->height = height;
  return image;
}

std::unique_ptr<DynamicImage> Dx8Graphics::CreateDynamicImage(uint32_t width, uint32_t height,
                                                              uint32_t bitsPerPixel) {
  // Sizes and depth are cut to 16 bits, so a width of 70000 becomes 4464.
  auto image = std::make_unique<Dx8DynamicImage>(static_cast<uint16_t>(width),
                                                 static_cast<uint16_t>(height),
                                                 static_cast<uint16_t>(bitsPerPixel));
  image->Load("");
  return image;
}
