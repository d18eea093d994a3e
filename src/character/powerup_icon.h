// PowerupIcon: one entry of the run screen's power-up bar, showing an active
// power-up's picture, its name with the whole seconds it has left ("Magnet 7s")
// and a slider of that time. The run state
// makes a copy of its icon template for every running power-up, sets
// `linkedConsumable` on the copy and destroys it when the power-up ends.
//
// Rules: `linkedConsumable` must be set before the copy's first frame (the
// picture is taken when the component starts); with no power-up, or one
// released meanwhile, the icon keeps its last look.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

#include <string>

namespace platform {
class Image;
class Slider;
class Text;
}  // namespace platform

namespace game {

class Consumable;

class PowerupIcon : public platform::Behaviour {
public:
    // The active power-up shown; set by the run state when it creates the icon.
    platform::Ref<Consumable> linkedConsumable;
    // Shows the power-up's icon (set on the template); may be empty.
    platform::Ref<platform::Image> icon;
    // Shows the fraction of time left, 1 at the start and 0 at the end (set on the template); may be empty.
    platform::Ref<platform::Slider> slider;
    // Shows the name and the seconds left (set on the template); may be empty.
    platform::Ref<platform::Text> label;

    // Puts the power-up's picture into `icon` (a picture that is not a sprite shows none).
    void Start() override;
    // Sets `slider` to 1 - timeActive / duration (0 for a power-up without duration)
    // and the label's seconds, rewritten only when the whole second changes.
    void Update() override;

    static void DescribeFields(platform::FieldList<PowerupIcon>& f);

private:
    std::string m_Name;
    int m_ShownSeconds = -1;  // -1: not shown yet
};

}  // namespace game
