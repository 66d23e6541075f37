// How a puzzle object is seen: a sprite, a skeletal biped, or an item of the current room.
// A visual keeps one image name per object state, shows the image of the state it is told
// to show, draws itself where its object is and answers the last step of its hit test.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "core/seam.h"
#include "ui/biped_instance.h"
#include "ui/ui_sprite.h"

class PuzObjectBase;

class PuzVisual {
 public:
  static constexpr int32_t kStateCount = 6;

  explicit PuzVisual(PuzObjectBase* owner) : owner_(owner) {}
  virtual ~PuzVisual() = default;
  PuzVisual(const PuzVisual&) = delete;
  PuzVisual& operator=(const PuzVisual&) = delete;

  virtual void Render(const Vec2& offset, float scale) = 0;
  virtual void RenderDebug(const Vec2& /*offset*/, float /*scale*/) {}
  virtual void Tick(float dt) = 0;
  // Re-shows the state when it is the shown one or the shown one has no image.
  virtual void SetStateImage(int32_t state, const std::string& name);
  virtual bool HitTest(const Vec2& point) = 0;
  virtual void SetState(int32_t state) = 0;
  virtual void SetPosition(const Vec2& /*point*/) {}

  // The state's image, or state 0's when the state is out of range or has none.
  const std::string& GetStateImage(int32_t state) const;
  // The state's own image name (empty when none).
  const std::string& GetOwnImage(int32_t state) const;
  int32_t GetShownState() const { return shown_; }
  const std::string& GetKindName() const { return kindName_; }
  void SetKindName(const std::string& name) { kindName_ = name; }
  PuzObjectBase* GetOwner() const { return owner_; }

 protected:
  int32_t shown_ = 0;
  PuzObjectBase* owner_ = nullptr;
  std::string kindName_;
  std::array<std::string, kStateCount> images_;
};

class PuzSpriteVisual : public PuzVisual {
 public:
  explicit PuzSpriteVisual(PuzObjectBase* owner) : PuzVisual(owner) {}

  void Render(const Vec2& offset, float scale) override;
  void Tick(float dt) override { sprite.Animate(dt); }
  bool HitTest(const Vec2& point) override;
  void SetState(int32_t state) override;

  ui::UISprite sprite;

 private:
  void PlaceOnOwner();
};

class PuzBipedVisual : public PuzVisual {
 public:
  explicit PuzBipedVisual(PuzObjectBase* owner) : PuzVisual(owner) {}

  void Render(const Vec2& offset, float scale) override;
  void Tick(float dt) override { biped.Update(dt); }
  bool HitTest(const Vec2& point) override;
  void SetState(int32_t state) override;

  bones::BipedInstance biped;
};

// What the item visual needs of the rooms, which live above the puzzle: the rooms layer
// registers its host. Rooms and items are opaque handles to the puzzle.
class PuzItemHost {
  VANTOR_SEAM(PuzItemHost)

 public:
  virtual ~PuzItemHost() = default;
  // The current room, or null.
  virtual void* CurrentRoom() = 0;
  // An item of the room's item list by name (case-folded), or null.
  virtual void* FindItem(void* room, const std::string& name) = 0;
  // A new item made by name, initialised and added to the room's item list; null when none
  // results.
  virtual void* CreateItem(void* room, const std::string& name) = 0;
  // Takes the item out of the room's item list and deletes it.
  virtual void DeleteItem(void* room, void* item) = 0;
  // Whether the room still holds the item alive (not deleted, not killed).
  virtual bool IsAlive(void* room, void* item) = 0;
  virtual std::string GetName(void* item) = 0;
  virtual Vec2 GetSize(void* item) = 0;
  virtual void SetPosition(void* item, const Vec2& absolute) = 0;
  virtual void SetRotation(void* item, float degrees) = 0;
  virtual int32_t GetSortKey(void* item) = 0;
  virtual void SetSortKey(void* item, int32_t key) = 0;
  virtual void SetCustomData(void* item, const std::string& data) = 0;
  virtual bool HitTest(void* item, const Vec2& point) = 0;
  // Records the item in the current item-state store.
  virtual void Record(void* item) = 0;
  // Marks the room's items for sorting at its next update.
  virtual void SortItems(void* room) = 0;
};

class PuzItemVisual : public PuzVisual {
 public:
  explicit PuzItemVisual(PuzObjectBase* owner) : PuzVisual(owner) {}
  // Deletes the item it made.
  ~PuzItemVisual() override;

  void Render(const Vec2& /*offset*/, float /*scale*/) override {}
  void Tick(float dt) override;
  bool HitTest(const Vec2& point) override;
  void SetState(int32_t state) override;
  void SetPosition(const Vec2& point) override;
  virtual void SetItem(const std::string& name);

  // The bound item, or null; an item the room deleted meanwhile is dropped here.
  void* GetItem();
  bool OwnsItem() const { return ownsItem_; }
  int32_t GetSavedSortKey() const { return savedSortKey_; }

 private:
  void Unbind();

  void* item_ = nullptr;
  void* room_ = nullptr;
  bool ownsItem_ = false;
  int32_t savedSortKey_ = 0;
};

// Kinds by name; "sprite", "biped" and "item" are registered on first use.
class PuzVisualFactory {
 public:
  using Creator = std::unique_ptr<PuzVisual> (*)(PuzObjectBase*);

  static PuzVisualFactory& Instance();
  void Register(const std::string& name, Creator creator, bool replace = false);
  std::unique_ptr<PuzVisual> Create(const std::string& name, PuzObjectBase* owner) const;
  void RestoreDefaults();

 private:
  PuzVisualFactory() { RestoreDefaults(); }
  std::unique_ptr<num::MetaFactory1<PuzVisual, PuzObjectBase*>> factory_;
};

// A new visual of the kind, or none (logged) for an unknown or empty kind.
std::unique_ptr<PuzVisual> CreatePuzzleVisual(const std::string& kind, PuzObjectBase* owner);
