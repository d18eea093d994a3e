// Every sound emitter of the shipped content plays into a group of the game's
// mixer, so that the settings' sliders reach every sound: the music player's
// stems into "Music", every other emitter (character, obstacles, power-ups,
// the countdown's beeps and the scenes' emitters) into "SFX" or a group
// below it. Emitters are found in every template and in both scenes, active
// or not; active ones are checked where they actually play after their
// first frame, inactive ones by the routing they carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/assign_output_channel.h"
#include "audio/countdown_sound.h"
#include "flow/game_state.h"
#include "menus/reward_sounds.h"
#include "audio/music_player.h"
#include "platform/assets/asset_loader.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/button_sound.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/temp_dir.h"

using namespace game;
using namespace platform;

namespace {

// True when `group` is `name` or lies below a group of that name.
bool Within(const AudioMixerGroup* group, const std::string& name) {
    for (; group; group = group->parent())
        if (group->name() == name) return true;
    return false;
}

class ContentRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>(EngineConfig{{}, dir.path(), true, 1});
        SceneObject* music = Instantiate(*Assets::GetTemplate("MusicPlayer"));
        player = music->GetComponent<MusicPlayer>();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->mixer);
        Step(2);
    }
    void TearDown() override {
        engine.reset();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(1.0f / 60);
    }
    // Checks every emitter in `root` (inactive ones included); `where` names it in failures.
    void CheckEmitters(const SceneObject& root, const std::string& where) {
        std::vector<AudioSource*> sources;
        root.GetComponentsInChildren(sources, true);
        for (AudioSource* source : sources) {
            SceneObject& o = source->sceneObject();
            // The music player's children are its stems, but for the menus' sounds it carries
            // (the button click, the rewards).
            const bool stem = o.transform().parent() &&
                              o.transform().parent()->sceneObject().GetComponent<MusicPlayer>() &&
                              !o.GetComponent<ButtonSound>() && !o.GetComponent<RewardSounds>();
            const std::string want = stem ? "Music" : "SFX";
            ++checked;
            if (o.activeInHierarchy()) {
                EXPECT_TRUE(Within(source->outputGroup(), want)) << where << ": " << o.name() << " plays outside " << want;
                continue;
            }
            // Not awake yet: the routing it will apply when it is switched on.
            const AssignOutputChannel* assign = o.GetComponent<AssignOutputChannel>();
            std::vector<AudioMixerGroup*> groups;
            if (assign) groups = player->mixer->FindMatchingGroups(assign->mixerGroup);
            const bool routed = !source->outputAudioMixerGroup.empty() || (!groups.empty() && Within(groups[0], want));
            EXPECT_TRUE(routed) << where << ": " << o.name() << " is not routed into " << want;
        }
    }
    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    MusicPlayer* player = nullptr;
    int checked = 0;
};

TEST_F(ContentRoutingTest, EveryTemplatesEmittersPlayIntoTheirGroup) {
    const AssetLoader& loader = Engine::Get().System<AssetLoader>();
    for (const std::string& address : loader.AllAddresses()) {
        if (!loader.Find(address)->isTemplate) continue;  // meshes, clips, sprites: no emitters
        const SceneObject* t = Assets::GetTemplate(address);
        ASSERT_NE(t, nullptr) << address;
        if (t->GetComponent<MusicPlayer>()) continue;  // the one music player is already live
        SceneObject* copy = Instantiate(*t);
        Step();
        CheckEmitters(*copy, address);
        Destroy(copy);
        Step();
    }
    CheckEmitters(player->sceneObject(), "MusicPlayer");
    EXPECT_GE(checked, 10);  // rig, obstacles and stems at least
}

TEST_F(ContentRoutingTest, EveryScenesEmittersPlayIntoTheirGroup) {
    for (const char* scene : {"start", "main"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        Step(2);
        for (const auto& root : SceneManager::GetActiveScene().roots()) CheckEmitters(*root, scene);
    }
    EXPECT_GE(checked, 1);  // the countdown's beeps
}

TEST_F(ContentRoutingTest, TheRunsCountdownLabelCarriesTheCountdownSound) {
    // The run state switches the countdown label on when a countdown begins:
    // that is what plays the beeps, once per countdown.
    ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
    Step(2);
    std::vector<CountdownSound*> sounds;
    std::vector<GameState*> runs;
    for (const auto& root : SceneManager::GetActiveScene().roots()) {
        root->GetComponentsInChildren(sounds, true);
        root->GetComponentsInChildren(runs, true);
    }
    ASSERT_EQ(sounds.size(), 1u);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(runs[0]->countdownText);
    EXPECT_EQ(&sounds[0]->sceneObject(), &runs[0]->countdownText->sceneObject());
    EXPECT_FALSE(sounds[0]->sceneObject().activeSelf()) << "off until a countdown begins";
    AudioSource* source = sounds[0]->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->clip);
    EXPECT_FALSE(source->playOnAwake);
}

}  // namespace
