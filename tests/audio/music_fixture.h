// A headless engine whose audio output is pulled by the test, a profile in a
// fresh data folder, and a music player built in code: a mixer like the
// game's (Master > Music, Master > SFX) and stems playing constant "tones" of
// distinct levels, so the mix tells exactly which stems are heard.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/music_player.h"
#include "platform/audio/audio.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "progress/player_data.h"
#include "support/audio_helpers.h"
#include "support/game_fixture.h"

namespace music_test {

// Sample level of stem i's tone: 0.1, 0.2, 0.4, 0.8 (each stem is one "bit" of the mix).
inline float StemLevel(int i) { return 0.1f * static_cast<float>(1 << i); }

class MusicFixture : public testing_support::GameFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/audio/fixtures/empty"; }
    void SetUp() override {
        GameFixture::SetUp();
        platform::AudioSystem::Get().AttachOutput();  // the test is the device
        mixer = std::make_unique<platform::AudioMixer>();
        mixer->groups = {{"Master", "", -3}, {"Music", "Master", -6}, {"SFX", "Master", -9}};
        mixer->parameters = {{"MasterVolume", "Master"}, {"MusicVolume", "Music"}, {"MasterSFXVolume", "SFX"}};
        ASSERT_TRUE(mixer->Build());
    }

    // An inactive object "Music" with a player whose stems start at `ratios`;
    // activate it (or call Activate) to wake it.
    game::MusicPlayer* Build(const std::vector<float>& ratios) {
        root = platform::CreateObject("Music");
        root->SetActive(false);
        auto* player = root->AddComponent<game::MusicPlayer>();
        player->mixer = mixer.get();
        for (std::size_t i = 0; i < ratios.size(); ++i) {
            clips.push_back(testing_support::ConstantClip(2.0f, StemLevel(static_cast<int>(i))));
            platform::SceneObject* o = platform::CreateObject("Stem" + std::to_string(i), &root->transform());
            auto* source = o->AddComponent<platform::AudioSource>();
            source->loop = true;
            source->playOnAwake = false;
            source->SetOutputGroup(mixer->FindGroup("Music"));
            game::Stem stem;
            stem.source = source;
            stem.clip = clips.back().get();
            stem.startingSpeedRatio = ratios[i];
            player->stems.push_back(stem);
        }
        return player;
    }
    // Build + activate + the first frame (levels applied, stems restarted).
    game::MusicPlayer* Started(const std::vector<float>& ratios) {
        game::MusicPlayer* p = Build(ratios);
        root->SetActive(true);
        Step();
        return p;
    }
    // Gain of the Music group as set by the mixer (Master x Music).
    float MusicGain() const { return mixer->FindGroup("Music")->EffectiveGain(); }
    // Mean left sample of the next `frames` output frames.
    static float MeanLevel(int frames = 480) {
        std::vector<float> out = testing_support::Pull(frames);
        double sum = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) sum += out[i];
        return static_cast<float>(sum / frames);
    }

    std::unique_ptr<platform::AudioMixer> mixer;
    std::vector<std::unique_ptr<platform::AudioClip>> clips;
    platform::SceneObject* root = nullptr;
};

}  // namespace music_test
