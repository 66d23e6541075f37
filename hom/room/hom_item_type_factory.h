// The registry of room item kinds by name (letter case ignored). It turns an item's custom
// data text into an item object of the right kind:
//   NAME[KIND] or NAME[KIND:EXTRA]  a registered kind, with an extra text for it
//   $NAME                           a background scene
//   #NAME, NAME                     a picture
// An unregistered or empty kind gives a picture item.
#pragma once

#include <memory>
#include <string>

#include "core/named_set.h"

namespace hom {

class HOMItem;
class HOMRoom;

class HOMItemTypeFactory {
 public:
  // A new item of the kind for the room (may be null), constructed but not initialised.
  using Creator = std::unique_ptr<HOMItem> (*)(HOMRoom* room);
  struct Entry {
    std::string name;
    Creator creator = nullptr;
  };

  static HOMItemTypeFactory& Instance();

  // Ignored for an empty name, a null creator or a name registered already.
  void Register(const std::string& kind, Creator creator);
  bool IsRegistered(const std::string& kind) const { return entries_.Contains(kind); }
  const num::NamedSet<Entry*>& Entries() const { return entries_; }
  // Forgets every kind (a reset re-registers what it kept).
  void Clear() { entries_.Clear(); }

  // Splits the custom data into the item's name, the kind and the kind's extra text (out
  // extra is written only when the text carries one) and makes the item; none for an empty
  // text. The caller initialises it with the out name and out extra.
  std::unique_ptr<HOMItem> Create(const std::string& customData, HOMRoom* room,
                                  std::string& outName, std::string& outKind,
                                  std::string& outExtra) const;

  // Splits the custom data as Create does; false for an empty text.
  static bool ParseCustomData(const std::string& customData, std::string& outName,
                              std::string& outKind, std::string& outExtra);

 private:
  HOMItemTypeFactory();

  num::NamedSet<Entry*> entries_{true};
};

}  // namespace hom
