// Missile: placed in a random lane facing the runner; inert until the runner
// enters the segment right before its own, then it rushes towards the runner
// at k_Speed. It freezes while the track is stopped (pause, stumble, death).
#pragma once

#include <vector>

#include "track/obstacles/obstacle.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

namespace game {

class Missile : public Obstacle {
public:
    static constexpr int k_LeftMostLaneIndex = -1;
    static constexpr int k_RightMostLaneIndex = 1;
    static constexpr float k_Speed = 5.0f;  // units/s
    static const int s_DeathHash;           // "Death"
    static const int s_RunHash;             // "Run"

    // Receives the run and death triggers; may be empty.
    platform::Ref<platform::Animator> animator;
    // One is drawn and looped while flying; may be empty.
    std::vector<platform::Ref<platform::AudioClip>> movingSound;

    // Draws the lane, makes the instance there turned to face the runner, and readies it.
    platform::Routine Spawn(TrackSegment* segment, float t) override;
    // Marks the placed missile ready to move.
    void Setup() override;
    // The impact reaction, then the death trigger; a flying missile keeps flying.
    void Impacted() override;
    // Stands in its lane and charges at k_Speed, said so before it sets off too.
    ObstacleDescription Describe() const override;
    void Awake() override;
    void Update() override;

    bool ready() const { return m_Ready; }
    void SetReady(bool ready) { m_Ready = ready; }
    bool isMoving() const { return m_IsMoving; }

    static void DescribeFields(platform::FieldList<Missile>& f);

private:
    // Spelt so on purpose: the game's own name (DEVELOPING.md).
    platform::Ref<TrackSegment> m_OwnSegement;
    bool m_Ready = false;
    bool m_IsMoving = false;
    platform::Ref<platform::AudioSource> m_Audio;
};

}  // namespace game
