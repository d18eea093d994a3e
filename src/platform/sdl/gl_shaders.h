// GLSL sources of the renderer. Each is the body after the version line,
// written so it compiles both as GLSL 3.30 core (desktop) and GLSL ES 3.00
// (phones, the web); gl_renderer.cpp adds the right header.
#pragma once

namespace platform::gl {

// Meshes: lit or unlit, vertex-coloured, optionally textured, instanced by
// a per-instance model matrix and the normal matrix that goes with it, bent
// by the curved world, fogged. The lighting is diffuse only and the fog
// linear in distance (or exponential), so both are worked out per vertex and
// the fragment shader only blends: colour = vMultiply * texture + vAdd. The
// untextured program's vertices (k_MeshPlainVertex: the same body under
// PLAIN) add the two themselves, so its fragments interpolate one colour
// and take it: the software rasteriser pays for every value interpolated.
inline constexpr const char* k_MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;   // per instance (locations 4..7)
layout(location = 8) in mat3 aNormalMatrix;  // per instance (locations 8..10): inverse transpose of aModel's 3x3
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uCurveStrength;          // "_CurveStrength"
uniform int uCurved;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform float uBlink;                  // 0..1: how far the colour goes to white
uniform vec3 uLightDirection;          // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;
uniform vec4 uFog;                     // enabled, mode (0 linear, 1 exp), start or density, end
#ifdef PLAIN
out vec4 vColor;
#else
out vec4 vMultiply;                    // rgb times the texture; alpha
out vec3 vAdd;                         // added after
out vec2 vUv;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec4 view = uView * world;
    if (uCurved != 0) {
        // The world bends down with the square of the distance ahead of the camera.
        float ahead = max(view.z, 0.0);
        view.y -= uCurveStrength * ahead * ahead;
    }
    vec4 base = aColor * uColor;
    vec3 light = vec3(1.0);
    if (uUnlit == 0) {
        float diffuse = max(dot(normalize(aNormalMatrix * aNormal), -uLightDirection), 0.0);
        light = uAmbient + uLightColor * diffuse;
    }
    float fog = 0.0;
    if (uFog.x > 0.5) {
        float d = length(view.xyz);
        fog = uFog.y < 0.5 ? clamp((d - uFog.z) / max(uFog.w - uFog.z, 0.0001), 0.0, 1.0) : 1.0 - exp(-uFog.z * d);
    }
    // mix(mix(lit * texture + emission, white, blink), fog colour, fog), spread into a product and a sum.
    float keep = (1.0 - uBlink) * (1.0 - fog);
    vec3 multiply = base.rgb * light * keep;
    vec3 add = (uEmission * (1.0 - uBlink) + vec3(uBlink)) * (1.0 - fog) + uFogColor.rgb * fog;
#ifdef PLAIN
    vColor = vec4(multiply + add, base.a);
#else
    vMultiply = vec4(multiply, base.a);
    vAdd = add;
    vUv = aUv;
#endif
    gl_Position = uProjection * view;
}
)";

inline constexpr const char* k_MeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

inline constexpr const char* k_MeshTexturedFragment = R"(
in vec4 vMultiply;
in vec3 vAdd;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vec4(vMultiply.rgb * t.rgb + vAdd, vMultiply.a * t.a);
}
)";

// Camera-facing particle quads, streamed from the CPU in world space.
inline constexpr const char* k_ParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uCurveStrength;
uniform int uCurved;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 view = uView * vec4(aPosition, 1.0);
    if (uCurved != 0) {
        float ahead = max(view.z, 0.0);
        view.y -= uCurveStrength * ahead * ahead;
    }
    vColor = aColor;
    vUv = aUv;
    gl_Position = uProjection * view;
}
)";

inline constexpr const char* k_ParticleFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    // A soft round dot rather than a square.
    float d = length(vUv * 2.0 - 1.0);
    float a = clamp(1.0 - d, 0.0, 1.0);
    fragColor = vec4(vColor.rgb * uColor.rgb, vColor.a * uColor.a * smoothstep(0.0, 0.6, a));
}
)";

// The sky: a full-screen triangle on the far plane, drawn after the opaque
// meshes with the depth test so that only the pixels they left are shaded; a
// vertical gradient by view direction. The far-plane point is linear in
// screen position before the divide, and so is the direction from the camera
// to it once multiplied by the divisor (normalising takes the factor out
// again), so that direction is worked out per vertex; the pixels normalise
// it and take one power for either half of the gradient.
inline constexpr const char* k_SkyVertex = R"(
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 ndc = corners[gl_VertexID];
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    // (far.xyz / far.w - camera) times far.w, turned to point away from the camera whatever far.w's sign.
    vDirection = (far.xyz - uCameraPosition * far.w) * sign(far.w);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* k_SkyFragment = R"(
in vec3 vDirection;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    float y = vDirection.y * inversesqrt(dot(vDirection, vDirection));
    vec3 end = y >= 0.0 ? uTop.rgb : uBottom.rgb;
    fragColor = vec4(mix(uHorizon.rgb, end, pow(abs(y), 0.6)), 1.0);
}
)";

// User interface quads in pixels: solid, sprite or glyph-atlas coverage.
// The scaled scene stretched over the window: one triangle covering it,
// sampled with bilinear filtering. (A scaling framebuffer blit does the same
// job, but browsers' software GPUs run it many times slower than a draw.)
inline constexpr const char* k_UpscaleVertex = R"(
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out vec2 vUv;
void main() {
    vec2 ndc = corners[gl_VertexID];
    vUv = ndc * 0.5 + 0.5;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

inline constexpr const char* k_UpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

inline constexpr const char* k_UiVertex = R"(
layout(location = 0) in vec2 aPosition;   // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* k_UiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;   // 0 solid, 1 RGBA texture, 2 glyph coverage in red
out vec4 fragColor;
void main() {
    if (uMode == 1) fragColor = texture(uTexture, vUv) * vColor;
    else if (uMode == 2) fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
    else fragColor = vColor;
}
)";

}  // namespace platform::gl
