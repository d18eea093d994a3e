// Base of the components that draw something (meshes, particle effects).
// A renderer draws while it is enabled on an active object; its layer is its
// object's layer (SceneObject::layer), tested against each camera's culling
// mask. Game code that changes how a whole model is drawn (its layer) finds
// every Renderer below the model.
#pragma once

#include "platform/render/material.h"
#include "platform/scene/scene.h"

namespace platform {

class Renderer : public Behaviour {
public:
    Material material;
    static void DescribeFields(FieldList<Renderer>& f);

    // The layer this renderer draws in, 0..31.
    int layer() const { return sceneObject().layer(); }
    // Index in the rendering system's list (-1 when not drawn); engine use.
    int renderSlot = -1;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
