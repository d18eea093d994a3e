/*
 * Computes a 64-bit hash over described fields by walking them in declaration order. HashFields
 * adds each name and passes the value to HashValue, which adds the kind and then the content;
 * structures and arrays send the two back into each other until plain values remain. All of it
 * feeds one running state in Hasher, so renaming or reordering fields changes the result just as a
 * new value does.
 */
#include "platform/core/fields_fingerprint.h"

#include <cstring>
#include <string>

namespace platform {

namespace {

// FNV-1a, 64 bits.
struct Hasher {
    std::uint64_t h;
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 0x100000001b3ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        // Hashes the raw bytes of the object, so T must have no padding and the result follows the
        // machine's byte order.
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) {
        // The length goes first so that neighbouring texts cannot run together: "ab" then "c"
        // differs from "a" then "bc".
        Value(static_cast<std::uint64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Floats(const float* f, int count) {
        for (int i = 0; i < count; ++i) {
            // -0 and 0 build the same thing; their bits differ.
            const float v = f[i] == 0 ? 0.0f : f[i];
            // Values equal to zero have been made +0 by now; other floats count bit by bit, so the
            // smallest difference gives another hash.
            std::uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            Value(bits);
        }
    }
};

void HashValue(Hasher& h, const FieldType& type, const void* at);

void HashFields(Hasher& h, const std::vector<FieldInfo>& fields, const void* object) {
    for (const FieldInfo& f : fields) {
        h.Text(f.name);
        // The accessor takes a non-const pointer, but the object is only read here.
        HashValue(h, *f.type, f.access(const_cast<void*>(object)));
    }
}

void HashValue(Hasher& h, const FieldType& type, const void* at) {
    // Adding the kind keeps equal bytes of different types apart, such as int 0 and float 0.
    h.Value(static_cast<int>(type.kind));
    switch (type.kind) {
        case FieldKind::Int: h.Value(*static_cast<const int*>(at)); break;
        case FieldKind::Float: h.Floats(static_cast<const float*>(at), 1); break;
        case FieldKind::Bool: h.Value(static_cast<std::uint8_t>(*static_cast<const bool*>(at) ? 1 : 0)); break;
        case FieldKind::String: h.Text(*static_cast<const std::string*>(at)); break;
        case FieldKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(at);
            const float f[2] = {v.x, v.y};
            h.Floats(f, 2);
            break;
        }
        case FieldKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(at);
            const float f[3] = {v.x, v.y, v.z};
            h.Floats(f, 3);
            break;
        }
        case FieldKind::Quat: {
            const Quat& q = *static_cast<const Quat*>(at);
            const float f[4] = {q.x, q.y, q.z, q.w};
            h.Floats(f, 4);
            break;
        }
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(at);
            const float f[4] = {c.r, c.g, c.b, c.a};
            h.Floats(f, 4);
            break;
        }
        case FieldKind::Enum: h.Bytes(at, type.enumSize); break;
        // The field's name and kind have still been added.
        case FieldKind::Ref: break;  // an address of this run: not content
        case FieldKind::AssetRef: h.Text(static_cast<const AssetReference*>(at)->address); break;
        case FieldKind::Struct: HashFields(h, *type.structFields(), at); break;
        case FieldKind::Array: {
            void* array = const_cast<void*>(at);
            const std::size_t n = type.arraySize(at);
            // The count marks where the array ends: [1] followed by [2, 3] differs from [1, 2]
            // followed by [3], and an empty array still leaves a trace.
            h.Value(static_cast<std::uint64_t>(n));
            for (std::size_t i = 0; i < n; ++i) HashValue(h, *type.element, type.arrayAt(array, i));
            break;
        }
    }
}

}  // namespace

std::uint64_t FieldsFingerprint(const std::vector<FieldInfo>& fields, const void* object, std::uint64_t seed) {
    // The seed alters the starting state, so the same content under two seeds gives unrelated
    // keys; seed 0 leaves the start unchanged.
    Hasher h{0xcbf29ce484222325ull ^ seed};
    HashFields(h, fields, object);
    return h.h;
}

}  // namespace platform
