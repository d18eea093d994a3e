/*
 * Attaches a menu marker to its object's RectTransform, adding one if needed, so that the menu can
 * be reached through navigation().
 */
#include "platform/ui/menu_navigation.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

void MenuNavigation::DescribeFields(FieldList<MenuNavigation>& f) {
    f.Add("firstSelected", &MenuNavigation::firstSelected);
    f.Add("firstFromTop", &MenuNavigation::firstFromTop);
}

void MenuNavigation::Awake() { RectTransform::Require(sceneObject())->m_Navigation.Reset(this); }

RUNNER_REGISTER_TYPE(MenuNavigation)

}  // namespace platform
