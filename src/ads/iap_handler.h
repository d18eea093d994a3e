// IAPHandler: a placeholder component kept where the scenes expect it; the
// game sells nothing for real money, so it has no fields and no behaviour.
#pragma once

#include "platform/scene/scene.h"

namespace game {

class IAPHandler : public platform::Behaviour {
public:
    static void DescribeFields(platform::FieldList<IAPHandler>& f) { f.Inherit<platform::Behaviour>(); }
};

}  // namespace game
