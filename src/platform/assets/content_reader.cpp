/*
 * Turns parsed JSON into detached object trees and data assets, using the fields that registered
 * types declare. Objects are read in two passes: BuildObject creates the tree and attaches the
 * components, queuing each component's JSON in Impl::pending, and ResolvePending then fills in the
 * fields, when any object a reference may name already exists. A data asset has no tree, so
 * ReadAsset reads its fields directly and then lets the asset check itself through OnLoaded.
 * Failures pass up as false or null while ContentReader::Fail keeps the message, and the
 * half-built result is destroyed on the way out. The JSON must stay alive and unchanged for the
 * whole call, because queued entries point into it.
 */
#include "platform/assets/content_reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace platform {

using nlohmann::json;

namespace {
// Words a value's type for "expected ..., found ..." messages. The library keeps signed, unsigned
// and floating-point numbers as separate types, and all of them reach the default case.
std::string Describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "a number";
    }
}

// Numbers a float can hold (1e39 would become infinity).
bool IsFloat(const json& v) {
    if (!v.is_number()) return false;
    // The comparison is made in double, before any narrowing, so an oversized value is still
    // visible as such.
    const double d = v.get<double>();
    return d >= -FLT_MAX && d <= FLT_MAX;
}

// Reads an array of minCount to maxCount numbers into `out`, which must have room for maxCount.
// `count` tells the caller which form was written, such as 3 or 4 for a colour without or with
// alpha. On failure `out` may be partly overwritten, so callers use it only after true.
bool ReadFloats(const json& v, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& count) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    count = v.size();
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!IsFloat(v[i])) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// The value of a JSON number, also for integers beyond 64 bits' double precision.
double NumberOf(const json& v) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values.
    // Read as signed, 18446744073709551615 would turn into -1 and could pass a range check.
    if (v.is_number_unsigned()) return static_cast<double>(v.get<std::uint64_t>());
    if (v.is_number_integer()) return static_cast<double>(v.get<std::int64_t>());
    return v.get<double>();
}

// Formats a limit for an error message. 2147483647 stays "2147483647", where %.9g would give
// 2.14748365e+09, while FLT_MAX is above 1e18 and takes the short form. The 1e18 bound also keeps
// the whole-number form to 18 digits and a sign, well inside the buffer.
std::string FormatNumber(double d) {
    char buffer[48];
    if (d == std::floor(d) && std::fabs(d) < 1e18)
        std::snprintf(buffer, sizeof buffer, "%.0f", d);  // whole numbers as written in content
    else
        std::snprintf(buffer, sizeof buffer, "%.9g", d);
    return buffer;
}

// The values a field of `kind` (stored in `size` bytes for enums) accepts:
// its declared range inside the stored type's own limits.
void LimitsOf(FieldKind kind, std::size_t size, const FieldInfo* info, double& lo, double& hi) {
    switch (kind) {
        case FieldKind::Float:
            lo = -FLT_MAX;
            hi = FLT_MAX;
            break;
        case FieldKind::Enum:
            // Enums are limited as signed integers of their stored size, so one byte accepts -128
            // to 127. Sizes other than 1, 2 and 8 count as 32 bits, which matches the final branch
            // of the Enum case in ReadValue.
            lo = size == 1 ? INT8_MIN : size == 2 ? INT16_MIN : size == 8 ? static_cast<double>(INT64_MIN) : INT32_MIN;
            hi = size == 1 ? INT8_MAX : size == 2 ? INT16_MAX : size == 8 ? static_cast<double>(INT64_MAX) : INT32_MAX;
            break;
        default:
            lo = INT32_MIN;
            hi = INT32_MAX;
    }
    // A declared range can only narrow the limits. A range of 0 to 300 on a one-byte enum ends up
    // as 0 to 127, so the later cast cannot wrap.
    if (info && info->hasRange) {
        lo = std::max(lo, info->min);
        hi = std::min(hi, info->max);
    }
}

// Parses "#rrggbb" or "#rrggbbaa" in either letter case. `c` is assigned only once the whole
// string has proved valid.
bool ParseHexColor(const std::string& s, Color& c) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form is opaque.
    unsigned vals[4] = {0, 0, 0, 255};
    // Seven characters give three pairs and nine give four. For "#ff8000" the pairs are 255, 128
    // and 0, which become about 1, 0.502 and 0.
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned v = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = s[1 + i * 2 + k];
            // Moves the first digit up before the second is added: "80" gives 8, then 8 * 16 + 0 =
            // 128.
            v <<= 4;
            if (ch >= '0' && ch <= '9') v |= ch - '0';
            else if (ch >= 'a' && ch <= 'f') v |= ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F') v |= ch - 'A' + 10;
            else return false;
        }
        vals[i] = v;
    }
    c = {vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f};
    return true;
}
}  // namespace

// The fields of one component, waiting for the second pass. `target` belongs to the object it is
// attached to and `node` points into the caller's JSON, so both must outlive ResolvePending. If
// building fails, the targets may already be destroyed and the queue must not be run.
struct ContentReader::Pending {
    void* target;
    const std::vector<FieldInfo>* fields;
    const json* node;
    std::string where;
    std::string typeName;
    // True when "enabled" was already consumed as the engine's flag, so the second pass has to
    // skip that key.
    bool isBehaviour = false;
};

// Working state of a single read call. It lives on the stack of the Read function that uses it, so
// its raw pointers do not outlast the tree being built.
struct ContentReader::Impl {
    explicit Impl(ContentReader& r) : reader(r) {}
    ContentReader& reader;
    bool sceneMode = false;
    // Where "/..." paths start. The pointers are not owned, and ReadAsset leaves the list empty,
    // so no path resolves inside a data asset.
    std::vector<SceneObject*> roots;
    std::vector<Pending> pending;

    // Always returns false, so a caller can report and give up in one statement.
    bool Fail(const std::string& where, const std::string& what) {
        reader.Fail(where, what);
        return false;
    }

    // Finds the object a path names, or null. The path must start with '/', which ReadRef has
    // checked, because the first character is dropped unseen.
    SceneObject* ResolvePath(const std::string& path) const {
        // "/" or "" is the root of a template; "/A/B" walks names below it.
        std::string rest = path.substr(1);
        if (!sceneMode) {
            if (roots.empty()) return nullptr;
            if (rest.empty()) return roots.front();
            Transform* t = roots.front()->transform().Find(rest);
            return t ? &t->sceneObject() : nullptr;
        }
        // In a scene the first name picks the root: "/Car/Wheel" splits into the root "Car" and
        // the path "Wheel" below it. Without a second slash the head is the whole rest, and the
        // root itself is the answer.
        std::size_t slash = rest.find('/');
        std::string head = rest.substr(0, slash);
        for (SceneObject* r : roots) {
            if (r->name() != head) continue;
            if (slash == std::string::npos) return r;
            // Roots may share a name, so when this one has no such child the search goes on with
            // the next.
            if (Transform* t = r->transform().Find(rest.substr(slash + 1))) return &t->sceneObject();
        }
        return nullptr;
    }

    // Fills a reference field from null or an empty string (cleared), a path in the same file, or
    // an address. Paths need all objects to be in place, which is why component fields wait for
    // ResolvePending.
    bool ReadRef(const FieldType& type, void* field, const json& v, const std::string& where) {
        if (v.is_null()) return type.setRef(field, nullptr);
        if (!v.is_string()) return Fail(where, "expected a path or an address, found " + Describe(v));
        std::string s = v.get<std::string>();
        if (s.empty()) return type.setRef(field, nullptr);
        SceneObject* object = nullptr;
        if (s[0] == '/') {
            object = ResolvePath(s);
            if (!object) return Fail(where, "no object at path \"" + s + "\"");
        } else if (type.refTarget == RefTarget::Asset) {
            // Checked before loading so that a misspelt address and an asset that exists but fails
            // to load give different errors.
            if (!Assets::Exists(s)) return Fail(where, "unknown address \"" + s + "\"");
            Asset* a = Assets::GetAsset(s);
            if (!a) return Fail(where, "asset \"" + s + "\" failed to load");
            if (!type.setRef(field, a)) return Fail(where, "asset \"" + s + "\" is not of the field's type");
            return true;
        } else {
            if (!Assets::Exists(s)) return Fail(where, "unknown address \"" + s + "\"");
            // The field will refer to the stored template itself, not to a copy. The cast is
            // needed because GetTemplate hands out a const object.
            object = const_cast<SceneObject*>(Assets::GetTemplate(s));
            if (!object) return Fail(where, "template \"" + s + "\" failed to load");
        }
        // `object` is not null from here on; what is left is to pick the part of it that the field
        // refers to.
        switch (type.refTarget) {
            case RefTarget::SceneObject:
                type.setRef(field, object);
                return true;
            case RefTarget::Transform:
                type.setRef(field, &object->transform());
                return true;
            case RefTarget::Component:
                // setRef refuses a component of the wrong type, so trying them in order stops at
                // the first one that fits.
                for (auto& c : object->components())
                    if (type.setRef(field, c.get())) return true;
                return Fail(where, "no component of the field's type on \"" + s + "\"");
            case RefTarget::Asset:
                // Only a path gets here, since the address of an asset was dealt with above.
                return Fail(where, "a path cannot name an asset");
        }
        return false;
    }

    // A number outside the field's range (or its type's) is an error naming it.
    bool CheckRange(const FieldType& type, const FieldInfo* info, const json& v, const std::string& where) {
        double lo = 0, hi = 0;
        LimitsOf(type.kind, type.enumSize, info, lo, hi);
        const double value = NumberOf(v);
        if (value >= lo && value <= hi) return true;
        // For an integer field "lanes" with the range 0 to 10, a 12 reports "value 12 is outside
        // the range 0 to 10 of lanes".
        return Fail(where, "value " + v.dump() + " is outside the range " + FormatNumber(lo) + " to " +
                               FormatNumber(hi) + (info ? " of " + info->name : std::string()));
    }

    // Reads one value into `field`; `info` is the declared field (its range
    // also holds for the elements of a vector), null for values without one.
    bool ReadValue(const FieldType& type, void* field, const json& v, const std::string& where,
                   const FieldInfo* info) {
        // Scratch space for the vector, rotation and colour cases; four is the largest count they
        // ask of ReadFloats.
        float f[4];
        std::size_t n = 0;
        switch (type.kind) {
            case FieldKind::Int:
                // A number written with a decimal point, such as 3.0, is parsed as floating point
                // and refused here.
                if (!v.is_number_integer()) return Fail(where, "expected an integer, found " + Describe(v));
                // Must come before the conversion below: 4294967297 would otherwise narrow to 1
                // and be stored without an error.
                if (!CheckRange(type, info, v, where)) return false;
                *static_cast<int*>(field) = static_cast<int>(v.get<long long>());
                return true;
            case FieldKind::Enum: {
                if (!v.is_number_integer()) return Fail(where, "expected an integer, found " + Describe(v));
                if (!CheckRange(type, info, v, where)) return false;
                long long value = v.get<long long>();
                // The write has to match the enum's stored size exactly, because a wider one would
                // overwrite the members next to it.
                if (type.enumSize == 1) *static_cast<std::int8_t*>(field) = static_cast<std::int8_t>(value);
                else if (type.enumSize == 2) *static_cast<std::int16_t*>(field) = static_cast<std::int16_t>(value);
                else if (type.enumSize == 8) *static_cast<std::int64_t*>(field) = value;
                else *static_cast<std::int32_t*>(field) = static_cast<std::int32_t>(value);
                return true;
            }
            case FieldKind::Float:
                if (!v.is_number()) return Fail(where, "expected a number, found " + Describe(v));
                if (!CheckRange(type, info, v, where)) return false;
                *static_cast<float*>(field) = v.get<float>();
                return true;
            case FieldKind::Bool:
                if (!v.is_boolean()) return Fail(where, "expected true or false, found " + Describe(v));
                *static_cast<bool*>(field) = v.get<bool>();
                return true;
            case FieldKind::String:
                if (!v.is_string()) return Fail(where, "expected a string, found " + Describe(v));
                *static_cast<std::string*>(field) = v.get<std::string>();
                return true;
            case FieldKind::Vec2:
                if (!ReadFloats(v, f, 2, 2, n)) return Fail(where, "expected [x, y]");
                *static_cast<Vec2*>(field) = {f[0], f[1]};
                return true;
            case FieldKind::Vec3:
                if (!ReadFloats(v, f, 3, 3, n)) return Fail(where, "expected [x, y, z]");
                *static_cast<Vec3*>(field) = {f[0], f[1], f[2]};
                return true;
            case FieldKind::Quat:
                // The number of elements decides the meaning: three are Euler angles, four are
                // quaternion components, normalised so that content need not supply a unit length.
                if (!ReadFloats(v, f, 3, 4, n)) return Fail(where, "expected Euler angles [x, y, z] or [x, y, z, w]");
                *static_cast<Quat*>(field) = n == 3 ? Quat::Euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]}.Normalized();
                return true;
            case FieldKind::Color: {
                Color c;
                if (v.is_string()) {
                    if (!ParseHexColor(v.get<std::string>(), c)) return Fail(where, "expected a colour \"#rrggbb\"");
                } else {
                    if (!ReadFloats(v, f, 3, 4, n)) return Fail(where, "expected a colour [r, g, b, a]");
                    // Array components are stored as written, without clamping to 0 to 1, and a
                    // missing alpha means opaque.
                    c = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
                }
                *static_cast<Color*>(field) = c;
                return true;
            }
            case FieldKind::AssetRef: {
                auto* ref = static_cast<AssetReference*>(field);
                if (v.is_null()) {
                    ref->address.clear();
                    return true;
                }
                if (!v.is_string()) return Fail(where, "expected an address, found " + Describe(v));
                std::string address = v.get<std::string>();
                // Only the index is consulted and nothing is loaded. An empty address is accepted
                // and leaves the reference unset.
                if (!address.empty() && !Assets::Exists(address))
                    return Fail(where, "unknown address \"" + address + "\"");
                ref->address = address;
                return true;
            }
            case FieldKind::Ref:
                return ReadRef(type, field, v, where);
            case FieldKind::Struct:
                if (!v.is_object()) return Fail(where, "expected an object, found " + Describe(v));
                // The skip list is empty, so within a struct each key has to be a declared field.
                // Nested values extend `where`, which lets an error point at the exact element.
                return ReadFields(*type.structFields(), field, v, where, type.typeName, {});
            case FieldKind::Array: {
                if (!v.is_array()) return Fail(where, "expected an array, found " + Describe(v));
                // Sized before any element is read, so the addresses from arrayAt are not moved by
                // later growth. The same `info` goes down to the elements, which applies the
                // declared range to each number in the list.
                type.arrayResize(field, v.size());
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (!ReadValue(*type.element, type.arrayAt(field, i), v[i], where + "/" + std::to_string(i), info))
                        return false;
                return true;
            }
        }
        return Fail(where, "unsupported field type");
    }

    // Reads every key of `node` (except `skip`) into the declared field of that name.
    bool ReadFields(const std::vector<FieldInfo>& fields, void* target, const json& node, const std::string& where,
                    const std::string& typeName, std::initializer_list<const char*> skip) {
        // Walks the JSON keys rather than the declared fields. A field the content does not
        // mention keeps the value it had, from its constructor or from the copied template, and a
        // misspelt key is caught instead of being ignored.
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool skipped = false;
            for (const char* s : skip)
                if (it.key() == s) skipped = true;
            if (skipped) continue;
            const FieldInfo* info = nullptr;
            for (const FieldInfo& fi : fields)
                if (fi.name == it.key()) info = &fi;
            if (!info) return Fail(where + " (" + typeName + ")", "unknown field \"" + it.key() + "\"");
            // access turns the target object into the address of this field. Reading stops at the
            // first error, with earlier fields already written, so the caller has to discard the
            // target.
            if (!ReadValue(*info->type, info->access(target), it.value(), where + "/" + it.key(), info)) return false;
        }
        return true;
    }

    // Adds (or, with "override": true, rewrites) the components listed in `comps` on `obj`.
    bool ReadComponents(SceneObject* obj, const json& comps, const std::string& where) {
        // First pass for components: each entry is attached or found on `obj` and then queued.
        // Apart from a behaviour's enabled flag, no field is read here.
        if (!comps.is_array()) {
            Fail(where, "expected an array");
            return false;
        }
        for (std::size_t i = 0; i < comps.size(); ++i) {
            std::string cw = where + "/" + std::to_string(i);
            const json& c = comps[i];
            // The tests run in this order because indexing a const JSON object with a key it lacks
            // is not allowed.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Fail(cw, "a component needs a \"type\"");
                return false;
            }
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* info = TypeRegistry::Find(typeName);
            if (!info || !info->isComponent) {
                Fail(cw, "unknown component type \"" + typeName + "\"");
                return false;
            }
            Component* comp = nullptr;
            bool isOverride = c.contains("override") && c["override"].is_boolean() && c["override"].get<bool>();
            if (isOverride) {
                for (auto& existing : obj->components())
                    if (const Component& e = *existing; std::type_index(typeid(e)) == info->type) comp = existing.get();
                if (!comp) {
                    Fail(cw, "no " + typeName + " to override");
                    return false;
                }
            } else {
                // isComponent was checked above, which is what the static_cast relies on. The
                // object takes ownership, and `comp` stays as a plain pointer for the queue.
                std::unique_ptr<Object> made = info->create();
                comp = static_cast<Component*>(made.release());
                obj->AttachComponent(std::unique_ptr<Component>(comp));
            }
            // A behaviour's enabled flag is the engine's; other components
            // (colliders) may declare an "enabled" field of their own.
            auto* b = dynamic_cast<Behaviour*>(comp);
            if (b && c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) {
                    Fail(cw + "/enabled", "expected true or false");
                    return false;
                }
                b->SetEnabled(c["enabled"].get<bool>());
            }
            // Queued rather than read now, because a reference in these fields may name a sibling
            // or child that has not been built yet.
            pending.push_back({comp, info->fields, &c, cw, typeName, b != nullptr});
        }
        return true;
    }

    // Builds one object and, through recursion, its children. It starts from a template copy or an
    // empty object, then applies the object's own keys, components, overrides and children in that
    // order. Null means an error was recorded, and the partial tree is freed with its owning
    // pointer.
    std::unique_ptr<SceneObject> BuildObject(const json& j, const std::string& where, const std::string& defaultName,
                                             int depth = 0) {
        // The builder recurses once per level of "children": a file nested
        // thousands deep must be an error, not a stack overflow.
        if (depth >= ContentReader::k_MaxDepth) {
            Fail(where, "objects nested deeper than " + std::to_string(ContentReader::k_MaxDepth) + " levels");
            return nullptr;
        }
        if (!j.is_object()) {
            Fail(where, "expected an object, found " + Describe(j));
            return nullptr;
        }
        // The full set of accepted keys; a new key has to be added here as well as handled below,
        // or it is rejected as unknown.
        static const char* const known[] = {"name", "active", "layer", "position", "rotation", "scale",
                                            "template", "components", "children", "overrides"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (const char* k : known)
                if (it.key() == k) ok = true;
            if (!ok) {
                Fail(where, "unknown key \"" + it.key() + "\"");
                return nullptr;
            }
        }
        std::unique_ptr<SceneObject> obj;
        if (j.contains("template")) {
            if (!j["template"].is_string()) {
                Fail(where + "/template", "expected an address");
                return nullptr;
            }
            std::string address = j["template"].get<std::string>();
            if (!Assets::Exists(address)) {
                Fail(where + "/template", "unknown address \"" + address + "\"");
                return nullptr;
            }
            const SceneObject* t = Assets::GetTemplate(address);
            if (!t) {
                Fail(where + "/template", "template \"" + address + "\" failed to load");
                return nullptr;
            }
            // The keys that follow change this detached copy, so the stored template keeps its own
            // values for other users.
            obj = SceneGraph::Get().CloneDetached(*t);
        } else {
            // The default name applies only to an object made from nothing; a copy does not
            // receive it.
            obj = std::make_unique<SceneObject>(defaultName);
        }
        if (j.contains("name")) {
            if (!j["name"].is_string()) {
                Fail(where + "/name", "expected a string");
                return nullptr;
            }
            obj->SetName(j["name"].get<std::string>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) {
                Fail(where + "/active", "expected true or false");
                return nullptr;
            }
            obj->SetActive(j["active"].get<bool>());
        }
        if (j.contains("layer")) {
            const json& l = j["layer"];
            int layer = -1;
            // The range is tested on the full value before get<int>. 4294967304 is 2^32 + 8 and
            // could otherwise pass as layer 8. A number outside 0 to 31 leaves `layer` at -1 and
            // fails below.
            if (l.is_number_integer() && NumberOf(l) >= 0 && NumberOf(l) <= 31) layer = l.get<int>();
            else if (l.is_string()) layer = LayerMask::NameToLayer(l.get<std::string>());
            if (layer < 0 || layer > 31) {
                Fail(where + "/layer", "unknown layer " + l.dump());
                return nullptr;
            }
            obj->SetLayer(layer);
        }
        float f[4];
        std::size_t n = 0;
        if (j.contains("position")) {
            if (!ReadFloats(j["position"], f, 3, 3, n)) {
                Fail(where + "/position", "expected [x, y, z]");
                return nullptr;
            }
            obj->transform().SetLocalPosition({f[0], f[1], f[2]});
        }
        if (j.contains("rotation")) {
            // Only Euler angles are accepted here, unlike a Quat field of a component, which also
            // takes four numbers.
            if (!ReadFloats(j["rotation"], f, 3, 3, n)) {
                Fail(where + "/rotation", "expected Euler angles [x, y, z] in degrees");
                return nullptr;
            }
            obj->transform().SetLocalRotation(Quat::Euler(f[0], f[1], f[2]));
        }
        if (j.contains("scale")) {
            const json& s = j["scale"];
            // A single number scales all axes alike; anything else must be a list of three.
            if (IsFloat(s)) {
                obj->transform().SetLocalScale(s.get<float>());
            } else if (ReadFloats(s, f, 3, 3, n)) {
                obj->transform().SetLocalScale(Vec3{f[0], f[1], f[2]});
            } else {
                Fail(where + "/scale", "expected a number or [x, y, z]");
                return nullptr;
            }
        }
        if (j.contains("components") && !ReadComponents(obj.get(), j["components"], where + "/components"))
            return nullptr;
        // A copy of a template can rewrite components of its children:
        //   "overrides": [{"path": "Body", "components": [{"type": "X", "override": true, ...}]}]
        if (j.contains("overrides")) {
            const json& list = j["overrides"];
            // Overrides address children that came with the template, so they make no sense on an
            // object built from nothing.
            if (!list.is_array() || !j.contains("template")) {
                Fail(where + "/overrides", "overrides are an array, on a copy of a template");
                return nullptr;
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                std::string ow = where + "/overrides/" + std::to_string(i);
                const json& o = list[i];
                if (!o.is_object() || !o.contains("path") || !o["path"].is_string() || !o.contains("components")) {
                    Fail(ow, "an override needs a \"path\" and \"components\"");
                    return nullptr;
                }
                // Runs before "children" is read, so the path can reach what the template supplied
                // but not the children this object adds itself.
                Transform* child = obj->transform().Find(o["path"].get<std::string>());
                if (!child) {
                    Fail(ow + "/path", "no child \"" + o["path"].get<std::string>() + "\" in the template");
                    return nullptr;
                }
                if (!ReadComponents(&child->sceneObject(), o["components"], ow + "/components")) return nullptr;
            }
        }
        if (j.contains("children")) {
            const json& kids = j["children"];
            if (!kids.is_array()) {
                Fail(where + "/children", "expected an array");
                return nullptr;
            }
            for (std::size_t i = 0; i < kids.size(); ++i) {
                // A path grows with each level, as in "/template/children/2/children/0", and
                // `depth` grows with it to meet the nesting limit.
                auto child = BuildObject(kids[i], where + "/children/" + std::to_string(i), "Object", depth + 1);
                if (!child) return nullptr;
                // Listed children are added to those a template copy already has, each one only
                // after its own subtree is complete.
                SceneGraph::AttachDetachedChild(*obj, std::move(child));
            }
        }
        return obj;
    }

    // Second pass, run once all roots are built and listed in `roots`. "enabled" is skipped for
    // behaviours, whose flag is already set, but for other components it is read like any declared
    // field. Reading fields adds nothing to `pending`, so the loop's references stay valid.
    bool ResolvePending() {
        for (Pending& p : pending) {
            bool ok = p.isBehaviour ? ReadFields(*p.fields, p.target, *p.node, p.where, p.typeName,
                                                 {"type", "enabled", "override"})
                                    : ReadFields(*p.fields, p.target, *p.node, p.where, p.typeName, {"type", "override"});
            if (!ok) return false;
        }
        return true;
    }
};

ContentReader::ContentReader(std::string file) : m_File(std::move(file)) {}

void ContentReader::Fail(const std::string& where, const std::string& what) {
    if (!m_Error.empty()) return;  // keep the first, most precise error
    // A typical result is "coin.json: /template/components/0/speed: expected a number, found a
    // string". An empty `where` stands for the whole file and is shown as "/".
    m_Error = m_File + ": " + (where.empty() ? "/" : where) + ": " + what;
}

std::unique_ptr<SceneObject> ContentReader::ReadTemplate(const json& object, const std::string& defaultName) {
    Impl impl(*this);
    auto root = impl.BuildObject(object, "/template", defaultName);
    if (!root) return nullptr;
    // Must precede ResolvePending, since "/" and paths below it are looked up from this root.
    impl.roots.push_back(root.get());
    if (!impl.ResolvePending()) return nullptr;
    return root;
}

// Reads a scene as a whole or not at all: any error returns an empty list and destroys the roots
// built so far. An empty "objects" array also gives an empty list, so emptiness alone does not
// signal failure.
std::vector<std::unique_ptr<SceneObject>> ContentReader::ReadScene(const json& file) {
    Impl impl(*this);
    impl.sceneMode = true;
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
        Fail("", "a scene file is {\"objects\": [...]}");
        return {};
    }
    for (auto it = file.begin(); it != file.end(); ++it)
        if (it.key() != "objects") {
            Fail("", "unknown key \"" + it.key() + "\"");
            return {};
        }
    const json& objects = file["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto obj = impl.BuildObject(objects[i], "/objects/" + std::to_string(i), "Object");
        if (!obj) return {};
        // The plain pointer is taken before the move on the next line leaves `obj` null.
        impl.roots.push_back(obj.get());
        roots.push_back(std::move(obj));
    }
    // Waits until the last root exists, so the first object in the file can refer to the last.
    if (!impl.ResolvePending()) return {};
    return roots;
}

std::unique_ptr<Asset> ContentReader::ReadAsset(const json& asset, const std::string& address) {
    Impl impl(*this);
    if (!asset.is_object() || !asset.contains("type") || !asset["type"].is_string()) {
        Fail("/asset", "a data asset needs a \"type\"");
        return nullptr;
    }
    std::string typeName = asset["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(typeName);
    // Components are registered in the same registry, so their types have to be turned away here.
    if (!info || info->isComponent) {
        Fail("/asset", "unknown asset type \"" + typeName + "\"");
        return nullptr;
    }
    std::unique_ptr<Object> made = info->create();
    auto* raw = dynamic_cast<Asset*>(made.get());
    if (!raw) {
        Fail("/asset", "\"" + typeName + "\" is not an asset type");
        return nullptr;
    }
    // Ownership moves only after the cast has succeeded; on the failure path above, `made` still
    // frees the object.
    made.release();
    std::unique_ptr<Asset> result(raw);
    result->m_Address = address;
    if (!impl.ReadFields(*info->fields, raw, asset, "/asset", typeName, {"type"})) return nullptr;
    std::string why;
    // Called after all fields are read, so the asset can judge them together. A refusal without a
    // reason is reported as "invalid asset".
    if (!result->OnLoaded(why)) {
        Fail("/asset (" + typeName + ")", why.empty() ? "invalid asset" : why);
        return nullptr;
    }
    return result;
}

}  // namespace platform
