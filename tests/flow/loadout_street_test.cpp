// The loadout's street: the shipped themes' first-zone scenery laid end to end
// behind the character, in the street object's layer, following the theme the
// player chooses, and nothing while the chosen theme is unknown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/loadout_street.h"
#include "platform/assets/assets.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/runtime/routine_scheduler.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"
#include "track/theme_data.h"
#include "track/theme_database.h"

using namespace platform;
using namespace game;

namespace {

class LoadoutStreetTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        PlayerData::Create();
        Edit(*Profile()).themes = {"Day", "NightTime", "Gone"};
        StartGlobalRoutine(ThemeDatabase::LoadDatabase());
        Step(5);
        ASSERT_TRUE(ThemeDatabase::loaded());
        SceneObject* o = CreateObject("Street");
        o->SetLayer(5);
        street = o->AddComponent<LoadoutStreet>();
        street->pieces = 3;
        street->startZ = -8;
    }

    // The pieces shown, in order.
    std::vector<SceneObject*> Shown() const {
        std::vector<SceneObject*> out;
        Transform& t = street->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (t.GetChild(i)->sceneObject().activeSelf()) out.push_back(&t.GetChild(i)->sceneObject());
        return out;
    }

    LoadoutStreet* street = nullptr;
};

TEST_F(LoadoutStreetTest, LaysTheChosenThemesStreetEndToEndAndFollowsTheChoice) {
    for (const char* theme : {"Day", "NightTime"}) {
        Edit(*Profile()).usedTheme = std::string(theme) == "Day" ? 0 : 1;
        Step(1);
        const ThemeData* data = ThemeDatabase::GetThemeData(theme);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(street->shownTheme(), data) << theme;
        const std::vector<SceneObject*> pieces = Shown();
        ASSERT_EQ(pieces.size(), 3u) << theme;
        const std::vector<AssetReference>& list = data->zones.front().prefabList;
        float end = -8;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const SceneObject* tmpl = Assets::GetTemplate(list[i % list.size()].address);
            ASSERT_NE(tmpl, nullptr);
            const Mesh* expected = tmpl->GetComponentInChildren<MeshFilter>(true)->mesh.get();
            const Mesh* mesh = pieces[i]->GetComponent<MeshFilter>()->mesh.get();
            EXPECT_EQ(mesh, expected) << theme << " piece " << i << " is the zone's segment " << i;
            EXPECT_EQ(pieces[i]->layer(), 5) << "drawn by the preview's camera";
            // Each piece begins where the one before it ends.
            const float begins = pieces[i]->transform().localPosition().z + mesh->bounds().min().z;
            EXPECT_NEAR(begins, end, 1e-3f) << theme << " piece " << i;
            end = begins + mesh->bounds().size().z;
        }
    }
    // A chosen theme the game does not have shows no street.
    Edit(*Profile()).usedTheme = 2;
    Step(1);
    EXPECT_EQ(street->shownTheme(), nullptr);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
