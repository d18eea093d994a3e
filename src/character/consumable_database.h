// ConsumableDatabase: the data asset listing the power-up templates, one per
// kind, and the class-wide map from kind to template built from it once
// per running engine (the map dies with the engine whose templates it
// points at, so a new engine starts without one). The track places pickups from `consumbales`; the shop and
// the loadout look templates up by kind.
#pragma once

#include <vector>

#include "character/consumable.h"
#include "platform/assets/assets.h"

namespace game {

class ConsumableDatabase : public platform::Asset {
public:
    // The power-up templates, one per kind.
    // Spelt so on purpose: content files use this name (DEVELOPING.md).
    std::vector<platform::Ref<Consumable>> consumbales;

    // Builds the class-wide map from this asset's templates; does nothing
    // once a map exists (game manager start-up, the shop). A second template
    // of one kind is logged as an error and skipped.
    void Load();
    // The template of `type`, or null (no such template, or Load has not run).
    // Spelt so on purpose: the game's own name (DEVELOPING.md).
    static Consumable* GetConsumbale(ConsumableType type);

    static void DescribeFields(platform::FieldList<ConsumableDatabase>& f) {
        f.Inherit<platform::Asset>();
        f.Add("consumbales", &ConsumableDatabase::consumbales);
    }
};

}  // namespace game
