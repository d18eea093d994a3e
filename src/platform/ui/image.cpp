/*
 * Works out at layout which pixels an image covers and which part of its sprite shows there.
 * OnLayout narrows the screen rectangle in two steps, first to the sprite's proportions and then
 * to the filled share, and cuts m_UvRect by that same share so the picture is cropped, not
 * squeezed. A radial fill leaves the second step out.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Image::DescribeFields(FieldList<Image>& f) {
    f.Inherit<Graphic>();
    f.Add("sprite", &Image::sprite);
    f.Add("imageType", &Image::type).Range(0, 2);  // "type" names the component in content files
    f.Add("preserveAspect", &Image::preserveAspect);
    f.Add("fillMethod", &Image::fillMethod).Range(0, 2);
    f.Add("fillOrigin", &Image::fillOrigin).Range(0, 3);
    f.Add("fillAmount", &Image::fillAmount).Range(0, 1);
    f.Add("fillClockwise", &Image::fillClockwise);
}

void Image::OnLayout() {
    Rect r = m_Rect ? m_Rect->screenRect() : Rect{};
    m_UvRect = {0, 0, 1, 1};
    const Sprite* s = activeSprite();
    if (preserveAspect && s && type != ImageType::Sliced && s->pixelWidth() > 0 && s->pixelHeight() > 0 &&
        r.width > 0 && r.height > 0) {
        float aspect = static_cast<float>(s->pixelWidth()) / static_cast<float>(s->pixelHeight());
        float w = r.width, h = r.height;
        // A square sprite in a 200 by 100 rectangle has aspect 1 against 2, so the width drops to
        // 100 and the picture is centred 50 pixels in.
        if (w / h > aspect)
            w = h * aspect;
        else
            h = w / aspect;
        r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
    }
    if (type == ImageType::Filled && fillMethod != FillMethod::Radial360) {
        float t = math::Clamp01(fillAmount);
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * t;
            // Filling from the far side moves the start too: width 200 at 0.25 covers 50 pixels
            // from x + 150 and shows the sprite from 0.75 on.
            if (fillOrigin == 1) {
                r.x += r.width - w;
                m_UvRect = {1 - t, 0, t, 1};
            } else {
                m_UvRect = {0, 0, t, 1};
            }
            r.width = w;
        } else {
            float h = r.height * t;
            if (fillOrigin == 1) {
                r.y += r.height - h;
                m_UvRect = {0, 1 - t, 1, t};
            } else {
                m_UvRect = {0, 0, 1, t};
            }
            r.height = h;
        }
    }
    m_DrawRect = r;
}

RUNNER_REGISTER_TYPE(Image)

}  // namespace platform
