// The shop's and the loadout's pictures of the shipped catalogue: every
// character, accessory and theme has one drawn from its own model — the
// character's meshes, the accessory worn on its character, the theme's
// street under a sky — and the drawing is not empty. A catalogue entry added
// with a flat placeholder, or none, fails here by name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "character/character.h"
#include "character/character_accessories.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"
#include "track/theme_data.h"

using namespace platform;
using namespace game;

namespace {

class ShopPicturesTest : public testing_support::EngineFixture {};

// The meshes an object and its shown children draw (hidden ones left out unless asked).
void DrawnMeshes(const SceneObject& o, std::set<const Mesh*>& out, bool includeHidden = false) {
    if (!includeHidden && !o.activeSelf()) return;
    if (auto* f = o.GetComponent<MeshFilter>(); f && f->mesh) out.insert(f->mesh.get());
    for (int i = 0; i < o.transform().childCount(); ++i)
        DrawnMeshes(o.transform().GetChild(i)->sceneObject(), out, includeHidden);
}

// The picture `icon` is, when it is drawn from a model; a failure names `what` otherwise.
const Sprite* ModelPicture(const Ref<Asset>& icon, const std::string& what) {
    auto* s = dynamic_cast<const Sprite*>(icon.get());
    EXPECT_TRUE(s && s->shape == SpriteShape::Model) << what << " has no picture drawn from its model";
    if (!s || s->shape != SpriteShape::Model) return nullptr;
    int covered = 0;
    for (int y = 0; y < s->pixelHeight(); ++y)
        for (int x = 0; x < s->pixelWidth(); ++x) covered += s->PixelAt(x, y).a > 0.5f;
    EXPECT_GT(covered, s->pixelWidth() * s->pixelHeight() / 8) << what << "'s picture is nearly empty";
    return s;
}

std::set<const Mesh*> MeshesOf(const Sprite& s) {
    std::set<const Mesh*> out;
    for (const SpriteModelPart& p : s.model) {
        EXPECT_TRUE(p.mesh) << "a part of " << s.address() << " draws no mesh";
        if (p.mesh) out.insert(p.mesh.get());
    }
    return out;
}

bool Includes(const std::set<const Mesh*>& all, const std::set<const Mesh*>& some) {
    for (const Mesh* m : some)
        if (!all.count(m)) return false;
    return !some.empty();
}

TEST_F(ShopPicturesTest, EveryCharacterAndAccessoryIsPicturedFromItsModel) {
    const std::vector<std::string> addresses = Assets::AddressesWithLabel("characters");
    ASSERT_GE(addresses.size(), 2u);
    for (const std::string& address : addresses) {
        const SceneObject* root = Assets::GetTemplate(address);
        ASSERT_NE(root, nullptr) << address;
        Character* c = root->GetComponent<Character>();
        ASSERT_NE(c, nullptr) << address;
        std::set<const Mesh*> body;
        DrawnMeshes(*root, body);
        const Sprite* picture = ModelPicture(c->icon, c->characterName);
        if (picture) {
            std::set<const Mesh*> drawn = MeshesOf(*picture);
            EXPECT_EQ(drawn, body) << c->characterName << "'s picture is not the character as it runs";
        }
        ASSERT_FALSE(c->accessories.empty()) << c->characterName;
        for (const auto& a : c->accessories) {
            ASSERT_TRUE(a) << c->characterName;
            const std::string what = c->characterName + "'s " + a->accessoryName;
            const Sprite* worn = ModelPicture(a->accessoryIcon, what);
            if (!worn) continue;
            std::set<const Mesh*> own;
            DrawnMeshes(a->sceneObject(), own, true);
            std::set<const Mesh*> drawn = MeshesOf(*worn);
            EXPECT_TRUE(Includes(drawn, own)) << what << " is not in its picture";
            EXPECT_TRUE(Includes(drawn, body)) << what << " is not worn by " << c->characterName;
        }
    }
}

TEST_F(ShopPicturesTest, EveryThemeIsPicturedByItsStreetUnderItsSky) {
    const std::vector<std::string> addresses = Assets::AddressesWithLabel("themeData");
    ASSERT_GE(addresses.size(), 2u);
    for (const std::string& address : addresses) {
        ThemeData* theme = Assets::Get<ThemeData>(address);
        ASSERT_NE(theme, nullptr) << address;
        const Sprite* picture = ModelPicture(theme->themeIcon, theme->themeName);
        if (!picture) continue;
        EXPECT_GT(picture->viewFov, 0) << theme->themeName << ": a street is seen in perspective";
        EXPECT_GT(picture->skyTop.a, 0.99f) << theme->themeName;
        EXPECT_GT(picture->skyBottom.a, 0.99f) << theme->themeName;
        // The street is one the theme runs on: a segment of its first zone.
        ASSERT_FALSE(theme->zones.empty());
        ASSERT_FALSE(theme->zones[0].prefabList.empty());
        const SceneObject* first = Assets::GetTemplate(theme->zones[0].prefabList[0].address);
        ASSERT_NE(first, nullptr);
        std::set<const Mesh*> street;
        DrawnMeshes(*first, street);
        EXPECT_TRUE(Includes(MeshesOf(*picture), street)) << theme->themeName << "'s picture is not its street";
    }
}

}  // namespace
