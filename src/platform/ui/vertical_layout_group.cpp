/*
 * Registers the column layout group with the program's type registration macro.
 */
#include "platform/ui/vertical_layout_group.h"

namespace platform {

RUNNER_REGISTER_TYPE(VerticalLayoutGroup)

}  // namespace platform
