// A font whose glyphs are pictures in a prepared atlas, described by a Lua file: the atlas
// image ("Img"), an optional alternate atlas of the same layout ("AltImg", selected in text
// by the alternate-atlas markup), the line spacing ("Offset"), the vertical offset
// ("PreOffset") and one table per glyph ("Font").
#pragma once

#include <memory>
#include <string>

#include "graphics/font.h"

class Image;

class BitmapFont : public Font {
 public:
  explicit BitmapFont(const std::string& name);
  ~BitmapFont() override;

  // Loads the description file named by face; the other values are not used.
  bool Create(const std::string& face, int32_t width, int32_t height, bool shadow, bool kept,
              int32_t weight) override;
  void SetAltImage(const std::string& name) override;
  void Setup(const std::string&, int32_t, int32_t, int32_t, int32_t, bool) override {}
  void DrawTextW(const std::u16string& text, const Vec2& position, const Vec2& area,
                 uint32_t flags, uint32_t colour, uint32_t spare = 0) override;
  // Unloads the atlas resource so that the next load reads the file again.
  void ReleaseImages() override;
  bool Reload() override;
  void BindAtlas(bool alternate) override;

  virtual bool Load(const std::string& path);

  const std::string& GetImageName() const { return imageName_; }
  const std::string& GetAltImageName() const { return altImageName_; }
  const std::string& GetFilePath() const { return filePath_; }
  Image* GetAtlas() const { return atlas_.get(); }
  Image* GetAltAtlas() const { return altAtlas_.get(); }

 private:
  std::string imageName_;
  std::string altImageName_;
  std::string filePath_;
  // The wrappers are the font's; their surfaces belong to the device's resources.
  std::unique_ptr<Image> atlas_;
  std::unique_ptr<Image> altAtlas_;
};
