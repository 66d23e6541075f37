// What the framework core reads of the data records and objects that fire sound events and
// name icons: item records, rooms and minigames. The data tables and the room and minigame
// classes implement these views; the core never needs their full types.
#pragma once

#include <string>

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
