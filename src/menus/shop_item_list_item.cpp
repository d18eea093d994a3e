/*
 * Puts prices and purchase state on a single shop entry. A list calls ShowPrices once when it
 * fills the entry, then RefreshAffordability on refreshes, and ShowOwned where there is nothing
 * left to buy. RefreshAffordability and ShowOwned write the same price colours and button state,
 * so the later call decides what the player sees. Nearly every reference is tested before use, so
 * a template may leave parts out.
 */
#include "menus/shop_item_list_item.h"

#include <string>

#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

namespace game {

using namespace platform;

namespace {

const Color k_CannotAfford{1, 0, 0, 1};
const Color k_CanAfford{0, 0, 0, 1};
// An owned item's price is history, not a warning.
const Color k_Paid{0.54f, 0.56f, 0.6f, 1};

}  // namespace

void ShopItemListItem::ShowPrices(int coins, int premium) {
    if (buyButton)
        if (Image* picture = buyButton->GetComponent<Image>()) picture->sprite = buyButtonSprite;
    if (pricetext) pricetext->text = std::to_string(coins);
    if (Text* text = premiumText.get()) {
        // Hiding the parent takes along whatever else sits in the premium block; a text without a
        // parent is switched on or off by itself.
        Transform* block = text->transform().parent();
        SceneObject& shown = block ? block->sceneObject() : text->sceneObject();
        shown.SetActive(premium > 0);
        // A hidden price keeps its old text, which nobody sees until a positive price replaces it.
        if (premium > 0) text->text = std::to_string(premium);
    }
}

// The two currencies are judged separately, and being short of either one disables the button.
// With prices of 750 coins and 5 premium against a balance of 800 and 3, the coin price turns
// black, the premium price red, and the button is disabled.
void ShopItemListItem::RefreshAffordability(int coins, int premium, int ownedCoins, int ownedPremium) {
    Button* button = buyButton.get();
    if (ownedCoins < coins) {
        if (button) button->interactable = false;
        if (pricetext) pricetext->color = k_CannotAfford;
    } else if (pricetext) {
        // Written on every call, so a price that was red goes back to black once the balance
        // covers it. A balance equal to the price is enough.
        pricetext->color = k_CanAfford;
    }
    if (ownedPremium < premium) {
        if (button) button->interactable = false;
        if (premiumText) premiumText->color = k_CannotAfford;
    } else if (premiumText) {
        premiumText->color = k_CanAfford;
    }
}

void ShopItemListItem::ShowOwned() {
    Button* button = buyButton.get();
    // Without a button the whole method is skipped, price colours included.
    if (!button) return;
    button->interactable = false;
    if (pricetext) pricetext->color = k_Paid;
    if (premiumText) premiumText->color = k_Paid;
    if (Image* picture = button->GetComponent<Image>()) picture->sprite = disabledButtonSprite;
    if (Text* label = buyButtonLabel()) label->text = "Owned";
}

Text* ShopItemListItem::buyButtonLabel() const {
    Button* button = buyButton.get();
    // The child count is tested first because GetChild(0) needs a child to return. The result can
    // still be null when that child carries no Text.
    if (!button || button->transform().childCount() == 0) return nullptr;
    return button->transform().GetChild(0)->sceneObject().GetComponent<Text>();
}

void ShopItemListItem::DescribeFields(FieldList<ShopItemListItem>& f) {
    f.Inherit<Behaviour>();
    f.Add("icon", &ShopItemListItem::icon);
    f.Add("nameText", &ShopItemListItem::nameText);
    f.Add("pricetext", &ShopItemListItem::pricetext);
    f.Add("premiumText", &ShopItemListItem::premiumText);
    f.Add("buyButton", &ShopItemListItem::buyButton);
    f.Add("countText", &ShopItemListItem::countText);
    f.Add("buyButtonSprite", &ShopItemListItem::buyButtonSprite);
    f.Add("disabledButtonSprite", &ShopItemListItem::disabledButtonSprite);
}

RUNNER_REGISTER_TYPE(ShopItemListItem)

}  // namespace game
