/*
 * Moves each grid's particle emission point along a chain of line segments, and manages a set of
 * such grids. A grid holds its lines with their lengths and their shares of the total length, a
 * particle system borrowed from Part2DCache, and two counters: delay runs first, then progress.
 * While progress lasts, Update emits at PointAt of the progress, or at random fractions in
 * continuous mode. AddLine, RemoveLinesNear and MovePoint do not rescale the shares, so
 * ComputeShares must follow before PointAt spreads t over the whole chain. VFXGridSet owns the
 * grids, passes its looping and continuous settings to each Update, and saves or loads everything
 * through Lua tables.
 */
#include "particles/vfx_grid_set.h"

#include <algorithm>
#include <cmath>

#include "core/file_system.h"
#include "core/log.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "particles/effect_store.h"
#include "particles/emitter_group.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/font_manager.h"

namespace vfx {
namespace {

// Distance from p to the closest point of segment ab. t is p's projection onto ab as a fraction of
// its length, clamped to 0..1 so that points beyond an end measure to that end; a zero-length
// segment keeps t at 0 and measures to a. Example: a (0,0), b (2,0), p (3,1) gives t 1.5, clamped
// to 1, so the distance is measured from (2,0) and is 1.
float GridSegmentDistance(const Vec2& p, const Vec2& a, const Vec2& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  float t = 0.0f;
  if (len2 > 0.0f) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f);
  const float qx = a.x + dx * t - p.x;
  const float qy = a.y + dy * t - p.y;
  return std::sqrt(qx * qx + qy * qy);
}

float GridPointDistance(const Vec2& a, const Vec2& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// Subtracts origin and multiplies by scale, the same mapping Part2DSystem::Render uses, so the
// sprite and the debug marks line up with the particles.
Vec2 GridTransform(const Vec2& p, const Vec2& origin, float scale) {
  return Vec2((p.x - origin.x) * scale, (p.y - origin.y) * scale);
}

}  // namespace

VFXPartGrid::VFXPartGrid() = default;

// The system came from Part2DCache, so it goes back to the cache rather than being deleted here.
VFXPartGrid::~VFXPartGrid() {
  if (system_) part2d::Part2DCache::Instance().Release(system_);
}

// kNearPixels as a fraction of screen height; the max keeps a zero height from dividing by zero.
// Example: a height of 720 gives about 0.0139.
float VFXPartGrid::NearDistance() {
  return kNearPixels / static_cast<float>(std::max<uint32_t>(ScreenMetrics.height, 1));
}

// Nothing happens until delay's remaining time drops below zero. After that the system ticks on
// every call, including after progress has run out, so live particles keep moving while no new
// ones are emitted.
void VFXPartGrid::Update(float dt, bool looping, int32_t continuousCount) {
  delay.Advance(dt);
  if (delay.remaining >= 0.0f) return;
  if (system_) system_->Tick(dt);
  progress.Advance(dt);
  // While progress has time left, particles are emitted into a box that is kEmitBoxPixels
  // converted to screen fractions on each axis. The point is PointAt of the progress fraction, or,
  // when continuousCount is above zero, that many random fractions along the whole chain on each
  // call.
  if (progress.remaining >= 0.0f) {
    if (!system_) return;
    const Vec2 box(kEmitBoxPixels / static_cast<float>(ScreenMetrics.width),
                   kEmitBoxPixels / static_cast<float>(ScreenMetrics.height));
    if (continuousCount <= 0) {
      system_->EmitAlong(dt, PointAt(progress.GetProgress()), box);
    } else {
      for (int32_t i = 0; i < continuousCount; ++i) {
        const float r = RandomGen::Instance().RangeFloat(0.0f, 1.0f);
        system_->EmitAlong(dt, PointAt(r), box);
      }
    }
    return;
  }
  // Reached only after progress has run out. Restart refills both counters, so the delay runs
  // again before the next pass.
  if (looping) Restart();
}

void VFXPartGrid::Restart() {
  progress.remaining = progress.duration;
  delay.remaining = delay.duration;
}

// Walks the lines in order, spending t on each line's share. Example: with shares 0.25 and 0.75, t
// 0.5 passes the first line (t becomes 0.25) and lands a third of the way along the second. The
// shares sum to 1 only after ComputeShares has run; a line added since then keeps share 1.
Vec2 VFXPartGrid::PointAt(float t) const {
  if (lines_.empty()) return Vec2(0.0f, 0.0f);
  for (const PartGridLine& line : lines_) {
    // A line without a share (no length) is only ever its start.
    if (line.share <= 0.0f) {
      if (t <= 0.0f) return line.from;
      continue;
    }
    if (t <= line.share) {
      const float f = t / line.share;
      return Vec2(line.from.x + (line.to.x - line.from.x) * f,
                  line.from.y + (line.to.y - line.from.y) * f);
    }
    t -= line.share;
  }
  // A t beyond the summed shares ends at the last line's end.
  return lines_.back().to;
}

void VFXPartGrid::Render(const Vec2& origin, float scale) {
  if (system_) system_->Render(origin, scale, Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f));
  if (!sprite.HasImage()) return;
  const Vec2 q = GridTransform(PointAt(progress.GetProgress()), origin, scale);
  // The size is scaled only for this draw and restored afterwards; keeping the scaled value would
  // multiply it again on every frame.
  const Vec2 saved = sprite.size;
  sprite.size = Vec2(saved.x * scale, saved.y * scale);
  // The sprite position is its top-left corner, so half the scaled size is taken off to centre the
  // sprite on the point.
  sprite.position = Vec2(q.x - sprite.size.x * 0.5f, q.y - sprite.size.y * 0.5f);
  sprite.Render();
  sprite.size = saved;
}

void VFXPartGrid::DebugRender(const Vec2& origin, float scale) {
  // Colours are packed with alpha in the top byte: opaque for the selected grid and dimmer
  // otherwise. px and py are one pixel as a screen fraction on each axis.
  const uint32_t alpha = selected ? 255u : 120u;
  const uint32_t white = (alpha << 24) | 0x00FFFFFFu;
  const float px = 1.0f / static_cast<float>(std::max<uint32_t>(ScreenMetrics.width, 1));
  const float py = 1.0f / static_cast<float>(std::max<uint32_t>(ScreenMetrics.height, 1));
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  FontManager& fonts = FontManager::Instance();
  int number = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const PartGridLine& line = lines_[i];
    const Vec2 a = GridTransform(line.from, origin, scale);
    const Vec2 b = GridTransform(line.to, origin, scale);
    draw.AddLine2D(a, b, white);
    if (!selected) continue;
    // Labels count chain points, not line ends. A start within 5 pixels (horizontal pixel size) of
    // the previous line's end is the same point and takes no new label. Example: two joined lines
    // are labelled 0, 1, 2.
    const bool joined = i > 0 && GridPointDistance(line.from, lines_[i - 1].to) <= 5.0f * px;
    if (!joined) fonts.DrawTextCenteredF(Vec2(a.x, a.y + 10.0f * py), "%i", number++);
    fonts.DrawTextCenteredF(Vec2(b.x, b.y + 10.0f * py), "%i", number++);
  }
  const Vec2 p = GridTransform(PointAt(progress.GetProgress()), origin, scale);
  // The red marker at the emission point is 6 pixels across at scale 1.
  const float hx = 3.0f * px * scale;
  const float hy = 3.0f * py * scale;
  draw.AddBox2D(Vec2(p.x - hx, p.y - hy), Vec2(p.x + hx, p.y + hy), (alpha << 24) | 0x00FF0000u);
  if (selected) {
    fonts.DrawTextF(Vec2(0.0f, 0.0f), "Delay : %.2f\nDuration : %.2f\n",
                    static_cast<double>(delay.duration), static_cast<double>(progress.duration));
  }
}

void VFXPartGrid::SetParticleSystem(const std::string& name) {
  part2d::Part2DCache& cache = part2d::Part2DCache::Instance();
  if (system_) cache.Release(system_);
  // The old system goes back to the cache first. An empty name leaves the grid without a system,
  // and the name is stored even when Acquire returns null.
  system_ = name.empty() ? nullptr : cache.Acquire(name, 5, false);
  systemName_ = name;
}

void VFXPartGrid::SetSprite(const std::string& name) {
  if (name.empty()) {
    sprite.Release();
  } else {
    // The natural size comes with the picture: a bare load leaves the rider 0 x 0.
    sprite.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  }
  spriteName_ = name;
}

void VFXPartGrid::CopySettings(const VFXPartGrid& other) {
  // Only the particle system and the two durations are copied, with both counters restarted; lines
  // and sprite stay. Copying from itself would release and reacquire its own system, so it returns
  // early.
  if (&other == this) return;
  SetParticleSystem(other.systemName_);
  delay.duration = delay.remaining = other.delay.duration;
  progress.duration = progress.remaining = other.progress.duration;
}

// A duplicate is any line whose two ends lie within the near distance of the new ends, in the same
// or the swapped direction. The new line gets share 1 while the others keep theirs.
void VFXPartGrid::AddLine(const Vec2& from, const Vec2& to, bool unique) {
  if (unique) {
    const float near = NearDistance();
    for (const PartGridLine& line : lines_) {
      const bool same =
          GridPointDistance(line.from, from) <= near && GridPointDistance(line.to, to) <= near;
      const bool reversed =
          GridPointDistance(line.from, to) <= near && GridPointDistance(line.to, from) <= near;
      if (same || reversed) return;
    }
  }
  PartGridLine line;
  line.from = from;
  line.to = to;
  line.length = GridPointDistance(from, to);
  line.share = 1.0f;
  lines_.push_back(line);
}

bool VFXPartGrid::RemoveLinesNear(const Vec2& point) {
  const float near = NearDistance();
  bool removed = false;
  // Walking backwards keeps the indices of lines not yet checked valid after an erase. Shares are
  // not recomputed here.
  for (size_t i = lines_.size(); i-- > 0;) {
    if (GridSegmentDistance(point, lines_[i].from, lines_[i].to) <= near) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}

// Every line with an end near fromPoint moves that end, so lines joined at the point stay joined.
// Only one end per line moves, and its start is checked first; lengths and shares are kept until
// ComputeShares runs.
void VFXPartGrid::MovePoint(const Vec2& fromPoint, const Vec2& toPoint) {
  const float near = NearDistance();
  for (PartGridLine& line : lines_) {
    if (GridPointDistance(line.from, fromPoint) <= near) {
      line.from = toPoint;
    } else if (GridPointDistance(line.to, fromPoint) <= near) {
      line.to = toPoint;
    }
  }
}

bool VFXPartGrid::IsNearLine(const Vec2& point) const {
  const float near = NearDistance();
  for (const PartGridLine& line : lines_) {
    if (GridSegmentDistance(point, line.from, line.to) <= near) return true;
  }
  return false;
}

// Example: lengths 0.1 and 0.3 give a total of 0.4 and shares of 0.25 and 0.75.
void VFXPartGrid::ComputeShares() {
  float total = 0.0f;
  for (PartGridLine& line : lines_) {
    line.length = GridPointDistance(line.from, line.to);
    total += line.length;
  }
  for (PartGridLine& line : lines_) {
    // A path of no length at all gets no shares: PointAt then answers its first point.
    line.share = total > 0.0f ? line.length / total : 0.0f;
  }
  progress.remaining = progress.duration;
}

// Appends to the existing lines rather than replacing them. A non-finite Delay or Progress reads
// as 0, entries of Lines that are not tables are skipped, and ComputeShares then fills in lengths
// and shares for the whole list.
void VFXPartGrid::Read(const LuaPlus::LuaObject& table) {
  SetParticleSystem(script::ReadString(table, "ParticleSystem", std::string()));
  const float d = script::ReadFloat(table, "Delay", 0.0f);
  const float p = script::ReadFloat(table, "Progress", 0.0f);
  delay.duration = delay.remaining = std::isfinite(d) ? d : 0.0f;
  progress.duration = progress.remaining = std::isfinite(p) ? p : 0.0f;
  LuaPlus::LuaObject lines = script::GetField(table, "Lines");
  if (lines.IsTable()) {
    const int n = lines.GetLength();
    for (int i = 1; i <= n; ++i) {
      LuaPlus::LuaObject entry = lines.RawGetByIndex(i);
      if (!entry.IsTable()) continue;
      PartGridLine line;
      line.from = script::ReadVec2(entry, "From", Vec2(0.0f, 0.0f));
      line.to = script::ReadVec2(entry, "To", Vec2(0.0f, 0.0f));
      line.share = 1.0f;
      lines_.push_back(line);
    }
  }
  ComputeShares();
}

// Only the durations and the line ends are saved. Remaining times, lengths, shares and the sprite
// are not, and Read rebuilds lengths and shares.
void VFXPartGrid::Write(WriteLua& writer) const {
  writer.BeginTable("");
  writer.WriteString("ParticleSystem", systemName_);
  writer.WriteFloat("Delay", delay.duration);
  writer.WriteFloat("Progress", progress.duration);
  writer.BeginTable("Lines");
  for (const PartGridLine& line : lines_) {
    writer.BeginTable("");
    writer.WriteVec2("From", line.from);
    writer.WriteVec2("To", line.to);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  writer.EndTable(true);
}

// --- VFXGridSet -------------------------------------------------------------------------

VFXGridSet::~VFXGridSet() {
  // Each grid is held by a unique_ptr, so clearing destroys the grids and their destructors give
  // their systems back to the cache.
  Clear();
}

void VFXGridSet::Clear() {
  grids_.clear();
}

VFXPartGrid* VFXGridSet::AddGrid() {
  grids_.push_back(std::make_unique<VFXPartGrid>());
  return grids_.back().get();
}

bool VFXGridSet::RemoveGrid(int32_t index) {
  if (index < 0 || index >= GetGridCount()) return false;
  // Pointers returned earlier for this grid dangle after the erase.
  grids_.erase(grids_.begin() + index);
  return true;
}

VFXPartGrid* VFXGridSet::GetGrid(int32_t index) const {
  if (index < 0 || index >= GetGridCount()) return nullptr;
  return grids_[static_cast<size_t>(index)].get();
}

void VFXGridSet::Render(const Vec2& origin, float scale) {
  for (auto& g : grids_) g->Render(origin, scale);
}

void VFXGridSet::DebugRender(const Vec2& origin, float scale) {
  for (auto& g : grids_) g->DebugRender(origin, scale);
  FontManager::Instance().DrawTextF(Vec2(0.0f, 0.04f), "Continuous : %i\nLoop : %i",
                                    static_cast<int>(continuousCount), looping ? 1 : 0);
}

void VFXGridSet::Update(float dt) {
  for (auto& g : grids_) g->Update(dt, looping, continuousCount);
}

// Only progress is checked. A grid still waiting out its delay has its full progress left and so
// counts as running.
bool VFXGridSet::IsFinished() const {
  for (const auto& g : grids_) {
    if (g->progress.remaining >= 0.0f) return false;
  }
  return true;
}

bool VFXGridSet::Save(const std::string& fileName) {
  WriteLua writer;
  if (!writer.Open(fileName)) {
    VLOG(MSG_ERROR, "Unable to open file!");
    return false;
  }
  writer.BeginTable("SFXGridData");
  writer.WriteInt("Looping", looping ? 1 : 0);
  writer.WriteInt("SpawnContinuousC", continuousCount);
  writer.EndTable(false);
  writer.BeginTable("SFXGrid");
  for (const auto& g : grids_) {
    // Grids without lines are not written, so they are gone after the next Load.
    if (!g->GetLines().empty()) g->Write(writer);
  }
  writer.EndTable(false);
  writer.Close();
  // The writer reports only a failed open: a file that did not reach the disk is no save.
  vfs::FileData written;
  // Reading the file back is the only check that it reached the disk; an unreadable or empty file
  // counts as a failed save.
  if (!vfs::FileSystem::Instance().ReadDiskFile(fileName, written) || written.size == 0) {
    VLOG(MSG_ERROR, "Grid file not written: " << fileName);
    return false;
  }
  return true;
}

bool VFXGridSet::Load(const std::string& fileName) {
  Clear();
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, fileName)) {
    VLOG(MSG_ERROR, "\t Error loading Grid " << fileName);
    // The state is destroyed on every path that created one.
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  ReadFromState(state);
  LuaPlus::LuaState::Destroy(state);
  return true;
}

void VFXGridSet::ReadFromState(LuaPlus::LuaState* state) {
  {
    // Only when SFXGridData is a table are looping and continuousCount set, falling back to false
    // and -1 where a key is missing; otherwise both keep their present values.
    LuaPlus::LuaObject data = script::GetGlobal(state, "SFXGridData");
    if (data.IsTable()) {
      looping = script::ReadBool(data, "Looping", false);
      continuousCount = script::ReadInt(data, "SpawnContinuousC", -1);
    }
  }
  LuaPlus::LuaObject list = script::GetGlobal(state, "SFXGrid");
  if (!list.IsTable()) return;
  const int n = list.GetLength();
  // Grids are appended to those already held, and the Lua list is indexed from 1.
  for (int i = 1; i <= n; ++i) {
    LuaPlus::LuaObject entry = list.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    AddGrid()->Read(entry);
  }
}

}  // namespace vfx
