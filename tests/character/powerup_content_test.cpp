// The shipped power-ups and rig: the catalogue maps each of the four kinds to
// a pickup template the track can place by name (power-up layer, trigger
// box, a look, an icon sprite, a duration, an activation sound and effect);
// the power-up bar's icon template is wired to its picture and slider; the
// character rig has its three layers wired together with the body's box,
// kinematic marker and emitter, a looping power-up emitter of its own, the
// blob shadow, the hidden knock-out effect and the rig's sounds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "character/consumable.h"
#include "character/consumable_database.h"
#include "character/powerup_icon.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace game;

namespace {

class PowerupContentTest : public testing_support::EngineFixture {};

TEST_F(PowerupContentTest, EveryAssetFileLoads) {
    LogCapture log;
    for (const std::string& e : Assets::ValidateAll()) ADD_FAILURE() << e;
}

TEST_F(PowerupContentTest, TheCatalogueHasOnePickupOfEachKind) {
    LogCapture log;
    auto* db = Assets::Get<ConsumableDatabase>("ConsumableDatabase");
    ASSERT_NE(db, nullptr);
    db->Load();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(db->consumbales.size(), 4u);

    const ConsumableType kinds[] = {ConsumableType::COIN_MAG, ConsumableType::SCORE_MULTIPLAYER,
                                    ConsumableType::INVINCIBILITY, ConsumableType::EXTRALIFE};
    std::set<const Sprite*> icons;
    for (ConsumableType kind : kinds) {
        Consumable* c = ConsumableDatabase::GetConsumbale(kind);
        ASSERT_NE(c, nullptr) << static_cast<int>(kind);
        const SceneObject& o = c->sceneObject();
        SCOPED_TRACE(o.name());
        // The track instantiates a pickup by its template's name.
        EXPECT_TRUE(Assets::Exists(o.name()));
        EXPECT_EQ(o.layer(), CharacterCollider::k_PowerupLayerIndex);
        auto* box = o.GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        EXPECT_GT(box->size.y, 0.5f);
        EXPECT_NE(o.GetComponentInChildren<MeshFilter>(true), nullptr) << "a pickup needs a look";
        EXPECT_GT(c->duration, 0);
        EXPECT_TRUE(c->canBeSpawned);
        auto* icon = dynamic_cast<Sprite*>(c->icon.get());
        ASSERT_NE(icon, nullptr) << "the icon must be a sprite the user interface can draw";
        EXPECT_FALSE(icon->pixels().empty());
        icons.insert(icon);
        EXPECT_TRUE(c->activatedSound);
        EXPECT_GT(c->activatedSound->length(), 0);
        ASSERT_TRUE(c->ActivatedParticleReference.RuntimeKeyIsValid());
        const SceneObject* fx = Assets::GetTemplate(c->ActivatedParticleReference.address);
        ASSERT_NE(fx, nullptr);
        const ParticleSystem* ps = fx->GetComponentInChildren<ParticleSystem>(true);
        ASSERT_NE(ps, nullptr);
        EXPECT_GT(ps->duration, 0);
    }
    EXPECT_EQ(icons.size(), 4u) << "each power-up has its own icon";
}

TEST_F(PowerupContentTest, TheIconTemplateShowsPictureAndTimeLeft) {
    const SceneObject* t = Assets::GetTemplate("PowerupIcon");
    ASSERT_NE(t, nullptr);
    auto* shown = t->GetComponent<PowerupIcon>();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->icon);
    ASSERT_TRUE(shown->slider);
    EXPECT_TRUE(shown->icon->transform().IsChildOf(t->transform()));
    EXPECT_TRUE(shown->slider->fillRect) << "the slider needs a fill to show the time left";
    EXPECT_FALSE(shown->slider->interactable) << "the player cannot drag the timer";
    EXPECT_NE(t->GetComponent<RectTransform>(), nullptr);
}

TEST_F(PowerupContentTest, TheRigIsWiredTogether) {
    const SceneObject* t = Assets::GetTemplate("CharacterRig");
    ASSERT_NE(t, nullptr);
    SceneObject* rig = Instantiate(*t);
    auto* ctrl = rig->GetComponent<CharacterInputController>();
    ASSERT_NE(ctrl, nullptr);
    AudioSource* rigAudio = rig->GetComponent<AudioSource>();
    ASSERT_NE(rigAudio, nullptr) << "jump and slide sounds play on the rig's own emitter";
    EXPECT_FALSE(rigAudio->playOnAwake);

    CharacterCollider* body = ctrl->characterCollider.get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->sceneObject().transform().parent(), &rig->transform());
    EXPECT_EQ(body->controller.get(), ctrl);
    auto* box = body->sceneObject().GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // The box stands on the ground, so a slide halves it and keeps its bottom there.
    EXPECT_FLOAT_EQ(box->center.y - box->size.y / 2, 0.0f);
    EXPECT_NE(body->sceneObject().GetComponent<KinematicBody>(), nullptr);
    AudioSource* bodyAudio = body->sceneObject().GetComponent<AudioSource>();
    ASSERT_NE(bodyAudio, nullptr);

    AudioSource* powerups = ctrl->powerupSource.get();
    ASSERT_NE(powerups, nullptr);
    EXPECT_NE(powerups, rigAudio);
    EXPECT_NE(powerups, bodyAudio);
    EXPECT_TRUE(powerups->loop);
    EXPECT_FALSE(powerups->playOnAwake);

    ASSERT_TRUE(ctrl->blobShadow);
    EXPECT_NE(ctrl->blobShadow->GetComponent<MeshFilter>(), nullptr);
    ASSERT_TRUE(body->koParticle);
    EXPECT_FALSE(body->koParticle->sceneObject().activeSelf()) << "the knock-out shows only at death";

    EXPECT_TRUE(ctrl->slideSound);
    EXPECT_EQ(ctrl->jumpWhooshSound.get(), Assets::Get<AudioClip>("jump_whoosh")) << "a jump whooshes";
    EXPECT_TRUE(ctrl->laneChangeSound);
    EXPECT_TRUE(ctrl->powerUpUseSound);
    EXPECT_TRUE(body->coinSound);
    EXPECT_TRUE(body->premiumSound);
    EXPECT_GE(ctrl->laneChangeSpeed, 10.0f) << "the body must keep up with the jump arc";
}

}  // namespace
