// A fingerprint of an object's declared fields: a 64-bit hash of every field's
// name and value, nested structures and arrays included, so that data built
// from content (a rendered sound, a rasterised sprite) can be cached under
// the content it came from. Any field added to DescribeFields is taken in
// without further work. References to other objects are left out (their
// addresses differ between runs); fields that hold them should not decide
// what is built.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/reflect.h"

namespace platform {

// The hash of `fields` read from `object` (whose fields they describe), mixed into `seed`.
std::uint64_t FieldsFingerprint(const std::vector<FieldInfo>& fields, const void* object, std::uint64_t seed = 0);

// The same for a type with DescribeFields.
template <class T>
std::uint64_t FieldsFingerprint(const T& object, std::uint64_t seed = 0) {
    return FieldsFingerprint(detail::FieldsOf<T>(), &object, seed);
}

}  // namespace platform
