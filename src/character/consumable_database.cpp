#include "character/consumable_database.h"

#include <string>

#include "platform/core/log.h"

using namespace platform;

namespace game {

std::unique_ptr<std::map<ConsumableType, Ref<Consumable>>> ConsumableDatabase::s_ConsumablesDict;

void ConsumableDatabase::Load() {
    if (s_ConsumablesDict) return;
    s_ConsumablesDict = std::make_unique<std::map<ConsumableType, Ref<Consumable>>>();
    for (const Ref<Consumable>& c : consumbales) {
        if (!c) continue;
        if (!s_ConsumablesDict->emplace(c->GetConsumableType(), c).second)
            Log::Error("[character] Two power-up templates of one kind: " + c->name() + " is skipped.");
    }
}

Consumable* ConsumableDatabase::GetConsumbale(ConsumableType type) {
    if (!s_ConsumablesDict) return nullptr;
    auto it = s_ConsumablesDict->find(type);
    return it == s_ConsumablesDict->end() ? nullptr : it->second.get();
}

void ConsumableDatabase::Unload() { s_ConsumablesDict.reset(); }

RUNNER_REGISTER_TYPE(ConsumableDatabase)

}  // namespace game
