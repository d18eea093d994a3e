// The OpenGL renderer: draws the rendering service's per-camera draw lists
// (sky, instanced meshes, optionally textured by a sprite, particles) and the user interface on the current
// GL 3.3 core / GLES 3.0 context. It allocates GPU buffers as meshes and
// textures first appear and reuses them; per frame it only streams instance
// matrices, particle quads and, when the interface changed, UI quads.
#pragma once

#include "platform/sdl/gl_api.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/rendering_system.h"
#include "platform/sdl/scene_surface.h"
#include "platform/sdl/ui_painter.h"

namespace platform {

class Mesh;
class Sprite;

class GlRenderer final : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;
    // Compiles the programs; false (error logged) when the context cannot.
    // `gles` picks the GLSL ES header.
    bool Init(bool gles);
    // Size of the default framebuffer in pixels (the window calls it on resize).
    void SetViewportSize(int width, int height);

    void RenderFrame(RenderingSystem& rendering) override;
    // The share of the window's pixels (per axis, 0.25 to 1) the ordinary
    // cameras draw at; the interface and the overlay cameras stay at full size.
    void SetSceneScale(float scale);
    float sceneScale() const { return m_SceneScale; }

    // Draw calls issued in the last frame (for the benchmark and the GUI test).
    int lastDrawCalls() const { return m_DrawCalls; }
    // Fragments that passed the depth test in a recent frame (counted by the
    // GPU a frame or two behind, so it never waits), per pixel of the window;
    // 0 until the first count arrives and always on GLES, which cannot count.
    float fragmentsPerPixel() const { return m_FragmentsPerPixel; }

    // Draws the user interface after the ordinary cameras (set by the window once the UI exists).
    void SetUiPainter(UiPainter* painter) { m_Ui = painter; }
    // Draws the cameras on `surface` (its context current while Init runs)
    // and the interface, over a transparent clear, on the window; null: both
    // on the window. On a surface the overlay cameras draw over the scene and
    // under the whole interface.
    void SetSceneSurface(SceneSurface* surface) { m_Surface = surface; }

private:
    // Where one cluster's level lies in its whole mesh's index buffer (in indices).
    struct IndexRange {
        const Mesh* mesh = nullptr;
        GLsizei first = 0, count = 0;
    };
    struct GpuMesh {
        Ref<Mesh> mesh;
        std::uint32_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_INT;
        std::vector<IndexRange> ranges;  // a clustered mesh's: by mesh address
    };
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint U(const char* name);
    };

    struct GpuTexture {
        Ref<Sprite> sprite;
        unsigned version = 0;
        GLuint id = 0;
        bool missing = false;  // reported once; drawn untextured
    };

    GpuMesh* Upload(const Mesh& mesh);
    // One buffer holding every level of every cluster of a large mesh (its
    // ranges say where each is), built when the mesh is first drawn.
    GpuMesh* UploadClusters(const Mesh& whole);
    // Fills `g`'s buffers (made on first use) with packed vertices and indices.
    void FillBuffers(GpuMesh& g, const void* vertices, std::size_t vertexCount, const std::vector<std::uint32_t>& indices);
    // Binds `g`'s vertex array with the instance matrices starting at the list's item `firstItem`.
    void BindWithInstances(const GpuMesh& g, int firstItem);
    // Draws a batch of one renderer's clusters: their ranges of the whole mesh's buffer.
    void DrawClusters(const CameraDrawList& list, const platform::DrawBatch& b, const GpuMesh& g);
    // The texture of a material's `texture` address (a Sprite), uploaded on first
    // use; 0 (warning logged once) when there is no such sprite.
    GLuint TextureFor(const std::string& address);
    void DrawCamera(RenderingSystem& rendering, const CameraDrawList& list);
    void SetMeshUniforms(Program& p, RenderingSystem& rendering, const CameraDrawList& list, float curve);
    // Draws one batch with the textured or the plain mesh program (switching when needed).
    void DrawBatch(const CameraDrawList& list, const platform::DrawBatch& b, float blink, bool& textured);
    void BeginFragmentCount();
    void EndFragmentCount();
    void DrawSky(const CameraDrawList& list, const RenderSettingsValues& settings);
    void DrawParticles(const CameraDrawList& list, float curve);
    void SetViewport(const Camera& camera);
    // Makes the scaled scene's framebuffer match the window and the scale; false when it cannot be had.
    bool PrepareSceneTarget();
    void ReleaseSceneTarget();
    // Stretches the scaled scene over the whole window.
    void DrawScaledScene();
    // The frame with the scene on m_Surface.
    void RenderLayers(RenderingSystem& rendering);

    bool m_Ok = false;
    bool m_Gles = false;
    Program m_Mesh, m_MeshTextured, m_Particle, m_Sky, m_Upscale;
    GLuint m_InstanceVbo = 0;
    GLuint m_ParticleVao = 0, m_ParticleVbo = 0;
    GLuint m_SkyVao = 0;
    std::unordered_map<const Mesh*, GpuMesh> m_Meshes;
    std::unordered_map<const Mesh*, GpuMesh> m_Clustered;  // by the whole mesh
    std::vector<std::pair<GLsizei, GLsizei>> m_Ranges;      // reused every batch: first, count
    std::vector<GLsizei> m_RangeCounts;
    std::vector<const void*> m_RangeOffsets;
    std::unordered_map<std::string, GpuTexture> m_Textures;
    std::vector<float> m_InstanceData;   // reused every frame
    std::vector<float> m_ParticleData;   // reused every frame
    int m_Width = 1, m_Height = 1;
    // Where the cameras draw now: the window, or the scaled scene's framebuffer.
    int m_TargetWidth = 1, m_TargetHeight = 1;
    float m_SceneScale = 1.0f;
    GLuint m_SceneFbo = 0, m_SceneColor = 0, m_SceneDepth = 0;  // colour: a texture, sampled by m_Upscale
    int m_SceneWidth = 0, m_SceneHeight = 0;
    bool m_SceneTargetFailed = false;  // reported once; the scene then draws at full size
    int m_DrawCalls = 0;
    bool m_DepthCleared = false;  // nothing drawn since the depth buffer was last cleared whole
    // Occlusion queries counting each frame's fragments, read back a few frames later.
    static constexpr int k_FragmentQueries = 4;
    GLuint m_FragmentQueries[k_FragmentQueries] = {};
    bool m_QueryPending[k_FragmentQueries] = {};
    double m_QueryPixels[k_FragmentQueries] = {};
    int m_QuerySlot = 0;
    bool m_QueryActive = false;
    float m_FragmentsPerPixel = 0;
    int m_CurveId = 0, m_BlinkId = 0;
    UiPainter* m_Ui = nullptr;
    SceneSurface* m_Surface = nullptr;
};

// Compiles and links a program from the shader bodies; 0 (error logged) on failure.
GLuint BuildGlProgram(const char* vertexBody, const char* fragmentBody, bool gles, const char* what);

}  // namespace platform
