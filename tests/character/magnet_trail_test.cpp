// Coins the magnet pulls in leave a short streak of specks along the way they
// moved, each coin its own; a coin picked up lays no more and its streak fades.
#include <gtest/gtest.h>

#include "character/magnet_trail.h"
#include "character_rig.h"
#include "platform/render/particle_system.h"

namespace game::test {
namespace {

using namespace platform;

class MagnetTrailTest : public CharacterRigFixture {
protected:
    void SetUp() override {
        CharacterRigFixture::SetUp();
        trail = ctrl->sceneObject().AddComponent<MagnetTrail>();
    }
    SceneObject* PulledCoin(const Vec3& at) {
        SceneObject* coin = CreateObject("Coin");
        coin->transform().SetPosition(at);
        body->magnetCoins.emplace_back(coin);
        return coin;
    }
    MagnetTrail* trail = nullptr;
};

TEST_F(MagnetTrailTest, EachPulledCoinLaysSpecksAlongItsWayAndAPickedUpOneStops) {
    Step();
    EXPECT_EQ(trail->trail(), nullptr) << "no coin pulled, no trail";
    const Vec3 bodyAt = body->transform().position();
    const Vec3 leftStart = bodyAt + Vec3{-4, 0.5f, 0}, rightStart = bodyAt + Vec3{4, 0.5f, 0};
    SceneObject* left = PulledCoin(leftStart);
    SceneObject* right = PulledCoin(rightStart);
    Step(12);  // 0.2 s: 2 units each at the magnet's speed
    ParticleSystem* specks = trail->trail();
    ASSERT_NE(specks, nullptr);
    int onLeft = 0, onRight = 0;
    for (const Particle& p : specks->particles()) {
        const Vec3 at = specks->WorldPosition(p);
        if (at.x < bodyAt.x) {
            ++onLeft;
            EXPECT_GE(at.x, leftStart.x - 1e-3f);
            EXPECT_LE(at.x, left->transform().position().x + 1e-3f) << "on the way the coin came";
        } else {
            ++onRight;
            EXPECT_LE(at.x, rightStart.x + 1e-3f);
            EXPECT_GE(at.x, right->transform().position().x - 1e-3f) << "on the way the coin came";
        }
    }
    // About one speck per spacing of the way covered, for both coins.
    const int expected = static_cast<int>((leftStart - left->transform().position()).Length() / MagnetTrail::k_Spacing);
    EXPECT_GE(onLeft, expected - 2);
    EXPECT_GE(onRight, expected - 2);
    EXPECT_GT(onLeft, 5);

    // The right coin is picked up: only the left one lays specks from now on.
    std::erase_if(body->magnetCoins, [right](const Ref<SceneObject>& r) { return r.get() == right; });
    Step(static_cast<int>(MagnetTrail::k_Lifetime / k_Step) + 3);
    for (const Particle& p : specks->particles())
        EXPECT_LT(specks->WorldPosition(p).x, bodyAt.x) << "the picked-up coin's streak has faded";
    EXPECT_GT(specks->particleCount(), 0) << "the left coin still leaves its trail";
    body->magnetCoins.clear();
    Step(static_cast<int>(MagnetTrail::k_Lifetime / k_Step) + 3);
    EXPECT_EQ(specks->particleCount(), 0);
}

}  // namespace
}  // namespace game::test
