/*
 * Offers the next level of each power-up that can be upgraded and shows what it would bring.
 * Populate loads the recorded levels, and the callbacks of arriving entries read level, price and
 * times from m_Upgrades. The refresh handlers only touch button and colours, while the texts are
 * written at fill time. That is why Buy ends in a full Populate and not in Refresh.
 */
#include "menus/shop_upgrade_list.h"

#include <cmath>
#include <cstdio>

#include "character/consumable.h"
#include "character/consumable_database.h"
#include "menus/shop_item_list.h"
#include "menus/shop_item_list_item.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

namespace {

// A value within 0.05 of a whole number is printed as that number, so 14.96 gives "15 s" and not
// "15.0 s". 18.75 is 0.25 away from 19 and prints as "18.8 s".
std::string Seconds(float s) {
    char buffer[32];
    // Whole seconds without a decimal, others to a tenth.
    if (std::fabs(s - std::round(s)) < 0.05f) std::snprintf(buffer, sizeof buffer, "%.0f s", s);
    else std::snprintf(buffer, sizeof buffer, "%.1f s", s);
    return buffer;
}

}  // namespace

std::string ShopUpgradeList::DescribeTimes(float seconds, float factorNow, float factorNext) {
    // A next factor no larger than the current one means there is no further level; Populate
    // passes 0 for that. With 15 seconds and factors 1 and 1.25 the result is "15 s > 18.8 s".
    if (factorNext <= factorNow) return Seconds(seconds * factorNow);
    return Seconds(seconds * factorNow) + " > " + Seconds(seconds * factorNext);
}

void ShopUpgradeList::Populate() {
    ClearEntries();
    // Read again at every rebuild: the file is the truth, and a purchase rebuilds the list.
    m_Upgrades.Load();
    for (ConsumableType type : ShopItemList::s_ConsumablesTypes) {
        // Kinds without an upgrade or without a catalogue entry get no entry, which also drops the
        // NONE and MAX_COUNT markers if either test refuses them.
        if (!PowerupUpgrades::Upgradable(type) || !ConsumableDatabase::GetConsumbale(type)) continue;
        AddEntry("Unable to load item shop list {0}.", [this, type](ShopItemListItem& entry) {
            const Consumable* c = ConsumableDatabase::GetConsumbale(type);
            if (!c) return;
            const int level = m_Upgrades.LevelOf(type);
            const bool top = level >= PowerupUpgrades::k_MaxLevel;
            // Upgrades cost coins only; the 0 hides the premium block.
            entry.ShowPrices(m_Upgrades.NextPrice(type), 0);
            // Hides the parent, so everything grouped with the coin price disappears at the top
            // level.
            if (top && entry.pricetext) entry.pricetext->transform().parent()->sceneObject().SetActive(false);
            if (entry.nameText) {
                // Works out the factor one level up and has to agree with DurationFactor, or the
                // two times shown would not fit together. With a step share of 0.25, level 1 leads
                // to 1 + 2 * 0.25 = 1.5.
                const float next = top ? 0.0f : 1.0f + static_cast<float>(level + 1) * PowerupUpgrades::k_StepShare;
                entry.nameText->text =
                    c->GetConsumableName() + " " + DescribeTimes(c->duration, m_Upgrades.DurationFactor(type), next);
            }
            if (entry.icon) entry.icon->sprite = dynamic_cast<Sprite*>(c->icon.get());
            if (Text* count = entry.countText.get()) {
                count->sceneObject().SetActive(true);
                count->text = std::to_string(level) + "/" + std::to_string(PowerupUpgrades::k_MaxLevel);
                // The count's caption reads "owned" for power-ups; here it counts levels.
                if (count->transform().childCount() > 0)
                    if (Text* caption = count->transform().GetChild(0)->sceneObject().GetComponent<Text>())
                        caption->text = "level";
            }
            // No Celebrate here: a successful Buy rebuilds the list and releases the entry that
            // was clicked.
            if (entry.buyButton) entry.buyButton->onClick.Subscribe([this, type] { Buy(type); });
            Ref<ShopItemListItem> item(&entry);
            AddRefresh([this, item, type] {
                if (ShopItemListItem* e = item.get()) RefreshButton(*e, type);
            });
        });
    }
}

void ShopUpgradeList::RefreshButton(ShopItemListItem& entry, ConsumableType type) {
    const PlayerData* data = Profile();
    if (!data) return;
    // A next price of 0 or less is taken as the top level.
    if (m_Upgrades.NextPrice(type) <= 0) {
        entry.ShowOwned();
        // ShowOwned has just written "Owned", so the label is replaced after it.
        if (Text* label = entry.buyButtonLabel()) label->text = "Max";
        return;
    }
    // With a premium price of 0, only a shortage of coins can disable the button for a balance of
    // 0 or more.
    entry.RefreshAffordability(m_Upgrades.NextPrice(type), 0, data->coins(), data->premium());
}

bool ShopUpgradeList::Buy(ConsumableType type) {
    PlayerData* data = Profile();
    if (!data || !m_Upgrades.Buy(type, *data)) return false;
    // Rebuilding rewrites level, times and next price, which the refresh handlers leave alone. A
    // refused purchase returns earlier and keeps the list as it is.
    Populate();
    return true;
}

RUNNER_REGISTER_TYPE(ShopUpgradeList)

}  // namespace game
