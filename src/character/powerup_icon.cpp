#include "character/powerup_icon.h"

#include "character/consumable.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(PowerupIcon)

void PowerupIcon::DescribeFields(FieldList<PowerupIcon>& f) {
    f.Inherit<Behaviour>();
    f.Add("icon", &PowerupIcon::icon);
    f.Add("slider", &PowerupIcon::slider);
}

void PowerupIcon::Start() {
    const Consumable* c = linkedConsumable.get();
    Image* image = icon.get();
    if (!c || !image) return;
    image->sprite = dynamic_cast<Sprite*>(c->icon.get());
}

void PowerupIcon::Update() {
    const Consumable* c = linkedConsumable.get();
    Slider* s = slider.get();
    if (!c || !s) return;
    // A power-up without duration is over as soon as it is ticked.
    const float left = c->duration > 0 ? 1.0f - c->timeActive() / c->duration : 0.0f;
    s->SetValue(left);
}

}  // namespace game
