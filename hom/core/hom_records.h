// What the framework core reads of the data records and objects that fire sound events and
// name icons: item records, rooms and minigames. The data tables and the room and minigame
// classes implement these views; the core never needs their full types.
#pragma once

#include <string>

#include "core/math_vector.h"

namespace hom {

// A record of the item table (infos/items.lua).
class ItemRecordView {
 public:
  virtual ~ItemRecordView() = default;
  virtual const std::string& GetName() const = 0;
  virtual int GetGroupCount() const = 0;
  virtual std::string GetGroupName(int index) const = 0;
  virtual bool DisablesGenericSound() const = 0;
};

// A room item as the options object changes its look: its active, hint, sparkle and
// glow-on-hover flags (each change recorded in the item-state store on request), its glow
// and its colour.
class HighlightItemView {
 public:
  virtual ~HighlightItemView() = default;
  // Records the item in the current item-state store.
  virtual void SetActive(bool on) = 0;
  virtual void SetHintFlag(bool on) = 0;
  virtual void SetSparkleFlag(bool on) = 0;
  virtual void SetGlowOnHover(bool on) = 0;
  virtual void RecordState() = 0;
  virtual void StopGlow() = 0;
  virtual void SetColor(const math::Vec4& colour) = 0;
};

// A room item as its sound events see it: its own name and groups, and its record.
class SoundItemView {
 public:
  virtual ~SoundItemView() = default;
  virtual const std::string& GetName() const = 0;
  virtual int GetGroupCount() const = 0;
  virtual std::string GetGroupName(int index) const = 0;
  // May be none.
  virtual const ItemRecordView* GetItemRecord() const = 0;
};

// A room: its record's name and switch, and its items (the owners of item loops).
class SoundRoomView {
 public:
  virtual ~SoundRoomView() = default;
  // False for a room made without a room record.
  virtual bool HasRoomRecord() const = 0;
  virtual const std::string& GetRecordName() const = 0;
  virtual bool DisablesGenericSound() const = 0;
  virtual int GetItemCount() const = 0;
  // The item as it fires its own sound events, so its loops can be released.
  virtual const SoundItemView* GetItem(int index) const = 0;
};

// A minigame: its data record's name, game type and switch.
class SoundMinigameView {
 public:
  virtual ~SoundMinigameView() = default;
  // False while the minigame has no data record.
  virtual bool HasData() const = 0;
  virtual const std::string& GetDataName() const = 0;
  virtual const std::string& GetGameType() const = 0;
  virtual bool DisablesGenericSound() const = 0;
};

}  // namespace hom
