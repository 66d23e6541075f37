// Screen-space quad builders: a rectangle given in screen fractions becomes the six
// ScreenVertex records (a triangle list) that Graphics::DrawArray draws. Each builder writes
// into the caller's array and returns the number of vertices written, always 6.
#pragma once

#include <cstdint>

#include "core/math_vector.h"
#include "graphics/graphics.h"

// Packs four components in 0..1 into an ARGB word; each is truncated and keeps its low
// 8 bits, so values outside the range wrap (1.2 gives 50).
uint32_t PackColorARGB(float r, float g, float b, float a);

// Texture corner 1 is (left u, top v), corner 2 (right u, bottom v).
int BuildQuad(const Vec2& position, const Vec2& size, const Vec2& uv1, const Vec2& uv2,
              uint32_t color, ScreenVertex* out);
int BuildQuadGradient(const Vec2& position, const Vec2& size, const Vec2& uv1, const Vec2& uv2,
                      uint32_t topLeft, uint32_t topRight, uint32_t bottomRight,
                      uint32_t bottomLeft, ScreenVertex* out);
// Corners, texture coordinates and colours in the order top-left, bottom-left, top-right,
// bottom-right; without texture coordinates the unit square, without colours opaque white.
int BuildCornerQuad(ScreenVertex* out, const Vec2* uvs, const Vec2* corners,
                    const uint32_t* colors);
// A positive angle turns the quad counter-clockwise on screen.
int BuildRotatedQuad(const Vec2& center, const Vec2& size, float degrees, const Vec2& uv1,
                     const Vec2& uv2, uint32_t color, ScreenVertex* out);
// Mode 0 plain, 1 the image turned 90 degrees clockwise, 2 turned 180, 3 turned 90
// counter-clockwise; any other mode as 0.
int BuildSpriteQuad(int mode, const Vec2& position, const Vec2& size, const Vec2& uv1,
                    const Vec2& uv2, uint32_t color, ScreenVertex* out);
// A band of the given thickness along start..end; u runs across it, v along it.
int BuildLineQuadUV(const Vec2& start, const Vec2& end, float thickness, uint32_t colorA,
                    uint32_t colorB, const Vec2& uvA, const Vec2& uvB, ScreenVertex* out);
// The same band with its sides square to the segment as it is drawn in pixels, so that a
// picture turned along it keeps its shape; the thickness counts screen-width fractions.
int BuildSquareBandUV(const Vec2& start, const Vec2& end, float thickness, uint32_t colorA,
                      uint32_t colorB, const Vec2& uvA, const Vec2& uvB, ScreenVertex* out);
int BuildLineQuad(const Vec2& start, const Vec2& end, float thickness, uint32_t colorA,
                  uint32_t colorB, ScreenVertex* out);

// Copies height packed rows of width pixels into a destination of the given pitch. False,
// copying nothing, when the pitch cannot hold a row.
bool CopyPixelRows(void* destination, const void* source, int32_t width, int32_t height,
                   int32_t destinationPitch, int32_t bytesPerPixel);
