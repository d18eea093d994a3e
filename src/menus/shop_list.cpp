/*
 * Runs the life of a shop tab's entries: request, arrival, refresh and release. AddEntry starts a
 * load and remembers the current m_Generation; the completion callback compares it with the list's
 * number and either attaches and fills the entry or gives it back. ClearEntries and Close raise
 * that number, which makes outstanding requests stale. A derived Populate therefore has to call
 * ClearEntries before its first AddEntry, or its own new entries would be turned away.
 */
#include "menus/shop_list.h"

#include <algorithm>

#include "menus/reward_effects.h"
#include "menus/shop_item_list_item.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

void ShopList::Open() {
    Populate();
    sceneObject().SetActive(true);
}

void ShopList::Close() {
    sceneObject().SetActive(false);
    m_RefreshCallback.Clear();
    // Requests still under way now carry an older number and are dropped on arrival, so a hidden
    // list gains no entries.
    ++m_Generation;
}

void ShopList::ClearEntries() {
    m_RefreshCallback.Clear();
    ++m_Generation;
    m_Ordered.clear();
    RectTransform* root = listRoot.get();
    if (!root) return;
    Transform& t = root->transform();
    // Counts down from the last child, so the indices still to visit stay valid if a release
    // removes the child from the list.
    for (int i = t.childCount() - 1; i >= 0; --i) Assets::ReleaseOrDestroy(&t.GetChild(i)->sceneObject());
}

void ShopList::AddEntry(const std::string& warning, Fill fill, const AssetReference* templ, int order) {
    const AssetReference& reference = templ ? *templ : prefabItem;
    // Example: requested at generation 4, then Close raises it to 5; on arrival 5 != 4, and the
    // instance is released unseen.
    const std::uint32_t generation = m_Generation;
    ++m_Pending;
    auto op = Assets::InstantiateAsync(reference);
    // The list itself may be gone when the load completes, so the callback holds a Ref, not
    // `this`.
    Ref<ShopList> self(this);
    const std::string address = reference.address;
    op.OnCompleted([self, generation, warning, address, fill, order](const AsyncOp<Ref<SceneObject>>& done) {
        SceneObject* entry = done.Succeeded() ? done.Result().get() : nullptr;
        ShopList* list = self.get();
        // Counted down before the stale check, because dropped and failed loads also have to end
        // isLoading.
        if (list) --list->m_Pending;
        if (!list || list->m_Generation != generation || !list->listRoot) {
            if (entry) Assets::ReleaseInstance(entry);
            return;
        }
        ShopItemListItem* item = entry ? entry->GetComponent<ShopItemListItem>() : nullptr;
        if (!item) {
            // Works on a copy, since the captured warning is const here. Only the first {0} is
            // replaced, and a text without one is logged as it is.
            std::string text = warning;
            const auto at = text.find("{0}");
            if (at != std::string::npos) text.replace(at, 3, address);
            Log::Warning("[menus] " + text);
            if (entry) Assets::ReleaseInstance(entry);
            return;
        }
        entry->transform().SetParent(&list->listRoot->transform(), false);
        // Needs the entry to be a child of listRoot already, as it sets sibling positions there.
        if (order >= 0) list->PlaceInOrder(*entry, order);
        fill(*item);
    });
}

void ShopList::PlaceInOrder(SceneObject& entry, int order) {
    m_Ordered.emplace_back(order, Ref<SceneObject>(&entry));
    // The stable sort leaves entries with equal order in the sequence they arrived.
    std::stable_sort(m_Ordered.begin(), m_Ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Entries arriving with orders 2, 0, 1 end at sibling positions 2, 0, 1 whatever the loading
    // sequence. The index advances only for entries that still exist, so a vanished one leaves no
    // gap.
    int index = 0;
    for (const auto& [o, placed] : m_Ordered)
        if (SceneObject* p = placed.get()) p->transform().SetSiblingIndex(index++);
}

void ShopList::AddRefresh(std::function<void()> handler) {
    m_RefreshCallback.Subscribe(handler);
    // Subscribing alone would leave the entry unevaluated until the next Refresh.
    handler();
}

PlayerData* ShopList::Profile() { return PlayerData::instance(); }

void ShopList::Celebrate(ShopItemListItem* entry) {
    if (!entry) return;
    auto* rt = entry->sceneObject().GetComponent<RectTransform>();
    RewardEffects* effects = rt ? RewardEffects::For(*rt) : nullptr;
    if (!effects) return;
    // The picture and the button swell, not the card: the card fills the list's
    // width, and its mask would cut a swollen card's edges.
    if (Image* icon = entry->icon.get()) effects->Swell(icon->transform());
    if (Button* buy = entry->buyButton.get()) effects->Swell(buy->transform());
}

void ShopList::DescribeFields(FieldList<ShopList>& f) {
    f.Inherit<Behaviour>();
    f.Add("prefabItem", &ShopList::prefabItem);
    f.Add("listRoot", &ShopList::listRoot);
}

}  // namespace game
