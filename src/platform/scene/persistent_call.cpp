#include "platform/scene/persistent_call.h"

#include <typeindex>

#include "platform/core/log.h"

namespace platform {

namespace {

// The first component of `object` whose registered type declares `method`.
struct ResolvedCall {
    Behaviour* behaviour = nullptr;
    const OperationInfo* operation = nullptr;
};
ResolvedCall ResolveCall(const SceneObject& object, std::string_view method) {
    for (auto& c : object.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*b)));
        if (const OperationInfo* op = type ? type->FindOperation(method) : nullptr) return {b, op};
    }
    return {};
}

// "Canvas, LoadoutState": the registered types of the object's components, for messages.
std::string ComponentTypes(const SceneObject& object) {
    std::string out;
    for (auto& c : object.components()) {
        if (!out.empty()) out += ", ";
        out += TypeRegistry::NameOf(*c);
    }
    return out.empty() ? std::string("none") : out;
}

}  // namespace

void PersistentCall::DescribeFields(FieldList<PersistentCall>& f) {
    f.Add("target", &PersistentCall::target);
    f.Add("method", &PersistentCall::method);
    f.Add("intArgument", &PersistentCall::intArgument).Range(INT32_MIN, INT32_MAX);
    f.Add("floatArgument", &PersistentCall::floatArgument).Range(-1e9, 1e9);
    f.Add("boolArgument", &PersistentCall::boolArgument);
    f.Add("stringArgument", &PersistentCall::stringArgument);
}

bool PersistentCall::IsResolvable() const {
    SceneObject* object = target.get();
    return object && ResolveCall(*object, method).behaviour;
}

bool PersistentCall::Invoke(std::string_view context) const {
    SceneObject* object = target.get();
    if (!object) {
        Log::Error("[ui] " + std::string(context) + ": the target of \"" + method + "\" no longer exists.");
        return false;
    }
    ResolvedCall r = ResolveCall(*object, method);
    if (!r.behaviour) {
        Log::Error("[ui] " + std::string(context) + ": no component of " + object->name() + " has an operation \"" +
                   method + "\" (its components: " + ComponentTypes(*object) + ").");
        return false;
    }
    OperationArguments arguments;
    arguments.intArgument = intArgument;
    arguments.floatArgument = floatArgument;
    arguments.boolArgument = boolArgument;
    arguments.stringArgument = stringArgument;
    r.operation->call(*r.behaviour, arguments);
    return true;
}

}  // namespace platform
