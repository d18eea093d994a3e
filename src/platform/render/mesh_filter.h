// Holds the mesh a MeshRenderer on the same object draws ("mesh holder").
// Swapping `mesh` takes effect on the next rendered frame.
#pragma once

#include "platform/render/mesh.h"
#include "platform/scene/scene.h"

namespace platform {

class MeshFilter : public Component {
public:
    Ref<Mesh> mesh;  // content: an asset address, e.g. "Cube" or "CoinMesh"
    static void DescribeFields(FieldList<MeshFilter>& f);
};

}  // namespace platform
