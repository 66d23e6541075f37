// The movable pieces of a puzzle: a box with a rotation, an optional visual and a list of
// assigned volumes (correct or optional targets). The kinds differ in how the mouse moves
// them and in when they count as correct: the pivot turns, the pickup is dragged and glides
// into a near volume, the slider follows a path, the swap trades places with what it is
// dropped on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "platform/luaplus/luaplus.h"

class WriteLua;
class PuzzleSystem;
class PuzVolume;
class PuzPath;
class PuzVisual;

class PuzObjectBase {
 public:
  static constexpr int32_t kStateCount = 6;
  static constexpr int32_t kStateStart = 2;

  struct VolumeLink {
    PuzVolume* volume = nullptr;
    bool correct = false;
  };

  explicit PuzObjectBase(PuzzleSystem* owner);
  virtual ~PuzObjectBase();
  PuzObjectBase(const PuzObjectBase&) = delete;
  PuzObjectBase& operator=(const PuzObjectBase&) = delete;

  virtual void Render(const Vec2& offset, float scale);
  virtual void RenderDebug(const Vec2& offset, float scale);
  virtual void DrawVolumeLinks(const Vec2& offset, float scale);
  virtual void Tick(float dt);
  virtual void Save(WriteLua& writer) const;
  virtual void Load(const LuaPlus::LuaObject& table);
  virtual void SetState(int32_t state);
  virtual bool MayDelete() const { return true; }
  virtual bool IsDeleted() const { return deleted_; }
  virtual bool GetUserFlag() const { return userFlag_; }
  virtual void SetStateImage(int32_t state, const std::string& image);
  virtual void SetVisual(const std::string& kind);
  virtual bool IsCorrect() const { return false; }
  virtual bool Solve() { return false; }
  virtual bool TakesVolumes() const { return true; }
  virtual void AddVolume(PuzVolume* volume, bool correct);
  virtual void RemoveVolume(PuzVolume* volume);
  virtual void MoveToVolume(PuzVolume* volume);
  virtual bool TakesPath() const { return false; }
  virtual void SetPath(PuzPath* /*path*/, const Vec2& /*point*/) {}
  virtual void OnPathRemoved(PuzPath* /*path*/) {}
  virtual bool HasTargetRotation() const { return false; }
  virtual void OnRaised();
  virtual void OnLowered();
  virtual void SetUserFlag(bool on) { userFlag_ = on; }
  virtual bool IsPickable() const { return pickable_; }
  virtual void SetPickable(bool on) { pickable_ = on; }
  virtual bool IsPickableWithUserFlag() const { return pickable_ && userFlag_; }
  virtual void OnStateChanged(int32_t /*from*/, int32_t /*to*/) {}
  virtual void SaveExtra(WriteLua& /*writer*/) const {}
  virtual void LoadExtra(const LuaPlus::LuaObject& /*table*/) {}

  // The box (edges included), then the visual; an object without a visual is hit on its
  // box alone.
  bool HitTest(const Vec2& point) const;
  // (-w/2, +h/2), (-w/2, -h/2), (+w/2, +h/2), (+w/2, -h/2), turned by the current angle.
  std::array<Vec2, 4> GetCorners() const;
  void SetPosition(const Vec2& position);
  void SetSize(const Vec2& size) { size_ = size; }
  int32_t NewId();
  PuzVolume* FindNearestVolume() const;
  bool IsInCorrectVolume() const;
  static const char* StateName(int32_t state);

  // The mouse as the kinds see it: the cursor in puzzle space, and whether this object is
  // held (no editor open, the puzzle's held object, button 0 down).
  Vec2 CursorInPuzzle() const;
  bool IsHeld() const;
  bool EditorOpen() const;

  PuzzleSystem* GetOwner() const { return owner_; }
  const std::string& GetKindName() const { return kindName_; }
  void SetKindName(const std::string& name) { kindName_ = name; }
  const Vec2& GetPosition() const { return position_; }
  const Vec2& GetSize() const { return size_; }
  float GetRotation() const { return angle.current; }
  int32_t GetState() const { return state_; }
  PuzVisual* GetVisual() const { return visual_.get(); }
  const std::vector<VolumeLink>& GetVolumes() const { return volumes_; }
  void MarkDeleted() { deleted_ = true; }

  Vec2 pivot{0.5f, 0.2f};
  math::AngleFollower angle{0.0f, 0.0f};
  uint32_t colour = 0xFFFFFFFFu;
  int32_t id = -1;
  float snapDistance = 0.0f;

 protected:
  // Moves the position without telling the visual (the slider places itself so).
  void PlaceQuietly(const Vec2& position) { position_ = position; }

  PuzzleSystem* owner_ = nullptr;
  std::string kindName_;
  Vec2 size_{0.1f, 0.1f};
  Vec2 position_{0.5f, 0.5f};
  int32_t state_ = kStateStart;
  bool userFlag_ = false;
  // On, so the room item's hit test sees the objects.
  bool pickable_ = true;
  bool deleted_ = false;
  std::unique_ptr<PuzVisual> visual_;
  std::vector<VolumeLink> volumes_;
};

class PuzPivotObject : public PuzObjectBase {
 public:
  static constexpr float kTurnSpeed = 4800.0f;
  static constexpr float kSnapSpeed = 200.0f;
  static constexpr float kTurnStartDistanceSq = 0.001f;

  explicit PuzPivotObject(PuzzleSystem* owner) : PuzObjectBase(owner) {}

  void Tick(float dt) override;
  void RenderDebug(const Vec2& offset, float scale) override;
  bool IsCorrect() const override;
  bool Solve() override;
  bool TakesVolumes() const override { return false; }
  bool HasTargetRotation() const override { return true; }
  void SaveExtra(WriteLua& writer) const override;
  void LoadExtra(const LuaPlus::LuaObject& table) override;

  float targetRotation = 0.0f;
  float initialRotation = 0.0f;
  float snapAngle = 90.0f;

 private:
  Vec2 pressPoint_{0.0f, 0.0f};
  Vec2 lastCursor_{0.0f, 0.0f};
  bool turning_ = false;
};

class PuzPickupObject : public PuzObjectBase {
 public:
  static constexpr float kGlideSpeed = 2.0f;

  explicit PuzPickupObject(PuzzleSystem* owner) : PuzObjectBase(owner) {}

  void Tick(float dt) override;
  bool IsCorrect() const override { return IsInCorrectVolume(); }
  bool Solve() override;

 protected:
  // While held: follows the cursor with the grab offset. True when it was held.
  bool DragWhenHeld(float dt);

  bool dragging_ = false;
  Vec2 grabOffset_{0.0f, 0.0f};
};

class PuzSliderObject : public PuzObjectBase {
 public:
  static constexpr float kVerticalWeight = 0.1f;

  explicit PuzSliderObject(PuzzleSystem* owner) : PuzObjectBase(owner) {}

  void Tick(float dt) override;
  void RenderDebug(const Vec2& offset, float scale) override;
  bool IsCorrect() const override { return IsInCorrectVolume(); }
  bool TakesPath() const override { return true; }
  // A path without samples binds nothing.
  void SetPath(PuzPath* path, const Vec2& point) override;
  void OnPathRemoved(PuzPath* path) override;
  void SaveExtra(WriteLua& writer) const override;
  void LoadExtra(const LuaPlus::LuaObject& table) override;

  PuzPath* GetPath() const { return path_; }
  float current = 0.0f;
  float target = 0.0f;
  float speed = 1.0f;

 private:
  Vec2 PathPoint(float position) const;
  PuzPath* path_ = nullptr;
};

class PuzSwapObject : public PuzPickupObject {
 public:
  explicit PuzSwapObject(PuzzleSystem* owner) : PuzPickupObject(owner) {}
  // Leaves its home's occupants.
  ~PuzSwapObject() override;

  void Tick(float dt) override;
  bool Solve() override;
  void MoveToVolume(PuzVolume* volume) override { SetHomeVolume(volume); }

  void SetHomeVolume(PuzVolume* volume);
  // The home volume goes away: no home until the next tick picks the nearest volume.
  void ForgetHome(PuzVolume* volume);
  PuzVolume* GetHome() const { return home_; }

 private:
  PuzVolume* home_ = nullptr;
};

// Kinds by name; "pivot", "pickup", "slider" and "swap" are registered on first use.
class PuzObjectFactory {
 public:
  using Creator = std::unique_ptr<PuzObjectBase> (*)(PuzzleSystem*);

  static PuzObjectFactory& Instance();
  // A name registered already keeps its creator unless replace is set.
  void Register(const std::string& name, Creator creator, bool replace = false);
  std::unique_ptr<PuzObjectBase> Create(const std::string& name, PuzzleSystem* owner) const;
  // Appends the registered names in the order of registration.
  void ListKinds(std::vector<std::string>& out) const;
  // Back to the four kinds alone.
  void RestoreDefaults();

 private:
  PuzObjectFactory() { RestoreDefaults(); }
  std::unique_ptr<num::MetaFactory1<PuzObjectBase, PuzzleSystem*>> factory_;
  std::vector<std::string> names_;
};

// A new object of the kind, or none (logged) for an unknown kind.
std::unique_ptr<PuzObjectBase> CreatePuzObject(const std::string& kind, PuzzleSystem* owner);
