#include "character/character_input_controller.h"

#include "character/character_collider.h"
#include "character/consumable.h"
#include "platform/assets.h"
#include "platform/time.h"
#include "track/track_manager.h"

using namespace platform;

namespace game {

void CharacterInputController::DescribeFields(FieldList<CharacterInputController>& f) {
    f.Inherit<Behaviour>();
    f.Add("characterCollider", &CharacterInputController::characterCollider);
    f.Add("blobShadow", &CharacterInputController::blobShadow);
    f.Add("laneChangeSpeed", &CharacterInputController::laneChangeSpeed);
    f.Add("maxLife", &CharacterInputController::maxLife);
    f.Add("jumpLength", &CharacterInputController::jumpLength);
    f.Add("jumpHeight", &CharacterInputController::jumpHeight);
    f.Add("slideLength", &CharacterInputController::slideLength);
}

void CharacterInputController::Init() {
    transform().SetPosition(k_StartingPosition);
    m_CurrentLane = k_StartingLane;
    m_TargetPosition = Vec3::Zero();
    if (CharacterCollider* body = characterCollider.get()) body->transform().SetLocalPosition(Vec3::Zero());
    m_CurrentLife = maxLife;
    m_ObstacleLayer = 1 << CharacterCollider::k_ObstacleLayerIndex;
}

void CharacterInputController::Begin() {
    m_IsRunning = false;
    m_Jumping = false;
    m_Sliding = false;
    if (CharacterCollider* body = characterCollider.get()) body->Init();
    m_ActiveConsumables.clear();
}

void CharacterInputController::StartRunning() { m_IsRunning = true; }

void CharacterInputController::StartMoving() { m_IsRunning = true; }

void CharacterInputController::StopMoving() {
    m_IsRunning = false;
    if (TrackManager* tm = trackManager.get()) tm->StopMove();
}

void CharacterInputController::End() { CleanConsumable(); }

void CharacterInputController::CleanConsumable() {
    for (const Ref<Consumable>& c : m_ActiveConsumables) {
        Consumable* consumable = c.get();
        if (!consumable) continue;
        consumable->Ended(*this);
        if (!Assets::ReleaseInstance(&consumable->sceneObject())) Destroy(&consumable->sceneObject());
    }
    m_ActiveConsumables.clear();
}

void CharacterInputController::ChangeLane(int direction) {
    if (!m_IsRunning) return;
    int lane = m_CurrentLane + direction;
    if (lane < 0 || lane > 2) return;
    m_CurrentLane = lane;
    float offset = trackManager ? trackManager->laneOffset : 1.0f;
    m_TargetPosition = Vec3{static_cast<float>(lane - 1) * offset, 0, 0};
}

bool CharacterInputController::TutorialMoveCheck(int tutorialLevel) {
    tutorialWaitingForValidation = currentTutorialLevel != tutorialLevel;
    TrackManager* tm = TrackManager::instance();
    if (!tm || !tm->isTutorial()) return true;
    return currentTutorialLevel >= tutorialLevel;
}

void CharacterInputController::Update() {
    CharacterCollider* body = characterCollider.get();
    if (!body) return;
    Transform& t = body->transform();
    t.SetLocalPosition(Vec3::MoveTowards(t.localPosition(), m_TargetPosition, laneChangeSpeed * Time::deltaTime()));
}

RUNNER_REGISTER_TYPE(CharacterInputController)

}  // namespace game
