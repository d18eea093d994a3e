/*
 * Counts the all-lane barriers a jumping character passes over. Each Update queries the physics
 * world for colliders in a box below the character, and m_Previous keeps a barrier that stays in
 * the box for several frames from counting again. RunStart clears that memory, while progress is
 * left alone.
 */
#include "progress/barrier_jump_mission.h"

#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "platform/physics/physics.h"
#include "track/obstacles/obstacle.h"
#include "track/track_manager.h"

namespace game {

using namespace platform;

void BarrierJumpMission::RunStart(TrackManager*) {
    m_Previous.Reset();
    m_Hits.fill(nullptr);
}

void BarrierJumpMission::Update(TrackManager* manager) {
    if (!manager) return;
    CharacterInputController* controller = manager->characterController.get();
    if (!controller || !controller->isJumping()) return;
    CharacterCollider* body = controller->characterCollider.get();
    if (!body) return;
    auto* box = body->GetComponent<BoxCollider>();
    if (!box) return;

    // The space the character is jumping over: from its position straight down
    // by the box's full height, a little narrower than the character.
    Vec3 size = box->size + k_CharacterColliderSizeOffset;
    Vec3 up = Vec3::Up();
    // The box hangs from the character's position: a collider 1 unit high gives size.y 3, so the
    // centre lies 1.5 below and the box reaches 3 down.
    Vec3 center = body->transform().position() - up * (size.y * 0.5f);
    Vec3 halfExtents = size * 0.5f;
    int count = Physics::OverlapBoxNonAlloc(center, halfExtents, m_Hits.data(), k_HitColliderCount);
    for (int i = 0; i < count; ++i) {
        Collider* hit = m_Hits[i];
        if (!hit) continue;
        auto* obstacle = hit->sceneObject().GetComponent<Obstacle>();
        if (!obstacle || !obstacle->Describe().blocksEveryLane) continue;
        // m_Previous outlives the jump, so jumping the same barrier twice in a row adds 1, not 2.
        if (m_Previous.get() != obstacle) progress += 1;
        m_Previous = obstacle;
    }
}

void BarrierJumpMission::Created() {
    static const float k_Targets[4] = {20, 50, 75, 100};
    DrawTarget(k_Targets);
}

std::string BarrierJumpMission::GetMissionDesc() const { return "Jump over " + WholeText(max) + " barriers"; }

}  // namespace game
