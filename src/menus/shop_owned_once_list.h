// ShopOwnedOnceList: the base of the shop's tabs whose items are bought once
// and kept (characters, themes). One entry per item of the tab's catalogue
// with its prices; an owned item shows "Owned" on a disabled button. Buying
// pays both prices, records the item in the profile and saves; the entries
// stay and the bought one turns "Owned" in place.
//
// A tab says what its catalogue holds (Keys, Find) and how the profile owns
// and records an item (Owns, Grant).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menus/shop_list.h"

namespace platform {
class Asset;
}

namespace game {

class ShopOwnedOnceList : public ShopList {
public:
    void Populate() override;
    // Pays for the item under catalogue key `key` and records it; saves.
    // True when the purchase went through (never for an owned item).
    bool Buy(const std::string& key);

protected:
    // What an entry shows of an item and what it costs.
    struct Item {
        std::string name;  // as the profile records it
        int cost = 0, premiumCost = 0;
        platform::Asset* icon = nullptr;
    };
    // The catalogue's keys in the order the entries are asked for; empty before it is loaded.
    virtual std::vector<std::string> Keys() const = 0;
    // The item under `key`; none when the catalogue has no such item.
    virtual std::optional<Item> Find(const std::string& key) const = 0;
    virtual bool Owns(const PlayerData& data, const std::string& name) const = 0;
    virtual void Grant(PlayerData& data, const std::string& name) const = 0;
    // The warning logged when an entry's template cannot be made ({0}: its address).
    virtual const char* LoadWarning() const = 0;

private:
    void RefreshButton(ShopItemListItem& entry, const std::string& key);
};

}  // namespace game
