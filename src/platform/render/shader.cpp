/*
 * Gives property names small integer ids from one process-wide table, and passes global values on
 * to the running engine's RenderingSystem, which holds them by id. Floats, colours and vectors
 * share one Color slot per id, so the last setter wins whatever its type, and a getter falls back
 * to zeros when FindGlobal returns null.
 */
#include "platform/render/shader.h"

#include <unordered_map>
#include <vector>

#include "platform/render/rendering_system.h"

namespace platform {

namespace {
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};  // index 0 is never handed out
};
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyNames& n = Names();
    std::string key(name);
    auto it = n.ids.find(key);
    if (it != n.ids.end()) return it->second;
    // The id is the index the name is about to take, so the size is read before the push; the
    // first name gets 1.
    int id = static_cast<int>(n.names.size());
    n.names.push_back(key);
    n.ids.emplace(std::move(key), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    const PropertyNames& n = Names();
    if (id <= 0 || static_cast<std::size_t>(id) >= n.names.size()) return n.names[0];
    return n.names[id];
}

void Shader::SetGlobalFloat(int id, float value) { RenderingSystem::Get().GlobalSlot(id) = {value, 0, 0, 0}; }
float Shader::GetGlobalFloat(int id) {
    const Color* c = RenderingSystem::Get().FindGlobal(id);
    return c ? c->r : 0.0f;
}
void Shader::SetGlobalColor(int id, Color value) { RenderingSystem::Get().GlobalSlot(id) = value; }
Color Shader::GetGlobalColor(int id) {
    const Color* c = RenderingSystem::Get().FindGlobal(id);
    return c ? *c : Color::Clear();
}
void Shader::SetGlobalVector(int id, Vec3 value) {
    RenderingSystem::Get().GlobalSlot(id) = {value.x, value.y, value.z, 0};
}
Vec3 Shader::GetGlobalVector(int id) {
    const Color* c = RenderingSystem::Get().FindGlobal(id);
    return c ? Vec3{c->r, c->g, c->b} : Vec3{};
}

}  // namespace platform
