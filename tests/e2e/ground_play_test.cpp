// The ground under the camera: from the camera's own position to the runner
// there is road at every frame of a run, from the countdown on, also after a
// long segment has been passed and removed while its end was still close
// behind the runner (the street behind the oldest segment is its copy, the
// TrackApron).
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "autopilot/scene_paths.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "play_fixture.h"
#include "track/track_apron.h"
#include "track/track_segment.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

class GroundPlay : public e2e::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        WriteProfile([](game::PlayerData::Fields& p) { p.tutorialDone = true; });
        LoadMainToLoadout();
        apron = Component<MeshFilter>("TrackApron");
        ASSERT_NE(apron, nullptr);
    }
    // The stretches of z that carry road now: every segment, and the apron while it draws.
    std::vector<std::pair<float, float>> RoadSpans() const {
        std::vector<std::pair<float, float>> spans;
        auto add = [&](const std::vector<Ref<game::TrackSegment>>& list) {
            for (const Ref<game::TrackSegment>& s : list)
                if (const game::TrackSegment* seg = s.get()) {
                    const float z = seg->transform().position().z;
                    spans.emplace_back(z, z + seg->worldLength());
                }
        };
        add(track->pastSegments());
        add(track->segments());
        if (apron->mesh)
            if (const game::TrackSegment* oldest = game::TrackApron::OldestSegment(*track)) {
                const float z = apron->transform().position().z;
                spans.emplace_back(z, z + oldest->worldLength());
            }
        return spans;
    }
    // True when the spans cover [from, to] without a gap wider than a hair.
    static bool Covers(std::vector<std::pair<float, float>> spans, float from, float to) {
        std::sort(spans.begin(), spans.end());
        float reached = from;
        for (const auto& [a, b] : spans) {
            if (a > reached + 0.01f) break;
            reached = std::max(reached, b);
        }
        return reached >= to;
    }
    MeshFilter* apron = nullptr;
};

TEST_F(GroundPlay, RoadFromTheCameraToTheRunnerAtEveryFrame) {
    ASSERT_TRUE(player->Tap(paths::loadout::k_RunButton));
    ASSERT_TRUE(player->Until([&] { return track->isLoaded && track->timeToStart() > 0; }, k_LoadFrames));
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    int longOnesPassed = 0;
    const game::TrackSegment* last = nullptr;  // compared only, never read: it may be gone
    float lastLength = 0;
    // A minute and a half of running (lives topped up: hits only slow the runner).
    for (int frame = 0; frame < 90 * 60; ++frame) {
        controller->SetCurrentLife(controller->maxLife);
        player->Step();
        if (track->segments().empty()) continue;
        const float camZ = cam->transform().position().z;
        const float runnerZ = controller->characterCollider->transform().position().z;
        ASSERT_TRUE(Covers(RoadSpans(), camZ - 1.0f, runnerZ))
            << "no road between the camera at z " << camZ << " and the runner at z " << runnerZ << " after "
            << track->worldDistance() << " m";
        const game::TrackSegment* current = track->currentSegment();
        if (current != last) {
            if (last && lastLength > 30) ++longOnesPassed;
            last = current;
            lastLength = current ? current->worldLength() : 0;
        }
    }
    EXPECT_GT(longOnesPassed, 0) << "the run passed no segment longer than the removal distance";
}

}  // namespace
