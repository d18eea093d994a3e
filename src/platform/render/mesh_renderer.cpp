/*
 * Caches the object's MeshFilter on enable and looks it up again on each mesh query for as long as
 * none is held.
 */
#include "platform/render/mesh_renderer.h"

namespace platform {

RUNNER_REGISTER_TYPE(MeshRenderer)

void MeshRenderer::DescribeFields(FieldList<MeshRenderer>& f) { f.Inherit<Renderer>(); }

void MeshRenderer::OnEnable() {
    m_Filter = GetComponent<MeshFilter>();
    Renderer::OnEnable();
}

Mesh* MeshRenderer::FindMesh() {
    m_Filter = GetComponent<MeshFilter>();
    return m_Filter ? m_Filter->mesh.get() : nullptr;
}

}  // namespace platform
