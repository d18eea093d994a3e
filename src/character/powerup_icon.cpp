#include "character/powerup_icon.h"

#include <cmath>
#include <string>

#include "character/consumable.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(PowerupIcon)

void PowerupIcon::DescribeFields(FieldList<PowerupIcon>& f) {
    f.Inherit<Behaviour>();
    f.Add("icon", &PowerupIcon::icon);
    f.Add("slider", &PowerupIcon::slider);
    f.Add("label", &PowerupIcon::label);
}

void PowerupIcon::Start() {
    const Consumable* c = linkedConsumable.get();
    Image* image = icon.get();
    if (!c) return;
    m_Name = c->GetConsumableName();
    if (!image) return;
    image->sprite = dynamic_cast<Sprite*>(c->icon.get());
}

void PowerupIcon::Update() {
    const Consumable* c = linkedConsumable.get();
    if (!c) return;
    // A power-up without duration is over as soon as it is ticked.
    const float left = c->duration > 0 ? 1.0f - c->timeActive() / c->duration : 0.0f;
    if (Slider* s = slider.get()) s->SetValue(left);
    if (Text* t = label.get()) {
        // Whole seconds rounded up, less a hair so that summed frame times read "1s" at one second left.
        const float secondsLeft = c->duration - c->timeActive() - 1e-3f;
        const int seconds = c->duration > 0 && secondsLeft > 0 ? static_cast<int>(std::ceil(secondsLeft)) : 0;
        if (seconds != m_ShownSeconds) {
            m_ShownSeconds = seconds;
            t->text = m_Name + " " + std::to_string(seconds) + "s";
        }
    }
}

}  // namespace game
