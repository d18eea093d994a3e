// Triangles of the user interface's pictures, in the vertex layout the UI
// program reads (x, y in pixels from the bottom-left, u, v, then r, g, b, a):
// plain quads, nine-slice images whose borders keep their size while the
// middle stretches, and radial fills that sweep a pie of the picture. No GL
// here, so the shapes are testable without a window.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui_geometry {

inline constexpr int k_Floats = 8;  // floats per vertex: position 2, uv 2, colour 4

// Appends two triangles covering `r` with texture coordinates `uv`.
void AppendQuad(std::vector<float>& out, Rect r, Rect uv, Color c);

// Appends a nine-slice of `r`: corners of `borderPixels` sprite pixels (drawn
// `pixelScale` screen pixels per sprite pixel) keep their size, edges stretch
// one way, the middle both. Borders shrink evenly when `r` is smaller than
// two of them; a sprite without a border is one plain quad. `uv` is the part
// of a sprite `spriteWidth` x `spriteHeight` pixels that is shown.
void AppendSliced(std::vector<float>& out, Rect r, Rect uv, Color c, float borderPixels, int spriteWidth,
                  int spriteHeight, Vec2 pixelScale);

// Appends the part of `r` that a radial fill of `amount` (0..1 of a full
// turn) shows, sweeping from `origin` (0 bottom, 1 right, 2 top, 3 left) in
// the given direction around the centre. Angles are measured in the
// rectangle's own unit square, so a quarter fill covers a quarter of it.
void AppendRadial(std::vector<float>& out, Rect r, Rect uv, Color c, float amount, int origin, bool clockwise);

}  // namespace platform::ui_geometry
