#include "character/consumable_database.h"

#include <map>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/runtime/engine.h"

using namespace platform;

namespace game {

namespace {

// The map from kind to template, owned by the running engine: it points at
// that engine's templates and must not outlive them.
class ConsumableCatalogue final : public EngineSystem {
public:
    std::unique_ptr<std::map<ConsumableType, Ref<Consumable>>> m_ConsumablesDict;
};

// The catalogue when an engine runs and has one; readers never create it.
ConsumableCatalogue* ExistingConsumables() {
    return Engine::Exists() ? Engine::Get().FindSystem<ConsumableCatalogue>() : nullptr;
}

}  // namespace

void ConsumableDatabase::Load() {
    auto& dict = Engine::Get().System<ConsumableCatalogue>().m_ConsumablesDict;
    if (dict) return;
    dict = std::make_unique<std::map<ConsumableType, Ref<Consumable>>>();
    for (const Ref<Consumable>& c : consumbales) {
        if (!c) continue;
        if (!dict->emplace(c->GetConsumableType(), c).second)
            Log::Error("[character] Two power-up templates of one kind: " + c->name() + " is skipped.");
    }
}

Consumable* ConsumableDatabase::GetConsumbale(ConsumableType type) {
    ConsumableCatalogue* catalogue = ExistingConsumables();
    if (!catalogue || !catalogue->m_ConsumablesDict) return nullptr;
    auto it = catalogue->m_ConsumablesDict->find(type);
    return it == catalogue->m_ConsumablesDict->end() ? nullptr : it->second.get();
}

RUNNER_REGISTER_TYPE(ConsumableDatabase)

}  // namespace game
