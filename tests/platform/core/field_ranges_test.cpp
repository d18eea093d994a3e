// Every numeric field a content file can set (ints, floats, enums, and
// vectors of them, also inside nested values) declares the range of values it
// accepts where it is declared, so the content reader can refuse what would
// break the game (a count of 2^31, a negative length, an enum value with no
// meaning). A new field without one fails here, naming it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/reflect.h"

using namespace platform;

namespace {

void CollectUndeclared(const std::string& owner, const std::vector<FieldInfo>& fields, std::set<std::string>& seen,
                       std::vector<std::string>& out) {
    for (const FieldInfo& f : fields) {
        if (IsNumericField(*f.type) && !f.hasRange) out.push_back(owner + "." + f.name);
        if (IsNumericField(*f.type) && f.hasRange && !(f.min <= f.max))
            out.push_back(owner + "." + f.name + " (empty range)");
        const FieldType* t = f.type;
        while (t->kind == FieldKind::Array) t = t->element;
        if (t->kind == FieldKind::Struct && seen.insert(t->typeName).second)
            CollectUndeclared(owner + "." + f.name, *t->structFields(), seen, out);
    }
}

}  // namespace

TEST(FieldRanges, EveryNumericContentFieldDeclaresItsRange) {
    std::set<std::string> seen;
    std::vector<std::string> undeclared;
    for (const TypeInfo* type : TypeRegistry::All())
        if (type->fields) CollectUndeclared(type->name, *type->fields, seen, undeclared);
    for (const std::string& field : undeclared) ADD_FAILURE() << field << " declares no range (.Range(min, max))";
}
