// ConsumableIcon: the look of one power-up entry in the loadout's power-up
// selector: its picture and the number owned. The loadout fills both; the
// component has no behaviour of its own.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class ConsumableIcon : public platform::Behaviour {
public:
    // Shows how many the player owns (set on the template); may be empty.
    platform::Ref<platform::Text> numberTxt;
    // Shows the power-up's icon (set on the template); may be empty.
    platform::Ref<platform::Image> iconImg;

    static void DescribeFields(platform::FieldList<ConsumableIcon>& f);
};

}  // namespace game
