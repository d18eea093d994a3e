// Canvas: the root of a user-interface tree.
//
// A root Canvas covers the whole screen. Its scale turns canvas units into
// pixels: with ScaleWithScreenSize the scale follows the screen's size against
// the reference resolution, blending between matching the width (0) and the
// height (1) on a logarithmic scale, so a 720x1280 layout keeps its
// proportions on other screens. Expand instead takes the smaller of the two
// scales, so the whole reference rectangle always fits on the screen and a
// screen of another shape only adds room (taller phones get more height,
// landscape windows more width); Shrink takes the larger. Root canvases draw in ascending sortOrder
// (ties: the one enabled first below); inside a canvas, later in hierarchy
// order draws on top. A Canvas below another canvas is part of it: disabling
// it hides its subtree. Widgets under an inactive object or a disabled canvas
// are neither drawn nor hit.
#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

namespace platform {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize fits the reference resolution to the screen.
enum class CanvasScreenMatch { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Behaviour {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{720, 1280};  // pixels the layout was made for
    // Pixels the layout was made for on a screen wider than tall (wide_placement.h);
    // zero: the same as referenceResolution.
    Vec2 wideReferenceResolution{0, 0};
    CanvasScreenMatch screenMatchMode = CanvasScreenMatch::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;      // MatchWidthOrHeight: 0 follow the width, 1 the height, between: a blend
    float scaleFactor = 1.0f;             // pixels per canvas unit in ConstantPixelSize mode
    int sortOrder = 0;                    // higher draws above and is hit first

    static void DescribeFields(FieldList<Canvas>& f);

    // Pixels per canvas unit on a screen of `width` x `height` pixels (always > 0); a wide
    // screen is measured against wideReferenceResolution when that is set.
    float ComputeScale(int width, int height) const;
    // True when no Canvas is above this one in the hierarchy.
    bool isRootCanvas() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    unsigned m_EnableSerial = 0;  // tie-break of equal sort orders
};

}  // namespace platform
