// Field reflection and the registry of component and data-asset types.
//
// Each type that can appear in a content file declares its fields once:
//
//     class Coin : public Behaviour {
//     public:
//         bool isPremium = false;
//         static void DescribeFields(FieldList<Coin>& f) { f.Add("isPremium", &Coin::isPremium); }
//     };
//     RUNNER_REGISTER_TYPE(Coin)        // in coin.cpp
//
// A numeric field (int, float, enum, or a vector of them) declares the values
// it accepts in the same place, inclusive:
//
//         f.Add("cloudNumber", &ThemeData::cloudNumber).Range(0, 200);
//
// The content reader refuses any value outside it (an error naming the file,
// the path and the range), so a count, a length or a size from a file can
// never grow the game without bound or wrap around. Every numeric field of a
// registered type declares one (tests check).
//
// The same declaration lists the public operations that content calls by name
// (a button's bound calls, Behaviour::Invoke), with no argument or with one
// fixed int, float, bool or string argument that the content supplies:
//
//         f.Operation("StartGame", &LoadoutState::StartGame);
//         f.Operation("ChangeCharacter", &LoadoutState::ChangeCharacter);  // void (int)
//         f.Operation("Pause", [](GameState& s) { s.Pause(true); });       // a fixed call
//
// A derived type lists its base's fields and operations with
// `f.Inherit<Base>()`; an operation it declares under a base's name replaces
// the base's. Plain
// structs used as field values (a zone of a theme) declare DescribeFields the
// same way and need no registration. The loader reads fields by name from
// JSON, copying a template copies them, and references inside a copied tree
// are pointed into the copy. Members that are not declared keep their
// default value in copies (runtime state is never copied).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {

class SceneObject;
class Transform;
class Component;
class Asset;

// The address of an asset that is loaded only through the asynchronous loader.
struct AssetReference {
    std::string address;
    // True when an address is set (it was validated against the index at load).
    bool RuntimeKeyIsValid() const { return !address.empty(); }
    bool operator==(const AssetReference&) const = default;
};

enum class FieldKind {
    Int, Float, Bool, String, Vec2, Vec3, Quat, Color,
    Enum,          // stored as int
    Ref,           // Ref<T> to a scene object, transform, component or asset
    AssetRef,      // AssetReference
    Struct,        // a nested value with its own DescribeFields
    Array,         // std::vector of any of the above
};

// What a Ref field may point at; decides how the loader resolves it.
enum class RefTarget { SceneObject, Transform, Component, Asset };

struct TypeInfo;
struct FieldType;

// The kind of the one fixed argument an operation called from content takes.
enum class OperationArgument { None, Int, Float, Bool, String };

// The fixed arguments a caller offers; an operation reads the one of its kind.
struct OperationArguments {
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    std::string_view stringArgument;
};

// One operation that content may call by name on objects of a declared type.
struct OperationInfo {
    std::string name;
    OperationArgument argument = OperationArgument::None;
    // Calls it on `object`, which is of the declaring type (or derived from it).
    std::function<void(Object& object, const OperationArguments&)> call;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(void*)> access;  // object -> address of the field
    // Numeric fields (and vectors of numbers): the values content may give,
    // inclusive. Without a declared range only the stored type's own limits apply.
    bool hasRange = false;
    double min = 0;
    double max = 0;
};

// True when values of `type` (or its elements) are numbers that take a range.
bool IsNumericField(const FieldType& type);

// Type-erased description of one field's value type.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string typeName;  // for error messages ("Ref<Text>", "vector<float>")
    // Value kinds: assign *dst = *src.
    void (*copy)(void* dst, const void* src) = nullptr;
    // Every kind: exchanges *a and *b without allocating (storage moves with them).
    void (*swap)(void* a, void* b) = nullptr;
    // Enum: size in bytes of the stored integer (the field is read as int).
    std::size_t enumSize = 0;
    // Ref
    RefTarget refTarget = RefTarget::SceneObject;
    const std::type_info* refType = nullptr;
    Object* (*getRef)(const void* field) = nullptr;
    // Stores `target` if it is of the right type; false otherwise.
    bool (*setRef)(void* field, Object* target) = nullptr;
    // Struct
    const std::vector<FieldInfo>* (*structFields)() = nullptr;
    // Array
    const FieldType* element = nullptr;
    std::size_t (*arraySize)(const void*) = nullptr;
    void (*arrayResize)(void*, std::size_t) = nullptr;
    void* (*arrayAt)(void*, std::size_t) = nullptr;
};

template <class F, class = void>
struct FieldTypeOf;  // specialised below

namespace detail {
template <class A>
constexpr OperationArgument OperationArgumentOf() {
    using V = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_same_v<V, int>) return OperationArgument::Int;
    else if constexpr (std::is_same_v<V, float>) return OperationArgument::Float;
    else if constexpr (std::is_same_v<V, bool>) return OperationArgument::Bool;
    else {
        static_assert(std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>,
                      "operations called from content take int, float, bool or a string");
        return OperationArgument::String;
    }
}
template <class A>
decltype(auto) OperationValue(const OperationArguments& a) {
    using V = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_same_v<V, int>) return a.intArgument;
    else if constexpr (std::is_same_v<V, float>) return a.floatArgument;
    else if constexpr (std::is_same_v<V, bool>) return a.boolArgument;
    else if constexpr (std::is_same_v<V, std::string_view>) return a.stringArgument;
    else return std::string(a.stringArgument);
}
}  // namespace detail

// The field just declared, to give it a range.
class DeclaredField {
public:
    DeclaredField(std::vector<FieldInfo>& fields, std::size_t index) : m_Fields(fields), m_Index(index) {}
    // Values content may give this numeric field, inclusive (min <= max).
    DeclaredField& Range(double min, double max) {
        FieldInfo& f = m_Fields[m_Index];
        f.hasRange = true;
        f.min = min;
        f.max = max;
        return *this;
    }

private:
    std::vector<FieldInfo>& m_Fields;
    std::size_t m_Index;
};

template <class T>
class FieldList {
public:
    // Collects the fields into `out` and, when `operations` is given, the operations.
    explicit FieldList(std::vector<FieldInfo>& out, std::vector<OperationInfo>* operations = nullptr)
        : m_Out(out), m_Operations(operations) {}

    template <class F>
    DeclaredField Add(const char* name, F T::*member) {
        FieldInfo info;
        info.name = name;
        info.type = &FieldTypeOf<F>::Get();
        info.access = [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); };
        m_Out.push_back(std::move(info));
        return DeclaredField(m_Out, m_Out.size() - 1);
    }

    // Declares the operation `name` that calls `method` with no argument.
    template <class R, class C>
    void Operation(const char* name, R (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        AddOperation(name, OperationArgument::None,
                     [method](Object& o, const OperationArguments&) { (Cast(o).*method)(); });
    }
    // Declares the operation `name` that calls `method` with the content's fixed
    // argument of the method's parameter type (int, float, bool or a string).
    template <class R, class C, class A>
    void Operation(const char* name, R (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        AddOperation(name, detail::OperationArgumentOf<A>(), [method](Object& o, const OperationArguments& a) {
            (Cast(o).*method)(detail::OperationValue<A>(a));
        });
    }
    // Declares the operation `name` as a fixed call on the object, for methods
    // that need more than the content gives: `call(T&)`.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F, T&> && !std::is_member_pointer_v<F>>>
    void Operation(const char* name, F call) {
        AddOperation(name, OperationArgument::None,
                     [call](Object& o, const OperationArguments&) { call(Cast(o)); });
    }

    // Lists the fields and operations of base class B (which must declare DescribeFields).
    template <class B>
    void Inherit() {
        static_assert(std::is_base_of_v<B, T>);
        std::vector<FieldInfo> base;
        std::vector<OperationInfo> baseOperations;
        FieldList<B> list(base, m_Operations ? &baseOperations : nullptr);
        B::DescribeFields(list);
        for (auto& f : base) {
            auto baseAccess = f.access;
            f.access = [baseAccess](void* obj) -> void* {
                return baseAccess(static_cast<B*>(static_cast<T*>(obj)));
            };
            m_Out.push_back(std::move(f));
        }
        // The base's calls cast the object to B themselves, so they serve T unchanged.
        for (auto& op : baseOperations)
            if (!FindDeclared(op.name)) m_Operations->push_back(std::move(op));
    }

private:
    static T& Cast(Object& o) {
        static_assert(std::is_base_of_v<Object, T>, "only objects have operations");
        return static_cast<T&>(o);
    }
    OperationInfo* FindDeclared(const std::string& name) {
        for (auto& op : *m_Operations)
            if (op.name == name) return &op;
        return nullptr;
    }
    void AddOperation(const char* name, OperationArgument argument,
                      std::function<void(Object&, const OperationArguments&)> call) {
        if (!m_Operations) return;  // a pass that only wants the fields
        OperationInfo info{name, argument, std::move(call)};
        if (OperationInfo* existing = FindDeclared(info.name))
            *existing = std::move(info);  // a derived type's own version replaces the base's
        else
            m_Operations->push_back(std::move(info));
    }

    std::vector<FieldInfo>& m_Out;
    std::vector<OperationInfo>* m_Operations;
};

namespace detail {
template <class T, class = void>
struct HasDescribeFields : std::false_type {};
template <class T>
struct HasDescribeFields<T, std::void_t<decltype(T::DescribeFields(std::declval<FieldList<T>&>()))>>
    : std::true_type {};

template <class T>
const std::vector<FieldInfo>& FieldsOf() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> out;
        if constexpr (HasDescribeFields<T>::value) {
            FieldList<T> list(out);
            T::DescribeFields(list);
        }
        return out;
    }();
    return fields;
}

template <class T>
const std::vector<OperationInfo>& OperationsOf() {
    static const std::vector<OperationInfo> operations = [] {
        std::vector<FieldInfo> fields;
        std::vector<OperationInfo> out;
        if constexpr (HasDescribeFields<T>::value) {
            FieldList<T> list(fields, &out);
            T::DescribeFields(list);
        }
        return out;
    }();
    return operations;
}

template <class F>
FieldType MakeValueType(FieldKind kind, const char* name) {
    FieldType t;
    t.kind = kind;
    t.typeName = name;
    t.copy = [](void* d, const void* s) { *static_cast<F*>(d) = *static_cast<const F*>(s); };
    t.swap = [](void* a, void* b) { std::swap(*static_cast<F*>(a), *static_cast<F*>(b)); };
    return t;
}
}  // namespace detail

#define RUNNER_VALUE_FIELD(F, KIND)                                         \
    template <>                                                             \
    struct FieldTypeOf<F> {                                                 \
        static const FieldType& Get() {                                     \
            static const FieldType t = detail::MakeValueType<F>(KIND, #F); \
            return t;                                                       \
        }                                                                   \
    };
RUNNER_VALUE_FIELD(int, FieldKind::Int)
RUNNER_VALUE_FIELD(float, FieldKind::Float)
RUNNER_VALUE_FIELD(bool, FieldKind::Bool)
RUNNER_VALUE_FIELD(std::string, FieldKind::String)
RUNNER_VALUE_FIELD(Vec2, FieldKind::Vec2)
RUNNER_VALUE_FIELD(Vec3, FieldKind::Vec3)
RUNNER_VALUE_FIELD(Quat, FieldKind::Quat)
RUNNER_VALUE_FIELD(Color, FieldKind::Color)
RUNNER_VALUE_FIELD(AssetReference, FieldKind::AssetRef)
#undef RUNNER_VALUE_FIELD

template <class E>
struct FieldTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            FieldType f = detail::MakeValueType<E>(FieldKind::Enum, "enum");
            f.enumSize = sizeof(E);
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTypeOf<Ref<T>> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::Ref;
            f.typeName = std::string("Ref<") + typeid(T).name() + ">";
            f.refType = &typeid(T);
            if constexpr (std::is_same_v<T, SceneObject>)
                f.refTarget = RefTarget::SceneObject;
            else if constexpr (std::is_same_v<T, Transform> || std::is_base_of_v<Transform, T>)
                f.refTarget = RefTarget::Transform;
            else if constexpr (std::is_base_of_v<Component, T>)
                f.refTarget = RefTarget::Component;
            else
                f.refTarget = RefTarget::Asset;
            f.copy = [](void* d, const void* s) { *static_cast<Ref<T>*>(d) = *static_cast<const Ref<T>*>(s); };
            f.swap = [](void* a, void* b) { std::swap(*static_cast<Ref<T>*>(a), *static_cast<Ref<T>*>(b)); };
            f.getRef = [](const void* field) -> Object* { return static_cast<const Ref<T>*>(field)->get(); };
            f.setRef = [](void* field, Object* target) -> bool {
                auto* r = static_cast<Ref<T>*>(field);
                if (!target) {
                    r->Reset();
                    return true;
                }
                T* typed = dynamic_cast<T*>(target);
                if (!typed) return false;
                r->Reset(typed);
                return true;
            };
            return f;
        }();
        return t;
    }
};

template <class E>
struct FieldTypeOf<std::vector<E>> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::Array;
            f.element = &FieldTypeOf<E>::Get();
            f.typeName = "vector<" + f.element->typeName + ">";
            f.copy = [](void* d, const void* s) {
                *static_cast<std::vector<E>*>(d) = *static_cast<const std::vector<E>*>(s);
            };
            f.swap = [](void* a, void* b) { static_cast<std::vector<E>*>(a)->swap(*static_cast<std::vector<E>*>(b)); };
            f.arraySize = [](const void* a) { return static_cast<const std::vector<E>*>(a)->size(); };
            f.arrayResize = [](void* a, std::size_t n) { static_cast<std::vector<E>*>(a)->resize(n); };
            f.arrayAt = [](void* a, std::size_t i) -> void* { return &(*static_cast<std::vector<E>*>(a))[i]; };
            return f;
        }();
        return t;
    }
};

// Plain structs with DescribeFields (not Objects).
template <class S>
struct FieldTypeOf<S, std::enable_if_t<detail::HasDescribeFields<S>::value && !std::is_base_of_v<Object, S>>> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            FieldType f;
            f.kind = FieldKind::Struct;
            f.typeName = typeid(S).name();
            f.copy = [](void* d, const void* s) { *static_cast<S*>(d) = *static_cast<const S*>(s); };
            f.swap = [](void* a, void* b) { std::swap(*static_cast<S*>(a), *static_cast<S*>(b)); };
            f.structFields = []() { return &detail::FieldsOf<S>(); };
            return f;
        }();
        return t;
    }
};

// A registered component or data-asset type.
struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    bool isComponent = false;
    std::function<std::unique_ptr<Object>()> create;
    // Destroys `object` (of this type) and makes a default one in its place,
    // in the same memory: a kept copy of a template is reset this way
    // (SceneGraph::Retire, which keeps the storage of its declared fields).
    void (*remake)(Object& object) = nullptr;
    const std::vector<FieldInfo>* fields = nullptr;
    const std::vector<OperationInfo>* operations = nullptr;  // with those of the base classes

    // The operation declared under `name` (by this type or a base), or null.
    const OperationInfo* FindOperation(std::string_view name) const;
};

class TypeRegistry {
public:
    // Registers `info`; a second type with the same name is a fatal start-up error.
    static void Register(TypeInfo info);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Of() {
        return Find(std::type_index(typeid(T)));
    }
    // Every registered type, in registration order.
    static std::vector<const TypeInfo*> All();
    // The registered name of `object`'s type, for messages ("(unregistered type)" when it has none).
    static std::string_view NameOf(const Object& object);
};

// Copies every declared field of `src` into `dst` (both of the type `info`
// describes); Ref fields whose targets `remap` knows are redirected.
using RefRemap = std::function<Object*(Object*)>;
void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src, const RefRemap& remap);

namespace detail {
template <class T>
struct TypeRegistrar {
    explicit TypeRegistrar(const char* name) {
        TypeInfo info;
        info.name = name;
        info.type = std::type_index(typeid(T));
        info.isComponent = std::is_base_of_v<Component, T>;
        info.create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
        info.remake = [](Object& object) {
            T* at = static_cast<T*>(&object);
            at->~T();
            ::new (static_cast<void*>(at)) T();
        };
        info.fields = &FieldsOf<T>();
        info.operations = &OperationsOf<T>();
        TypeRegistry::Register(std::move(info));
    }
};
}  // namespace detail

#define RUNNER_REGISTER_TYPE_CONCAT2(a, b) a##b
#define RUNNER_REGISTER_TYPE_CONCAT(a, b) RUNNER_REGISTER_TYPE_CONCAT2(a, b)
// Registers a component or data-asset type under its class name (at namespace scope, in its .cpp).
#define RUNNER_REGISTER_TYPE(T)                                                                      \
    static const ::platform::detail::TypeRegistrar<T> RUNNER_REGISTER_TYPE_CONCAT(s_TypeRegistrar_, \
                                                                                  __COUNTER__){#T};
// Registers under an explicit name (for types inside namespaces).
#define RUNNER_REGISTER_TYPE_AS(T, NAME)                                                             \
    static const ::platform::detail::TypeRegistrar<T> RUNNER_REGISTER_TYPE_CONCAT(s_TypeRegistrar_, \
                                                                                  __COUNTER__){NAME};

}  // namespace platform
