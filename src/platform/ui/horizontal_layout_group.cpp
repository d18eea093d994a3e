/*
 * Registers the row layout; its placement logic is inherited from HorizontalOrVerticalLayoutGroup.
 */
#include "platform/ui/horizontal_layout_group.h"

namespace platform {

RUNNER_REGISTER_TYPE(HorizontalLayoutGroup)

}  // namespace platform
