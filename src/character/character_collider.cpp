/*
 * Turns the runner's trigger contacts into game effects, chosen by the layer of the object
 * touched: coins are counted, obstacles cost a life and powerups go to the controller. A hit that
 * leaves a life starts a timed routine that blinks the model through a global shader value and
 * shares m_Invincible with the obstacle check; a fatal one fills m_DeathData instead. Other
 * systems hear of pickups, hits and ad moments through RunEvents. Update separately pulls the
 * coins in magnetCoins towards the runner until they are picked up.
 */
#include "character/character_collider.h"

#include <algorithm>

#include "character/character.h"
#include "character/character_input_controller.h"
#include "character/collectable.h"
#include "character/consumable.h"
#include "character/impactable.h"
#include "character/run_events.h"
#include "character/run_track.h"
#include "platform/animation/animator.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/render/shader.h"
#include "platform/runtime/time.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(CharacterCollider)

const int CharacterCollider::s_HitHash = Animator::StringToHash("Hit");
int CharacterCollider::s_BlinkingValueHash = 0;

void CharacterCollider::DescribeFields(FieldList<CharacterCollider>& f) {
    f.Inherit<Behaviour>();
    f.Add("controller", &CharacterCollider::controller);
    f.Add("koParticle", &CharacterCollider::koParticle);
    f.Add("coinSound", &CharacterCollider::coinSound);
    f.Add("premiumSound", &CharacterCollider::premiumSound);
    // HitObstacle hands this same string to Invoke, so rename both together.
    f.Operation("ShowInterstitial", &CharacterCollider::ShowInterstitial);
    f.Operation("ShowRewarded", &CharacterCollider::ShowRewarded);
}

void CharacterCollider::Awake() {
    // Entering the game scene is a moment for an interstitial, when one is ready.
    RunEvents::Get().adBreak.Raise();
}

void CharacterCollider::Start() {
    m_Collider = GetComponent<BoxCollider>();
    m_Audio = GetComponent<AudioSource>();
}

void CharacterCollider::Init() {
    if (ParticleSystem* ko = koParticle.get()) ko->sceneObject().SetActive(false);
    s_BlinkingValueHash = Shader::PropertyToID("_BlinkingValue");
    // Also ends a running InvincibleTimer, whose loop tests this flag after each frame.
    m_Invincible = false;
}

void CharacterCollider::Slide(bool sliding) {
    // Falls back to a lookup while Start has not yet cached the box.
    BoxCollider* box = m_Collider ? m_Collider.get() : GetComponent<BoxCollider>();
    if (!box) return;
    if (sliding) {
        box->size = Vec3::Scale(box->size, k_SlidingColliderScale);
        // Uses the height already scaled. With a y scale of 0.5, a height of 2 becomes 1 and the
        // centre drops by 0.5, so the bottom stays where it was.
        box->center = box->center - Vec3{0, box->size.y * 0.5f, 0};
    } else {
        // Undoes the slide in reverse order: the centre moves by half the still reduced height
        // before the size is scaled back. Calls must alternate between true and false, since each
        // one changes the box relative to its current shape.
        box->center = box->center + Vec3{0, box->size.y * 0.5f, 0};
        box->size = Vec3::Scale(box->size, k_NotSlidingColliderScale);
    }
}

void CharacterCollider::SetInvincible(float timer) {
    if (!sceneObject().activeInHierarchy()) return;  // nothing to protect off the track
    StartRoutine(InvincibleTimer(timer));
}

Routine CharacterCollider::InvincibleTimer(float timer) {
    // Zero means the id has not been looked up yet, as when Init has not run.
    if (s_BlinkingValueHash == 0) s_BlinkingValueHash = Shader::PropertyToID("_BlinkingValue");
    m_Invincible = true;
    float elapsed = 0;
    float blink = 1.0f;
    float sinceToggle = 0;
    while (elapsed < timer && m_Invincible) {
        Shader::SetGlobalFloat(s_BlinkingValueHash, blink);
        co_await NextFrame();
        const float dt = Time::deltaTime();
        elapsed += dt;
        sinceToggle += dt;
        if (sinceToggle > k_BlinkPeriod) {
            sinceToggle = 0;
            blink = 1.0f - blink;
        }
    }
    // Reached on timeout and on early cancellation alike, so the global value does not stay at 1
    // after a blink.
    Shader::SetGlobalFloat(s_BlinkingValueHash, 0.0f);
    m_Invincible = false;
}

void CharacterCollider::Update() {
    const float step = k_MagnetSpeed * Time::deltaTime();
    const Vec3 target = transform().position();
    // References whose coin is gone are skipped here and removed at the next coin pickup.
    for (const Ref<SceneObject>& ref : magnetCoins) {
        if (SceneObject* coin = ref.get()) {
            Transform& t = coin->transform();
            t.SetPosition(Vec3::MoveTowards(t.position(), target, step));
        }
    }
}

void CharacterCollider::OnTriggerEnter(Collider& other) {
    switch (other.sceneObject().layer()) {
        case k_CoinsLayerIndex:
            PickUpCoin(other.sceneObject());
            break;
        case k_ObstacleLayerIndex:
            HitObstacle(other);
            break;
        case k_PowerupLayerIndex:
            if (Consumable* c = other.GetComponent<Consumable>())
                if (CharacterInputController* ctrl = controller.get()) ctrl->UseConsumable(c);
            break;
        default:
            break;
    }
}

void CharacterCollider::PickUpCoin(SceneObject& obj) {
    // Done before Collect, so that Update no longer pulls a coin that has been picked up; empty
    // references go in the same pass.
    magnetCoins.erase(std::remove_if(magnetCoins.begin(), magnetCoins.end(),
                                     [&obj](const Ref<SceneObject>& r) { return !r || r.get() == &obj; }),
                      magnetCoins.end());
    Collectable* pickup = obj.GetComponent<Collectable>();
    if (!pickup) return;
    // Read before Collect so that the pickup is not touched afterwards.
    const bool premium = pickup->premium();
    pickup->Collect();
    CharacterInputController* ctrl = controller.get();
    AudioSource* audio = m_Audio.get();
    RunEvents& events = RunEvents::Get();
    if (premium) {
        if (ctrl) ctrl->SetPremium(ctrl->premium() + 1);
        if (audio) audio->PlayOneShot(premiumSound.get());
        events.premiumCollected.Raise();
    } else {
        if (ctrl) ctrl->SetCoins(ctrl->coins() + 1);
        if (audio) audio->PlayOneShot(coinSound.get());
        events.coinCollected.Raise();
    }
}

void CharacterCollider::HitObstacle(Collider& other) {
    CharacterInputController* ctrl = controller.get();
    if (!ctrl) return;
    // An ignored hit leaves the obstacle's collider enabled and the runner moving.
    if (m_Invincible || ctrl->IsCheatInvincible()) return;

    ctrl->StopMoving();
    // TrackReader skips obstacles whose box is disabled, so the bot stops planning around one
    // already hit.
    other.SetEnabled(false);

    Impactable* obstacle = other.GetComponent<Impactable>();
    std::string obstacleType;
    if (obstacle) {
        // Looked up before Impacted runs, for the death data below; a type that is not registered
        // leaves the name empty.
        if (const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*obstacle)))) obstacleType = info->name;
        obstacle->Impacted();
    } else {
        Assets::ReleaseOrDestroy(&other.sceneObject());
    }

    RunTrack* tm = RunTrack::current();
    if (tm && tm->isTutorial()) {
        // A tutorial hit takes no life and only sets this flag, so with lives left it still goes
        // on to the hit sound and the invincible time.
        m_TutorialHitObstacle = true;
    } else {
        ctrl->SetCurrentLife(ctrl->currentLife() - 1);
        // Tests the life count after the loss: going from 2 to 1 may schedule an interstitial,
        // going from 1 to 0 does not.
        if (ctrl->currentLife() > 0 && Random::value() > 0.5f) Invoke("ShowInterstitial", k_InterstitialDelay);
    }

    Character* ch = ctrl->character.get();
    if (ch)
        if (Animator* anim = ch->animator.get()) anim->SetTrigger(s_HitHash);
    RunEvents::Get().obstacleHit.Raise();

    AudioSource* audio = m_Audio.get();
    // Going from 2 lives to 1 lands here, while going from 1 to 0 takes the other branch, which
    // starts no invincible time.
    if (ctrl->currentLife() >= 1) {
        if (audio && ch) audio->PlayOneShot(ch->hitSound.get());
        StartRoutine(InvincibleTimer(k_DefaultInvinsibleTime));
    } else {
        if (audio && ch) audio->PlayOneShot(ch->deathSound.get());
        // Captures the run's figures at the moment of death; without a character or track the
        // fields fall back to empty names and zeros.
        m_DeathData.character = ch ? ch->characterName : std::string();
        m_DeathData.obstacleType = obstacleType;
        m_DeathData.themeUsed = tm ? tm->currentThemeName() : std::string();
        m_DeathData.coins = ctrl->coins();
        m_DeathData.premium = ctrl->premium();
        m_DeathData.score = tm ? tm->score() : 0;
        m_DeathData.worldDistance = tm ? tm->worldDistance() : 0.0f;
    }
}

void CharacterCollider::ShowInterstitial() { RunEvents::Get().interstitialDue.Raise(); }

void CharacterCollider::ShowRewarded() {
    // No reward is granted here: a completed video pays out through the wrapper.
    RunEvents::Get().rewardedVideoWanted.Raise();
}

void CharacterCollider::CompleteMethod(bool completed, const std::string& advertiser) {
    // Only logs the outcome; coins, premium and lives are left unchanged.
    Log::Info("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
}

}  // namespace game
