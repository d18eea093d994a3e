/*
 * Collects the renderers of a hierarchy, then changes the layer of each object that owns one.
 */
#include "menus/helpers.h"

#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace game {

void Helpers::SetRendererLayerRecursive(platform::SceneObject& root, int layer) {
    std::vector<platform::Renderer*> renderers;
    // Passing true includes inactive objects.
    root.GetComponentsInChildren(renderers, true);
    for (platform::Renderer* r : renderers) r->sceneObject().SetLayer(layer);
}

}  // namespace game
