/*
 * Keeps the table of registered types and copies objects field by field from their declared
 * descriptions. Register fills one table that the lookups by name and by runtime type read.
 * CopyFields finds each field's address in both objects and hands it to CopyValue, which recurses
 * through structs and arrays so that references at any depth can be redirected.
 */
#include "platform/core/reflect.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace platform {

namespace {
// `types` owns the entries and the maps only point to them. Holding each through a unique_ptr
// keeps its address fixed while the vector grows.
struct TypeTable {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};
// Built on first use, so registrars that run during static initialisation in other source files
// find it ready whatever their order.
TypeTable& TheTypeTable() {
    static TypeTable r;
    return r;
}

void CopyValue(const FieldType& type, void* dst, const void* src, const RefRemap& remap) {
    switch (type.kind) {
        case FieldKind::Ref: {
            Object* target = type.getRef(src);
            // An empty `remap` keeps the target. Otherwise its result is stored as is, so it must
            // return objects it does not know unchanged; null would clear the reference.
            if (target && remap) target = remap(target);
            type.setRef(dst, target);
            break;
        }
        case FieldKind::Struct:
            // A plain struct assignment would also carry over undeclared members and skip the
            // redirecting of references inside.
            CopyFields(*type.structFields(), dst, src, remap);
            break;
        case FieldKind::Array: {
            std::size_t n = type.arraySize(src);
            type.arrayResize(dst, n);
            const FieldType& e = *type.element;
            // Elements that are or may contain references are copied one by one; the rest can be
            // assigned as a whole vector.
            if (e.kind == FieldKind::Ref || e.kind == FieldKind::Struct || e.kind == FieldKind::Array) {
                for (std::size_t i = 0; i < n; ++i)
                    CopyValue(e, type.arrayAt(dst, i), type.arrayAt(const_cast<void*>(src), i), remap);
            } else {
                type.copy(dst, src);
            }
            break;
        }
        default:
            type.copy(dst, src);
    }
}
}  // namespace

bool IsNumericField(const FieldType& type) {
    // Looks through nested vectors to the innermost element, so a vector of vectors of int counts
    // as numeric while bool does not.
    const FieldType* t = &type;
    while (t->kind == FieldKind::Array) t = t->element;
    return t->kind == FieldKind::Int || t->kind == FieldKind::Float || t->kind == FieldKind::Enum;
}

void TypeRegistry::Register(TypeInfo info) {
    TypeTable& r = TheTypeTable();
    if (r.byName.count(info.name)) {
        std::fprintf(stderr, "error: [reflect] type %s registered twice\n", info.name.c_str());
        std::abort();
    }
    // Content files use these keys for the component itself.
    if (info.isComponent && info.fields) {
        for (const FieldInfo& f : *info.fields)
            if (f.name == "type" || f.name == "override") {
                std::fprintf(stderr, "error: [reflect] %s declares a field named \"%s\", a reserved key\n",
                             info.name.c_str(), f.name.c_str());
                std::abort();
            }
    }
    // From here on read `owned`, since `info` has been moved from. The maps are filled before
    // `owned` itself is moved into the table.
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    r.byName[owned->name] = owned.get();
    // Only names are checked for duplicates: a class registered under two names is found by
    // either, but its runtime type leads to the later entry.
    r.byType[owned->type] = owned.get();
    r.types.push_back(std::move(owned));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    TypeTable& r = TheTypeTable();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    TypeTable& r = TheTypeTable();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::string_view TypeRegistry::NameOf(const Object& object) {
    // Needs an exact match of the runtime type; a registered base class does not lend its name.
    const TypeInfo* info = Find(std::type_index(typeid(object)));
    return info ? std::string_view(info->name) : std::string_view("(unregistered type)");
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    if (!operations) return nullptr;
    for (const OperationInfo& op : *operations)
        if (op.name == name) return &op;
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : TheTypeTable().types) out.push_back(t.get());
    return out;
}

// `dst` and `src` must be the addresses of objects of the type the list was built for, because
// `access` casts from void* unchecked. The const_cast only satisfies its signature; `src` is just
// read.
void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src, const RefRemap& remap) {
    for (const FieldInfo& f : fields)
        CopyValue(*f.type, f.access(dst), f.access(const_cast<void*>(src)), remap);
}

}  // namespace platform
