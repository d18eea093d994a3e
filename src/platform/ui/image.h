// Image: a sprite, or a plain colour, stretched over a widget's rectangle.
#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour when it has none) stretched over the rectangle.
class Image final : public Graphic {
public:
    Ref<Sprite> sprite;             // asset address in files; none: a solid rectangle
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;    // fit the sprite inside the rectangle keeping its proportions
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;             // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left
    float fillAmount = 1.0f;        // 0..1 of the picture shown when Filled
    bool fillClockwise = true;      // Radial360

    static void DescribeFields(FieldList<Image>& f);

    // The sprite a button's sprite swap put in place, or none.
    Ref<Sprite> overrideSprite;
    // overrideSprite when set, else sprite (may be null).
    Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }

    // Pixels covered after preserveAspect and a horizontal or vertical fill (the whole rectangle otherwise).
    Rect drawRect() const { return m_DrawRect; }
    // Part of the sprite shown in drawRect, as 0..1 texture coordinates (x, y, width, height).
    Rect uvRect() const { return m_UvRect; }

    void OnLayout() override;

private:
    Rect m_DrawRect;
    Rect m_UvRect{0, 0, 1, 1};
};

}  // namespace platform
