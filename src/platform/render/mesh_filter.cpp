/*
 * Exposes the component's mesh reference to content under the name "mesh".
 */
#include "platform/render/mesh_filter.h"

namespace platform {

RUNNER_REGISTER_TYPE(MeshFilter)

void MeshFilter::DescribeFields(FieldList<MeshFilter>& f) {
    f.Inherit<Component>();
    f.Add("mesh", &MeshFilter::mesh);
}

}  // namespace platform
