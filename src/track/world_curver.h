// WorldCurver: publishes the strength of the curved-world look every frame
// as the global shader value "_CurveStrength", which the track's materials
// read to bend the scenery. Place one in the game scene.
#pragma once

#include "platform/scene/scene.h"

namespace game {

class WorldCurver : public platform::Behaviour {
public:
    // Strength of the world's curvature (editable in the scene).
    float curveStrength = 0.01f;

    void OnEnable() override;
    void Update() override;

    static void DescribeFields(platform::FieldList<WorldCurver>& f) {
        f.Inherit<platform::Behaviour>();
        f.Add("curveStrength", &WorldCurver::curveStrength).Range(-1, 1);
    }

private:
    int m_CurveStrengthID = -1;
};

}  // namespace game
