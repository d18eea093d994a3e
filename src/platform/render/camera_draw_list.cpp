/*
 * Empties a draw list for refilling; view and projection keep their old values until overwritten.
 */
#include "platform/render/camera_draw_list.h"

namespace platform {

void CameraDrawList::Clear() {
    camera = nullptr;
    items.clear();
    batches.clear();
    particleSystems.clear();
    drawCalls = triangles = particles = objects = 0;
    objectsPerLayer.fill(0);
}

}  // namespace platform
