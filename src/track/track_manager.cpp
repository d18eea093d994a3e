/*
 * Runs the endless track. Begin gathers character and theme, prepares the pools and starts the
 * countdown, after which Update moves the runner by speed times frame time and keeps segments and
 * clouds supplied. Segments load asynchronously, are joined end to end in m_Segments with the
 * current one in front, then wait in m_PastSegments until they lie far enough behind. Past the
 * safe opening, a placed segment starts routines for its obstacles and then its pickups. Such
 * routines outlive a frame, so they re-check their Refs after waits, and m_RunGeneration, raised
 * by End, marks late loads as belonging to a finished run.
 */
#include "track/track_manager.h"

#include <cmath>
#include <string>

#include "character/character.h"
#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "character/consumable.h"
#include "character/consumable_database.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "track/coin.h"
#include "track/obstacles/obstacle.h"
#include "track/theme_data.h"
#include "track/theme_database.h"
#include "track/track_events.h"
#include "track/track_segment.h"

using namespace platform;

namespace game {

namespace {

// Puts the run's character model on the controller, wearing `accessory`;
// false when the object carries no character.
bool SetupCharacter(CharacterInputController& ctrl, SceneObject& obj, int accessory) {
    Character* ch = obj.GetComponent<Character>();
    if (!ch) return false;
    ch->SetupAccesory(accessory);
    ctrl.character = ch;
    return true;
}

// True when a collider on the obstacle layer overlaps the sphere.
bool ObstacleAt(Vec3 point, float radius) {
    // One slot is enough, since only the yes or no of an overlap matters.
    Collider* hit[1] = {nullptr};
    return Physics::OverlapSphereNonAlloc(point, radius, hit, 1, LayerMask::Bit(TrackManager::k_ObstacleLayer)) > 0;
}

}  // namespace

Ref<TrackManager> TrackManager::s_Instance;
const int TrackManager::s_StartHash = Animator::StringToHash("Start");

void TrackManager::DescribeFields(FieldList<TrackManager>& f) {
    f.Inherit<Behaviour>();
    f.Add("characterController", &TrackManager::characterController);
    f.Add("minSpeed", &TrackManager::minSpeed).Range(0, 1000);
    f.Add("maxSpeed", &TrackManager::maxSpeed).Range(0, 1000);
    f.Add("speedStep", &TrackManager::speedStep).Range(0, 100);
    f.Add("laneOffset", &TrackManager::laneOffset).Range(0.01, 100);
    f.Add("invincible", &TrackManager::invincible);
    f.Add("consumableDatabase", &TrackManager::consumableDatabase);
    f.Add("parallaxRoot", &TrackManager::parallaxRoot);
    f.Add("parallaxRatio", &TrackManager::parallaxRatio).Range(0, 10);
    f.Add("tutorialThemeData", &TrackManager::tutorialThemeData);
    f.Add("skyMeshFilter", &TrackManager::skyMeshFilter);
}

void TrackManager::Awake() {
    m_ScoreAccum = 0;
    s_Instance = this;
    BecomeCurrent(false);
}

void TrackManager::OnEnable() {
    // Takes over only when no living manager is registered, so enabling a second one does not
    // displace the first.
    if (!s_Instance) s_Instance = this;
    BecomeCurrent(true);
}

void TrackManager::OnDestroy() {
    // Another manager may have registered since; its entry must survive this one's destruction.
    if (s_Instance == this) s_Instance.Reset();
    // Reached with the flag still set when the manager dies in mid-run without End; the keeping of
    // released instances must not outlast the run. The engine check covers destruction during
    // shutdown.
    if (m_KeepsInstances && Engine::Exists()) Assets::KeepReleasedInstances(false);
    StopBeingCurrent();
}

TrackSegment* TrackManager::currentSegment() const {
    // The front entry is the segment under the runner. The result is null for an empty list and
    // also when the front segment has been destroyed, so callers must test it.
    return m_Segments.empty() ? nullptr : m_Segments.front().get();
}

ThemeData* TrackManager::currentTheme() const { return m_CurrentThemeData.get(); }

std::string TrackManager::currentThemeName() const {
    const ThemeData* theme = currentTheme();
    return theme ? theme->themeName : std::string();
}

// ------------------------------------------------------------------ run start

Routine TrackManager::Begin() {
    // The routine can outlast the manager while the character loads; this Ref shows after the wait
    // whether members may still be touched.
    Ref<TrackManager> self(this);
    if (!characterController) {
        Log::Error("[track] The track manager has no character controller; the run cannot start.");
        co_return;
    }
    // A rerun skips this whole block: character, theme, segments, score and camera set-up stay as
    // they are, and only the controller start and the countdown below are repeated.
    if (!m_Rerun) {
        firstObstacle = true;
        Camera* mainCamera = Camera::main();
        m_Camera = mainCamera ? &mainCamera->transform() : nullptr;
        if (Transform* cam = m_Camera.get()) {
            // The camera's pose and parent are noted before it is hung under the controller
            // further down; End needs them to put it back.
            m_CameraOriginalPos = cam->position();
            m_CameraOriginalRot = cam->rotation();
            m_CameraOriginalParent = cam->parent();
        }
        // A track seed of -1 means none was chosen, so the low 32 bits of the clock serve instead.
        // Seeding comes before the first draw of the run.
        std::uint32_t seed = m_TrackSeed != -1 ? static_cast<std::uint32_t>(m_TrackSeed)
                                               : static_cast<std::uint32_t>(Clock::NowTicks() & 0xffffffffu);
        Random::InitState(seed);
        ResetSpawning();
        m_CurrentSegmentDistance = k_StartingSegmentDistance;
        m_TotalWorldDistance = 0;
        characterController->sceneObject().SetActive(true);

        // What the run is made of is the player's choice: whoever keeps it says.
        RunSetup setup;
        TrackEvents::Get().runSettingUp.Raise(setup);
        const std::string characterName = setup.characterName;
        auto op = Assets::InstantiateAsync(characterName, Vec3::Zero(), Quat::Identity());
        co_await op;
        if (!self) co_return;
        SceneObject* characterObject = op.Succeeded() ? op.Result().get() : nullptr;
        // Looked up again because the controller may have gone during the wait.
        CharacterInputController* ctrl = characterController.get();
        if (!characterObject || !ctrl) {
            // From here to the hand-over to m_CharacterInstance the routine owns the loaded
            // object, so the failing exits release it themselves.
            if (characterObject) Assets::ReleaseInstance(characterObject);
            Log::Warning("Unable to load character " + characterName + ".");
            co_return;
        }
        if (!SetupCharacter(*ctrl, *characterObject, setup.accessory)) {
            Assets::ReleaseInstance(characterObject);
            Log::Warning("Unable to load character " + characterName + ".");
            co_return;
        }
        // From now on End is what releases the character.
        m_CharacterInstance = characterObject;
        // The controller gets its character and its track before Init is called on it.
        ctrl->trackManager = this;
        ctrl->Init();
        ctrl->CheatInvincible(invincible);

        // The model hangs under the collider's transform when there is one, otherwise under the
        // controller itself.
        Transform* body = ctrl->characterCollider ? &ctrl->characterCollider->transform() : &ctrl->transform();
        characterObject->transform().SetParent(body, false);
        if (Transform* cam = m_Camera.get()) cam->SetParent(&ctrl->transform(), true);

        ThemeData* theme = m_IsTutorial ? tutorialThemeData.get()
                                        : ThemeDatabase::GetThemeData(setup.themeName);
        if (!theme) {
            Log::Error("[track] The run's theme is not registered; the run cannot start.");
            co_return;
        }
        // Must come before LoadRunTemplates is started, which reads the current theme and its
        // zones, and before the runStarted listeners, who expect a score of 0.
        PrepareTrack(*theme);
        if (MeshFilter* sky = skyMeshFilter.get()) sky->mesh = theme->skyMesh;
        RenderSettings::SetFogColor(theme->fogColor);
        RenderSettings::SetFog(true);
        m_Sky.Apply(Camera::main(), theme->skyMesh.get());
        sceneObject().SetActive(true);
        StartRoutine(LoadRunTemplates());
        ctrl->sceneObject().SetActive(true);
        ctrl->SetCoins(0);
        ctrl->SetPremium(0);
        TrackEvents::Get().runStarted.Raise(*this);
    }
    // Fetched afresh: a rerun did not enter the block above, and in a first start the listeners of
    // runStarted have just run.
    CharacterInputController* ctrl = characterController.get();
    if (!ctrl) co_return;
    ctrl->Begin();
    StartRoutine(WaitToStart());
    // Set while the countdown is still running; movement begins later, in WaitToStart.
    isLoaded = true;
}

void TrackManager::ResetSpawning() {
    m_TimeSincePowerup = 0;
    m_TimeSinceLastPremium = 0;
    // -1 equals no template index, so the first segment of a run may be any of the list.
    m_PreviousSegment = -1;
}

void TrackManager::PrepareTrack(ThemeData& theme) {
    m_CurrentThemeData = &theme;
    m_CurrentZone = 0;
    m_CurrentZoneDistance = 0;
    m_Score = 0;
    m_ScoreAccum = 0;
    // Counted down once per placed segment in SpawnNewSegment; while it is above 0 the segment
    // gets neither obstacles nor pickups. The tutorial has no such opening.
    m_SafeSegementLeft = m_IsTutorial ? 0 : k_StartingSafeSegments;
    // The run's segments, obstacles and pickups are reused once released
    // (End lets them go); the clouds come from pools of their own.
    Assets::KeepReleasedInstances(true);
    // Remembered so that OnDestroy can undo the setting if End never runs.
    m_KeepsInstances = true;
    m_CloudPools.clear();
    // One entry per cloud template, with null for an empty one, so that an index into cloudPrefabs
    // also fits m_CloudPools. The pools start empty and fill with the clouds that RemoveClouds
    // returns.
    for (const auto& cloud : theme.cloudPrefabs)
        m_CloudPools.push_back(cloud ? std::make_unique<Pooler>(*cloud, 0) : nullptr);
    if (theme.collectiblePrefab)
        Coin::SetCoinPool(std::make_unique<Pooler>(*theme.collectiblePrefab, k_StartingCoinPoolSize));
    else
        Log::Error("[track] Theme " + theme.themeName + " has no coin template; no coins this run.");
    LoadPowerupEffects();
}

void TrackManager::LoadPowerupEffects() {
    // The effect a power-up shows on the runner is loaded when it is first
    // used; loading its template now, while the run starts, keeps that read
    // (and the sound it may build) out of the run itself. Nothing waits on
    // these loads: each use still asks for its effect as before.
    ConsumableDatabase* db = consumableDatabase.get();
    if (!db) return;
    for (const auto& consumable : db->consumbales)
        if (const Consumable* c = consumable.get(); c && c->ActivatedParticleReference.RuntimeKeyIsValid())
            Assets::LoadAssetAsync<SceneObject>(c->ActivatedParticleReference);
}

Routine TrackManager::WaitToStart() {
    // Every countdown, a rerun's after a death included, shows the character's start pose.
    if (CharacterInputController* ctrl = characterController.get())
        if (Character* ch = ctrl->character.get())
            if (Animator* anim = ch->animator.get()) anim->Play(s_StartHash);
    // The countdown falls by k_CountdownSpeed per second, so a length of 3 at a speed of 1.5 would
    // last about 2 seconds.
    m_TimeToStart = k_CountdownToStartLength;
    while (m_TimeToStart >= 0) {
        co_await NextFrame();
        m_TimeToStart -= Time::deltaTime() * k_CountdownSpeed;
    }
    // The last step leaves some arbitrary value below 0; -1 gives the finished countdown one fixed
    // value.
    m_TimeToStart = -1;
    CharacterInputController* ctrl = characterController.get();
    if (!ctrl) co_return;
    // Only a rerun grants this grace period, as the runner gets up where obstacles may still
    // stand. StartRunning and StartMove follow, so it begins with the movement.
    if (m_Rerun && ctrl->characterCollider) ctrl->characterCollider->SetInvincible(k_RerunInvincibility);
    ctrl->StartRunning();
    StartMove(true);
}

void TrackManager::StartMove(bool isRestart) {
    if (CharacterInputController* ctrl = characterController.get()) ctrl->StartMoving();
    m_IsMoving = true;
    // Without a restart the speed reached before the stop is kept.
    if (isRestart) m_Speed = minSpeed;
}

void TrackManager::StopMove() { m_IsMoving = false; }

// The multiplier in force at the moment of the call counts; later changes do not touch points
// already given.
void TrackManager::AddScore(int amount) { m_Score += amount * m_Multiplier; }

void TrackManager::PowerupSpawnUpdate() {
    m_TimeSincePowerup += Time::deltaTime();
    m_TimeSinceLastPremium += Time::deltaTime();
}

// ------------------------------------------------------------------ teardown

void TrackManager::End() {
    // What the run kept for reuse goes with it, and so does what it releases now.
    Assets::KeepReleasedInstances(false);
    m_KeepsInstances = false;
    // Each segment is offered to the asset loader first and destroyed directly if the loader does
    // not take it back. Only segments in this list lower _spawnedSegments; those in m_PastSegments
    // were counted out when the runner left them. With 8 listed and 2 loading, a count of 10 falls
    // to 2 here and to 0 after the in-flight ones are subtracted.
    for (const Ref<TrackSegment>& seg : m_Segments) {
        if (TrackSegment* s = seg.get())
            if (!Assets::ReleaseInstance(&s->sceneObject())) Destroy(&s->sceneObject());
        --_spawnedSegments;
    }
    for (const Ref<TrackSegment>& seg : m_PastSegments)
        if (TrackSegment* s = seg.get())
            if (!Assets::ReleaseInstance(&s->sceneObject())) Destroy(&s->sceneObject());
    m_Segments.clear();
    m_PastSegments.clear();
    // Spawns still waiting for their segment will never place it: count them
    // out, so the next run keeps its full number of segments ahead.
    _spawnedSegments -= m_SegmentsInFlight;
    // Zeroing this and raising the generation belong together: a spawn that wakes later sees
    // another generation and does not subtract itself a second time, which would leave the counter
    // at -1.
    m_SegmentsInFlight = 0;
    ++m_RunGeneration;

    CharacterInputController* ctrl = characterController.get();
    if (ctrl) ctrl->End();
    m_IsMoving = false;
    sceneObject().SetActive(false);

    if (SceneObject* ch = m_CharacterInstance.get())
        if (!Assets::ReleaseInstance(ch)) Destroy(ch);
    m_CharacterInstance.Reset();
    // The controller must not keep pointing at the character just released.
    if (ctrl) ctrl->character = nullptr;

    // The camera has been a child of the controller since Begin, so it is moved back to its own
    // parent before the controller is switched off below.
    if (Transform* cam = m_Camera.get()) {
        cam->SetParent(m_CameraOriginalParent.get(), true);
        cam->SetPositionAndRotation(m_CameraOriginalPos, m_CameraOriginalRot);
    }
    m_Sky.Restore();
    if (ctrl) ctrl->sceneObject().SetActive(false);

    if (Transform* root = parallaxRoot.get()) {
        for (int i = 0; i < root->childCount(); ++i) {
            --_parallaxRootChildren;
            // The index still advances, since a destroyed child stays listed under the root for
            // now; RemoveClouds relies on the same behaviour when it skips clouds that are being
            // destroyed.
            Destroy(&root->GetChild(i)->sceneObject());
        }
    }
    m_CloudPools.clear();
    // The coins the pool still holds go with the run (those on segments went with them).
    Coin::SetCoinPool(nullptr);

    if (ctrl && ctrl->inventory) {
        // The listeners are told the type while the item still exists; the reserve is emptied
        // afterwards, so the same power-up is not returned twice.
        TrackEvents::Get().powerUpReturned.Raise(ctrl->inventory->GetConsumableType());
        ctrl->inventory.Reset();
    }
}

// ------------------------------------------------------------------ per frame

void TrackManager::CloudSupply() {
    // Tops the parallax layer up to cloudNumber, each new cloud starting from the depth of the
    // last child plus the minimum distance. Runs from Update even while the runner stands still.
    Transform* root = parallaxRoot.get();
    ThemeData* theme = m_CurrentThemeData.get();
    if (!root || !theme || theme->cloudPrefabs.empty()) return;
    bool anyTemplate = false;
    for (const auto& c : theme->cloudPrefabs) anyTemplate = anyTemplate || static_cast<bool>(c);
    if (!anyTemplate) return;  // drawing again would never find one
    const int count = static_cast<int>(theme->cloudPrefabs.size());
    // The manager's own count is used rather than childCount, which still includes clouds that are
    // being destroyed.
    while (_parallaxRootChildren < theme->cloudNumber) {
        float z0 = 0;
        if (root->childCount() > 0)
            z0 = root->GetChild(root->childCount() - 1)->position().z + theme->cloudMinimumDistance.z;
        const int picked = Random::Range(0, count);
        const SceneObject* tmpl = theme->cloudPrefabs[picked].get();
        // An empty entry is simply drawn again. This ends because at least one usable template was
        // found above.
        if (!tmpl) continue;
        Pooler* pool = picked < static_cast<int>(m_CloudPools.size()) ? m_CloudPools[picked].get() : nullptr;
        SceneObject* cloud = pool ? pool->Get() : nullptr;
        if (cloud) {
            // A reused cloud starts from its template's placement, as a new copy would.
            cloud->transform().SetParent(root, false);
            // The random factor below multiplies the current scale, so without this reset it would
            // build up over reuses: 1.2 applied twice gives 1.44.
            cloud->transform().SetLocalScale(tmpl->transform().localScale());
        } else {
            cloud = Instantiate(*tmpl, root);
        }
        float r1 = Random::value(), r2 = Random::value(), r3 = Random::value();
        Transform& t = cloud->transform();
        // Subtracting 0.5 centres each draw on the base. With a sideways base of 0 and a spread of
        // 5, draws from 0 to 1 give -2.5 to 2.5.
        t.SetLocalPosition({theme->cloudMinimumDistance.x + (r3 - 0.5f) * theme->cloudSpread.x,
                            theme->cloudMinimumDistance.y + (r1 - 0.5f) * theme->cloudSpread.y,
                            z0 + (r2 - 0.5f) * theme->cloudSpread.z});
        float r4 = Random::value();
        // Draws from 0 to 1 give a factor between 0.75 and 1.25, the same on all axes so the shape
        // is kept.
        t.SetLocalScale(t.localScale() * (1 + (r4 - 0.5f) * 0.5f));
        float r5 = Random::value();
        t.SetLocalRotation(Quat::AngleAxis(r5 * 360.0f, Vec3::Up()));
        ++_parallaxRootChildren;
    }
}

void TrackManager::RemoveClouds(Vec3 p) {
    Transform* root = parallaxRoot.get();
    ThemeData* theme = m_CurrentThemeData.get();
    if (!root || !theme || theme->cloudPrefabs.empty()) return;
    for (int i = 0; i < root->childCount(); ++i) {
        SceneObject& cloud = root->GetChild(i)->sceneObject();
        if (cloud.isDestroying()) continue;  // already counted out
        if ((cloud.transform().localPosition() - p).z < k_CloudRemovalDistance) {
            // Counted out at once, so that CloudSupply makes a replacement on its next call even
            // though a destroyed cloud may still be listed.
            --_parallaxRootChildren;
            if (Pooler* pool = CloudPoolOf(cloud, *theme)) {
                pool->Free(&cloud);  // leaves the root: the next child is now at i
                --i;
            } else {
                Destroy(&cloud);
            }
        }
    }
}

Pooler* TrackManager::CloudPoolOf(const SceneObject& cloud, const ThemeData& theme) const {
    // Copies carry their template's name.
    for (std::size_t k = 0; k < theme.cloudPrefabs.size() && k < m_CloudPools.size(); ++k)
        if (m_CloudPools[k] && theme.cloudPrefabs[k] && theme.cloudPrefabs[k]->name() == cloud.name())
            return m_CloudPools[k].get();
    // Null tells RemoveClouds that no pool matches, and the cloud is destroyed instead.
    return nullptr;
}

Routine TrackManager::LoadRunTemplates() {
    Ref<TrackManager> self(this);
    Ref<ThemeData> theme = m_CurrentThemeData;
    // A changed number after a wait means End has run, even if the manager itself is still alive
    // and a new run has begun.
    const int generation = m_RunGeneration;
    // One template a frame; the run may end (or its theme go) at any wait.
    for (std::size_t z = 0; z < (theme ? theme->zones.size() : 0); ++z) {
        for (std::size_t k = 0; theme && k < theme->zones[z].prefabList.size(); ++k) {
            const std::string& address = theme->zones[z].prefabList[k].address;
            // The copy limit is set for each segment template first, then for the obstacles it can
            // carry, with a frame's wait between templates so that the loading cost is spread out.
            Assets::KeepCopies(address, k_KeptSegmentCopies);
            const SceneObject* segment = Assets::GetTemplate(address);
            // A template that is absent or has no TrackSegment only skips its obstacles; the loop
            // goes on with the next address.
            const TrackSegment* seg = segment ? segment->GetComponent<TrackSegment>() : nullptr;
            for (std::size_t o = 0; seg && o < seg->possibleObstacles.size(); ++o) {
                co_await NextFrame();
                if (!self || !theme || self->m_RunGeneration != generation) co_return;
                Assets::KeepCopies(seg->possibleObstacles[o].address, k_KeptObstacleCopies);
            }
            co_await NextFrame();
            if (!self || !theme || self->m_RunGeneration != generation) co_return;
        }
    }
    // The theme can be gone without any wait having returned early, for instance when it was empty
    // from the start.
    if (!self || !theme) co_return;
    if (ConsumableDatabase* db = consumableDatabase.get())
        for (const auto& c : db->consumbales)
            if (c && c->canBeSpawned) Assets::KeepCopies(c->name(), k_KeptPickupCopies);
    if (theme->premiumCollectible) Assets::KeepCopies(theme->premiumCollectible->name(), k_KeptPickupCopies);
}

void TrackManager::RemovePassedSegments(Vec3 p) {
    for (std::size_t i = 0; i < m_PastSegments.size();) {
        TrackSegment* seg = m_PastSegments[i].get();
        if (!seg) {
            // Erasing moves the next entry to i, so the index stays put here and in the removal
            // below.
            m_PastSegments.erase(m_PastSegments.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if ((seg->transform().position() - p).z < k_SegmentRemovalDistance) {
            seg->Cleanup();
            m_PastSegments.erase(m_PastSegments.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

// Advances the run by one frame in a fixed order: supply, distance and score, change of segment,
// floating origin, runner placement, clean-up, speed, then multiplier and events. Listeners of
// trackAdvanced therefore see the finished values of this frame. Before the countdown ends only
// the supply part runs.
void TrackManager::Update() {
    // 1. Segment supply (also during the countdown).
    const int target = m_IsTutorial ? k_TutorialSegmentCount : k_DesiredSegmentCount;
    while (_spawnedSegments < target) {
        StartRoutine(SpawnNewSegment());
        // Counts the spawn while it is still loading; otherwise every frame of the wait would
        // start more segments.
        ++_spawnedSegments;
    }
    // 2. Clouds.
    CloudSupply();
    if (!m_IsMoving) return;

    const float dt = Time::deltaTime();
    const float d = m_Speed * dt;
    m_ScoreAccum += d;
    m_CurrentZoneDistance += d;
    // Only whole units score and the rest is carried over, so slow frames and fast ones earn the
    // same. With 0.7 carried and 0.5 moved the sum is 1.2: at a multiplier of 3 that adds 3 points
    // and keeps 0.2.
    const int whole = static_cast<int>(std::floor(m_ScoreAccum));
    if (whole != 0) m_Score += whole * m_Multiplier;
    m_ScoreAccum -= static_cast<float>(whole);
    m_CurrentSegmentDistance += d;
    m_TotalWorldDistance += d;

    // A spawn whose segment was released elsewhere leaves a dead entry: drop it.
    while (!m_Segments.empty() && !m_Segments.front()) {
        m_Segments.erase(m_Segments.begin());
        --_spawnedSegments;
    }
    if (m_Segments.empty()) return;
    TrackSegment* current = m_Segments.front().get();
    if (m_CurrentSegmentDistance > current->worldLength()) {
        // The excess carries into the next segment: at 30.4 on a segment 30 long, the runner
        // continues at 0.4. At most one segment is left per frame.
        m_CurrentSegmentDistance -= current->worldLength();
        m_PastSegments.push_back(m_Segments.front());
        m_Segments.erase(m_Segments.begin());
        // Lowering the count here makes the next Update order a replacement at the far end.
        --_spawnedSegments;
        // The following segment may not have arrived yet; the runner then stays where it was
        // placed last.
        if (m_Segments.empty() || !m_Segments.front()) return;
        current = m_Segments.front().get();
        currentSegementChanged.Raise(*current);
        if (!sceneObject().activeInHierarchy()) return;  // a listener ended the run
        // Read again because the listeners may have altered the segment list.
        current = currentSegment();
        if (!current) return;
    }

    Vec3 p;
    Quat q;
    current->GetPointAtInWorldUnit(m_CurrentSegmentDistance, p, q);
    // Compared with the squared length, so the threshold is a squared distance as well. Far from
    // the origin, float positions lose precision, which is why the world is moved back instead of
    // letting the runner go on for ever.
    const bool shift = p.SqrLength() > k_FloatingOriginThreshold;

    CharacterInputController* ctrl = characterController.get();
    if (Transform* root = parallaxRoot.get()) {
        Vec3 from = ctrl ? ctrl->transform().position() : p;
        // Clouds move along by a share of the runner's step, which makes them seem further away.
        // At a ratio of 0.5 a step of 0.4 moves them 0.2. In a shifting frame at z 100 they move
        // 0.2 - 100, so they follow the world back without a visible jump.
        Vec3 m = (p - from) * parallaxRatio;
        Vec3 delta = m - (shift ? p : Vec3::Zero());
        for (int i = 0; i < root->childCount(); ++i) root->GetChild(i)->Translate(delta);
    }
    if (shift) {
        for (const Ref<TrackSegment>& s : m_Segments)
            if (s) s->transform().Translate(-p);
        for (const Ref<TrackSegment>& s : m_PastSegments)
            if (s) s->transform().Translate(-p);
        // The old point is out of date once the segments have moved; everything below uses the new
        // one, which lies near the origin.
        current->GetPointAtInWorldUnit(m_CurrentSegmentDistance, p, q);
    }
    if (ctrl) ctrl->transform().SetPositionAndRotation(p, q);

    // Both removals measure from p, so they come after the shift, when clouds, segments and p
    // share the same origin again.
    RemoveClouds(p);
    RemovePassedSegments(p);

    m_TimeSincePowerup += dt;
    m_TimeSinceLastPremium += dt;

    if (!m_IsTutorial) {
        // One step may carry the speed slightly over maxSpeed; the next frame sets it back. The
        // tutorial keeps its starting speed.
        if (m_Speed < maxSpeed)
            m_Speed += k_Acceleration * dt;
        else
            m_Speed = maxSpeed;
    }

    const int previousMultiplier = m_Multiplier;
    // The multiplier rises in whole steps: with speedStep 4, a speed ratio of 0.49 gives 1 + 1 = 2
    // and a ratio of 0.5 gives 1 + 2 = 3.
    m_Multiplier = 1 + static_cast<int>(std::floor(speedRatio() * static_cast<float>(speedStep)));
    modifyMultiply.Raise(m_Multiplier);
    TrackEvents& events = TrackEvents::Get();
    // Compared after modifyMultiply has been raised, and announced only on a change, not on each
    // frame.
    if (m_Multiplier != previousMultiplier) events.multiplierChanged.Raise(m_Multiplier);

    // The profile counts the distance's milestones and the missions measure
    // the frame; the music thickens with speed.
    events.trackAdvanced.Raise(*this);
}

// ------------------------------------------------------------------ spawning

void TrackManager::ChangeZone() {
    // With no theme the zone count is 0: the loop is skipped, the theme is not touched and zone 0
    // results.
    ThemeData* theme = m_CurrentThemeData.get();
    const int zones = theme ? static_cast<int>(theme->zones.size()) : 0;
    // The next zone, in order and wrapping round, that is open at the run's
    // distance; when none is, simply the next one.
    int next = m_CurrentZone + 1 >= zones ? 0 : m_CurrentZone + 1;
    for (int k = 1; k <= zones; ++k) {
        // With 3 zones and the current one at 2, the order tried is 0, 1, 2. The current zone
        // comes last, so it is repeated only if it is the sole open one.
        const int z = (m_CurrentZone + k) % zones;
        if (theme->zones[z].OpenAt(m_TotalWorldDistance)) {
            next = z;
            break;
        }
    }
    m_CurrentZone = next;
    m_CurrentZoneDistance = 0;
}

AsyncOp<Ref<SceneObject>> TrackManager::InstantiateForRun(const AssetReference& ref, Vec3 pos, Quat rot) {
    auto op = Assets::InstantiateAsync(ref, pos, rot);
    Ref<TrackManager> self(this);
    const int generation = m_RunGeneration;
    // The release sits in a completion callback and not in the waiting routine, because that
    // routine may have been stopped with the run and would then never collect its instance. If the
    // run is still the same, the callback leaves the result to the caller.
    op.OnCompleted([self, generation](const AsyncOp<Ref<SceneObject>>& done) {
        if (!done.Succeeded()) return;
        if (self && self->m_RunGeneration == generation) return;
        if (SceneObject* orphan = done.Result().get()) Assets::ReleaseInstance(orphan);
    });
    return op;
}

Routine TrackManager::SpawnNewSegment() {
    ThemeData* theme = m_CurrentThemeData.get();
    if (!theme || theme->zones.empty()) co_return;
    // Measured by the distance the runner has covered since the last zone change, not by the track
    // already laid ahead; segments spawned earlier still belong to the old zone.
    if (!m_IsTutorial && m_CurrentZoneDistance > static_cast<float>(theme->zones[m_CurrentZone].length))
        ChangeZone();
    const std::vector<AssetReference>& list = theme->zones[m_CurrentZone].prefabList;
    if (list.empty()) co_return;
    const int count = static_cast<int>(list.size());
    int segmentUse = Random::Range(0, count);
    // Avoids the same index twice in a row: with 4 templates, drawing 3 after 3 gives 0. With a
    // single template the remainder is 0 again and it does repeat.
    if (segmentUse == m_PreviousSegment) segmentUse = (segmentUse + 1) % count;
    m_PreviousSegment = segmentUse;
    // A copy, since the theme's list may be gone by the time the load finishes and the address is
    // still needed for the warning.
    const AssetReference reference = list[segmentUse];

    ++m_SegmentsInFlight;
    const int generation = m_RunGeneration;
    auto op = InstantiateForRun(reference, _offScreenSpawnPos, Quat::Identity());
    co_await op;
    // If the run ended meanwhile, End has already taken this spawn out of both counters.
    if (generation == m_RunGeneration) --m_SegmentsInFlight;

    SceneObject* obj = op.Succeeded() ? op.Result().get() : nullptr;
    TrackSegment* segment = obj ? obj->GetComponent<TrackSegment>() : nullptr;
    if (!segment) {
        if (obj) Assets::ReleaseInstance(obj);
        Log::Warning("Unable to load segment " + reference.address + ".");
        co_return;
    }

    Vec3 e;
    Quat er;
    TrackSegment* last = nullptr;
    // Searched after the wait, because several segments can load at once: they are joined in the
    // order they arrive, not the order requested. Destroyed entries at the end are passed over,
    // and with none left the track starts at the manager's own transform.
    for (auto it = m_Segments.rbegin(); it != m_Segments.rend() && !last; ++it) last = it->get();
    if (!last) {
        e = transform().position();
        er = transform().rotation();
    } else {
        last->GetPointAt(1, e, er);
    }
    Transform& t = segment->transform();
    // The rotation is set before the start point is read, as turning the segment moves that point.
    t.SetRotation(er);
    Vec3 s;
    Quat sr;
    segment->GetPointAt(0, s, sr);
    // Keeps the offset between the segment's origin and its start point. With the previous end at
    // z 60, the start at -100 and the origin at -98, the origin goes to 62 and the start lands on
    // 60.
    t.SetPosition(e + (t.position() - s));
    segment->manager = this;

    const float r = Random::value();
    // About half the segments are mirrored left to right for variety. The object root gets the
    // inverse, 1 / -1 = -1, so that the two cancel and objects under it are not mirrored.
    t.SetLocalScale(r > 0.5f ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
    if (Transform* root = segment->objectRoot.get()) root->SetLocalScale({1.0f / t.localScale().x, 1, 1});

    if (m_SafeSegementLeft <= 0)
        SpawnObstacle(*segment);
    else
        --m_SafeSegementLeft;

    // Listed only after it has been placed, so the next arrival can join on to its end; listeners
    // then see it already in the list.
    m_Segments.emplace_back(segment);
    newSegmentCreated.Raise(*segment);
}

void TrackManager::SpawnObstacle(TrackSegment& segment) {
    if (!segment.possibleObstacles.empty()) {
        const int kinds = static_cast<int>(segment.possibleObstacles.size());
        for (int i = 0; i < static_cast<int>(segment.obstaclePositions.size()); ++i) {
            // Each position draws its own kind, so one kind may occur several times on a segment.
            int k = Random::Range(0, kinds);
            StartRoutine(SpawnFromAssetReference(segment.possibleObstacles[k], &segment, i));
        }
    }
    // Started after the obstacle routines because it waits on the count they raise.
    StartRoutine(SpawnCoinAndPowerup(&segment));
}

Routine TrackManager::SpawnFromAssetReference(const AssetReference& reference, Ref<TrackSegment> segment,
                                              int posIndex) {
    // The segment's collectables wait until this is back to 0. A routine
    // stopped with the manager leaves it counted, but its segment goes with
    // the run.
    if (TrackSegment* seg = segment.get()) ++seg->obstaclesPending;
    // The placing lives in its own routine so that whichever way it ends, early exits included,
    // control returns here and the count is lowered.
    co_await PlaceObstacle(reference, segment, posIndex);
    if (TrackSegment* seg = segment.get()) --seg->obstaclesPending;
}

Routine TrackManager::PlaceObstacle(const AssetReference& reference, Ref<TrackSegment> segment, int posIndex) {
    auto op = Assets::LoadAssetAsync<SceneObject>(reference);
    co_await op;
    TrackSegment* seg = segment.get();
    SceneObject* tmpl = op.Succeeded() ? op.Result().get() : nullptr;
    if (!seg || !tmpl) co_return;
    Obstacle* obstacle = tmpl->GetComponent<Obstacle>();
    // The position index is checked after the load, against the segment as it is now.
    if (!obstacle || posIndex < 0 || posIndex >= static_cast<int>(seg->obstaclePositions.size())) co_return;
    // Spawn is called on the template's component, not on a placed copy: the template acts as a
    // factory and makes its own instances on the segment.
    co_await obstacle->Spawn(seg, seg->obstaclePositions[posIndex]);
}

bool TrackManager::LaneIsFree(Vec3 point) const { return !ObstacleAt(point, k_LaneTestRadius); }

// Walks along the segment in steps of k_CollectibleSpacing and puts at most one thing on each
// slot: a power-up, else a premium pickup, else a coin. The line stays in its lane until an
// obstacle blocks it, then moves to the next free one.
Routine TrackManager::SpawnCoinAndPowerup(Ref<TrackSegment> segment) {
    if (m_IsTutorial) co_return;
    TrackSegment* seg = segment.get();
    if (!seg) co_return;
    // The coin line steers round the segment's obstacles, so it is laid once they are all placed.
    while (seg->obstaclesPending > 0) {
        co_await NextFrame();
        seg = segment.get();
        if (!seg) co_return;
    }
    float currentWorldPos = 0;
    int currentLane = Random::Range(0, 3);
    // The chance grows with each full second since the last one: at 0.001 per second, 12.7 seconds
    // give 0.012. It is worked out once per segment and capped at 1.
    float powerupChance = math::Clamp01(std::floor(m_TimeSincePowerup) * k_PowerupChancePerSecond);
    float premiumChance = math::Clamp01(std::floor(m_TimeSinceLastPremium) * k_PremiumChancePerSecond);

    while (true) {
        // A pickup's wait in the previous step may have outlasted the segment.
        seg = segment.get();
        if (!seg || currentWorldPos >= seg->worldLength()) break;
        Vec3 P;
        Quat q;
        int lane = currentLane;
        bool found = false;
        do {
            // Starting from lane 2 the order is 2, 0, 1. Back at the first lane all three are
            // blocked, and the slot is left empty.
            CollectableSlot(*seg, currentWorldPos, lane, P, q);
            if (LaneIsFree(P)) {
                found = true;
                break;
            }
            lane = (lane + 1) % 3;
        } while (lane != currentLane);

        if (found) {
            currentLane = lane;
            SceneObject* placed = nullptr;
            if (Random::value() < powerupChance) {
                ConsumableDatabase* db = consumableDatabase.get();
                const int n = db ? static_cast<int>(db->consumbales.size()) : 0;
                int picked = Random::Range(0, n);
                Consumable* c = n > 0 ? db->consumbales[picked].get() : nullptr;
                // If the drawn power-up may not be spawned, or the database is empty, this slot
                // stays bare; no coin takes its place.
                if (c && c->canBeSpawned) {
                    // Reset before the wait, so that another segment's routine starting meanwhile
                    // does not still see the old, high chance. The local chance of 0 limits this
                    // segment to one power-up; the premium branch does the same.
                    m_TimeSincePowerup = 0;
                    powerupChance = 0;
                    Ref<SceneObject> made;
                    co_await PlacePickup(segment, c->name(), "consumable", currentWorldPos, currentLane, made);
                    // A pickup that could not be placed ends the line for the rest of this
                    // segment.
                    if (!made) co_return;
                    placed = made.get();
                }
            } else if (Random::value() < premiumChance) {
                ThemeData* theme = m_CurrentThemeData.get();
                const std::string name = theme && theme->premiumCollectible ? theme->premiumCollectible->name() : "";
                m_TimeSinceLastPremium = 0;
                premiumChance = 0;
                Ref<SceneObject> made;
                co_await PlacePickup(segment, name, "collectable", currentWorldPos, currentLane, made);
                if (!made) co_return;
                placed = made.get();
            } else if (Pooler* pool = Coin::coinPool(); pool && seg->collectibleTransform) {
                SceneObject* coin = pool->Get(P, q);
                if (coin) {
                    coin->transform().SetParent(seg->collectibleTransform.get(), true);
                    placed = coin;
                }
            }
            if (placed) {
                // A pickup's wait may have seen the track shifted: nudge it where it lies now.
                const Vec3 at = placed->transform().position();
                placed->transform().SetPosition(at + Vec3::Back());
                placed->transform().SetPosition(at);
            }
        }
        // Also advances past slots left empty, which is what brings the loop to its end.
        currentWorldPos += k_CollectibleSpacing;
    }
}

void TrackManager::CollectableSlot(const TrackSegment& segment, float worldPos, int lane, Vec3& position,
                                   Quat& rotation) const {
    Vec3 p;
    segment.GetPointAtInWorldUnit(worldPos, p, rotation);
    // Lanes count from 0 to 2 here, with 1 in the centre: a laneOffset of 1.5 gives -1.5, 0 and
    // 1.5 along the path's own right-hand direction, so the lanes follow curves.
    position = p + (rotation * Vec3::Right()) * (laneOffset * static_cast<float>(lane - 1));
}

Routine TrackManager::PlacePickup(Ref<TrackSegment> segment, std::string name, const char* what, float worldPos,
                                  int lane, Ref<SceneObject>& placed) {
    Vec3 position;
    Quat rotation;
    // Needs a living segment; the caller has checked it just before. The name is taken by value
    // because it must last through the wait.
    CollectableSlot(*segment, worldPos, lane, position, rotation);
    auto op = InstantiateForRun(AssetReference{name}, position, rotation);
    co_await op;
    SceneObject* obj = op.Succeeded() ? op.Result().get() : nullptr;
    if (!obj) {
        Log::Warning(std::string("Unable to load ") + what + " " + name + ".");
        co_return;
    }
    TrackSegment* seg = segment.get();
    if (!seg) {
        // With its segment gone the pickup has no owner, so it is given back here.
        Assets::ReleaseInstance(obj);
        co_return;
    }
    // The floating origin may have moved the segment while the pickup was on
    // its way: put it on its slot as the segment lies now.
    CollectableSlot(*seg, worldPos, lane, position, rotation);
    obj->transform().SetPositionAndRotation(position, rotation);
    obj->transform().SetParent(&seg->transform(), true);
    // Set only on full success; an empty result is how the caller learns of a failure.
    placed = Ref<SceneObject>(obj);
}

RUNNER_REGISTER_TYPE(TrackManager)

}  // namespace game
