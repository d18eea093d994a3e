/*
 * Binds the component's text and image references to the field names used in content, and
 * registers the type under its own name.
 */
#include "character/consumable_icon.h"

#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(ConsumableIcon)

void ConsumableIcon::DescribeFields(FieldList<ConsumableIcon>& f) {
    f.Inherit<Behaviour>();
    f.Add("numberTxt", &ConsumableIcon::numberTxt);
    f.Add("iconImg", &ConsumableIcon::iconImg);
}

}  // namespace game
