// CameraDrawList: what one camera draws in a frame, as the rendering system
// lists it for the backend (rendering_system.h says how it is built).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/layer_mask.h"

namespace platform {

class Camera;
struct Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;

// One mesh renderer seen by a camera (or one cluster of its mesh, see mesh.h).
struct DrawItem {
    MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;  // the level of detail or cluster drawn
    // For a cluster of a large mesh, that mesh: a backend keeps its clusters
    // in one buffer and draws the seen ones of a renderer with one call.
    const Mesh* whole = nullptr;
    const Material* material = nullptr;
    Mat4 world;                 // object to world
    std::uint64_t batchKey = 0; // mesh, material and mirroring together
    bool mirrored = false;      // `world` turns the mesh inside out (an odd number of negative scales): its triangles wind the other way on screen
    float viewDepth = 0;        // distance along the camera's forward axis
};

// Consecutive items drawn by one call: instances of the same mesh, material
// and mirroring, or the seen clusters of one renderer's large mesh.
struct DrawBatch {
    int first = 0;
    int count = 0;
};

// What one camera draws this frame.
struct CameraDrawList {
    Camera* camera = nullptr;
    Mat4 view, projection;
    std::vector<DrawItem> items;       // opaque batches first, then transparent far to near
    std::vector<DrawBatch> batches;    // over items, in draw order: opaque near to far, then transparent
    std::vector<ParticleSystem*> particleSystems;  // seen by the camera, with particles
    int drawCalls = 0;
    int triangles = 0;
    int particles = 0;
    int objects = 0;                   // mesh renderers with something drawn
    std::array<int, LayerMask::k_LayerCount> objectsPerLayer{};
    void Clear();
};

}  // namespace platform
