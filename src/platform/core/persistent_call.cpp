/*
 * Turns a target object and an operation name from content into a call on one of the object's
 * components. Registration fills a map keyed by type and name; Resolve walks the components,
 * asking FindInvokable first and then that map. IsResolvable and Invoke both resolve afresh and
 * cache nothing, so an operation must be registered before the lookup that needs it.
 */
#include "platform/core/persistent_call.h"

#include <map>
#include <utility>

#include "platform/core/log.h"

namespace platform {

namespace {
struct WithArgument {
    PersistentArgument argument;
    PersistentInvoker call;
};
// Built on first use, because registrations run from static initializers in other source files, in
// no fixed order.
std::map<std::pair<std::type_index, std::string>, WithArgument, std::less<>>& Registry() {
    static std::map<std::pair<std::type_index, std::string>, WithArgument, std::less<>> r;
    return r;
}

// The first component of `object` that registered `method`, with how to call it.
struct Resolved {
    Behaviour* behaviour = nullptr;
    void (*plain)(Behaviour&) = nullptr;
    PersistentInvoker withArgument = nullptr;
};
// Component order counts before kind: if the first component registered "Open" with an argument
// and the second without, the first gets the call. Within one component the plain form wins.
Resolved Resolve(const SceneObject& object, const std::string& method) {
    for (auto& c : object.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        std::type_index type(typeid(*b));
        if (auto plain = FindInvokable(type, method)) return {b, plain, nullptr};
        auto it = Registry().find(std::make_pair(type, method));
        if (it != Registry().end()) return {b, nullptr, it->second.call};
    }
    return {};
}
}  // namespace

void PersistentCall::DescribeFields(FieldList<PersistentCall>& f) {
    f.Add("target", &PersistentCall::target);
    f.Add("method", &PersistentCall::method);
    f.Add("intArgument", &PersistentCall::intArgument);
    f.Add("floatArgument", &PersistentCall::floatArgument);
    f.Add("boolArgument", &PersistentCall::boolArgument);
    f.Add("stringArgument", &PersistentCall::stringArgument);
}

void RegisterPersistentInvokable(std::type_index type, std::string name, PersistentArgument argument,
                                 PersistentInvoker call) {
    // Registering the same type and name again replaces the earlier entry.
    Registry()[std::make_pair(type, std::move(name))] = WithArgument{argument, call};
}

bool PersistentCall::IsResolvable() const {
    SceneObject* object = target.get();
    return object && Resolve(*object, method).behaviour;
}

bool PersistentCall::Invoke(std::string_view context) const {
    SceneObject* object = target.get();
    if (!object) {
        Log::Error("[ui] " + std::string(context) + ": the target of \"" + method + "\" no longer exists.");
        return false;
    }
    Resolved r = Resolve(*object, method);
    if (!r.behaviour) {
        Log::Error("[ui] " + std::string(context) + ": no component of " + object->name() + " has an operation \"" +
                   method + "\".");
        return false;
    }
    // Without a plain match the call came from the map, and its invoker picks its argument field
    // from *this.
    if (r.plain)
        r.plain(*r.behaviour);
    else
        r.withArgument(*r.behaviour, *this);
    return true;
}

}  // namespace platform
