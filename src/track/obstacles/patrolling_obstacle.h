// PatrollingObstacle: a creature that walks from the right-hand lane to the
// left-hand one and back, one full walk every T seconds (T drawn between
// minTime and maxTime). It walks whether or not the track moves and stops
// where it is when hit.
#pragma once

#include <vector>

#include "track/obstacles/obstacle.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

namespace game {

class PatrollingObstacle : public Obstacle {
public:
    static constexpr float k_LaneOffsetToFullWidth = 2.0f;  // the walk spans 2 lanes
    static const int s_SpeedRatioHash;                      // "SpeedRatio"
    static const int s_DeadHash;                            // "Dead"

    float minTime = 2.0f;  // s, shortest full back-and-forth walk
    float maxTime = 5.0f;  // s, longest full back-and-forth walk
    // Receives the walk speed and the death trigger; may be empty.
    platform::Ref<platform::Animator> animator;
    // One is drawn and looped while walking; may be empty.
    std::vector<platform::Ref<platform::AudioClip>> patrollingSound;

    // Makes the instance on the path point, remembers the segment and starts the walk.
    platform::Routine Spawn(TrackSegment* segment, float t) override;
    // Moves to the right-hand lane, draws the walk period and starts walking.
    void Setup() override;
    // Stops the walk where it is, plays the impact reaction and the death trigger.
    void Impacted() override;
    // Walks across the lanes, at maxSpeed() while it walks and 0 once it stands.
    ObstacleDescription Describe() const override;
    void Update() override;

    bool isMoving() const { return m_isMoving; }
    float maxSpeed() const { return m_MaxSpeed; }      // units/s
    platform::Vec3 originalPosition() const { return m_OriginalPosition; }

    static void DescribeFields(platform::FieldList<PatrollingObstacle>& f);

    // Rises from 0 to `length` and falls back with slope 1, repeating; 0 when length <= 0.
    static float PingPong(float x, float length);

private:
    float LaneOffset() const;

    // Spelt so on purpose: the game's own name (DEVELOPING.md).
    platform::Ref<TrackSegment> m_Segement;
    platform::Vec3 m_OriginalPosition{};  // local, right-hand lane
    float m_MaxSpeed = 0;                 // units/s
    float m_CurrentPos = 0;               // units walked
    platform::Ref<platform::AudioSource> m_Audio;
    bool m_isMoving = false;
};

}  // namespace game
