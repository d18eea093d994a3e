// Pins down the consent panel of the shipped start scene: on a first launch it
// appears after one second above the start button, and tapping its agree
// button stores the consent and starts the advertising wrapper; its refusal,
// as large, stores the refusal, and its privacy button shows the text.
#include <gtest/gtest.h>

#include <memory>

#include "ads/ads_manager.h"
#include "autopilot/scene_paths.h"
#include "platform/ads/ads_sdk.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/headless/scripted_ads_sdk.h"
#include "platform/headless/scripted_input.h"
#include "platform/io/prefs.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/temp_dir.h"

using namespace platform;
namespace paths = game::scene_paths;

TEST(StartSceneConsent, TheAgreeButtonOfTheShippedPanelStartsAdvertising) {
    testing_support::TempDir dir;
    LogCapture log;
    EngineConfig config;
    config.dataDir = dir.path();
    auto engine = std::make_unique<Engine>(config);
    auto& sdk = AdsSdk::Install<ScriptedAdsSdk>();
    ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
    for (int i = 0; i < 70; ++i) engine->Tick(1.0f / 60);
    SceneObject* panel = FindObject(paths::consent::k_Panel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(game::AdsManager::instance(), nullptr);

    UiSystem::Get().LayoutNow();
    SceneObject* agree = FindObject(paths::consent::k_Agree);
    ASSERT_NE(agree, nullptr);
    ScriptedInput::Get().Tap(agree->GetComponent<RectTransform>()->screenRect().center());
    for (int i = 0; i < 5; ++i) engine->Tick(1.0f / 60);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Prefs::GetInt("GDPR"), 1);
    ASSERT_NE(game::AdsManager::instance(), nullptr);
    EXPECT_EQ(sdk.CallCount("Init"), 1);
    EXPECT_TRUE(sdk.consent());
    for (const LogMessage& m : log.Messages()) EXPECT_NE(m.level, LogLevel::Error) << m.text;
}

// The shipped card's refusal sits beside the agreement, the same size, and
// its privacy button shows the game's own text over the card.
TEST(StartSceneConsent, TheShippedPanelRefusesAsEasilyAndShowsThePrivacyText) {
    testing_support::TempDir dir;
    LogCapture log;
    EngineConfig config;
    config.dataDir = dir.path();
    auto engine = std::make_unique<Engine>(config);
    auto& sdk = AdsSdk::Install<ScriptedAdsSdk>();
    ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
    for (int i = 0; i < 70; ++i) engine->Tick(1.0f / 60);
    UiSystem::Get().LayoutNow();
    auto rectOf = [](const char* path) {
        SceneObject* o = FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<RectTransform>()->screenRect() : Rect{};
    };
    auto tap = [&](const char* path) {
        ScriptedInput::Get().Tap(rectOf(path).center());
        for (int i = 0; i < 5; ++i) engine->Tick(1.0f / 60);
    };
    const Rect agree = rectOf(paths::consent::k_Agree), refuse = rectOf(paths::consent::k_Refuse);
    EXPECT_EQ(refuse.width, agree.width);
    EXPECT_EQ(refuse.height, agree.height);

    tap(paths::consent::k_Privacy);
    SceneObject* privacy = FindObject(paths::consent::k_PrivacyPopup);
    ASSERT_NE(privacy, nullptr);
    EXPECT_TRUE(privacy->activeInHierarchy());
    tap(paths::consent::k_PrivacyClose);
    EXPECT_FALSE(privacy->activeInHierarchy());

    tap(paths::consent::k_Refuse);
    EXPECT_FALSE(FindObject(paths::consent::k_Panel)->activeSelf());
    EXPECT_EQ(Prefs::GetInt("GDPRRefused"), 1);
    EXPECT_EQ(Prefs::GetInt("GDPR"), 0);
    EXPECT_EQ(game::AdsManager::instance(), nullptr);
    EXPECT_EQ(sdk.CallCount("Init"), 0);
    for (const LogMessage& m : log.Messages()) EXPECT_NE(m.level, LogLevel::Error) << m.text;
}
