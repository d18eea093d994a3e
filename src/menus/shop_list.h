// ShopList: the base of the shop's four tabs (power-ups, characters,
// accessories, themes). Each is a component on its tab's panel; Populate
// rebuilds the entries under listRoot from the catalogues and the profile.
//
// Rules for users:
// - Entries are copies of prefabItem made through the asynchronous loader and
//   arrive on later frames; an entry that arrives after the list was rebuilt
//   or closed again goes straight back to the loader, so a list never shows
//   two sets of entries.
// - Each entry adds one handler to the refresh callback that re-evaluates its
//   button; the callback is cleared whenever the list is rebuilt or closed.
// - The buttons guard the purchases; a purchase the profile cannot pay for,
//   or of something already owned, is refused all the same.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {
class RectTransform;
}

namespace game {

class PlayerData;
class ShopItemListItem;

class ShopList : public platform::Behaviour {
public:
    // A multicast callback without arguments: one handler per loaded entry.
    using RefreshCallback = platform::Event<>;

    platform::AssetReference prefabItem;               // the list-entry template
    platform::Ref<platform::RectTransform> listRoot;   // the layout container of the entries

    // Rebuilds the entries, then shows the panel (a tab button).
    void Open();
    // Hides the panel and clears the refresh callback.
    void Close();
    // Re-evaluates every entry's button (counts, affordability, "Owned").
    void Refresh() { m_RefreshCallback.Raise(); }
    // Rebuilds the entries from the catalogues and the profile.
    virtual void Populate() = 0;

    // True while entries are still on their way (tests and the bot wait for it).
    bool isLoading() const { return m_Pending > 0; }

    static void DescribeFields(platform::FieldList<ShopList>& f);

protected:
    // Clears the refresh callback and releases the current entries.
    void ClearEntries();
    // Instantiates `templ` (prefabItem by default) for one entry. When it
    // arrives for the current build it is attached to listRoot and `fill`
    // runs on it; without a result `warning` (with the template's address in
    // place of {0}) is logged and the entry skipped. Entries go in order of
    // arrival, or by `order` when it is 0 or more (headers above their items).
    using Fill = std::function<void(ShopItemListItem&)>;
    void AddEntry(const std::string& warning, Fill fill, const platform::AssetReference* templ = nullptr,
                  int order = -1);
    // Adds `handler` to the refresh callback and runs it once now.
    void AddRefresh(std::function<void()> handler);
    // The profile the shop works on (null before the game made one).
    static PlayerData* Profile();
    // The bought entry's picture and button swell once (RewardEffects); null is ignored.
    static void Celebrate(ShopItemListItem* entry);

    RefreshCallback m_RefreshCallback;
    // Bumped by every rebuild and close: entries of an older build are stale.
    std::uint32_t m_Generation = 0;

private:
    // Puts `entry` among the ordered entries that have arrived, by `order`.
    void PlaceInOrder(platform::SceneObject& entry, int order);

    int m_Pending = 0;
    std::vector<std::pair<int, platform::Ref<platform::SceneObject>>> m_Ordered;
};

}  // namespace game
