// Global shader values: numbers, colours and vectors that every material can
// read by name ("_CurveStrength" bends the world, "_BlinkingValue" blinks the
// character). Names map to ids that are stable for the whole process; look an
// id up once (when a component is enabled) and set by id every frame.
// Values belong to the running engine: a new engine starts with none set.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

class Shader {
public:
    // The id of `name`, the same for every call in this process (ids start at 1).
    static int PropertyToID(std::string_view name);
    // The name of an id given by PropertyToID; empty for an unknown id.
    static const std::string& PropertyName(int id);

    // Setters and getters by id or by name. An unset value reads as 0 (a
    // float), transparent black (a colour) or the zero vector. A float is
    // stored as (v, 0, 0, 0), so reading it as a colour gives its red channel.
    static void SetGlobalFloat(int id, float value);
    static void SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
    static float GetGlobalFloat(int id);
    static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
    static void SetGlobalColor(int id, Color value);
    static void SetGlobalColor(std::string_view name, Color value) { SetGlobalColor(PropertyToID(name), value); }
    static Color GetGlobalColor(int id);
    static Color GetGlobalColor(std::string_view name) { return GetGlobalColor(PropertyToID(name)); }
    static void SetGlobalVector(int id, Vec3 value);
    static void SetGlobalVector(std::string_view name, Vec3 value) { SetGlobalVector(PropertyToID(name), value); }
    static Vec3 GetGlobalVector(int id);
    static Vec3 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
};

}  // namespace platform
