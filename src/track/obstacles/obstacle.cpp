#include "track/obstacles/obstacle.h"

#include "platform/animation/animation.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "track/track_manager.h"
#include "track/track_segment.h"

using namespace platform;

namespace game {

void Obstacle::DescribeFields(FieldList<Obstacle>& f) {
    f.Inherit<Behaviour>();
    f.Add("impactedSound", &Obstacle::impactedSound);
}

void Obstacle::LogLoadFailure(const std::string& templateName) {
    Log::Warning("Unable to load obstacle " + templateName + ".");
}

void Obstacle::Impacted() {
    Animation* anim = sceneObject().GetComponentInChildren<Animation>();
    AudioSource* audio = GetComponent<AudioSource>();
    if (anim) anim->Play();
    if (audio && impactedSound) {
        audio->Stop();
        audio->loop = false;
        audio->clip = impactedSound;
        audio->Play();
    }
}

Routine Obstacle::Instantiate(Ref<TrackSegment> segment, float t, int lane, Placed& out) {
    out = Placed{};
    if (!segment) co_return;
    // The template's name is its address (templates are instantiated by name).
    const std::string& templateName = name();  // templates stay for the process
    Vec3 position;
    Quat rotation;
    SlotPlacement(*segment, t, lane, position, rotation);
    auto op = Assets::InstantiateAsync(templateName, position, rotation);
    co_await op;
    if (!op.Succeeded()) {
        out.failed = true;
        LogLoadFailure(templateName);
        co_return;
    }
    SceneObject* instance = op.Result().get();
    if (!instance) {
        out.vanished = true;
        co_return;
    }
    if (!segment) {
        // The segment was released while the obstacle was on its way: nothing
        // would ever release an instance left at the root of the scene.
        Assets::ReleaseInstance(instance);
        out.vanished = true;
        co_return;
    }
    // The track may have been shifted back towards the origin while the
    // instance was on its way: place it on its slot as the segment lies now.
    SlotPlacement(*segment, t, lane, position, rotation);
    instance->transform().SetPositionAndRotation(position, rotation);
    out.object = instance;
}

void Obstacle::SlotPlacement(const TrackSegment& segment, float t, int lane, Vec3& position, Quat& rotation) {
    segment.GetPointAt(t, position, rotation);
    if (lane != 0) {
        const float laneOffset = segment.manager ? segment.manager->laneOffset : 1.0f;
        position += (rotation * Vec3::Right()) * (static_cast<float>(lane) * laneOffset);
    }
}

void Obstacle::Attach(TrackSegment& segment, SceneObject& instance) {
    Transform& t = instance.transform();
    t.SetParent(segment.objectRoot.get(), true);
    const Vec3 p = t.position();
    t.SetPosition(p + Vec3::Back());
    t.SetPosition(p);
}

}  // namespace game
