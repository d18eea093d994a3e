// LoadoutStreet: the street of the chosen theme laid out behind the loadout's
// character, so the menu stands in the game's world rather than on a slab.
// It copies the scenery of the theme's first zone (each segment template's
// scenery mesh and material, one after the other along +z from `startZ`)
// into children of its own object, in its object's layer, and follows the
// theme the player chooses. It shows nothing while no theme is known.
#pragma once

#include <vector>

#include "platform/scene/scene.h"

namespace game {

class ThemeData;

class LoadoutStreet : public platform::Behaviour {
public:
    int pieces = 4;       // scenery copies laid one after the other
    float startZ = -2.0f;  // local z where the first begins (world units; the camera stands before it)

    static void DescribeFields(platform::FieldList<LoadoutStreet>& f);

    // The theme the street shows now (null before one was laid).
    const ThemeData* shownTheme() const { return m_Shown; }

    void LateUpdate() override;

private:
    // Lays the pieces of `theme` (null: hides them).
    void Lay(const ThemeData* theme);

    const ThemeData* m_Shown = nullptr;
    std::vector<platform::Ref<platform::SceneObject>> m_Pieces;
};

}  // namespace game
