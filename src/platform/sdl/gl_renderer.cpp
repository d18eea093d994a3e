#include "platform/sdl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/render/render_scale.h"
#include "platform/render/sprite.h"
#include "platform/sdl/gl_shaders.h"

namespace platform {

namespace {
// One vertex as it lies in the GPU buffer. Upload takes its attribute offsets from this struct,
// and the attribute order there must match locations 0 to 3 of the mesh vertex shader.
struct PackedVertex {
    float position[3];
    std::uint32_t normal;   // x, y, z in 10-bit signed normalised components
    std::uint8_t color[4];  // normalised
    float uv[2];
};
// 12 bytes of position, 4 of normal, 4 of colour and 8 of uv: no padding may creep in.
static_assert(sizeof(PackedVertex) == 28);
constexpr int k_ParticleFloats = 9;     // position 3, colour 4, uv 2
// A matrix attribute takes one location per column, so the model matrix fills 4 to 7 and the
// normal matrix must start at 8, as declared in the mesh vertex shader.
constexpr GLuint k_InstanceLocation = 4;        // model matrix: four vec4 columns
constexpr GLuint k_NormalMatrixLocation = 8;    // normal matrix: three vec3 columns
// 25 floats, or 100 bytes, per instance. DrawCamera writes this layout and DrawBatch reads it, so
// both must change together.
constexpr int k_InstanceFloats = 16 + 9;

// The inverse transpose of the matrix's upper 3x3, column-major: what turns
// object normals into world normals under any scale. Zero for a flattened matrix.
void NormalMatrix(const Mat4& m, float* out) {
    // Columns start at elements 0, 4 and 8; the fourth element of each is skipped, and so is the
    // translation column, which must not affect normals.
    const Vec3 c0{m.m[0], m.m[1], m.m[2]}, c1{m.m[4], m.m[5], m.m[6]}, c2{m.m[8], m.m[9], m.m[10]};
    // The inverse's rows are the cross products of the columns over the determinant,
    // so the inverse transpose has them as columns.
    const Vec3 r0 = Vec3::Cross(c1, c2), r1 = Vec3::Cross(c2, c0), r2 = Vec3::Cross(c0, c1);
    // The determinant as a triple product, reusing the cross product already in r0.
    const float det = Vec3::Dot(c0, r0);
    // The test avoids dividing by zero. For a scale of (2, 1, 1) the determinant is 2 and r0 is
    // (1, 0, 0), so the first output column becomes (0.5, 0, 0): normals shrink along the axis
    // where the object is stretched.
    const float inv = std::abs(det) > 1e-20f ? 1.0f / det : 0.0f;
    const Vec3 cols[3] = {r0 * inv, r1 * inv, r2 * inv};
    for (int c = 0; c < 3; ++c) {
        out[c * 3 + 0] = cols[c].x;
        out[c * 3 + 1] = cols[c].y;
        out[c * 3 + 2] = cols[c].z;
    }
}

// Returns a shader object that the caller must delete, or 0 after logging the driver's message; a
// failed object is deleted here.
GLuint Compile(GLenum type, const char* body, bool gles, const char* what) {
    // The version line has to come before any other code, so it is passed as a separate string
    // ahead of the body. GLSL ES gives fragment shaders no default float precision, hence the
    // extra lines there.
    const char* header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const char* sources[2] = {header, body};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("[render] Unable to compile the ") + what +
                   (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// Compiles both stages before checking either, so one run logs the errors of both. The caller owns
// the returned program.
GLuint BuildGlProgram(const char* vertexBody, const char* fragmentBody, bool gles, const char* what) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, gles, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, gles, what);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The shaders are still attached, so GL only marks them for deletion and frees them along with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("[render] Unable to link the ") + what + " program: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Looks a location up once per name and remembers it, including the -1 GL returns for a uniform
// the linker dropped; glUniform calls ignore -1. The cached locations belong to the program in
// `id`, so replacing that program would need the map cleared.
GLint GlRenderer::Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (!m_Ok) return;
    for (auto& [key, g] : m_Meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [key, g] : m_Clustered) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [key, t] : m_Textures)
        if (t.id) glDeleteTextures(1, &t.id);
    glDeleteQueries(k_FragmentQueries, m_FragmentQueries);
    ReleaseSceneTarget();
    glDeleteBuffers(1, &m_InstanceVbo);
    glDeleteBuffers(1, &m_ParticleVbo);
    glDeleteVertexArrays(1, &m_ParticleVao);
    glDeleteVertexArrays(1, &m_SkyVao);
    glDeleteProgram(m_Mesh.id);
    glDeleteProgram(m_MeshTextured.id);
    glDeleteProgram(m_Particle.id);
    glDeleteProgram(m_Sky.id);
    glDeleteProgram(m_Upscale.id);
}

bool GlRenderer::Init(bool gles) {
    m_Gles = gles;
    const std::string plainVertex = std::string("#define PLAIN\n") + gl::k_MeshVertex;
    m_Mesh.id = BuildGlProgram(plainVertex.c_str(), gl::k_MeshFragment, gles, "mesh");
    m_MeshTextured.id = BuildGlProgram(gl::k_MeshVertex, gl::k_MeshTexturedFragment, gles, "textured mesh");
    m_Particle.id = BuildGlProgram(gl::k_ParticleVertex, gl::k_ParticleFragment, gles, "particle");
    m_Sky.id = BuildGlProgram(gl::k_SkyVertex, gl::k_SkyFragment, gles, "sky");
    m_Upscale.id = BuildGlProgram(gl::k_UpscaleVertex, gl::k_UpscaleFragment, gles, "upscale");
    if (!m_Mesh.id || !m_MeshTextured.id || !m_Particle.id || !m_Sky.id || !m_Upscale.id) return false;
    glUseProgram(m_MeshTextured.id);
    glUniform1i(m_MeshTextured.U("uTexture"), 0);
    glUseProgram(m_Upscale.id);
    glUniform1i(m_Upscale.U("uScene"), 0);
    glGenQueries(k_FragmentQueries, m_FragmentQueries);

    glGenBuffers(1, &m_InstanceVbo);
    glGenVertexArrays(1, &m_SkyVao);
    glGenVertexArrays(1, &m_ParticleVao);
    glGenBuffers(1, &m_ParticleVbo);
    glBindVertexArray(m_ParticleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_ParticleVbo);
    const GLsizei stride = k_ParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);

    m_CurveId = Shader::PropertyToID("_CurveStrength");
    m_BlinkId = Shader::PropertyToID("_BlinkingValue");
    m_Ok = true;
    return true;
}

void GlRenderer::SetViewportSize(int width, int height) {
    m_Width = width > 0 ? width : 1;
    m_Height = height > 0 ? height : 1;
    m_TargetWidth = m_Width;
    m_TargetHeight = m_Height;
}

namespace {
// Packed to 28 bytes a vertex (the software rasteriser keeps its copy in main
// memory): float position and uv, normal in 10-bit signed components, colour in bytes.
void PackVertices(const MeshData& d, std::vector<PackedVertex>& out) {
    auto snorm10 = [](float x) {
        const int q = static_cast<int>(std::lround(std::clamp(x, -1.0f, 1.0f) * 511.0f));
        return static_cast<std::uint32_t>(q) & 0x3ffu;
    };
    auto unorm8 = [](float x) { return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
    const std::size_t from = out.size();
    out.resize(from + d.positions.size());
    for (std::size_t i = 0; i < d.positions.size(); ++i) {
        PackedVertex& o = out[from + i];
        o.position[0] = d.positions[i].x, o.position[1] = d.positions[i].y, o.position[2] = d.positions[i].z;
        o.normal = snorm10(d.normals[i].x) | snorm10(d.normals[i].y) << 10 | snorm10(d.normals[i].z) << 20;
        o.color[0] = unorm8(d.colors[i].r), o.color[1] = unorm8(d.colors[i].g);
        o.color[2] = unorm8(d.colors[i].b), o.color[3] = unorm8(d.colors[i].a);
        o.uv[0] = d.uvs[i].x, o.uv[1] = d.uvs[i].y;
    }
}
}  // namespace

void GlRenderer::FillBuffers(GpuMesh& g, const void* vertices, std::size_t vertexCount,
                             const std::vector<std::uint32_t>& indices) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(PackedVertex)), vertices, GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // Sixteen-bit indices where they reach every vertex (nearly every mesh).
    if (vertexCount <= 0xffff) {
        std::vector<std::uint16_t> small(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * sizeof(std::uint16_t)),
                     small.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_INT;
    }
    g.indexCount = static_cast<GLsizei>(indices.size());
    // Instance matrices: four vec4 columns of the model matrix and three vec3
    // of the normal matrix, one set per instance (pointers set per batch).
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(k_InstanceLocation + c);
        glVertexAttribDivisor(k_InstanceLocation + c, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(k_NormalMatrixLocation + c);
        glVertexAttribDivisor(k_NormalMatrixLocation + c, 1);
    }
    glBindVertexArray(0);
}

GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& g = m_Meshes[&mesh];
    // A destroyed mesh's address may be reused by a new one: the Ref tells them apart.
    if (g.vao && g.mesh.get() == &mesh && g.version == mesh.version()) return &g;
    g.mesh = const_cast<Mesh*>(&mesh);
    g.version = mesh.version();
    const MeshData& d = mesh.data();
    std::vector<PackedVertex> v;
    PackVertices(d, v);
    FillBuffers(g, v.data(), v.size(), d.indices);
    // The buffers hold the mesh now: its own arrays are built again only if asked for.
    mesh.ReleaseVertexData();
    return &g;
}

GlRenderer::GpuMesh* GlRenderer::UploadClusters(const Mesh& whole) {
    GpuMesh& g = m_Clustered[&whole];
    if (g.vao && g.mesh.get() == &whole && g.version == whole.version()) return &g;
    g.mesh = const_cast<Mesh*>(&whole);
    g.version = whole.version();
    g.ranges.clear();
    // Every level of every cluster, so whatever detail each is seen at is in
    // the buffer. Level by level (each cluster's finest, then each one's next
    // coarser, ...): neighbouring clusters seen at the same detail are often
    // neighbours in the buffer too, and then draw as one range.
    std::vector<std::vector<const Mesh*>> levels;
    std::size_t deepest = 0;
    for (const auto& cluster : whole.clusters()) {
        cluster->PrepareLevels();
        levels.push_back(cluster->LevelMeshes());
        deepest = std::max(deepest, levels.back().size());
    }
    std::vector<PackedVertex> v;
    std::vector<std::uint32_t> indices;
    for (std::size_t k = 0; k < deepest; ++k)
        for (const auto& ofCluster : levels) {
            if (k >= ofCluster.size()) continue;
            const Mesh& level = *ofCluster[k];
            const MeshData& d = level.data();
            const auto base = static_cast<std::uint32_t>(v.size());
            g.ranges.push_back({&level, static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(d.indices.size())});
            PackVertices(d, v);
            for (std::uint32_t i : d.indices) indices.push_back(base + i);
            level.ReleaseVertexData();
        }
    std::sort(g.ranges.begin(), g.ranges.end(), [](const IndexRange& a, const IndexRange& b) { return a.mesh < b.mesh; });
    FillBuffers(g, v.data(), v.size(), indices);
    return &g;
}

// Finds the sprite by address once and keeps it in the entry, then uploads again only when its
// version changes. It binds the texture only on an upload, so a caller must bind the returned
// name.
GLuint GlRenderer::TextureFor(const std::string& address) {
    auto it = m_Textures.find(address);
    if (it == m_Textures.end()) it = m_Textures.emplace(address, GpuTexture{}).first;
    GpuTexture& t = it->second;
    // A failed lookup is remembered for the renderer's lifetime: it avoids a search and a warning
    // per draw, but a sprite that turns up later under this address is not noticed.
    if (t.missing) return 0;
    Sprite* s = t.sprite.get();
    if (!s) {
        s = Assets::Get<Sprite>(address);
        if (!s || s->pixels().empty()) {
            Log::Warning("[render] Unable to find the texture " + address + "; drawing without it.");
            t.missing = true;
            return 0;
        }
        t.sprite = s;
        // The entry may still hold a texture from an earlier sprite, and a version that differs on
        // purpose makes the check below fail, so the new pixels replace the old.
        t.version = s->version() + 1;  // force the first upload
    }
    if (t.id && t.version == s->version()) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.version = s->version();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sprite rows run bottom-up, as GL expects; meshes repeat textures across large faces.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->pixelWidth(), s->pixelHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 s->pixels().data());
    // The minifying filter below reads mipmaps, and without a full chain the texture would be
    // incomplete and sample as black.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t.id;
}

void GlRenderer::SetViewport(const Camera& c) {
    int x = static_cast<int>(std::lround(c.viewportPosition.x * m_TargetWidth));
    int y = static_cast<int>(std::lround(c.viewportPosition.y * m_TargetHeight));
    int w = static_cast<int>(std::lround(c.viewportSize.x * m_TargetWidth));
    int h = static_cast<int>(std::lround(c.viewportSize.y * m_TargetHeight));
    glViewport(x, y, w > 0 ? w : 1, h > 0 ? h : 1);
    glScissor(x, y, w > 0 ? w : 1, h > 0 ? h : 1);
}

void GlRenderer::RenderFrame(RenderingSystem& rendering) {
    m_DrawCalls = 0;
    if (!m_Ok) return;
    if (m_Surface) {
        RenderLayers(rendering);
        return;
    }
    // The headless list uses the same screen size as the window.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    // A scaled scene draws into its own framebuffer, stretched over the whole
    // window after (so the window needs no clearing of its colour: on a
    // phone's 3x screen every full-size pass counts).
    const bool scaled = m_SceneScale < 1.0f && PrepareSceneTarget();
    glViewport(0, 0, m_Width, m_Height);
    glClear(scaled ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The first camera needs no depth clear of its own (nor does it in the
    // scene's framebuffer, cleared whole below).
    m_DepthCleared = true;
    BeginFragmentCount();

    const auto& lists = rendering.drawLists();
    const int count = rendering.drawListCount();
    // Ordinary cameras, then the user interface with the overlay cameras (previews over
    // menus) each drawn after the canvases below its order, so popups stay above them.
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFbo);
        m_TargetWidth = m_SceneWidth;
        m_TargetHeight = m_SceneHeight;
        glViewport(0, 0, m_TargetWidth, m_TargetHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (int i = 0; i < count; ++i)
        if (lists[i].camera && !lists[i].camera->overlay) DrawCamera(rendering, lists[i]);
    if (scaled) {
        DrawScaledScene();
        ++m_DrawCalls;
    }
    m_TargetWidth = m_Width;
    m_TargetHeight = m_Height;
    int uiFrom = std::numeric_limits<int>::min();
    auto paintUi = [&](int toOrder) {
        if (!m_Ui || toOrder <= uiFrom) return;
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, m_Width, m_Height);
        m_DrawCalls += m_Ui->Paint(m_Width, m_Height, uiFrom, toOrder);
        rendering.SetInterfaceDrawn(true);
        m_DepthCleared = false;
        uiFrom = toOrder;
    };
    // Cameras come in depth order; an overlay below an earlier one's order still draws next.
    for (int i = 0; i < count; ++i) {
        const Camera* cam = lists[i].camera;
        if (!cam || !cam->overlay) continue;
        paintUi(cam->overlayBelowCanvasOrder);
        DrawCamera(rendering, lists[i]);
    }
    paintUi(std::numeric_limits<int>::max());
    glBindVertexArray(0);
    EndFragmentCount();
    rendering.SetMeasuredFragmentsPerPixel(m_FragmentsPerPixel);
    rendering.SetDrawnSceneScale(scaled ? m_SceneScale : 1.0f);
}

void GlRenderer::RenderLayers(RenderingSystem& rendering) {
    const int w = std::max(1, static_cast<int>(std::lround(m_Width * m_SceneScale)));
    const int h = std::max(1, static_cast<int>(std::lround(m_Height * m_SceneScale)));
    m_Surface->BeginScene(w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    m_TargetWidth = w;
    m_TargetHeight = h;
    glViewport(0, 0, w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_DepthCleared = true;
    const auto& lists = rendering.drawLists();
    const int count = rendering.drawListCount();
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i)
            if (lists[i].camera && lists[i].camera->overlay == (pass == 1)) DrawCamera(rendering, lists[i]);
    glBindVertexArray(0);
    m_TargetWidth = m_Width;
    m_TargetHeight = m_Height;

    m_Surface->BeginInterface();
    // The interface's surface keeps showing its last picture while nothing
    // is drawn on it (the page composites it as it stands), so a full-size
    // clear and redraw happen only in frames where the interface changed:
    // a static menu on a 3x screen then costs no full-resolution pass.
    const bool redraw = !m_Ui || m_Ui->Build(m_Width, m_Height, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max());
    if (redraw) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, m_Width, m_Height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        if (m_Ui) m_DrawCalls += m_Ui->Draw();
    }
    rendering.SetInterfaceDrawn(redraw);
    rendering.SetMeasuredFragmentsPerPixel(0);
    rendering.SetDrawnSceneScale(m_SceneScale);
}

void GlRenderer::SetSceneScale(float scale) {
    m_SceneScale = std::isfinite(scale) ? std::clamp(scale, RenderScale::k_LowestFloor, RenderScale::k_Max) : 1.0f;
}

bool GlRenderer::PrepareSceneTarget() {
    if (m_SceneTargetFailed) return false;
    const int w = std::max(1, static_cast<int>(std::lround(m_Width * m_SceneScale)));
    const int h = std::max(1, static_cast<int>(std::lround(m_Height * m_SceneScale)));
    if (m_SceneFbo && w == m_SceneWidth && h == m_SceneHeight) return true;
    ReleaseSceneTarget();
    glGenFramebuffers(1, &m_SceneFbo);
    glGenRenderbuffers(1, &m_SceneDepth);
    glGenTextures(1, &m_SceneColor);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_SceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, m_SceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_SceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_SceneDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("[render] No framebuffer for the scaled scene; it draws at the window's full size.");
        ReleaseSceneTarget();
        m_SceneTargetFailed = true;
        return false;
    }
    m_SceneWidth = w;
    m_SceneHeight = h;
    return true;
}

void GlRenderer::ReleaseSceneTarget() {
    if (m_SceneFbo) glDeleteFramebuffers(1, &m_SceneFbo);
    if (m_SceneColor) glDeleteTextures(1, &m_SceneColor);
    if (m_SceneDepth) glDeleteRenderbuffers(1, &m_SceneDepth);
    m_SceneFbo = m_SceneColor = m_SceneDepth = 0;
    m_SceneWidth = m_SceneHeight = 0;
}

void GlRenderer::DrawScaledScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_Width, m_Height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(m_Upscale.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_SceneColor);
    glBindVertexArray(m_SkyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
}

// Starts counting this frame's samples and collects finished counts from earlier frames. The
// queries form a ring, so the GPU can lag behind without stalling the CPU.
void GlRenderer::BeginFragmentCount() {
    // GLES 3 can only tell whether any sample passed, not how many; its
    // headers (the browser's) do not even name the desktop query.
#ifdef GL_SAMPLES_PASSED
    if (m_Gles) return;
    // Read the queries of earlier frames that are done, without waiting for the others.
    for (int k = 1; k <= k_FragmentQueries; ++k) {
        // Visits each slot once and ends with the current one: from slot 2 the order is 3, 0, 1,
        // 2. The current slot must have been read before it can be used again below.
        const int slot = (m_QuerySlot + k) % k_FragmentQueries;
        if (!m_QueryPending[slot]) continue;
        GLuint available = 0;
        glGetQueryObjectuiv(m_FragmentQueries[slot], GL_QUERY_RESULT_AVAILABLE, &available);
        // Asking for a result that is not ready would make the CPU wait for the GPU.
        if (!available) continue;
        GLuint64 samples = 0;
        glGetQueryObjectui64v(m_FragmentQueries[slot], GL_QUERY_RESULT, &samples);
        m_QueryPending[slot] = false;
        // Divides by the window size stored with that query, so a resize in between does not
        // distort the figure: 3110400 samples over 1920 x 1080 pixels give 1.5.
        m_FragmentsPerPixel = static_cast<float>(static_cast<double>(samples) / m_QueryPixels[slot]);
    }
    // m_QueryActive stays false here, so EndFragmentCount does nothing and the same slot is tried
    // again next frame.
    if (m_QueryPending[m_QuerySlot]) return;  // still busy after a whole ring: skip this frame
    glBeginQuery(GL_SAMPLES_PASSED, m_FragmentQueries[m_QuerySlot]);
    m_QueryActive = true;
#endif
}

void GlRenderer::EndFragmentCount() {
    if (!m_QueryActive) return;
#ifdef GL_SAMPLES_PASSED
    glEndQuery(GL_SAMPLES_PASSED);
#endif
    m_QueryActive = false;
    m_QueryPending[m_QuerySlot] = true;
    m_QueryPixels[m_QuerySlot] = static_cast<double>(m_Width) * m_Height;
    // Moves to the next slot, from 3 back to 0; the one just ended is read in a later frame.
    m_QuerySlot = (m_QuerySlot + 1) % k_FragmentQueries;
}

// Leaves its own program bound with blending, culling and depth writes off, so a caller that goes
// on drawing meshes has to restore what it needs.
void GlRenderer::DrawSky(const CameraDrawList& list, const RenderSettingsValues& s) {
    // Takes the screen corners back to world space, where the shader gets a view direction by
    // subtracting the camera position.
    Mat4 invVp = (list.projection * list.view).Inverse();
    Vec3 cam = list.camera->transform().position();
    glUseProgram(m_Sky.id);
    glUniformMatrix4fv(m_Sky.U("uInverseViewProjection"), 1, GL_FALSE, invVp.m);
    glUniform3f(m_Sky.U("uCameraPosition"), cam.x, cam.y, cam.z);
    glUniform4f(m_Sky.U("uTop"), s.skyTopColor.r, s.skyTopColor.g, s.skyTopColor.b, 1);
    glUniform4f(m_Sky.U("uHorizon"), s.skyHorizonColor.r, s.skyHorizonColor.g, s.skyHorizonColor.b, 1);
    glUniform4f(m_Sky.U("uBottom"), s.skyBottomColor.r, s.skyBottomColor.g, s.skyBottomColor.b, 1);
    // On the far plane, after the opaque meshes: only the pixels they left pass the depth test.
    glEnable(GL_DEPTH_TEST);
    // The shader puts the sky at depth 1, exactly the cleared value, so a plain less-than test
    // would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The triangle's corners run counter-clockwise, which counts as a back face while DrawBatch's
    // usual clockwise setting is in force.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_SkyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_DrawCalls;
}

// Sets the values that stay the same for a whole camera; DrawBatch adds those of each material. It
// leaves `p` as the program in use.
void GlRenderer::SetMeshUniforms(Program& p, RenderingSystem& rendering, const CameraDrawList& list, float curve) {
    const RenderSettingsValues& settings = rendering.settings();
    Light* light = rendering.mainLight();
    // Without a main light the direction is only a valid placeholder: the intensity of 0 makes the
    // light colour black and leaves just the ambient part.
    Vec3 lightDir = light ? light->direction() : Vec3{0.3f, -1, 0.4f}.Normalized();
    Color lightColor = light ? light->color : Color::Black();
    float intensity = light ? light->intensity : 0;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.U("uView"), 1, GL_FALSE, list.view.m);
    glUniformMatrix4fv(p.U("uProjection"), 1, GL_FALSE, list.projection.m);
    glUniform1f(p.U("uCurveStrength"), curve);
    glUniform3f(p.U("uLightDirection"), lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(p.U("uLightColor"), lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity);
    glUniform3f(p.U("uAmbient"), settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
    glUniform4f(p.U("uFogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b, 1);
    const bool linear = settings.fogMode == FogMode::Linear;
    // Packed as enabled, mode, start or density, end. Linear fog from 20 to 100 gives 0.5 at
    // distance 60; the exponential mode reads the density from the third value and ignores the
    // end.
    glUniform4f(p.U("uFog"), settings.fog ? 1.0f : 0.0f, linear ? 0.0f : 1.0f,
                linear ? settings.fogStartDistance : settings.fogDensity, settings.fogEndDistance);
}

void GlRenderer::DrawBatch(const CameraDrawList& list, const platform::DrawBatch& b, float blink, bool& textured) {
    const DrawItem& first = list.items[b.first];
    const Material& m = *first.material;
    const GLuint texture = m.texture.empty() ? 0 : TextureFor(m.texture);
    if ((texture != 0) != textured) {
        textured = texture != 0;
        glUseProgram(textured ? m_MeshTextured.id : m_Mesh.id);
    }
    Program& p = textured ? m_MeshTextured : m_Mesh;
    GpuMesh* g = first.whole ? UploadClusters(*first.whole) : Upload(*first.mesh);
    BindWithInstances(*g, b.first);
    glUniform4f(p.U("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(p.U("uEmission"), m.emission.r, m.emission.g, m.emission.b);
    glUniform1i(p.U("uUnlit"), m.unlit ? 1 : 0);
    glUniform1i(p.U("uCurved"), m.curved ? 1 : 0);
    glUniform1f(p.U("uBlink"), m.blinking ? std::clamp(blink, 0.0f, 1.0f) * 0.75f : 0.0f);
    // Our triangles face where Cross(b - a, c - a) points; in a left-handed
    // view that is clockwise on screen, and the other way for a mirrored instance.
    glFrontFace(first.mirrored ? GL_CCW : GL_CW);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (first.whole)
        DrawClusters(list, b, *g);
    else {
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, g->indexType, nullptr, b.count);
        ++m_DrawCalls;
    }
}

void GlRenderer::BindWithInstances(const GpuMesh& g, int firstItem) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
    const std::size_t base = static_cast<std::size_t>(firstItem) * k_InstanceFloats;
    const GLsizei stride = k_InstanceFloats * sizeof(float);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(k_InstanceLocation + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>((base + c * 4) * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(k_NormalMatrixLocation + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>((base + 16 + c * 3) * sizeof(float)));
}

void GlRenderer::DrawClusters(const CameraDrawList& list, const platform::DrawBatch& b, const GpuMesh& g) {
    // The seen clusters' ranges in the list's order (near to far, so that the
    // depth test spares what lies behind), a range that goes on where the one
    // before ends joined to it.
    m_Ranges.clear();
    const std::size_t indexBytes = g.indexType == GL_UNSIGNED_SHORT ? 2 : 4;
    for (int i = b.first; i < b.first + b.count; ++i) {
        const Mesh* mesh = list.items[i].mesh;
        auto it = std::lower_bound(g.ranges.begin(), g.ranges.end(), mesh,
                                   [](const IndexRange& r, const Mesh* m) { return r.mesh < m; });
        if (it == g.ranges.end() || it->mesh != mesh) {
            // Not among the levels the buffer was built with (cannot happen while
            // the whole mesh keeps its version): drawn from a buffer of its own.
            const GpuMesh* own = Upload(*mesh);
            BindWithInstances(*own, i);
            glDrawElements(GL_TRIANGLES, own->indexCount, own->indexType, nullptr);
            ++m_DrawCalls;
            glBindVertexArray(g.vao);
            continue;
        }
        if (!m_Ranges.empty() && m_Ranges.back().first + m_Ranges.back().second == it->first)
            m_Ranges.back().second += it->count;
        else
            m_Ranges.push_back({it->first, it->count});
    }
    if (m_Ranges.empty()) return;
    if (m_Gles) {
        // One call per range here: fewer calls matter more than their order
        // (a phone's GPU sorts out what is hidden itself), so in buffer order,
        // which joins every run of neighbours.
        std::sort(m_Ranges.begin(), m_Ranges.end());
        std::size_t n = 0;
        for (std::size_t i = 1; i < m_Ranges.size(); ++i) {
            if (m_Ranges[n].first + m_Ranges[n].second == m_Ranges[i].first)
                m_Ranges[n].second += m_Ranges[i].second;
            else
                m_Ranges[++n] = m_Ranges[i];
        }
        m_Ranges.resize(n + 1);
    }
    m_RangeCounts.clear();
    m_RangeOffsets.clear();
    for (const auto& [first, count] : m_Ranges) {
        m_RangeCounts.push_back(count);
        m_RangeOffsets.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * indexBytes));
    }
    // Outside an instanced call the instance attributes read their first entry:
    // the renderer's matrices. One call for all ranges where the GL has it
    // (desktop GL; WebGL 2 only with an extension, so the browser draws them one by one).
#ifndef __EMSCRIPTEN__
    if (!m_Gles) {
        glMultiDrawElements(GL_TRIANGLES, m_RangeCounts.data(), g.indexType, m_RangeOffsets.data(),
                            static_cast<GLsizei>(m_RangeCounts.size()));
        ++m_DrawCalls;
        return;
    }
#endif
    for (std::size_t i = 0; i < m_RangeCounts.size(); ++i) {
        glDrawElements(GL_TRIANGLES, m_RangeCounts[i], g.indexType, m_RangeOffsets[i]);
        ++m_DrawCalls;
    }
}

void GlRenderer::DrawCamera(RenderingSystem& rendering, const CameraDrawList& list) {
    const Camera& cam = *list.camera;
    const RenderSettingsValues& settings = rendering.settings();
    SetViewport(cam);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // The frame starts with the whole depth buffer cleared: until a camera
    // draws, clearing it again (the sky camera's, every frame) is wasted work.
    const GLbitfield depth = m_DepthCleared ? 0 : GL_DEPTH_BUFFER_BIT;
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:  // the sky covers every pixel the meshes leave
        case CameraClearFlags::Depth:
            if (depth) glClear(depth);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | depth);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    m_DepthCleared = false;

    const float curve = Shader::GetGlobalFloat(m_CurveId);
    const float blink = Shader::GetGlobalFloat(m_BlinkId);
    // Both mesh programs share the camera's values; each keeps its own uniforms.
    SetMeshUniforms(m_MeshTextured, rendering, list, curve);
    SetMeshUniforms(m_Mesh, rendering, list, curve);
    bool textured = false;

    // Every instance's matrices of this camera in one upload; batches point into it.
    m_InstanceData.resize(list.items.size() * k_InstanceFloats);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        float* o = &m_InstanceData[i * k_InstanceFloats];
        std::memcpy(o, list.items[i].world.m, 16 * sizeof(float));
        NormalMatrix(list.items[i].world, o + 16);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_InstanceData.size() * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
    if (!m_InstanceData.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_InstanceData.size() * sizeof(float)),
                        m_InstanceData.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Opaque batches come first (near to far), then the sky, then the transparent ones over both.
    bool skyDrawn = cam.clearFlags != CameraClearFlags::Skybox;
    bool blending = false;
    for (const platform::DrawBatch& b : list.batches) {
        if (list.items[b.first].material->transparent && !blending) {
            if (!skyDrawn) {
                DrawSky(list, settings);
                skyDrawn = true;
                glUseProgram(textured ? m_MeshTextured.id : m_Mesh.id);
                glEnable(GL_CULL_FACE);
            }
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        DrawBatch(list, b, blink, textured);
    }
    if (!skyDrawn) DrawSky(list, settings);
    DrawParticles(list, curve);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

// Builds camera-facing quads on the CPU and issues one draw per system that has particles. Depth
// testing carries over from DrawCamera, so opaque meshes still hide particles behind them.
void GlRenderer::DrawParticles(const CameraDrawList& list, float curve) {
    if (list.particleSystems.empty()) return;
    const Transform& camT = list.camera->transform();
    // Spanning each quad with the camera's own right and up axes is what makes it face the view.
    Vec3 right = camT.right(), up = camT.up();
    glUseProgram(m_Particle.id);
    glUniformMatrix4fv(m_Particle.U("uView"), 1, GL_FALSE, list.view.m);
    glUniformMatrix4fv(m_Particle.U("uProjection"), 1, GL_FALSE, list.projection.m);
    glUniform1f(m_Particle.U("uCurveStrength"), curve);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_ParticleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_ParticleVbo);
    for (ParticleSystem* ps : list.particleSystems) {
        m_ParticleData.clear();
        for (const Particle& p : ps->particles()) {
            Vec3 c = ps->WorldPosition(p);
            float h = ps->SizeOf(p) * 0.5f;
            Color col = ps->ColorOf(p);
            // Two triangles without an index buffer, so two corners appear twice; the uvs below
            // must keep the same order. A particle of size 2 reaches 1 unit from its centre each
            // way.
            const Vec3 corners[6] = {c - right * h - up * h, c + right * h - up * h, c + right * h + up * h,
                                     c - right * h - up * h, c + right * h + up * h, c - right * h + up * h};
            const Vec2 uvs[6] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 6; ++k) {
                const float v[k_ParticleFloats] = {corners[k].x, corners[k].y, corners[k].z, col.r, col.g, col.b,
                                                   col.a, uvs[k].x, uvs[k].y};
                m_ParticleData.insert(m_ParticleData.end(), v, v + k_ParticleFloats);
            }
        }
        if (m_ParticleData.empty()) continue;
        const Material& m = ps->material;
        glUniform4f(m_Particle.U("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform1i(m_Particle.U("uCurved"), m.curved ? 1 : 0);
        // Each system replaces the contents of the same buffer, so its draw must be issued before
        // the next one is loaded.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_ParticleData.size() * sizeof(float)),
                     m_ParticleData.data(), GL_STREAM_DRAW);
        // Six vertices of 9 floats per particle: 10 particles make 540 floats, or 60 vertices.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_ParticleData.size() / k_ParticleFloats));
        ++m_DrawCalls;
    }
}

}  // namespace platform
