/*
 * Plays the game through simulated touches and keys, reading scene objects and the profile to see
 * where it stands. OnStage lets a decision through only when no key release, cooldown or gesture
 * is outstanding, and Decide hands it to the handler for the current screen. Handlers try their
 * steps in order of priority and stop at the first that acts, so long tasks such as shopping or
 * typing a name spread over many frames. Nearly all taps go through Tap, which refuses a button
 * that is covered or disabled. The shop's results come back as wishes that the loadout handler
 * later fulfils.
 */
#include "autopilot/autopilot.h"

#include <cmath>
#include <cstdlib>

#include "ads/consent.h"
#include "autopilot/scene_paths.h"
#include "character/character.h"
#include "character/character_accessories.h"
#include "character/character_collider.h"
#include "character/character_database.h"
#include "character/character_input_controller.h"
#include "character/consumable.h"
#include "character/consumable_database.h"
#include "flow/game_manager.h"
#include "flow/game_over_state.h"
#include "flow/game_state.h"
#include "flow/loadout_state.h"
#include "menus/daily_reward_menu.h"
#include "menus/highscore_ui.h"
#include "menus/leaderboard.h"
#include "menus/mission_entry.h"
#include "menus/shop_item_list_item.h"
#include "menus/shop_list.h"
#include "menus/shop_ui.h"
#include "platform/headless/scripted_input.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/screen.h"
#include "platform/physics/physics.h"
#include "platform/runtime/time.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "track/theme_data.h"
#include "track/theme_database.h"
#include "track/track_manager.h"

using namespace platform;

namespace game {

namespace {

// Widgets of the shipped screens that no state field points at.
constexpr const char* k_StartButton = scene_paths::start::k_StartButton;
constexpr const char* k_MissionPopup = scene_paths::missions::k_Popup;
constexpr const char* k_MissionClose = scene_paths::missions::k_Close;
constexpr const char* k_Leaderboard = scene_paths::leaderboard::k_Popup;
constexpr const char* k_LeaderboardClose = scene_paths::leaderboard::k_Close;
constexpr const char* k_Resume = scene_paths::pause::k_Resume;
constexpr const char* k_GiveUp = scene_paths::second_chance::k_GiveUp;
constexpr const char* k_FinishDone = scene_paths::tutorial::k_FinishDone;
constexpr const char* k_RunAgain = scene_paths::game_over::k_RunAgain;
constexpr const char* k_ToLoadout = scene_paths::game_over::k_Loadout;
constexpr const char* k_LicencePopup = scene_paths::licence::k_Popup;
constexpr const char* k_LicenceAccept = scene_paths::licence::k_Accept;
constexpr const char* k_ConsentCanvas = scene_paths::consent::k_Canvas;
constexpr const char* k_ConsentPanel = scene_paths::consent::k_Panel;
constexpr const char* k_ConsentAgree = scene_paths::consent::k_Agree;
constexpr const char* k_SaveNotice = scene_paths::save_notice::k_Panel;
constexpr const char* k_SaveNoticeOk = scene_paths::save_notice::k_Ok;
constexpr const char* k_MissionPlace = scene_paths::missions::k_Place;
constexpr const char* k_MissionsButton = scene_paths::loadout::k_Missions;
constexpr const char* k_LoadoutStore = scene_paths::loadout::k_Store;
constexpr const char* k_GameOverStore = scene_paths::game_over::k_Store;
constexpr const char* k_Shop = "Shop";
constexpr const char* k_ShopClose = scene_paths::shop::k_Close;
// Indexed by ShopTab, so the order has to match that of the `lists` array in OnShop.
constexpr const char* k_ShopTabs[] = {scene_paths::shop::k_PowerupsTab, scene_paths::shop::k_CharactersTab,
                                      scene_paths::shop::k_ThemesTab, scene_paths::shop::k_AccessoriesTab,
                                      scene_paths::shop::k_UpgradesTab};
constexpr const char* k_DailyOpen = scene_paths::daily_reward::k_Open;
constexpr const char* k_DailyPopup = scene_paths::daily_reward::k_Popup;
constexpr const char* k_DailyClaim = scene_paths::daily_reward::k_Claim;
constexpr const char* k_DailyClose = scene_paths::daily_reward::k_Close;
constexpr const char* k_CharNext = scene_paths::loadout::k_CharNext;
constexpr const char* k_ThemeNext = scene_paths::loadout::k_ThemeNext;
constexpr const char* k_AccessoryNext = scene_paths::loadout::k_AccessoryNext;
constexpr const char* k_PowerupNext = scene_paths::loadout::k_PowerupNext;
constexpr const char* k_Reserve = scene_paths::run::k_InventoryFrame;
// Game seconds the bot waits for the consent panel past the screen's decision delay.
constexpr double k_ConsentPatience = 1.0;
// Decisions in the shop without a purchase before the bot gives up on it.
constexpr int k_ShopPatience = 120;
// Taps on the loadout's arrows per visit before the bot runs with what it has.
constexpr int k_PickTapLimit = 12;
// Fraction of a list's height one scrolling swipe moves it by.
constexpr float k_ScrollFraction = 0.35f;

bool Shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

// Both currencies must suffice: a price of 100 coins and 5 premium is out of reach with 900 coins
// and 4 premium.
bool Affordable(const PlayerData& p, int coins, int premium) { return p.coins() >= coins && p.premium() >= premium; }

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& s : list)
        if (s == name) return true;
    return false;
}

// The money the profile holds, as one number (premium counts far above coins).
long long Money(const PlayerData& p) { return static_cast<long long>(p.premium()) * 1000000LL + p.coins(); }

// A missing label reads as an empty string, so callers can compare texts without a null test of
// their own.
std::string TextOf(const Ref<Text>& t) { return t ? t->text : std::string(); }

bool Shown(const Ref<SceneObject>& r) { return Shown(r.get()); }

template <class T>
bool Shown(const Ref<T>& r) {
    // Components are judged by the object they sit on; a null reference counts as not shown.
    return r && r->sceneObject().activeInHierarchy();
}

}  // namespace

void Autopilot::OnStage(FrameStage stage) {
    if (stage != FrameStage::LateUpdate) return;
    // A key pressed by Key is released here on the next LateUpdate, ahead of any new decision; a
    // negative value means no key is down.
    if (m_KeyUp >= 0) {
        InputSystem::Get().PushKeyUp(static_cast<KeyCode>(m_KeyUp));
        m_KeyUp = -1;
        return;
    }
    // A cooldown of n skips n frames, which gives the screen time to react before it is read
    // again.
    if (m_Cooldown > 0) {
        --m_Cooldown;
        return;
    }
    if (ScriptedInput::Get().busy()) return;
    Decide();
}

void Autopilot::ResolvePurchase() {
    const PlayerData* p = PlayerData::instance();
    if (m_PendingMoney < 0 || !p) return;
    // The tap is confirmed only by a drop in money: noted at 500 coins, it stays pending at 500
    // and is recorded at 400. An unconfirmed tap is replaced by the next one or dropped when
    // Decide finds the shop gone.
    if (Money(*p) >= m_PendingMoney) return;
    m_PendingMoney = -1;
    const std::string& name = m_PendingName;
    switch (m_PendingTab) {
        case ShopTab::Powerups: m_Purchases.push_back("power-up:" + name); break;
        case ShopTab::Characters:
            m_Purchases.push_back("character:" + name);
            // The wish outlives the shop: PickPurchases steps the loadout's arrow until this
            // character shows, then clears it. Themes work the same way.
            m_WantCharacter = name;
            break;
        case ShopTab::Themes:
            m_Purchases.push_back("theme:" + name);
            m_WantTheme = name;
            break;
        case ShopTab::Accessories:
            m_Purchases.push_back("accessory:" + m_PendingHeader + ":" + name);
            // The "character:accessory" form matches the keys in the profile's accessory list and
            // lets PickPurchases test which character the wish belongs to.
            m_WantAccessory = m_PendingHeader + ":" + name;
            break;
        case ShopTab::Upgrades:
            // The entry's name is the power-up's followed by its times: keep the power-up's.
            m_Purchases.push_back("upgrade:" + name.substr(0, name.find(' ')));
            break;
        case ShopTab::Done: break;
    }
}

void Autopilot::Decide() {
    // Runs before anything can act or clear the pending purchase, so a purchase made by the last
    // tap is still counted if the shop has closed since.
    ResolvePurchase();
    // Here and for the licence, the decision ends only if the tap was really sent. With the button
    // covered or disabled, the later steps still get their chance.
    if (DismissSaveNotice()) return;
    GameManager* gm = GameManager::instance();
    if (!gm) {
        // Without a game manager the bot is on the start screen, where consent comes before the
        // start button.
        if (GiveConsent()) return;
        OnStartScreen();
        return;
    }
    if (AcceptLicence()) return;
    // The shop is tested ahead of the state machine because it can be opened from both the loadout
    // and the game over screen.
    if (FindObject(k_Shop)) {
        OnShop();
        return;
    }
    m_PendingMoney = -1;  // out of the shop, money spent is no purchase
    m_ShopTab = ShopTab::Powerups;
    m_ShopIdle = 0;
    // Read once and kept until OnShop clears the flag, so the prices are loaded again after every
    // shop visit instead of at every decision.
    if (!m_UpgradesRead) {
        m_Upgrades.Load();
        m_UpgradesRead = true;
    }
    AState* top = gm->topState();
    if (!top) return;
    const std::string name = top->GetName();
    // Refills the tap allowance as soon as another state is on top, which makes k_PickTapLimit a
    // limit per loadout visit.
    if (name != "Loadout") m_PickTaps = 0;
    const bool onGameOver = name == "GameOver";
    // Acts only on arrival at the game over screen; resetting at every decision would make the bot
    // check the name and move the caret over and over.
    if (onGameOver && !m_WasOnGameOver) {
        m_NameDone = false;
        m_CaretAtEnd = false;
    }
    m_WasOnGameOver = onGameOver;
    if (name == "Loadout") {
        OnLoadout(*gm);
    } else if (name == "Game") {
        if (auto* run = dynamic_cast<GameState*>(top)) OnRun(*gm, *run);
    } else if (onGameOver) {
        OnGameOver(*gm);
    }
}

void Autopilot::OnStartScreen() {
    if (SceneObject* o = FindObject(k_StartButton)) Tap(o->GetComponent<Button>());
}

bool Autopilot::DismissSaveNotice() { return Shown(FindObject(k_SaveNotice)) && TapPath(k_SaveNoticeOk); }

// Returns true to hold the bot back from the start button, whether it tapped or is only waiting.
bool Autopilot::GiveConsent() {
    SceneObject* panel = FindObject(k_ConsentPanel);
    if (Consent::IsGiven() || !panel) return false;
    // While the panel shows, nothing but its agreement: a panel shown this
    // frame is not laid out yet, and a tap meant for the start button under
    // it would land on the panel's other buttons.
    if (Shown(panel)) {
        TapPath(k_ConsentAgree);
        return true;
    }
    // The panel shows a moment after the screen: the bot waits for it rather
    // than leave the consent unanswered, but not for a panel that stays away.
    if (m_ConsentSince < 0) m_ConsentSince = Time::time();
    return Time::time() - m_ConsentSince < Consent::k_DecisionDelay + k_ConsentPatience;
}

bool Autopilot::AcceptLicence() { return Shown(FindObject(k_LicencePopup)) && TapPath(k_LicenceAccept); }

// Claims one reward per call. The popup stays open, so later decisions return here for the next
// one, and only when no claim button takes a tap is the popup closed.
bool Autopilot::ClaimMissions() {
    if (SceneObject* place = FindObject(k_MissionPlace)) {
        Transform& slots = place->transform();
        for (int i = 0; i < slots.childCount(); ++i) {
            auto* entry = slots.GetChild(i)->sceneObject().GetComponent<MissionEntry>();
            if (entry && Shown(entry->claimButton) && Tap(entry->claimButton.get())) return true;
        }
    }
    return TapPath(k_MissionClose);
}

bool Autopilot::ClosePopups() {
    if (Shown(FindObject(k_MissionPopup))) return ClaimMissions();
    if (Shown(FindObject(k_Leaderboard))) return TapPath(k_LeaderboardClose);
    return false;
}

// With the popup open it claims while a day is claimable and closes it otherwise; with the popup
// shut it opens it only when there is a day to claim. That way an already claimed day does not
// reopen it.
bool Autopilot::ClaimDailyReward(LoadoutState& loadout) {
    DailyRewardMenu* menu = loadout.sceneObject().GetComponent<DailyRewardMenu>();
    if (!menu) return false;
    const int day = menu->daily().ClaimableDay(DailyRewardMenu::Today());
    if (Shown(FindObject(k_DailyPopup))) {
        if (day > 0) return TapPath(k_DailyClaim);
        return TapPath(k_DailyClose);
    }
    return day > 0 && Shown(FindObject(k_DailyOpen)) && TapPath(k_DailyOpen);
}

void Autopilot::OnLoadout(GameManager& gm) {
    // Popups go first because they cover the buttons the later steps need; starting a run is last,
    // once nothing is left to collect, buy or pick.
    if (ClosePopups()) return;
    auto* loadout = dynamic_cast<LoadoutState*>(gm.FindState("Loadout"));
    if (loadout && ClaimDailyReward(*loadout)) return;
    const PlayerData* profile = PlayerData::instance();
    // The mission button is covered while the tutorial blocker shows; then it runs on.
    if (profile && profile->AnyMissionComplete() && m_PickTaps < k_PickTapLimit && TapPath(k_MissionsButton)) {
        // Shares the arrows' allowance, so a mission that stays complete cannot keep the bot on
        // the loadout: after 12 taps it moves on.
        ++m_PickTaps;
        return;
    }
    if (WantsToShop() && TapPath(k_LoadoutStore)) return;
    if (!loadout) return;
    if (PickPurchases(*loadout)) return;
    if (m_Weekly && profile && profile->tutorialDone()) {
        const Button* run = loadout->runButton.get();
        // The run button serves as the sign that the loadout is ready; until it can be pressed,
        // the weekly challenge is not tried either.
        if (!run || !run->IsInteractable()) return;
        // The play button takes a tap only when it is reachable. Otherwise this opens the
        // challenges, and a later decision finds the button and starts the run.
        if (!TapPath(scene_paths::challenges::k_WeeklyPlay)) TapPath(scene_paths::loadout::k_Challenges);
        return;
    }
    Tap(loadout->runButton.get());
}

// Finds the cheapest character, theme or wearable accessory not yet owned, priced in one currency:
// premium or coins. Unowned prices of 500, 200 and 0 give 200, since an item with no price in that
// currency is left out. The result is 0 when the bot is not saving or nothing qualifies.
std::int32_t Autopilot::CoinsKept(bool premium) const {
    const PlayerData* p = PlayerData::instance();
    if (!m_Saving || !p) return 0;
    std::int32_t keep = 0;
    auto consider = [&](const std::vector<std::string>& owned, const std::string& name, int coins, int stars) {
        const int price = premium ? stars : coins;
        if (Contains(owned, name) || price <= 0) return;
        if (keep == 0 || price < keep) keep = price;
    };
    if (const CharacterDatabase::Dictionary* characters = CharacterDatabase::dictionary())
        for (const auto& [name, c] : *characters) {
            if (!c) continue;
            consider(p->characters(), c->characterName, c->cost, c->premiumCost);
            // Accessories count only for owned characters, as the bot buys no others.
            if (!Contains(p->characters(), c->characterName)) continue;
            for (const auto& a : c->accessories)
                if (a)
                    consider(p->characterAccessories(), c->characterName + ":" + a->accessoryName, a->cost,
                             a->premiumCost);
        }
    if (const ThemeDatabase::Dictionary* themes = ThemeDatabase::dictionnary())
        for (const auto& [name, t] : *themes)
            if (t) consider(p->themes(), t->themeName, t->cost, t->premiumCost);
    return keep;
}

bool Autopilot::WantsToShop() const {
    const PlayerData* p = PlayerData::instance();
    if (!m_Shopping || !p || !CharacterDatabase::loaded() || !ThemeDatabase::loaded()) return false;
    // The same money as at the last exit means the shop has nothing new to offer, and going back
    // would loop. Having left with 300 coins, the bot returns at 420 but not at 300.
    if (Money(*p) == m_LeftShopWith) return false;
    // The reserve is added to the price of power-ups and upgrades only. Characters, themes and
    // accessories are what it is saved for, so they are compared with the full purse.
    const std::int32_t kept = CoinsKept();
    for (int kind = 1; kind < static_cast<int>(ConsumableType::MAX_COUNT); ++kind) {
        const auto type = static_cast<ConsumableType>(kind);
        const Consumable* c = ConsumableDatabase::GetConsumbale(type);
        if (c && p->consumables().find(type) == p->consumables().end() &&
            Affordable(*p, c->GetPrice() + kept, c->GetPremiumCost()))
            return true;
    }
    if (const CharacterDatabase::Dictionary* characters = CharacterDatabase::dictionary())
        for (const auto& [name, c] : *characters) {
            if (!c) continue;
            if (!Contains(p->characters(), c->characterName) && Affordable(*p, c->cost, c->premiumCost)) return true;
            // Accessories only for a character it owns: it could not wear them otherwise.
            if (!Contains(p->characters(), c->characterName)) continue;
            for (const auto& a : c->accessories)
                if (a && !Contains(p->characterAccessories(), c->characterName + ":" + a->accessoryName) &&
                    Affordable(*p, a->cost, a->premiumCost))
                    return true;
        }
    if (const ThemeDatabase::Dictionary* themes = ThemeDatabase::dictionnary())
        for (const auto& [name, t] : *themes)
            if (t && !Contains(p->themes(), t->themeName) && Affordable(*p, t->cost, t->premiumCost)) return true;
    for (int kind = 1; kind < static_cast<int>(ConsumableType::MAX_COUNT); ++kind) {
        // A price of 0 or less is not treated as something to buy. Upgrades cost coins alone, so
        // premium is not looked at.
        const std::int32_t price = m_Upgrades.NextPrice(static_cast<ConsumableType>(kind));
        if (price > 0 && p->coins() >= price + kept) return true;
    }
    return false;
}

void Autopilot::OnShop() {
    SceneObject* root = FindObject(k_Shop);
    ShopUI* shop = root ? root->GetComponent<ShopUI>() : nullptr;
    if (!shop) return;
    m_UpgradesRead = false;
    // Counts decisions since the last purchase tap, which resets it in BuyInOpenList. Waiting for
    // a list and scrolling count too, so a list that never loads or an entry never reached ends
    // the visit after 120 decisions.
    if (++m_ShopIdle > k_ShopPatience) m_ShopTab = ShopTab::Done;
    // Tabs without a list or with nothing left to buy are passed within one call; the loop leaves
    // as soon as a tap, a scroll or a wait needs the next frame.
    while (m_ShopTab != ShopTab::Done) {
        const int tab = static_cast<int>(m_ShopTab);
        ShopList* lists[] = {shop->itemList.get(), shop->characterList.get(), shop->themeList.get(),
                             shop->accessoriesList.get(), shop->upgradeList.get()};
        ShopList* wanted = lists[tab];
        if (!wanted) {
            m_ShopTab = static_cast<ShopTab>(tab + 1);
            continue;
        }
        // Opens the tab and returns. The list is examined only once the shop reports it as the
        // open one, so entries of another tab are not mistaken for it.
        if (shop->openList() != wanted) {
            TapPath(k_ShopTabs[tab]);
            return;
        }
        if (wanted->isLoading()) return;
        // True covers a scroll as well as a purchase, and the tab is kept: the list is searched
        // again from the top until nothing in it qualifies.
        if (BuyInOpenList(m_ShopTab)) return;
        m_ShopTab = static_cast<ShopTab>(tab + 1);
    }
    // The money is noted only if the close tap went out. WantsToShop compares against it to decide
    // whether another visit is worthwhile.
    if (TapPath(k_ShopClose))
        if (const PlayerData* p = PlayerData::instance()) m_LeftShopWith = Money(*p);
}

// Does one thing per call: taps the first entry worth buying, or scrolls towards it. False means
// that no entry qualified or the list could not be read, and OnShop moves to the next tab.
bool Autopilot::BuyInOpenList(ShopTab tab) {
    SceneObject* root = FindObject(k_Shop);
    ShopUI* shop = root ? root->GetComponent<ShopUI>() : nullptr;
    ShopList* list = shop ? shop->openList() : nullptr;
    RectTransform* entries = list ? list->listRoot.get() : nullptr;
    Transform* viewportT = entries ? entries->transform().parent() : nullptr;
    RectTransform* viewport = viewportT ? viewportT->sceneObject().GetComponent<RectTransform>() : nullptr;
    if (!entries || !viewport) return false;
    const Rect view = viewport->screenRect();
    std::string header;  // the character whose accessories follow
    Transform& t = entries->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto* item = t.GetChild(i)->sceneObject().GetComponent<ShopItemListItem>();
        if (!item) continue;
        Button* buy = item->buyButton.get();
        // A row without a buy button is a heading. Its text names the character for the accessory
        // rows below it, so rows must be walked in order.
        if (!buy) {
            header = TextOf(item->nameText);
            continue;
        }
        if (!buy->IsInteractable()) continue;
        // Power-ups: only a kind it holds none of; accessories: only for an owned character.
        if (tab == ShopTab::Powerups && TextOf(item->countText) != "0") continue;
        // A saving bot buys power-ups and upgrades only with what it does not keep for the next unlock.
        if ((tab == ShopTab::Powerups || tab == ShopTab::Upgrades) && m_Saving) {
            const PlayerData* p = PlayerData::instance();
            // The price comes from the label, with an empty one read as 0. Holding 1000 coins with
            // 800 to keep, an item at 300 is skipped since 700 would remain, while one at 200 is
            // bought.
            const std::string price = TextOf(item->pricetext);
            const long long coins = price.empty() ? 0 : std::atoll(price.c_str());
            if (!p || p->coins() - coins < CoinsKept()) continue;
        }
        if (tab == ShopTab::Accessories) {
            const PlayerData* p = PlayerData::instance();
            if (!p || !Contains(p->characters(), header)) continue;
        }
        const RectTransform* rect = buy->rectTransform();
        if (!rect) continue;
        const float y = rect->screenRect().center().y;
        // Out of the list's view: drag the list as a finger would, towards the entry.
        if (y < view.y || y > view.y + view.height) {
            // Screen y grows upwards. An entry below the view gives a positive step, so the finger
            // drags up and the list follows; in a view 400 high the swipe is 140 long.
            const float step = (y < view.y ? 1.0f : -1.0f) * view.height * k_ScrollFraction;
            ScriptedInput::Get().Swipe(view.center(), {0, step}, 8);
            m_Cooldown = k_TapCooldownFrames;
            return true;
        }
        const std::string name = TextOf(item->nameText);
        if (!Tap(buy)) continue;
        m_ShopIdle = 0;
        // Recorded once the money shows it was spent (ResolvePurchase): a tap that bought nothing is no purchase.
        const PlayerData* p = PlayerData::instance();
        // The balance to beat, as it stood at the tap. Without a profile it is -1, which
        // ResolvePurchase reads as nothing pending.
        m_PendingMoney = p ? Money(*p) : -1;
        m_PendingTab = tab;
        m_PendingName = name;
        m_PendingHeader = header;
        return true;
    }
    return false;
}

// Returns true while the loadout still needs time or a tap, and false when the run may start. Each
// call taps one arrow at most, so reaching a choice several places away takes several decisions.
bool Autopilot::PickPurchases(LoadoutState& loadout) {
    const PlayerData* p = PlayerData::instance();
    if (!p) return false;
    // A preview on its way: its name and accessories are not shown yet.
    if (loadout.isLoadingCharacter()) return true;
    // Tested after the loading check, so that even with no taps left the bot waits for the preview
    // before running.
    if (m_PickTaps >= k_PickTapLimit) return false;
    auto tapArrow = [this](const char* path) {
        if (!TapPath(path)) return false;
        ++m_PickTaps;
        return true;
    };
    const std::string shownCharacter = TextOf(loadout.charNameDisplay);
    if (!m_WantCharacter.empty()) {
        // The arrow is tapped only for a character the profile really owns; otherwise stepping
        // through the choices would use up the taps without finding it.
        if (shownCharacter != m_WantCharacter && Contains(p->characters(), m_WantCharacter) && tapArrow(k_CharNext))
            return true;
        if (shownCharacter == m_WantCharacter) m_WantCharacter.clear();
    }
    if (!m_WantTheme.empty()) {
        if (TextOf(loadout.themeNameDisplay) != m_WantTheme && Contains(p->themes(), m_WantTheme) &&
            tapArrow(k_ThemeNext))
            return true;
        if (TextOf(loadout.themeNameDisplay) == m_WantTheme) m_WantTheme.clear();
    }
    // Every refresh of the character puts the accessory back to none: pick it again on each visit.
    const std::string prefix = shownCharacter + ":";
    // `rfind(prefix, 0) == 0` tests whether the wish starts with the shown character. With "A"
    // shown, a wish of "A:Hat" is compared with the display as "Hat", while "B:Hat" is ignored.
    if (m_WantAccessory.rfind(prefix, 0) == 0 && Shown(loadout.accessoriesSelector) &&
        TextOf(loadout.accesoryNameDisplay) != m_WantAccessory.substr(prefix.size()) && tapArrow(k_AccessoryNext))
        return true;
    // Steps on only from an empty choice, so the first power-up the arrow lands on is kept.
    if (Shown(loadout.powerupSelect) && loadout.powerupToUse() == ConsumableType::NONE && tapArrow(k_PowerupNext))
        return true;
    return false;
}

bool Autopilot::UseReserve(GameState& run) {
    TrackManager* tm = run.trackManager.get();
    CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr;
    Consumable* reserve = ctrl ? ctrl->inventory.get() : nullptr;
    // A reserve can only have come through `tm` and `ctrl`, so neither needs its own null test
    // from here on.
    if (!reserve || !tm->isMoving() || Time::timeScale() <= 0) return false;
    // An extra life at full life would stay in reserve: keep it for after a hit.
    if (reserve->GetConsumableType() == ConsumableType::EXTRALIFE && ctrl->currentLife() >= ctrl->maxLife) return false;
    return TapPath(k_Reserve);
}

void Autopilot::OnRun(GameManager& gm, GameState& run) {
    if (Shown(run.gameOverPopup)) {
        const PlayerData* profile = PlayerData::instance();
        // The second chance may not eat into the premium kept for the cheapest unlock: with 10
        // premium kept, the bot needs the second chance's cost plus 10.
        const bool affordable = profile && profile->premium() >= GameState::k_SecondChanceCost + CoinsKept(true);
        if (affordable && Tap(run.premiumForLifeButton.get())) return;
        TapPath(k_GiveUp);
        return;
    }
    // Each overlay ends the decision even when its tap was refused, so the bot does not steer
    // behind an open panel.
    if (Shown(run.pauseMenu)) {
        TapPath(k_Resume);
        return;
    }
    if (Shown(run.finishTuto)) {
        TapPath(k_FinishDone);
        return;
    }
    // Comes before the reserve and the steering, since the lesson asks for one particular move.
    if (DoLessonMove(run)) return;
    if (m_Steering && UseReserve(run)) return;
    // Past its run length the bot stops dodging: the run ends, and what it earned can be spent.
    TrackManager* tm = run.trackManager.get();
    // A run length of 0 or less sets no limit.
    const bool tired = m_RunLength > 0 && tm && tm->worldDistance() > m_RunLength;
    if (m_Steering && !tired) Drive(run);
}

bool Autopilot::DoLessonMove(GameState& run) {
    TrackManager* tm = run.trackManager.get();
    CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr;
    // Only a lesson waiting for its move is answered here; the rest of the tutorial is steered by
    // Drive.
    if (!ctrl || !ctrl->tutorialWaitingForValidation) return false;
    if (Shown(run.sideSlideTuto)) {
        // The lesson's obstacle stands in the runner's lane: step aside to the lane that stays free longer.
        PlannerInput in;
        in.lane = ctrl->currentLane();
        in.laneOffset = tm->laneOffset;
        in.speed = tm->minSpeed;
        m_Reader.Read(*tm, ctrl->transform(), m_Hazards);
        const int lane = in.lane;
        BotMove move = BotMove::Right;
        // Lanes run from 0 to 2, so an outer lane leaves only the inward move: lane 2 goes left
        // and lane 0 keeps the initial right.
        if (lane == 2) {
            move = BotMove::Left;
        } else if (lane == 1) {
            // The larger value is the lane blocked later. With 12 for lane 0 and 8 for lane 2 the
            // bot goes left; a tie goes right.
            move = LaneBlockedIn(in, m_Hazards, 0) > LaneBlockedIn(in, m_Hazards, 2) ? BotMove::Left : BotMove::Right;
        }
        Swipe(move);
    } else if (Shown(run.upSlideTuto)) {
        Swipe(BotMove::Jump);
    } else if (Shown(run.downSlideTuto)) {
        Swipe(BotMove::Slide);
    } else {
        return false;
    }
    m_Cooldown = k_TapCooldownFrames;
    return true;
}

// Turns the track's and runner's state into a PlannerInput, lets PlanMove choose, and swipes the
// answer. It does nothing while the track stands, time is stopped or the runner is not running.
void Autopilot::Drive(GameState& run) {
    TrackManager* tm = run.trackManager.get();
    if (!tm || !tm->isMoving() || Time::timeScale() <= 0) return;
    CharacterInputController* ctrl = tm->characterController.get();
    if (!ctrl || !ctrl->isRunning()) return;

    m_Reader.Read(*tm, ctrl->transform(), m_Hazards);
    // The tutorial is planned with the full list of hazards; elsewhere m_Overlooking filters the
    // list first.
    if (!tm->isTutorial()) m_Overlooking.Filter(m_Hazards);
    PlannerInput in;
    in.lane = ctrl->currentLane();
    in.laneOffset = tm->laneOffset;
    in.speed = tm->speed();
    // Jumps and slides cover more ground at speed: at a speed ratio of 0.5 a length of 2 is
    // planned as 3.
    const float lengthen = 1.0f + tm->speedRatio();
    in.jumpLength = ctrl->jumpLength * lengthen;
    in.slideLength = ctrl->slideLength * lengthen;
    in.jumping = ctrl->isJumping();
    in.sliding = ctrl->isSliding();
    // The planner may use only moves already taught: jumping from tutorial level 1, sliding from
    // level 2. Outside the tutorial the input's defaults stand.
    if (tm->isTutorial()) {
        in.canJump = ctrl->currentTutorialLevel >= 1;
        in.canSlide = ctrl->currentTutorialLevel >= 2;
    }
    // Time is distance over speed: an offset of 1.5 at a change speed of 3 takes 0.5. A speed of 0
    // or less would break the division, so the default is kept.
    if (ctrl->laneChangeSpeed > 0) in.laneChangeTime = tm->laneOffset / ctrl->laneChangeSpeed;
    if (CharacterCollider* body = ctrl->characterCollider.get()) {
        if (const BoxCollider* box = body->sceneObject().GetComponent<BoxCollider>()) {
            const Vec3 half = box->worldHalfExtents();
            in.bodyHalfWidth = half.x;
            in.bodyHalfDepth = half.z;
        }
    }
    const BotMove move = PlanMove(in, m_Hazards);
    // No cooldown follows a steering swipe, so the next decision comes as soon as the scripted
    // gesture is finished.
    if (move != BotMove::None) Swipe(move);
}

void Autopilot::Swipe(BotMove move) {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // The length is a share of the screen's width for vertical swipes too, so every move travels
    // equally far.
    const float len = k_SwipeLength * w;
    Vec2 delta;
    switch (move) {
        case BotMove::Left:
            delta = {-len, 0};
            break;
        case BotMove::Right:
            delta = {len, 0};
            break;
        case BotMove::Jump:
            delta = {0, len};
            break;
        case BotMove::Slide:
            delta = {0, -len};
            break;
        case BotMove::None:
            return;
    }
    // From the middle of the lower screen, clear of the run screen's buttons.
    ScriptedInput::Get().Swipe({0.5f * w, 0.35f * h}, delta, 1);
    ++m_Moves;
}

// Returns true only when a tap was really queued, and callers rely on this to count taps or fall
// through to another step. A null button is refused, so a lookup can be passed in directly.
bool Autopilot::Tap(const Button* button) {
    if (!button || !button->IsInteractable()) return false;
    const RectTransform* rect = button->rectTransform();
    if (!rect) return false;
    const Vec2 centre = rect->screenRect().center();
    // Only a tap that the button itself would receive: a popup over it gets closed first.
    const RectTransform* hit = UiSystem::Get().Raycast(centre);
    // The topmost widget at the centre may be the button itself or something inside it, such as
    // its label. Any other hit, or none, means the tap would miss the button.
    if (!hit || (hit != rect && !hit->transform().IsChildOf(rect->transform()))) return false;
    ScriptedInput::Get().Tap(centre);
    m_Cooldown = k_TapCooldownFrames;
    return true;
}

bool Autopilot::TapPath(const char* path) {
    SceneObject* o = FindObject(path);
    return o && Tap(o->GetComponent<Button>());
}

void Autopilot::OnGameOver(GameManager& gm) {
    if (ClosePopups()) return;
    auto* over = dynamic_cast<GameOverState*>(gm.FindState("GameOver"));
    if (!over) return;
    // The name is settled before leaving the screen. Without an editable field there is nothing to
    // type, and the step counts as done.
    if (!m_NameDone) {
        Leaderboard* board = over->miniLeaderboard.get();
        HighscoreUI* row = board ? board->playerEntry.get() : nullptr;
        InputField* field = row ? row->inputName.get() : nullptr;
        if (field && field->IsInteractable()) {
            if (!TypeName(*field)) return;
        }
        m_NameDone = true;
    }
    if (WantsToShop() && TapPath(k_GameOverStore)) return;
    // Alternate between another run at once and the way through the loadout.
    const bool again = (m_GameOvers % 2) == 0;
    // An even count runs again and an odd one goes to the loadout. Only a tap that went out is
    // counted, so a covered button is tried again instead of switching to the other.
    if (TapPath(again ? k_RunAgain : k_ToLoadout)) ++m_GameOvers;
}

// Takes one step per call: focus the field, move the caret to the end, delete what is there, then
// type. Only a later call that reads the wanted name returns true, so lost input starts the
// deleting again.
bool Autopilot::TypeName(InputField& field) {
    if (field.text() == k_Name) return true;
    if (!field.isFocused()) {
        const RectTransform* rect = field.rectTransform();
        if (rect) {
            ScriptedInput::Get().Tap(rect->screenRect().center());
            m_Cooldown = k_TapCooldownFrames;
        }
        return false;
    }
    // Backspace removes the character before the caret, so from anywhere but the end some text
    // would remain and the field would never become empty.
    if (!m_CaretAtEnd) {
        Key(static_cast<int>(KeyCode::End));
        m_CaretAtEnd = true;
        return false;
    }
    // One character goes per call: a field holding "ABC" takes three decisions to empty, each with
    // its own key press and release.
    if (!field.text().empty()) {
        Key(static_cast<int>(KeyCode::Backspace));
        return false;
    }
    InputSystem::Get().PushText(k_Name);
    m_Cooldown = 1;
    return false;
}

// Only the press is sent here; OnStage sends the release a frame later. There is room for one key,
// which suffices because no decision is made until it is up.
void Autopilot::Key(int keyCode) {
    InputSystem::Get().PushKeyDown(static_cast<KeyCode>(keyCode));
    m_KeyUp = keyCode;
}

}  // namespace game
