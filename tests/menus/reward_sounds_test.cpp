// Each reward the menus raise plays its own sound once (a purchase, a claim,
// a new best), through the object's source; a disabled one is quiet; and the
// shipped music player carries the three sounds.
#include <gtest/gtest.h>

#include <memory>

#include "menus/menu_events.h"
#include "menus/reward_sounds.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/runtime/engine.h"
#include "support/audio_helpers.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;
using namespace game;

namespace {

// Raises the menus' reward events on a running engine and judges the result by the number of
// active voices, then checks that the shipped template has its clips set. Each test makes its own
// Engine before it touches scene objects or assets.
TEST(RewardSounds, EachRewardPlaysItsSoundOnceAndADisabledOneIsQuiet) {
    Engine engine;
    // The test keeps ownership of the clips and hands the component bare pointers, so they have to
    // stay alive while their sounds play.
    std::unique_ptr<AudioClip> purchase = testing_support::ConstantClip(0.5f, 0.1f);
    std::unique_ptr<AudioClip> claim = testing_support::ConstantClip(0.5f, 0.2f);
    std::unique_ptr<AudioClip> best = testing_support::ConstantClip(0.5f, 0.3f);
    SceneObject* o = CreateObject("Rewards");
    o->AddComponent<AudioSource>()->playOnAwake = false;
    auto* sounds = o->AddComponent<RewardSounds>();
    sounds->purchaseSound.Reset(purchase.get());
    sounds->claimSound.Reset(claim.get());
    sounds->newBestSound.Reset(best.get());
    // The clips are assigned before this first frame, and the events are raised only after it.
    engine.Tick(testing_support::k_FrameStep);

    MenuEvents& events = MenuEvents::Get();
    AudioSystem& audio = AudioSystem::Get();
    Event<>* const rewards[] = {&events.itemBought, &events.missionClaimed, &events.newBest};
    // No frame runs inside the loop, so earlier voices still count: from 0 the count must go 1, 2,
    // 3. A sound played twice, or not at all, breaks the sequence at its own event.
    int expected = audio.ActiveVoiceCount();
    for (Event<>* e : rewards) {
        e->Raise();
        EXPECT_EQ(audio.ActiveVoiceCount(), ++expected);
    }
    sounds->SetEnabled(false);
    events.itemBought.Raise();
    EXPECT_EQ(audio.ActiveVoiceCount(), expected) << "a disabled one is quiet";
}

TEST(RewardSounds, TheShippedMusicPlayerCarriesTheThreeSounds) {
    // Declared before the engine so that it outlives the engine using its path.
    testing_support::TempDir dir;
    Engine engine{EngineConfig{{}, dir.path(), true, 1}};
    const SceneObject* tpl = Assets::GetTemplate("MusicPlayer");
    ASSERT_NE(tpl, nullptr);
    SceneObject* player = Instantiate(*tpl);
    std::vector<RewardSounds*> found;
    player->GetComponentsInChildren(found, true);
    // Exactly one, since a second component would answer the same events and double each sound.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]->purchaseSound);
    EXPECT_TRUE(found[0]->claimSound);
    EXPECT_TRUE(found[0]->newBestSound);
}

}  // namespace
