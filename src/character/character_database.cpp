#include "character/character_database.h"

#include <memory>
#include <set>
#include <string>

#include "character/character.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace game {

namespace {

// The catalogue lives with the running engine, so a new engine (a test, a
// tool) starts from the not-loaded state instead of pointing at templates
// of an engine that is gone.
class CharacterCatalogue : public EngineSystem {
public:
    std::unique_ptr<CharacterDatabase::Dictionary> m_CharactersDict;
    bool m_Loaded = false;
};

CharacterCatalogue& Characters() { return Engine::Get().System<CharacterCatalogue>(); }

const char* const k_Label = "characters";

}  // namespace

Routine CharacterDatabase::LoadDatabase() {
    if (Characters().m_CharactersDict) co_return;
    Characters().m_CharactersDict = std::make_unique<Dictionary>();

    auto delivered = std::make_shared<std::set<std::string>>();
    auto op = Assets::LoadAssetsAsync<SceneObject>(k_Label, [delivered](SceneObject& root) {
        delivered->insert(root.name());
        Character* c = root.GetComponent<Character>();
        if (!c) return;
        Dictionary& dict = *Characters().m_CharactersDict;
        if (dict.count(c->characterName)) {
            Log::Error("[character] Duplicate character name " + c->characterName + " in " + root.name() +
                       "; keeping the first one.");
            return;
        }
        dict.emplace(c->characterName, Ref<Character>(c));
    });
    co_await op;
    if (!op.Succeeded()) {
        // Character templates are addressed by their own name.
        for (const std::string& address : Assets::AddressesWithLabel(k_Label))
            if (!delivered->count(address)) Log::Warning("Unable to load character " + address + ".");
    }
    Characters().m_Loaded = true;
}

Character* CharacterDatabase::GetCharacter(const std::string& type) {
    const Dictionary* dict = dictionary();
    if (!dict) return nullptr;
    auto it = dict->find(type);
    return it == dict->end() ? nullptr : it->second.get();
}

const CharacterDatabase::Dictionary* CharacterDatabase::dictionary() { return Characters().m_CharactersDict.get(); }

bool CharacterDatabase::loaded() { return Characters().m_Loaded; }

}  // namespace game
