// The layered backdrop of a table-top board: one full-screen picture and a list of picture
// elements that may drift across the screen and wrap round its edges (clouds, birds,
// leaves). It reads and writes the global tables `Transient` and `Transient_Background`,
// in a file of its own or inside a board file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "ui/ui_sprite.h"

class WriteLua;

namespace LuaPlus {
class LuaState;
}

class TransientBackdrop;

class TransientElement {
 public:
  explicit TransientElement(TransientBackdrop* owner);
  virtual ~TransientElement() = default;
  TransientElement(const TransientElement&) = delete;
  TransientElement& operator=(const TransientElement&) = delete;

  // Animates the sprite; with drift moves by the direction and wraps round the screen.
  virtual void Tick(float dt, bool drift);
  virtual void Render();

  // Moves the element; the sprite follows so that hit tests see where it is.
  void SetPosition(const Vec2& pos);

  ui::UISprite sprite;
  Vec2 position{0.0f, 0.0f};
  Vec2 startPosition{0.0f, 0.0f};  // what is saved
  Vec2 direction{0.0f, 0.0f};      // screen fractions per second
  int32_t layer = 0;
  TransientBackdrop* owner = nullptr;
  std::string imageName;
  bool visible = true;
};

class TransientBackdrop {
 public:
  // A file naming more elements than this is read up to it; the rest is refused.
  static constexpr int32_t kMaxElements = 4096;

  TransientBackdrop() = default;
  virtual ~TransientBackdrop();
  TransientBackdrop(const TransientBackdrop&) = delete;
  TransientBackdrop& operator=(const TransientBackdrop&) = delete;

  // Deletes every element and lets the background picture go.
  virtual void Clear();
  virtual void Tick(float dt, bool drift);
  virtual void RenderBackground();
  virtual void RenderElements();
  virtual bool Load(const std::string& fileName, bool clearFirst);
  // False when the file cannot be opened or a write fails.
  virtual bool Save(const std::string& fileName);
  virtual bool IsEmpty() const { return elements_.empty(); }

  // Reads `Transient`, then `Transient_Background`; true when `Transient` is a table.
  bool LoadFromState(LuaPlus::LuaState* state);
  // Writes both tables into an open writer.
  void WriteTables(WriteLua& writer) const;
  // The picture over the whole screen; a picture larger than the screen shows one texel per
  // pixel from its top-left corner.
  void SetBackground(const std::string& imageName);
  TransientElement* CreateElement(const std::string& image, const Vec2& position,
                                  const Vec2& direction, int32_t layer);
  // Before the first element of a greater layer, so equal layers keep their order.
  void AddElement(TransientElement* element);
  void RemoveElement(TransientElement* element, bool destroy);
  // The last visible element whose rectangle holds the point.
  TransientElement* FindElementAt(const Vec2& point) const;

  const std::vector<TransientElement*>& GetElements() const { return elements_; }
  ui::UISprite& GetBackground() { return background_; }
  const std::string& GetFileName() const { return fileName_; }

 private:
  ui::UISprite background_;
  std::string fileName_;
  std::vector<TransientElement*> elements_;  // owned
};

// The base that owns an optional backdrop.
class TransientBackdropHolder {
 public:
  explicit TransientBackdropHolder(bool makeBackdrop);
  virtual ~TransientBackdropHolder();
  TransientBackdropHolder(const TransientBackdropHolder&) = delete;
  TransientBackdropHolder& operator=(const TransientBackdropHolder&) = delete;

  TransientElement* FindElementAt(const Vec2& point) const;
  void RemoveElement(TransientElement* element, bool destroy);

  TransientBackdrop* GetBackdrop() const { return backdrop_; }
  // Takes ownership; the old backdrop is deleted.
  void SetBackdrop(TransientBackdrop* backdrop);

 protected:
  TransientBackdrop* backdrop_ = nullptr;  // owned
};
