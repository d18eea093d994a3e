// TrackManager: the run loop. One instance lives in the game scene
// (`instance()`); the run state starts a run with the Begin routine, and from
// then on the manager, once per frame, keeps segments spawned ahead, moves the
// character's rig along the current segment's path at the current speed,
// accelerates, turns distance into score through the multiplier, raises the
// player's rank, keeps everything near the origin (floating origin), runs
// the parallax clouds and removes segments far behind. End tears the run down.
//
// Rules: the manager's object stays inactive outside a run (Begin activates
// it, End deactivates it, which stops every spawn routine). Segments are
// owned by the manager from their instantiation until Cleanup or End
// releases them. All randomness of the track comes from platform::Random,
// seeded by Begin. Distances are world units, speeds units per second.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "character/game_layers.h"
#include "character/run_track.h"
#include "platform/assets/assets.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/render/mesh_filter.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"
#include "track/pooler.h"
#include "track/run_sky.h"

namespace game {

class CharacterInputController;
class ConsumableDatabase;
class ThemeData;
class TrackSegment;

class TrackManager : public RunTrack {
public:
    // Compared with the squared distance of the runner's track point from the origin.
    static constexpr float k_FloatingOriginThreshold = 10000.0f;
    static constexpr float k_CountdownToStartLength = 5.0f;
    // Countdown units per second.
    static constexpr float k_CountdownSpeed = 1.5f;
    // Distance into the first segment at run start (world units).
    static constexpr float k_StartingSegmentDistance = 2.0f;
    static constexpr int k_StartingSafeSegments = 2;
    static constexpr int k_StartingCoinPoolSize = 256;
    static constexpr int k_DesiredSegmentCount = 10;
    static constexpr int k_TutorialSegmentCount = 4;
    // A passed segment goes once its origin is this far behind (world units, along z).
    static constexpr float k_SegmentRemovalDistance = -30.0f;
    // A cloud goes once it is this far behind (world units, along z).
    static constexpr float k_CloudRemovalDistance = -50.0f;
    // Speed gain (units per second, per second).
    static constexpr float k_Acceleration = 0.2f;
    // The rank rises each time the run passes another stretch of this length.
    static constexpr float k_RankDistance = 300.0f;
    // Invincibility when a run continues after a second chance (seconds).
    static constexpr float k_RerunInvincibility = 2.0f;
    // Collectables lie this far apart along a segment (world units).
    static constexpr float k_CollectibleSpacing = 1.5f;
    // Radius of the lane test against obstacles (world units).
    static constexpr float k_LaneTestRadius = 0.4f;
    // Obstacle collision layer (the lane test looks for obstacles on it).
    static constexpr int k_ObstacleLayer = GameLayers::k_Obstacle;
    // Chance gained per whole second since the last power-up / premium pickup.
    static constexpr float k_PowerupChancePerSecond = 0.5f * 0.001f;
    static constexpr float k_PremiumChancePerSecond = 0.5f * 0.0001f;

    // --- scene settings --------------------------------------------------
    // The player's controller; its transform is the rig placed on the track.
    platform::Ref<CharacterInputController> characterController;
    float minSpeed = 5.0f;
    float maxSpeed = 10.0f;
    // Multiplier steps between minSpeed and maxSpeed.
    int speedStep = 4;
    // Distance between neighbouring lane centres (world units).
    float laneOffset = 1.0f;
    // Copied into the controller's invincibility flag at every run start.
    bool invincible = false;
    // Power-ups that may be placed on the track.
    platform::Ref<ConsumableDatabase> consumableDatabase;
    // Parent of the background clouds; without it there are no clouds.
    platform::Ref<platform::Transform> parallaxRoot;
    // Fraction of the runner's movement applied to the clouds.
    float parallaxRatio = 0.5f;
    // Theme of a tutorial run.
    platform::Ref<ThemeData> tutorialThemeData;
    // Receives the theme's sky mesh at run start; may be absent.
    platform::Ref<platform::MeshFilter> skyMeshFilter;

    // --- events ------------------------------------------------------------
    // Each segment right after it has been placed and added to the track.
    platform::Event<TrackSegment&> newSegmentCreated;
    // The new current segment each time the runner passes into the next one.
    // Spelt so on purpose: the game's own name (DEVELOPING.md).
    platform::Event<TrackSegment&> currentSegementChanged;
    // (modifyMultiply, the multiplier's modifiers, is the RunTrack's.)

    // --- run state ---------------------------------------------------------
    // True once Begin has finished (never set back).
    bool isLoaded = false;
    // True at the start of every run that is not a rerun; cleared by the tutorial's first barrier.
    bool firstObstacle = true;

    // The manager of the game scene, or null.
    static TrackManager* instance() { return s_Instance.get(); }

    int trackSeed() const { return m_TrackSeed; }
    // -1: the seed comes from the clock (seeded-run modifier).
    void SetTrackSeed(int seed) { m_TrackSeed = seed; }
    // Remaining countdown; -1 when none is going on.
    float timeToStart() const { return m_TimeToStart; }
    int score() const override { return m_Score; }
    int multiplier() const { return m_Multiplier; }
    float currentSegmentDistance() const { return m_CurrentSegmentDistance; }
    float worldDistance() const override { return m_TotalWorldDistance; }
    float speed() const override { return m_Speed; }
    // 0 at minSpeed, 1 at maxSpeed.
    float speedRatio() const override { return (m_Speed - minSpeed) / (maxSpeed - minSpeed); }
    int currentZone() const { return m_CurrentZone; }
    // The segment the runner is on; null before the first segment arrived.
    TrackSegment* currentSegment() const;
    const std::vector<platform::Ref<TrackSegment>>& segments() const { return m_Segments; }
    const std::vector<platform::Ref<TrackSegment>>& pastSegments() const { return m_PastSegments; }
    ThemeData* currentTheme() const;
    std::string currentThemeName() const override;
    float laneWidth() const override { return laneOffset; }
    bool isMoving() const override { return m_IsMoving; }
    bool isRerun() const { return m_Rerun; }
    void SetIsRerun(bool rerun) { m_Rerun = rerun; }
    bool isTutorial() const override { return m_IsTutorial; }
    void SetIsTutorial(bool tutorial) { m_IsTutorial = tutorial; }
    // Segments spawned or being spawned that have not been passed yet.
    int spawnedSegments() const { return _spawnedSegments; }
    // Clouds alive in the parallax layer.
    int parallaxChildren() const { return _parallaxRootChildren; }

    // The run-start routine; the run state runs it and waits for isLoaded.
    // Ends early (warning "Unable to load character {0}.") when the character
    // cannot be instantiated, or (error) when there is no controller or theme.
    platform::Routine Begin();
    // The countdown routine, started by Begin on the manager itself.
    platform::Routine WaitToStart();
    // Starts moving (end of countdown, resume, restart after a stumble); a
    // restart goes back to minSpeed.
    void StartMove(bool isRestart = true) override;
    // Stops moving (pause, hit, death).
    void StopMove() override;
    // Tears the run down and returns the scene to its state before the run.
    void End();
    // Adds amount x multiplier to the score.
    void AddScore(int amount);
    // Adds the frame time to the power-up and premium timers.
    void PowerupSpawnUpdate();

    // --- spawning ----------------------------------------------------------
    // Moves on to the next zone of the theme that is open at the run's
    // distance (zones cycle; ThemeZone::OpenAt), or simply the next when none is.
    void ChangeZone();
    // The routine that chooses, instantiates, joins, mirrors and fills one segment.
    platform::Routine SpawnNewSegment();
    // Starts the obstacle routines of every slot of `segment`, then its collectables.
    void SpawnObstacle(TrackSegment& segment);
    // Loads one obstacle template and runs its Spawn for slot `posIndex`.
    // `reference` is read only before the routine's first wait, when the
    // load is queued (the loader keeps its own copy of the address), so it
    // may be the segment's own field: spawning copies no address text.
    platform::Routine SpawnFromAssetReference(const platform::AssetReference& reference,
                                              platform::Ref<TrackSegment> segment, int posIndex);
    // Lays the coin line with its occasional power-up or premium pickup, once
    // the segment's obstacle routines have all ended.
    platform::Routine SpawnCoinAndPowerup(platform::Ref<TrackSegment> segment);

    friend class TrackManagerTestAccess;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    static void DescribeFields(platform::FieldList<TrackManager>& f);

private:
    // Instantiates `address` for the current run: when the run has ended (or
    // the manager is gone) by the time it arrives, the instance is released
    // at once instead of being left in the scene.
    // Instantiates the pickup `name` at the collectable slot `worldPos` units
    // along the segment in `lane` (0..2) and puts it under the segment, on
    // the slot as the segment lies when the copy arrives; `placed` stays
    // empty when it fails (a warning "Unable to load {what} {name}.") or the
    // segment went away meanwhile (the copy is released).
    platform::Routine PlacePickup(platform::Ref<TrackSegment> segment, std::string name, const char* what,
                                  float worldPos, int lane, platform::Ref<platform::SceneObject>& placed);
    // World position and rotation of a collectable slot: `worldPos` units
    // along the segment, lane 0..2 across it.
    // Queues the load of every power-up's activation effect (PrepareTrack).
    void LoadPowerupEffects();
    // The body of SpawnFromAssetReference: loads the template and runs its
    // Spawn (`reference` read before the first wait, as there).
    platform::Routine PlaceObstacle(const platform::AssetReference& reference, platform::Ref<TrackSegment> segment,
                                    int posIndex);
    void CollectableSlot(const TrackSegment& segment, float worldPos, int lane, platform::Vec3& position,
                         platform::Quat& rotation) const;
    platform::AsyncOp<platform::Ref<platform::SceneObject>> InstantiateForRun(const platform::AssetReference& ref,
                                                                              platform::Vec3 pos, platform::Quat rot);
    // Puts what decides the next spawns back to a run's start (time since
    // the last power-up and premium pickup, the last segment chosen), so a
    // seeded run lays the same track whatever ran before.
    void ResetSpawning();
    // Sets the run's theme and resets zone, score, safe segments and the coin pool.
    void PrepareTrack(ThemeData& theme);
    // Loads, one a frame from the run's start, every template the theme's
    // zones can spawn (segments, their obstacles, the pickups), so that no
    // frame of the run reads content.
    platform::Routine LoadRunTemplates();
    // Copies of each template LoadRunTemplates keeps ready: about as many as
    // a run has in use at once (more are made, and then kept, when needed).
    static constexpr int k_KeptSegmentCopies = 3;
    static constexpr int k_KeptObstacleCopies = 10;
    static constexpr int k_KeptPickupCopies = 2;
    void CloudSupply();
    void RemoveClouds(platform::Vec3 p);
    // The pool the cloud `cloud` came from, or null (a copy made without one).
    Pooler* CloudPoolOf(const platform::SceneObject& cloud, const ThemeData& theme) const;
    void RemovePassedSegments(platform::Vec3 p);
    bool LaneIsFree(platform::Vec3 point) const;

    static platform::Ref<TrackManager> s_Instance;
    // The character's animation state played when a countdown begins.
    static const int s_StartHash;

    float m_TimeToStart = -1;
    int m_TrackSeed = -1;
    float m_CurrentSegmentDistance = 0;
    float m_TotalWorldDistance = 0;
    bool m_IsMoving = false;
    float m_Speed = 0;
    float m_TimeSincePowerup = 0;
    float m_TimeSinceLastPremium = 0;
    int m_Multiplier = 1;
    std::vector<platform::Ref<TrackSegment>> m_Segments;
    std::vector<platform::Ref<TrackSegment>> m_PastSegments;
    // Spelt so on purpose: the game's own name (DEVELOPING.md).
    int m_SafeSegementLeft = 0;
    platform::Ref<ThemeData> m_CurrentThemeData;
    int m_CurrentZone = 0;
    float m_CurrentZoneDistance = 0;
    int m_PreviousSegment = -1;
    int m_Score = 0;
    float m_ScoreAccum = 0;
    bool m_Rerun = false;
    bool m_IsTutorial = false;
    platform::Vec3 m_CameraOriginalPos{};
    platform::Quat m_CameraOriginalRot{};
    platform::Ref<platform::Transform> m_CameraOriginalParent;
    platform::Ref<platform::Transform> m_Camera;
    RunSky m_Sky;  // the theme's sky behind the run
    // One pool a cloud template of the theme (index as in cloudPrefabs): the
    // clouds that drift past are reused, not made and destroyed.
    std::vector<std::unique_ptr<Pooler>> m_CloudPools;
    bool m_KeepsInstances = false;  // this manager asked the loader to keep released instances
    platform::Ref<platform::SceneObject> m_CharacterInstance;
    int _parallaxRootChildren = 0;
    int _spawnedSegments = 0;
    platform::Vec3 _offScreenSpawnPos{-100, -100, -100};
    // Bumped by End: instances arriving for an older run are released.
    int m_RunGeneration = 0;
    // Segment spawns started in this run that have not arrived yet.
    int m_SegmentsInFlight = 0;
};

}  // namespace game
