// ShopItemListItem: one entry of a shop list (a power-up, character, theme or
// accessory), and the header above a character's accessories. Its fields are
// set on the entry's template; the shop lists fill them in.
//
// Rules: the buy button's first child holds its label text (it becomes
// "Owned" for an owned item); the premium price's parent is the premium block,
// shown or hidden as a whole; countText is shown by the power-up list only.
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace platform

namespace game {

class ShopItemListItem : public platform::Behaviour {
public:
    platform::Ref<platform::Image> icon;         // the item's picture
    platform::Ref<platform::Text> nameText;
    platform::Ref<platform::Text> pricetext;     // price in coins
    platform::Ref<platform::Text> premiumText;   // price in premium currency; its parent is the premium block
    platform::Ref<platform::Button> buyButton;   // first child: the label
    platform::Ref<platform::Text> countText;     // number owned (power-ups)
    platform::Ref<platform::Sprite> buyButtonSprite;       // the button of a buyable item
    platform::Ref<platform::Sprite> disabledButtonSprite;  // the button of an owned item

    // Shows the coin price and the premium price (the premium block is hidden
    // for a price of 0 or less).
    void ShowPrices(int coins, int premium);
    // Colours the prices red where the player cannot afford them (black
    // otherwise) and makes the buy button unusable when either price is too
    // high. Never makes the button usable again.
    void RefreshAffordability(int coins, int premium, int ownedCoins, int ownedPremium);
    // An owned item: unusable button with the disabled picture, labelled "Owned".
    void ShowOwned();
    // The text of the buy button's first child (null when it has none).
    platform::Text* buyButtonLabel() const;

    static void DescribeFields(platform::FieldList<ShopItemListItem>& f);
};

}  // namespace game
