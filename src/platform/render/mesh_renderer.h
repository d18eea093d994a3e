// Draws the mesh of the MeshFilter on its object with its material. Without
// a filter (or with an empty mesh) it draws nothing.
#pragma once

#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
public:
    static void DescribeFields(FieldList<MeshRenderer>& f);
    // The mesh drawn now, or null; looks the filter up again while there is none.
    Mesh* currentMesh();
    void OnEnable() override;

private:
    Ref<MeshFilter> m_Filter;
};

}  // namespace platform
