// Cost of pulling the mix: 32 looping voices (mono and stereo clips at
// different rates and pitches) mixed into device-sized blocks, as the audio
// callback does, and the end-of-frame voice refresh the game thread pays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {
struct MixScene {
    Engine engine;
    std::vector<std::unique_ptr<AudioClip>> clips;

    explicit MixScene(int voices) {
        AudioSystem::Get().AttachOutput();
        for (int i = 0; i < voices; ++i) {
            // Odd voices are stereo and every third voice has the lower rate, so all four
            // combinations occur. Each clip lasts one second: voice 0 has 22050 samples, voice 1
            // has 96000.
            const int channels = 1 + i % 2;
            const int rate = i % 3 == 0 ? 22050 : 48000;
            std::vector<float> s(static_cast<std::size_t>(rate * channels));
            // At 0.01 per voice, the raw samples of 64 voices add up to 0.64 at most.
            for (std::size_t k = 0; k < s.size(); ++k) s[k] = 0.01f * std::sin(0.01f * static_cast<float>(k * (i + 1)));
            auto clip = std::make_unique<AudioClip>();
            clip->SetData(channels, rate, std::move(s));
            auto* src = CreateObject("Voice")->AddComponent<AudioSource>();
            src->clip = clip.get();
            src->loop = true;
            // Ten pitches from 0.75 to 1.20, repeating from voice 10.
            src->pitch = 0.75f + 0.05f * static_cast<float>(i % 10);
            src->Play();
            // Moving the unique_ptr leaves the clip itself in place, so the raw pointer held by
            // the source stays valid.
            clips.push_back(std::move(clip));
        }
        engine.Tick(1.0f / 60);
    }
};
}  // namespace

static void BM_MixBlock(benchmark::State& state) {
    MixScene scene(static_cast<int>(state.range(0)));
    const int frames = static_cast<int>(state.range(1));
    // Two floats per output frame, so a 512-frame block needs 1024.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (auto _ : state) {
        AudioSystem::Get().Mix(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);  // output frames
}
BENCHMARK(BM_MixBlock)->Args({32, 512})->Args({32, 256})->Args({8, 512})->Args({64, 512});

static void BM_FrameWithVoices(benchmark::State& state) {
    MixScene scene(static_cast<int>(state.range(0)));
    // Times the whole engine frame; the loop makes no Mix call of its own.
    for (auto _ : state) scene.engine.Tick(1.0f / 60);
}
BENCHMARK(BM_FrameWithVoices)->Arg(32);
