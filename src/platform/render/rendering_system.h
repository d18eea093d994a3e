// Rendering: the service that knows everything to draw, and the chief
// header of the rendering types (meshes, materials, renderers, cameras,
// lights, particle effects, global shader values, fog and sky, the draw
// lists and the backend interface).
//
// Every frame, in the render stage, the system lists for each camera (in
// depth order) what it sees: active, enabled renderers whose layer is in the
// camera's culling mask and whose bounds are inside its view and nearer than
// the fog hides everything, each at the level of detail its size on screen
// needs (large meshes cluster by cluster), sorted into batches of the same
// mesh and material (one instanced draw call each, drawn near to far;
// transparent ones far to near, one call each). The seen clusters of one
// renderer's large mesh make one batch too, which the backend draws from one
// buffer holding them all. The list is recorded in
// RenderStats (what a test can check headless) and handed to the backend,
// when one is attached, which draws it (src/platform/sdl for the window).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/camera_draw_list.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_render_settings.h"
#include "platform/render/shader.h"
#include "platform/runtime/engine.h"

namespace platform {

// What was (or in a headless run, would have been) drawn in one frame.
struct RenderStats {
    std::int64_t frame = 0;
    int cameras = 0;
    int objectsDrawn = 0;                        // mesh renderers, summed over cameras
    std::array<int, LayerMask::k_LayerCount> objectsPerLayer{};
    int drawCalls = 0;
    int triangles = 0;
    int particles = 0;
    int particleSystems = 0;
    // Fragments shaded per pixel of the screen, as the backend last measured
    // it (a frame or two behind); 0 headless and where it cannot count.
    float fragmentsPerPixel = 0;
    // The share of the screen's pixels (per axis) the scene was drawn at;
    // the interface is always at full size. 1 headless.
    float sceneScale = 1;
    // The backend drew the interface in this frame; false where the
    // interface has a surface of its own that still shows the last picture
    // (nothing in it changed), and headless.
    bool interfaceDrawn = false;
};

class RenderingSystem : public EngineSystem {
public:
    // The most instances one draw call carries; larger batches take several calls.
    static constexpr int k_MaxInstancesPerDraw = 512;

    RenderingSystem();
    ~RenderingSystem() override;

    // The running engine's rendering system (created on first use).
    static RenderingSystem& Get();

    void OnStage(FrameStage stage) override;

    // --- built-in meshes ------------------------------------------------------
    // The primitive mesh named `name` ("Cube", "Sphere", ...), the same one
    // content files get for that address; null (error logged) when unknown.
    Mesh* BuiltinMesh(std::string_view name);

    // --- registration (called by the components when enabled / disabled) ------
    void Add(Renderer& r);
    void Remove(Renderer& r);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Light& l);
    void Remove(Light& l);

    // Enabled cameras in render order (by depth, then by the order they were enabled).
    const std::vector<Camera*>& cameras();
    Camera* mainCamera();
    // The first enabled light, or null.
    Light* mainLight() const { return m_Lights.empty() ? nullptr : m_Lights.front(); }

    // --- screen ----------------------------------------------------------------
    // Size of the drawing surface in pixels (the window sets it; headless 540 x 960).
    void SetScreenSize(int width, int height);
    int screenWidth() const { return m_ScreenWidth; }
    int screenHeight() const { return m_ScreenHeight; }

    // --- frame ------------------------------------------------------------------
    // Lists what `camera` sees into `out` (reusing its storage).
    void BuildDrawList(Camera& camera, CameraDrawList& out);
    // The draw lists of the last rendered frame, one per camera in render order
    // (the first drawListCount() entries). The renderer pointers inside are
    // valid until objects are next destroyed. Headless, where nothing draws
    // them, frames only count into RenderStats what the lists would hold,
    // more cheaply (whole meshes in view, at full detail, no fog culling),
    // until the first call, which builds them from the scene as it stands;
    // from then on every frame builds them.
    const std::vector<CameraDrawList>& drawLists();
    int drawListCount() const { return m_DrawListCount; }
    // What the last rendered frame drew.
    const RenderStats& stats() const { return m_Stats; }
    // The backend reports how many fragments per pixel it shaded (see RenderStats).
    void SetMeasuredFragmentsPerPixel(float perPixel) { m_Stats.fragmentsPerPixel = perPixel; }
    // The backend reports the scale it drew the scene at (see RenderStats).
    void SetDrawnSceneScale(float scale) { m_Stats.sceneScale = scale; }
    // The backend reports whether it drew the interface (see RenderStats).
    void SetInterfaceDrawn(bool drawn) { m_Stats.interfaceDrawn = drawn; }
    // Attaches the backend that draws each frame (null: headless). Not owned.
    // With a backend, meshes get their levels of detail as their renderers are enabled.
    void SetBackend(RenderBackend* backend);
    RenderBackend* backend() const { return m_Backend; }

    // --- global values and settings ---------------------------------------------
    Color& GlobalSlot(int id);
    const Color* FindGlobal(int id) const;
    RenderSettingsValues& settings() { return m_Settings; }

private:
    void RenderFrame();
    // Fills the draw lists (or with `countOnly` only their figures) and the stats.
    void BuildLists(bool countOnly);
    void BuildDrawList(Camera& camera, CameraDrawList& out, bool countOnly);

    std::vector<MeshRenderer*> m_MeshRenderers;
    // What the headless count needs of each mesh renderer (same index as
    // m_MeshRenderers), kept between frames: a renderer that did not move and
    // kept its mesh and material only has its box tested against the view.
    struct CountedRenderer {
        const Mesh* mesh = nullptr;  // null: nothing kept yet
        std::uint32_t meshVersion = 0;
        unsigned worldVersion = 0;   // of the renderer's transform
        Vec3 centre, axisX, axisY, axisZ;  // the mesh's bounds in the world, axes scaled by the half sizes
        bool mirrored = false;
        bool keyed = false;          // `material` and `materialKey` hold the renderer's material
        Material material;
        std::uint64_t materialKey = 0;
    };
    std::vector<CountedRenderer> m_Counted;
    std::vector<ParticleSystem*> m_ParticleSystems;
    std::vector<Camera*> m_Cameras;
    std::vector<Light*> m_Lights;
    bool m_CamerasSorted = true;
    std::vector<CameraDrawList> m_DrawLists;
    int m_DrawListCount = 0;
    bool m_ListsWanted = false;             // someone reads drawLists(): build them even headless
    int CountOpaqueCalls();  // the draw calls m_OpaqueKeys would make
    std::vector<std::uint64_t> m_OpaqueKeys;  // counting draw calls without lists
    struct KeyCount {
        std::uint64_t key = 0;
        int count = 0;
        std::uint32_t stamp = 0;  // the count that filled the slot; any other: a free slot
    };
    std::vector<KeyCount> m_KeyTable;  // keys to how many renderers share them
    std::uint32_t m_KeyStamp = 0;      // the count in progress
    RenderStats m_Stats;
    RenderBackend* m_Backend = nullptr;
    std::vector<Color> m_Globals;   // by property id
    std::vector<bool> m_GlobalSet;
    RenderSettingsValues m_Settings;
    int m_ScreenWidth = 540, m_ScreenHeight = 960;
};

}  // namespace platform
