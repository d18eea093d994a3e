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
    // Inline: the headless frame asks it of every renderer for every camera.
    Mesh* currentMesh() { return m_Filter ? m_Filter->mesh.get() : FindMesh(); }
    void OnEnable() override;

private:
    Mesh* FindMesh();
    Ref<MeshFilter> m_Filter;
};

}  // namespace platform
