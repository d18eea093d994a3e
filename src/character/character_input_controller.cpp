/*
 * Turns queued actions and one-finger swipes into moves and carries those moves out on the body
 * each frame. Update first replays the queue, then reads the touch, then calls Move, so input
 * given in a frame already steers the body in that frame. Jump, Slide and ChangeLane only record
 * state: a start distance, a flag, or a target position. Move reads that state against the track's
 * world distance, decides when a jump or slide is over, and shifts the body relative to the rig.
 * Power-ups enter through UseConsumable, stay in the active list while they act, and are ended
 * together by CleanConsumable.
 */
#include "character/character_input_controller.h"

#include <cmath>

#include "character/character.h"
#include "character/character_collider.h"
#include "character/consumable.h"
#include "character/run_events.h"
#include "character/run_track.h"
#include "platform/animation/animator.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/exact_math.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/physics/physics.h"
#include "platform/runtime/time.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(CharacterInputController)

const int CharacterInputController::s_DeadHash = Animator::StringToHash("Dead");
const int CharacterInputController::s_RunStartHash = Animator::StringToHash("runStart");
const int CharacterInputController::s_MovingHash = Animator::StringToHash("Moving");
const int CharacterInputController::s_JumpingHash = Animator::StringToHash("Jumping");
// Slide writes this parameter as well as Jump; one animator speed value serves both moves.
const int CharacterInputController::s_JumpingSpeedHash = Animator::StringToHash("JumpSpeed");
const int CharacterInputController::s_SlidingHash = Animator::StringToHash("Sliding");

namespace {

// Single-precision pi, as the jump arc is defined with it.
constexpr float k_ArcPi = 3.1415927f;

}  // namespace

void CharacterInputController::DescribeFields(FieldList<CharacterInputController>& f) {
    f.Inherit<Behaviour>();
    f.Add("characterCollider", &CharacterInputController::characterCollider);
    f.Add("blobShadow", &CharacterInputController::blobShadow);
    f.Add("laneChangeSpeed", &CharacterInputController::laneChangeSpeed).Range(0.1, 1000);
    f.Add("maxLife", &CharacterInputController::maxLife).Range(1, 100);
    // The lower bound above zero matters here and for slideLength: Jump, Slide and Move divide by
    // these lengths.
    f.Add("jumpLength", &CharacterInputController::jumpLength).Range(0.1, 100);
    f.Add("jumpHeight", &CharacterInputController::jumpHeight).Range(0, 100);
    f.Add("slideLength", &CharacterInputController::slideLength).Range(0.1, 100);
    f.Add("slideSound", &CharacterInputController::slideSound);
    f.Add("jumpWhooshSound", &CharacterInputController::jumpWhooshSound);
    f.Add("laneChangeSound", &CharacterInputController::laneChangeSound);
    f.Add("powerUpUseSound", &CharacterInputController::powerUpUseSound);
    f.Add("powerupSource", &CharacterInputController::powerupSource);
    // The run screen's reserve power-up: a tap uses it.
    f.Operation("UseInventory", [](CharacterInputController& c) { c.QueueAction(RunAction::USE_POWERUP); });
}

Animator* CharacterInputController::CharacterAnimator() const {
    Character* ch = character.get();
    return ch ? ch->animator.get() : nullptr;
}

// Without a track the ratio is 0, so jumps and slides get their plain, unlengthened distance.
float CharacterInputController::SpeedRatio() const {
    RunTrack* tm = trackManager.get();
    return tm ? tm->speedRatio() : 0.0f;
}

// The value is stored before the event is raised, so a listener that reads the counter back sees
// the new one. The event is raised even when the value is unchanged; the premium and life setters
// work the same way.
void CharacterInputController::SetCoins(int v) {
    m_Coins = v;
    RunEvents::Get().runnerCountsChanged.Raise();
}

void CharacterInputController::SetPremium(int v) {
    m_Premium = v;
    RunEvents::Get().runnerCountsChanged.Raise();
}

void CharacterInputController::SetCurrentLife(int v) {
    m_CurrentLife = v;
    RunEvents::Get().runnerCountsChanged.Raise();
}

void CharacterInputController::Init() {
    transform().SetPosition(k_StartingPosition);
    m_CurrentLane = k_StartingLane;
    // Zero is the target of the middle lane, (1 - 1) * laneWidth, so it must be reset together
    // with m_CurrentLane.
    m_TargetPosition = Vec3::Zero();
    if (CharacterCollider* body = characterCollider.get()) body->transform().SetLocalPosition(Vec3::Zero());
    SetCurrentLife(maxLife);
    m_Audio = GetComponent<AudioSource>();
    int obstacleLayer = LayerMask::NameToLayer("Obstacle");
    // The shadow's raycast takes a bit mask, not a layer index: index 9 becomes 1 << 9, which is
    // 512.
    m_ObstacleLayer = LayerMask::Bit(obstacleLayer);
}

void CharacterInputController::Begin() {
    m_IsRunning = false;
    if (Animator* anim = CharacterAnimator()) anim->SetBool(s_DeadHash, false);
    if (CharacterCollider* body = characterCollider.get()) body->Init();
    m_ActiveConsumables.clear();
}

void CharacterInputController::StartRunning() {
    // Set before the animator is looked up, so moves are accepted even when the character has no
    // animator.
    m_IsRunning = true;
    Animator* anim = CharacterAnimator();
    if (!anim) return;
    anim->Play(s_RunStartHash);
    anim->SetBool(s_MovingHash, true);
    // With root motion off the clips cannot shift the model; it follows the body that Move
    // positions. The model is then put back on the body's origin, which removes any offset it had
    // picked up before the run.
    anim->applyRootMotion = false;
    Transform& model = character->transform();
    model.SetLocalPosition(Vec3::Zero());
    model.SetLocalRotation(Quat::Identity());
}

void CharacterInputController::StartMoving() { m_IsRunning = true; }

// A jump or slide under way is not ended here: m_Jumping and m_Sliding keep their values, and Move
// deals with them on later frames.
void CharacterInputController::StopMoving() {
    m_IsRunning = false;
    if (RunTrack* tm = trackManager.get()) tm->StopMove();
    if (Animator* anim = CharacterAnimator()) anim->SetBool(s_MovingHash, false);
}

void CharacterInputController::End() { CleanConsumable(); }

void CharacterInputController::CleanConsumable() {
    // The list is emptied before the power-ups are ended: an ending power-up
    // brings back the sounds of those still in the list, and at the end of a
    // run none of them may start again.
    std::vector<Ref<Consumable>> ending;
    ending.swap(m_ActiveConsumables);
    for (const Ref<Consumable>& c : ending) {
        Consumable* consumable = c.get();
        if (!consumable) continue;
        // Ended runs while the object still exists; the release has to come after it.
        consumable->Ended(*this);
        Assets::ReleaseOrDestroy(&consumable->sceneObject());
    }
}

void CharacterInputController::Jump() {
    if (!m_IsRunning || m_Jumping) return;
    // Ending the slide first restores the body's box and keeps m_Jumping and m_Sliding from being
    // true together.
    if (m_Sliding) StopSliding();
    RunTrack* tm = trackManager.get();
    // The faster the run, the longer the jump. With jumpLength 2 and a speed ratio of 0.5 it
    // covers 2 * 1.5 = 3 units; at track speed 10 the animation speed is then 10 / 3 * 0.6 = 2.
    const float correctedLength = jumpLength * (1.0f + SpeedRatio());
    m_JumpStart = tm ? tm->worldDistance() : 0.0f;
    const float speed = tm ? tm->speed() : 0.0f;
    Animator* anim = CharacterAnimator();
    if (anim) {
        anim->SetFloat(s_JumpingSpeedHash, (speed / correctedLength) * k_TrackSpeedToJumpAnimSpeedRatio);
        anim->SetBool(s_JumpingHash, true);
    }
    if (AudioSource* audio = m_Audio.get()) {
        audio->PlayOneShot(jumpWhooshSound.get());
        if (Character* ch = character.get()) audio->PlayOneShot(ch->jumpSound.get());
    }
    m_Jumping = true;
}

void CharacterInputController::StopJumping() {
    if (!m_Jumping) return;
    if (Animator* anim = CharacterAnimator()) anim->SetBool(s_JumpingHash, false);
    m_Jumping = false;
}

void CharacterInputController::Slide() {
    if (!m_IsRunning || m_Sliding) return;
    // Once the jump flag is cleared, Move aims the body at ground height again, so it comes down
    // while the slide is already running.
    if (m_Jumping) StopJumping();
    RunTrack* tm = trackManager.get();
    const float correctedLength = slideLength * (1.0f + SpeedRatio());
    m_SlideStart = tm ? tm->worldDistance() : 0.0f;
    const float speed = tm ? tm->speed() : 0.0f;
    if (Animator* anim = CharacterAnimator()) {
        anim->SetFloat(s_JumpingSpeedHash, (speed / correctedLength) * k_TrackSpeedToSlideAnimSpeedRatio);
        anim->SetBool(s_SlidingHash, true);
    }
    if (AudioSource* audio = m_Audio.get()) audio->PlayOneShot(slideSound.get());
    m_Sliding = true;
    if (CharacterCollider* body = characterCollider.get()) body->Slide(true);
}

void CharacterInputController::StopSliding() {
    if (!m_Sliding) return;
    if (Animator* anim = CharacterAnimator()) anim->SetBool(s_SlidingHash, false);
    m_Sliding = false;
    if (CharacterCollider* body = characterCollider.get()) body->Slide(false);
}

void CharacterInputController::ChangeLane(int direction) {
    if (!m_IsRunning) return;
    const int lane = m_CurrentLane + direction;
    if (lane < 0 || lane > 2) return;
    // The lane changes at once, while the body is still on its way. A second swipe therefore
    // counts from the lane being headed for, not from where the body is.
    m_CurrentLane = lane;
    if (AudioSource* audio = m_Audio.get()) audio->PlayOneShot(laneChangeSound.get());
    const float offset = trackManager ? trackManager->laneWidth() : 1.0f;
    // Lanes 0, 1 and 2 map to -1, 0 and +1 lane widths: with a width of 1.5, lane 0 lies at x =
    // -1.5.
    m_TargetPosition = Vec3{static_cast<float>(lane - 1) * offset, 0, 0};
}

bool CharacterInputController::TutorialMoveCheck(int tutorialLevel) {
    // Written before the tutorial test, so it changes outside a tutorial too. It records only that
    // the two levels differ, which also holds when the move is already allowed: level 2 asked
    // about move 1 sets it and still returns true.
    tutorialWaitingForValidation = currentTutorialLevel != tutorialLevel;
    RunTrack* tm = RunTrack::current();
    if (!tm || !tm->isTutorial()) return true;
    return currentTutorialLevel >= tutorialLevel;
}

void CharacterInputController::UseInventory() {
    Consumable* c = inventory.get();
    // A power-up that cannot be used now stays in the inventory, as the slot is emptied only after
    // this test.
    if (!c || !c->CanBeUsed(*this)) return;
    inventory.Reset();
    UseConsumable(c);
}

void CharacterInputController::UseConsumable(Consumable* c) {
    if (!c) return;
    if (CharacterCollider* body = characterCollider.get())
        if (AudioSource* audio = body->audio()) audio->PlayOneShot(powerUpUseSound.get());

    for (const Ref<Consumable>& active : m_ActiveConsumables) {
        Consumable* a = active.get();
        // Compares the exact runtime class. A match keeps the running instance, whose duration is
        // not multiplied again, and gives up the new one.
        if (a && typeid(*a) == typeid(*c)) {
            a->ResetTime();
            Assets::ReleaseOrDestroy(&c->sceneObject());
            return;
        }
    }

    // Applied once per instance and before Started runs: a duration of 10 with a factor of 1.5
    // becomes 15.
    c->duration *= durationFactor(c->GetConsumableType());
    Transform& t = c->transform();
    const Vec3 lp = t.localPosition();
    const Quat lr = t.localRotation();
    const Vec3 ls = t.localScale();
    t.SetParent(&transform(), false);
    t.SetLocalPosition(lp);
    t.SetLocalRotation(lr);
    t.SetLocalScale(ls);
    c->sceneObject().SetActive(false);
    m_ActiveConsumables.emplace_back(c);
    // The routine runs on this component, not on the power-up, whose object has just been made
    // inactive. The power-up is already in the active list when Started is called.
    StartRoutine(c->Started(*this));
}

void CharacterInputController::SetDurationFactor(ConsumableType type, float factor) {
    const int k = static_cast<int>(type);
    // Type value 0 and values from MAX_COUNT up have no factor of their own and read back as 1. A
    // factor of 0 or less is ignored and the earlier one stays.
    if (k > 0 && k < static_cast<int>(ConsumableType::MAX_COUNT) && factor > 0) m_DurationFactors[k] = factor;
}

float CharacterInputController::durationFactor(ConsumableType type) const {
    const int k = static_cast<int>(type);
    return k > 0 && k < static_cast<int>(ConsumableType::MAX_COUNT) ? m_DurationFactors[k] : 1.0f;
}

void CharacterInputController::QueueAction(RunAction action) {
    if (m_QueuedCount < k_MaxQueuedActions) m_Queued[static_cast<std::size_t>(m_QueuedCount++)] = action;
}

void CharacterInputController::Act(RunAction action) {
    switch (action) {
        case RunAction::LEFT:
        case RunAction::RIGHT:
            if (TutorialMoveCheck(0)) ChangeLane(action == RunAction::RIGHT ? 1 : -1);
            break;
        // TutorialMoveCheck(2) runs for both actions, and when it does not lead to a slide,
        // TutorialMoveCheck(1) overwrites the waiting flag. At level 1 a downward swipe fails the
        // first check, passes the second and jumps; at level 0 both fail and nothing moves.
        case RunAction::JUMP:
        case RunAction::SLIDE:
            // A downward swipe before the slide lesson jumps, as an upward one does.
            if (TutorialMoveCheck(2) && action == RunAction::SLIDE)
                Slide();
            else if (TutorialMoveCheck(1))
                Jump();
            break;
        case RunAction::USE_POWERUP: UseInventory(); break;
        // The run's own, taken by the run state.
        case RunAction::PAUSE:
        case RunAction::RESUME:
        // Returning instead of breaking keeps runnerActed from being raised for these actions.
        case RunAction::MAX_COUNT: return;
    }
    // Raised for every move or power-up action, even when the tutorial, the lane edge or a stopped
    // run kept it from having an effect.
    RunEvents::Get().runnerActed.Raise(action);
}

void CharacterInputController::Update() {
    // Taken out first: an action may queue another, which waits for the next frame.
    const int queued = m_QueuedCount;
    const std::array<RunAction, k_MaxQueuedActions> actions = m_Queued;
    m_QueuedCount = 0;
    for (int i = 0; i < queued; ++i) Act(actions[static_cast<std::size_t>(i)]);
    RecogniseSwipe();
    Move();
}

void CharacterInputController::RecogniseSwipe() {
    if (Input::touchCount() != 1) return;
    const Touch touch = Input::GetTouch(0);
    if (m_IsSwiping) {
        const float width = static_cast<float>(Screen::width());
        Vec2 diff = touch.position - m_StartingTouch;
        // Both axes are divided by the width, so a distance counts the same in either direction.
        // On a screen 1080 pixels wide the 0.01 threshold is 10.8 pixels.
        diff = Vec2{diff.x / width, diff.y / width};
        if (diff.Length() > k_SwipeThreshold) {
            // An exact diagonal counts as sideways, because the vertical part must be strictly
            // larger.
            if (std::fabs(diff.y) > std::fabs(diff.x))
                Act(diff.y < 0 ? RunAction::SLIDE : RunAction::JUMP);
            else
                Act(diff.x >= 0 ? RunAction::RIGHT : RunAction::LEFT);
            // One touch gives at most one action; the next needs a new Began. As the distance is
            // tested before the phase, a quick swipe can still be recognised on the frame its
            // touch ends.
            m_IsSwiping = false;
        }
    }
    if (touch.phase == TouchPhase::Began) {
        m_StartingTouch = touch.position;
        m_IsSwiping = true;
    } else if (touch.phase == TouchPhase::Ended) {
        m_IsSwiping = false;
    }
}

void CharacterInputController::Move() {
    RunTrack* tm = trackManager.get();
    const float dt = Time::deltaTime();
    float verticalTarget = m_TargetPosition.y;

    if (m_Sliding && tm) {
        // Progress is measured in track distance, not time, and uses the current speed ratio. A
        // slide begun at distance 100 with slideLength 2 and a ratio of 0.5 ends at 103.
        const float ratio = (tm->worldDistance() - m_SlideStart) / (slideLength * (1.0f + tm->speedRatio()));
        if (ratio >= 1.0f) StopSliding();
    }

    if (m_Jumping) {
        if (tm && tm->isMoving()) {
            const float t = (tm->worldDistance() - m_JumpStart) / (jumpLength * (1.0f + tm->speedRatio()));
            if (t >= 1.0f) {
                StopJumping();
            } else {
                // Half a sine wave over the jump: with jumpHeight 1.2 the target is about 0.85 at
                // t = 0.25, 1.2 at t = 0.5, and back near 0 as t reaches 1.
                verticalTarget = ExactMath::Sin(t * k_ArcPi) * jumpHeight;
            }
        } else if (!AudioListener::pause()) {
            verticalTarget = math::MoveTowards(verticalTarget, 0.0f, k_GroundingSpeed * dt);
            if (math::Approximately(verticalTarget, 0.0f)) StopJumping();
        }
    }

    if (CharacterCollider* body = characterCollider.get()) {
        Transform& bt = body->transform();
        const Vec3 target{m_TargetPosition.x, verticalTarget, m_TargetPosition.z};
        // The step is capped, so the body trails the arc or the lane when laneChangeSpeed * dt is
        // smaller than the distance left.
        bt.SetLocalPosition(Vec3::MoveTowards(bt.localPosition(), target, laneChangeSpeed * dt));
    }
    PlaceShadow();
}

void CharacterInputController::PlaceShadow() {
    SceneObject* shadow = blobShadow.get();
    CharacterCollider* body = characterCollider.get();
    if (!shadow || !body) return;
    // No character in the rig (the menus before a run, after one): no shadow on the ground.
    const bool someone = character.get() != nullptr;
    if (shadow->activeSelf() != someone) shadow->SetActive(someone);
    if (!someone) return;
    const Vec3 bodyPos = body->transform().position();
    RaycastHit hit;
    // The ray starts one unit above the body, so a surface level with its origin is still met. The
    // mask holds only the obstacle layer: on top of an obstacle the shadow lies on it, otherwise
    // it is placed just above world height 0.
    if (Physics::Raycast(bodyPos + Vec3::Up(), Vec3::Down(), k_ShadowRaycastDistance, m_ObstacleLayer, hit))
        shadow->transform().SetPosition(hit.point + Vec3{0, k_ShadowGroundOffset, 0});
    else
        shadow->transform().SetPosition(Vec3{bodyPos.x, k_ShadowGroundOffset, bodyPos.z});
}

}  // namespace game
