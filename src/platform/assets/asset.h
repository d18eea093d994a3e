// Asset: the base of data assets, loaded from the JSON files described at the
// top of assets/assets.h.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {

// Base of data assets (themes, meshes, sounds, controllers, ...).
class Asset : public Object {
public:
    const std::string& address() const { return m_Address; }
    // Called once after the fields were read from the file; a false return
    // fails the load with `error`. Builds derived data (a mesh's vertices).
    virtual bool OnLoaded(std::string& error) { return true; }
    static void DescribeFields(FieldList<Asset>&) {}

private:
    friend class AssetLoader;
    friend class ContentReader;
    std::string m_Address;
};

}  // namespace platform
