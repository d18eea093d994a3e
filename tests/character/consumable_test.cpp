// Pins down the power-ups: expiry in the first frame the elapsed time reaches
// the duration, each kind's effect and end (x2 doubling the multiplier through
// the chain, a second x2 only restarting the time; invincibility ignoring
// obstacles; an extra life or coins), the activation effect following the
// body and its release, two sounds sharing the emitter, ending everything at
// the end of a run, the catalogue built once, the routine host and the
// random animation variant.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "character/coin_magnet.h"
#include "character/extra_life.h"
#include "character/invincibility.h"
#include "character/run_events.h"
#include "character/score2_multiplier.h"
#include "character_rig.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/render/particle_system.h"

using namespace platform;
using namespace game;
using Access = game::TrackManagerTestAccess;

namespace {

// Builds power-ups in code on the character rig. A frame from Step does not tick them, so tests
// drive them with TickPowerups or Run, or call Tick themselves; frames passed with a bare Step do
// not count towards the ticked spans below.
class ConsumableTest : public game::test::CharacterRigFixture {
protected:
    // The component belongs to its scene object, so the returned pointer goes stale once the
    // power-up has expired and been destroyed. Tests that outlive that moment check the list, or
    // hold a Ref.
    template <class T>
    T* Make(const char* name, float duration, AudioClip* sound = nullptr) {
        SceneObject* o = CreateObject(name);
        T* c = o->AddComponent<T>();
        c->duration = duration;
        c->activatedSound = sound;
        return c;
    }
    // What the run state does every frame: tick, and end, release and drop expired ones.
    void TickPowerups() {
        auto& list = ctrl->consumables();
        // The index moves on only when an entry is kept. If the first of two expires, erasing it
        // brings the second to index 0, and it is still ticked in the same pass.
        for (std::size_t i = 0; i < list.size();) {
            Consumable* c = list[i].get();
            if (c) c->Tick(*ctrl);
            if (c && c->active()) {
                ++i;
                continue;
            }
            // An entry whose object is already gone is only erased. Otherwise Ended runs first,
            // while the component still exists and is still in the list.
            if (c) {
                c->Ended(*ctrl);
                Destroy(&c->sceneObject());
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Ticks before each frame, at 60 frames a second: Run(30) is about half a second.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            TickPowerups();
            Step();
        }
    }
};

TEST_F(ConsumableTest, ExpiresInTheFrameItsTimeReachesTheDuration) {
    StartRun(true);
    CoinMagnet* m = Make<CoinMagnet>("Magnet", 0.5f);
    ctrl->UseConsumable(m);
    // Two quarters add up to 0.5 without rounding, so the limit is hit exactly; sixtieths of a
    // second could land just beside it.
    engine->Tick(0.25f);
    m->Tick(*ctrl);
    EXPECT_TRUE(m->active());
    engine->Tick(0.25f);
    m->Tick(*ctrl);  // exactly 0.5 s
    EXPECT_FALSE(m->active());
}

TEST_F(ConsumableTest, KindsNamesAndPrices) {
    struct Case {
        Consumable* c;
        ConsumableType type;
        const char* name;
        int price, premium;
    };
    const Case cases[] = {
        {Make<CoinMagnet>("a", 1), ConsumableType::COIN_MAG, "Magnet", 750, 0},
        {Make<Score2Multiplier>("b", 1), ConsumableType::SCORE_MULTIPLAYER, "x2", 750, 0},
        {Make<Invincibility>("c", 1), ConsumableType::INVINCIBILITY, "Invincible", 1500, 5},
        {Make<ExtraLife>("d", 1), ConsumableType::EXTRALIFE, "Life", 2000, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.c->GetConsumableType(), k.type);
        EXPECT_EQ(k.c->GetConsumableName(), k.name);
        EXPECT_EQ(k.c->GetPrice(), k.price);
        EXPECT_EQ(k.c->GetPremiumCost(), k.premium);
        EXPECT_TRUE(k.c->canBeSpawned);
    }
}

TEST_F(ConsumableTest, DoublerDoublesThroughTheChainAndASecondOneOnlyRestartsTime) {
    StartRun();
    // A normal run accelerates, so this speed has to stay within the range of multiplier 3 for the
    // hundred or so frames up to the last check.
    Access::SetSpeed(*tm, 7.5f);  // multiplier 3
    Step();
    ASSERT_EQ(tm->multiplier(), 3);
    Score2Multiplier* x2 = Make<Score2Multiplier>("x2", 1.0f);
    ctrl->UseConsumable(x2);
    Step();
    EXPECT_EQ(tm->multiplier(), 6);
    Run(30);
    ASSERT_GT(x2->timeActive(), 0.4f);

    // This copy is destroyed once the first one has been restarted, so the checks after the next
    // frame go through x2 and the list.
    Score2Multiplier* again = Make<Score2Multiplier>("x2b", 1.0f);
    ctrl->UseConsumable(again);
    EXPECT_FLOAT_EQ(x2->timeActive(), 0.0f);
    Step();
    EXPECT_EQ(tm->multiplier(), 6);  // still doubled once, not four times
    EXPECT_EQ(ctrl->consumables().size(), 1u);

    // 70 frames are about 1.17 s, more than the full second that began again at the restart.
    Run(70);  // past the restarted second
    EXPECT_TRUE(ctrl->consumables().empty());
    Step();
    EXPECT_EQ(tm->multiplier(), 3);
}

TEST_F(ConsumableTest, InvincibilityIgnoresObstaclesUntilItEnds) {
    StartRun();
    Invincibility* inv = Make<Invincibility>("Inv", 3.0f);
    ctrl->UseConsumable(inv);
    EXPECT_TRUE(body->invincible());
    Run(150);  // 2.5 s
    EXPECT_TRUE(body->invincible());
    // 190 ticked frames in all, about 3.17 s, against a duration of 3 s.
    Run(40);
    EXPECT_TRUE(ctrl->consumables().empty());
    EXPECT_FALSE(body->invincible());
}

TEST_F(ConsumableTest, ExtraLifeGivesALifeBelowThreeElseCoins) {
    StartRun();
    // A run starts with three lives, so one has to go before the power-up can give one back.
    ctrl->SetCurrentLife(2);
    ctrl->UseConsumable(Make<ExtraLife>("Life", 0.1f));
    EXPECT_EQ(ctrl->currentLife(), 3);
    EXPECT_EQ(ctrl->coins(), 0);
    ctrl->UseConsumable(Make<ExtraLife>("Life2", 0.1f));  // same kind active: only its time restarts
    EXPECT_EQ(ctrl->currentLife(), 3);
    // 20 frames are 0.33 s, well past 0.1 s. The list must be empty, or the next ExtraLife would
    // only restart the time as well.
    Run(20);
    ASSERT_TRUE(ctrl->consumables().empty());
    std::vector<int> granted;
    // Listening starts only now, so the list holds nothing but the third pickup's grant. The
    // vector is declared before the listener that writes to it, and so outlives it.
    auto listening = RunEvents::Get().coinsGranted.Listen([&granted](int coins) { granted.push_back(coins); });
    ctrl->UseConsumable(Make<ExtraLife>("Life3", 0.1f));  // a pickup at full lives
    EXPECT_EQ(ctrl->currentLife(), 3);
    // Ten rather than twenty also shows that the second copy, used at full lives, paid no coins.
    EXPECT_EQ(ctrl->coins(), 10);
    EXPECT_EQ(granted, std::vector<int>{10}) << "coins for the wallet, not only the run's counter";
}

TEST_F(ConsumableTest, EndingOneBringsBackTheSoundOfTheOtherOnTheSharedEmitter) {
    StartRun();
    // Both clips are made alike and are told apart by address alone, so they must be two objects.
    // The test keeps them alive while the emitter plays them.
    auto hum = testing_support::ConstantClip(1.0f, 0.2f);
    auto buzz = testing_support::ConstantClip(1.0f, 0.2f);
    CoinMagnet* magnet = Make<CoinMagnet>("Magnet", 5.0f, hum.get());
    Score2Multiplier* x2 = Make<Score2Multiplier>("x2", 1.0f, buzz.get());
    ctrl->UseConsumable(magnet);
    EXPECT_EQ(powerupAudio->clip.get(), hum.get());
    EXPECT_TRUE(powerupAudio->isPlaying());
    ctrl->UseConsumable(x2);
    EXPECT_EQ(powerupAudio->clip.get(), buzz.get());
    // 70 frames, about 1.17 s, end the x2 (1 s) but leave the magnet (5 s) running to take the
    // emitter back.
    Run(70);  // the x2 ends
    ASSERT_EQ(ctrl->consumables().size(), 1u);
    EXPECT_EQ(powerupAudio->clip.get(), hum.get());
    EXPECT_TRUE(powerupAudio->isPlaying());

    ctrl->CleanConsumable();  // end of run: nothing may start again
    EXPECT_TRUE(ctrl->consumables().empty());
    EXPECT_FALSE(powerupAudio->isPlaying());
}

TEST_F(ConsumableTest, ActivationEffectFollowsTheBodyAndIsReleased) {
    StartRun();
    CoinMagnet* loop = Make<CoinMagnet>("Magnet", 1.0f);
    loop->ActivatedParticleReference = AssetReference{"SparkLoop"};
    // The x2 lasts far longer than its effect, so the effect's disappearance cannot be put down to
    // the power-up ending.
    Score2Multiplier* once = Make<Score2Multiplier>("x2", 5.0f);
    once->ActivatedParticleReference = AssetReference{"SparkOnce"};
    ctrl->UseConsumable(loop);
    ctrl->UseConsumable(once);
    Step(3);
    ParticleSystem* ps = loop->particleSpawned();
    ASSERT_NE(ps, nullptr);
    // A Ref turns false when its object is destroyed, which a plain pointer could not show.
    Ref<SceneObject> loopFx(&ps->sceneObject());
    EXPECT_EQ(loopFx->transform().parent(), &body->transform());
    EXPECT_EQ(loopFx->transform().localPosition(), (Vec3{0, 1.5f, 0}));  // the authored offset
    ASSERT_NE(once->particleSpawned(), nullptr);
    Ref<SceneObject> onceFx(&once->particleSpawned()->sceneObject());

    // 40 ticked frames are 0.67 s: longer than the one-shot effect, shorter than the magnet's 1 s.
    // The next 40 bring it to 1.33 s and end the magnet.
    Run(40);  // the one-shot effect (0.5 s) releases itself; the x2 goes on
    EXPECT_FALSE(onceFx);
    EXPECT_TRUE(loopFx);
    Run(40);  // the magnet ends: its looping effect goes with it
    EXPECT_FALSE(loopFx);
}

TEST_F(ConsumableTest, MissingEffectIsWarnedAndThePowerUpStillActs) {
    StartRun();
    Assets::FailAddress("SparkLoop");
    LogCapture capture;
    Score2Multiplier* x2 = Make<Score2Multiplier>("x2", 1.0f);
    x2->ActivatedParticleReference = AssetReference{"SparkLoop"};
    ctrl->UseConsumable(x2);
    Step(4);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Unable to load consumable SparkLoop."));
    // A failed load costs only the visual effect; the doubling begins all the same.
    EXPECT_TRUE(x2->isModifying());
    Assets::ClearFailures();
}

TEST_F(ConsumableTest, EndedWhileItsEffectLoadsNeverStartsTheDoubling) {
    StartRun();
    // The delay keeps the load under way when the power-up is ended one frame later.
    Assets::SetLatency("SparkLoop", 5);
    Score2Multiplier* x2 = Make<Score2Multiplier>("x2", 1.0f);
    x2->ActivatedParticleReference = AssetReference{"SparkLoop"};
    ctrl->UseConsumable(x2);
    Step();
    ctrl->CleanConsumable();
    // Long enough for the load to finish, so a start that was merely waiting for it would show up
    // here.
    Step(10);
    EXPECT_FALSE(tm->modifyMultiply);
}

TEST_F(ConsumableTest, CatalogueIsBuiltOnceAndRejectsASecondTemplateOfAKind) {
    ConsumableDatabase first, second;
    CoinMagnet* m1 = Make<CoinMagnet>("M1", 1);
    CoinMagnet* m2 = Make<CoinMagnet>("M2", 1);
    ExtraLife* life = Make<ExtraLife>("L", 1);
    // Order decides: m1 comes first and is kept, m2 is refused with the single error, and life
    // after it is still added.
    first.consumbales = {m1, m2, life};
    second.consumbales = {Make<Invincibility>("I", 1)};
    EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::COIN_MAG), nullptr);
    LogCapture capture;
    first.Load();
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    // The map is shared by all ConsumableDatabase objects and the first Load fills it, so the
    // Invincibility listed only in second stays unknown.
    second.Load();  // the shop's call after the game manager's: nothing changes
    EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::COIN_MAG), m1);
    EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::EXTRALIFE), life);
    EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::INVINCIBILITY), nullptr);
}

TEST_F(ConsumableTest, CatalogueAndCoinPoolEndWithTheEngineWhoseObjectsTheyHold) {
    StartRun();
    ConsumableDatabase catalogue;
    catalogue.consumbales = {Make<ExtraLife>("L", 1)};
    catalogue.Load();
    // Both must be filled before the restart, or the null checks after it would prove nothing.
    ASSERT_NE(ConsumableDatabase::GetConsumbale(ConsumableType::EXTRALIFE), nullptr);
    ASSERT_NE(Coin::coinPool(), nullptr);
    RestartEngine();
    EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::EXTRALIFE), nullptr);
    EXPECT_EQ(Coin::coinPool(), nullptr);
    ConsumableDatabase next;
    next.consumbales = {Make<Invincibility>("I", 1)};
    // Had the old map survived, this Load would change nothing, like the second one in the test
    // above, and the lookup would return null.
    next.Load();  // the new engine builds its own map
    EXPECT_NE(ConsumableDatabase::GetConsumbale(ConsumableType::INVINCIBILITY), nullptr);
}

TEST_F(ConsumableTest, RandomAnimationPicksEveryVariantInRange) {
    std::set<int> seen;
    // Passing through Idle makes each Run a fresh entry. With three equally likely variants, 60
    // draws would miss one less than once in a billion times.
    for (int i = 0; i < 60; ++i) {
        animator->Play("Idle");
        animator->Play("Run");
        const int v = animator->GetInteger("Variant");
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        seen.insert(v);
    }
    // With the range checks above, three distinct values can only be 0, 1 and 2.
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
