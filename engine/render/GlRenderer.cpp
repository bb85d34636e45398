/*
 * Draws a frame through OpenGL in a fixed order: the shadow map for the main camera, the cameras
 * that render into textures, the cameras that render to the window, and the interface on top. The
 * nested Impl owns the GL objects and the state these steps share, while GlRenderer drives them
 * and reads pictures back. GPU copies of meshes, pictures and render textures are made on first
 * use, cached under the address of the CPU object, and released once a weak pointer shows that
 * object is gone. Mesh draws refill one shared instance buffer, so a draw must follow its upload
 * directly. The GL context has to be current whenever an Impl is built, used or destroyed.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/UiBatcher.h"
#include "engine/render/UiPainter.h"
#include "engine/text/TtfFonts.h"

#include "engine/core/LeakCheck.h"

namespace engine {

namespace {

// --- shaders: the bodies are valid GLSL 3.30 core and GLSL ES 3.00

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aVertexColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aEmission;
layout(location = 10) in vec4 aSurface;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uHemisphere;
invariant gl_Position; // the depth pass below must land on exactly the same depths
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vSurface; // metallic, highlight strength, tiling, plain face
out vec3 vAmbient; // light from the sky and the ground
out vec4 vReflect; // the sky and the ground mirrored (times the surface's reflectance), highlight sharpness
out float vDepth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec4 viewPos = uView * world;
    // the cofactors turn normals as the inverse transpose does, up to a scale normalising takes out
    mat3 m = mat3(model);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(cofactors * aNormal * sign(dot(m[0], cofactors[0])));
    vNormal = n;
    vWorld = world.xyz;
    vColor = aColor * aVertexColor;
    vEmission = aEmission;
    vSurface = aSurface;
    // what depends only on the normal and the material is lit here, once a vertex instead of once a pixel:
    // light from the sky above and bounced off the ground below, and its reflection
    vec3 hemi = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vAmbient = uAmbient * mix(vec3(1.0), 0.55 + 0.75 * hemi, uHemisphere);
    float rough = clamp(aSurface.y, 0.04, 1.0);
    float shininess = mix(256.0, 6.0, rough);
    vReflect = vec4(hemi * (1.0 - rough * 0.7) * 0.9 * uHemisphere, shininess);
    vSurface.y = (shininess + 8.0) / 25.0 * (1.0 - rough * 0.85);
    vUv = aUv;
    if (aSurface.z > 0.0) {
        // pictures repeat every aSurface.z metres over the scaled faces, from each face's lower corner
        vec3 size = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
        vec3 p = (aPos + 0.5) * size;
        vec3 n = abs(aNormal);
        vec2 metres = n.x > 0.5 ? p.zy : (n.z > 0.5 ? p.xy : p.xz);
        vUv = vec2(metres.x, -metres.y) / aSurface.z;
        vSurface.w = n.y > 0.5 ? 1.0 : 0.0; // tops and bottoms stay plain
    }
    vDepth = -viewPos.z;
    gl_Position = uProjection * viewPos;
}
)";

// Surfaces whose vEmission.w is 0.5 or more skip the lighting and show their base colour, with fog
// still applied. The shadow is looked up just where the face turns to the light, since the direct
// term is zero elsewhere. Shadow strength blends the result: at strength 0.6 a fully shadowed
// pixel keeps 40% of the direct light. Shadows fade over the last 15% of their range, so with an
// end of 100 they weaken from 85 on. Fog is eased: with a range of 20 to 100, depth 40 gives f =
// 0.25 and a fog share of about 0.16.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vSurface;
in vec3 vAmbient;
in vec4 vReflect;
in float vDepth;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
uniform sampler2D uTexture;
uniform sampler2D uEmissionTexture;
uniform float uTextured;
uniform float uEmissionTextured;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix0;
uniform mat4 uShadowMatrix1;
uniform vec3 uShadowParams; // on, strength, texel size
uniform vec2 uCascadeEnd;
uniform vec3 uShadowShape; // width of one cascade in the map (0..1), soft taps near, soft taps far
out vec4 fragColor;

float shadowAt(vec3 n, float ndl) {
    if (uShadowParams.x < 0.5 || vDepth > uCascadeEnd.y) return 1.0;
    bool nearCascade = vDepth < uCascadeEnd.x;
    // push the lookup off the surface along its normal, more where the light grazes it
    float push = (nearCascade ? 0.03 : 0.12) * (1.5 - ndl);
    vec4 s = (nearCascade ? uShadowMatrix0 : uShadowMatrix1) * vec4(vWorld + n * push, 1.0);
    vec3 c = s.xyz / s.w;
    // each cascade owns its part of the map: never read another's texels
    float lo = nearCascade ? 0.0 : uShadowShape.x;
    if (c.z >= 1.0 || c.x < lo || c.x > lo + uShadowShape.x || c.y < 0.0 || c.y > 1.0) return 1.0;
    float texel = uShadowParams.z;
    float lit;
    if ((nearCascade ? uShadowShape.y : uShadowShape.z) > 0.5) {
        // four filtered taps (each already a 2 x 2 comparison) spread over a few texels: soft edges
        lit = 0.0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                lit += texture(uShadowMap, vec3(c.xy + (vec2(float(x), float(y)) - 0.5) * texel * 1.6, c.z - 0.0006));
        lit *= 0.25;
    } else {
        // one filtered tap (a 2 x 2 comparison)
        lit = texture(uShadowMap, vec3(c.xy, c.z - 0.0006));
    }
    // fade out towards the end of the shadow distance
    float fade = clamp((uCascadeEnd.y - vDepth) / (uCascadeEnd.y * 0.15), 0.0, 1.0);
    return mix(1.0, lit, fade);
}

void main() {
    vec4 base = vColor;
    bool plainFace = vSurface.w > 0.5;
    if (uTextured > 0.5 && !plainFace) base *= texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (vEmission.w < 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 toLight = -uLightDir;
        float ndl = max(dot(n, toLight), 0.0);
        float metallic = vSurface.x;
        float lit = ndl > 0.0 ? shadowAt(n, ndl) : 1.0;
        vec3 direct = uLightColor * (ndl * mix(1.0, lit, uShadowParams.y));
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 h = normalize(toLight + v);
        float highlight = pow(max(dot(n, h), 0.0), vReflect.a) * vSurface.y;
        vec3 f0 = mix(vec3(0.04), base.rgb, metallic);
        vec3 diffuse = base.rgb * (1.0 - metallic * 0.6);
        rgb = diffuse * (vAmbient + direct) + f0 * (direct * highlight + vReflect.rgb);
        vec3 glow = vEmission.rgb;
        if (uEmissionTextured > 0.5 && !plainFace) glow *= texture(uEmissionTexture, vUv).rgb;
        rgb += glow;
    }
    if (uFog > 0.5) {
        float f = clamp((vDepth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f * f * (3.0 - 2.0 * f));
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Reads the same position and model matrix locations as the mesh shader, so one vertex array
// serves the shadow, depth and lit passes. Locations must be changed in all three shaders and in
// the mesh upload together.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0));
}
)";

// The depths of the opaque surfaces, laid down before they are lit: the same sums as the mesh shader's, so
// every depth comes out the same and the lit shader runs only for the surface that is seen.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uView;
uniform mat4 uProjection;
invariant gl_Position;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec4 viewPos = uView * world;
    gl_Position = uProjection * viewPos;
}
)";

// depth only: the shadow map has no colour to write
const char* kShadowFragment = R"(
void main() {}
)";

// There is no corner data in a buffer: gl_VertexID runs from 0 to 5 and picks the corner, while
// the three attributes advance once per particle. The offset is added in view space, which keeps
// the quad facing the camera. With stretching, size 0.2, on-screen speed 4 and uStretch 0.1 give a
// half length of 0.1 + 4 * 0.1 * 0.5 = 0.3 and a half width of 0.1. A particle with almost no
// sideways motion falls back to the vertical direction, avoiding a division by zero.
const char* kParticleVertex = R"(
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aVelocityRotation;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uStretch;
out vec2 vCorner;
out vec4 vColor;
out float vDepth;
void main() {
    // two triangles of a quad facing the camera
    const vec2 corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, -1.0),
                                    vec2(1.0, 1.0), vec2(-1.0, 1.0));
    vec2 corner = corners[gl_VertexID];
    vec4 centre = uView * vec4(aCentreSize.xyz, 1.0);
    float half_ = aCentreSize.w * 0.5;
    vec2 offset;
    if (uStretch > 0.0) {
        // long along the motion seen on screen, thin across it
        vec2 v = (mat3(uView) * aVelocityRotation.xyz).xy;
        float speed = length(v);
        vec2 along = speed > 1e-4 ? v / speed : vec2(0.0, 1.0);
        vec2 across = vec2(-along.y, along.x);
        offset = along * corner.y * (half_ + speed * uStretch * 0.5) + across * corner.x * half_;
    } else {
        float c = cos(aVelocityRotation.w), s = sin(aVelocityRotation.w);
        offset = mat2(c, s, -s, c) * corner * half_;
    }
    vCorner = corner;
    vColor = aColor;
    vDepth = -centre.z;
    gl_Position = uProjection * vec4(centre.xy + offset, centre.z, 1.0);
}
)";

// Cuts the quad down to a disc and fades its rim. At softness 0 the fade still takes the outer 5%,
// which smooths the edge; at softness 1 it starts at the centre, so a pixel halfway out gets 0.5 *
// 0.7 = 0.35 of the opacity. In fog an additive particle loses strength instead of taking the fog
// colour, because adding that colour would brighten the picture.
const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDepth;
uniform float uSoftness;
uniform float uAdditive;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    if (d >= 1.0) discard;
    float edge = 1.0 - smoothstep(1.0 - max(uSoftness, 0.05), 1.0, d);
    float a = vColor.a * edge * mix(1.0, 1.0 - d * 0.6, uSoftness);
    vec3 rgb = vColor.rgb;
    if (uFog > 0.5) {
        float f = clamp((vDepth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        if (uAdditive > 0.5) a *= 1.0 - f; else rgb = mix(rgb, uFogColor, f);
    }
    // additive light is written premultiplied; blended particles as colour and opacity
    fragColor = uAdditive > 0.5 ? vec4(rgb * a, 0.0) : vec4(rgb, a);
}
)";

// Makes one triangle that covers the whole view without a vertex buffer: IDs 0, 1 and 2 give (-1,
// -1), (3, -1) and (-1, 3). Depth comes out as 1, the far plane, so the sky passes a less-or-equal
// test where the depth is still at its cleared value. The view direction is the difference between
// the unprojected far and near points of a pixel.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Below the horizon the ground colour is reached quickly, at d.y = -1/6 or about ten degrees down.
// The sun is a narrow bright disc plus a wide faint halo, both scaled by uSunColor, so a black sun
// colour leaves a plain gradient.
const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c;
    if (d.y >= 0.0)
        c = mix(uHorizon, uZenith, pow(d.y, 0.55));
    else
        c = mix(uHorizon, uGround, clamp(-d.y * 6.0, 0.0, 1.0));
    float sun = max(dot(d, -uSunDirection), 0.0);
    c += uSunColor * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.18);
    fragColor = vec4(c, 1.0);
}
)";

// Positions are in pixels from the lower left corner with y upwards: on a screen of 800 by 600,
// (400, 300) lands in the middle of clip space. The pixel position is passed on unchanged because
// the radial fill measures angles from it.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRadial;
layout(location = 4) in float aClockwise;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vPixel;
out vec4 vColor;
out vec4 vRadial;
out float vClockwise;
void main() {
    vUv = aUv;
    vPixel = aPos;
    vColor = aColor;
    vRadial = aRadial;
    vClockwise = aClockwise;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A radial fill keeps the pixels whose angle from the start, taken in the fill's direction, is
// within the given share of a full turn. With start pi/2 (straight up), clockwise and amount 0.25,
// a pixel at angle pi/4 has turned 0.79 and stays under the limit of 1.57. A pixel at angle pi
// gives -1.57, which mod wraps to 4.71, so it is dropped. A negative amount switches the test off.
const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vPixel;
in vec4 vColor;
in vec4 vRadial; // centre x, centre y, start angle, amount (amount < 0: no radial fill)
in float vClockwise;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (vRadial.w >= 0.0) {
        vec2 d = vPixel - vRadial.xy;
        float a = atan(d.y, d.x);
        float turn = vClockwise > 0.5 ? vRadial.z - a : a - vRadial.z;
        turn = mod(turn, 6.2831853);
        if (turn > vRadial.w * 6.2831853) discard;
    }
    vec4 c = vColor * texture(uTexture, vUv);
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// The version line has to come first in a GLSL source, so the bodies carry none and it is put in
// front here. GLSL ES also needs a default float precision in fragment shaders. A shader that does
// not compile is logged and its name is still returned; linking with it then fails and is logged
// as well.
GLuint compile(GLenum type, const char* body, bool gles) {
    std::string src = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    src += body;
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("Renderer: shader does not compile: ") + log);
    }
    return s;
}

GLuint link(const char* vs, const char* fs, bool gles) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, gles), f = compile(GL_FRAGMENT_SHADER, fs, gles);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error(std::string("Renderer: shaders do not link: ") + log);
    }
    // The shaders are still attached, so this just marks them: GL frees them when the program
    // itself is deleted. The program's name is therefore the one thing the caller has to keep.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// One mesh on the GPU. The vertex array remembers the vertex layout, the index buffer and the
// shared instance buffer, so binding `vao` is enough to draw. The struct does not free anything by
// itself; deleteMesh does that.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

// The GPU side of a render texture: a colour texture the interface samples and a depth buffer.
struct GpuTarget {
    GLuint frame = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
};

struct CachedTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
};

// Text pictures are kept while they are drawn; one not drawn for this many frames is released.
constexpr std::uint64_t kTextKeepFrames = 240;

// Batches that cover less of the view than this (characters, props, the corner map's markers) have little
// drawn over them that their depths could save, so they are left out of the depth pass.
constexpr float kDepthFirstCoverage = 0.02f;

// The shadow map holds its cascades side by side: the street near the camera, then the rest of the
// shadow distance.
constexpr int kMaxCascades = 2;

// How the shadows of a quality are drawn.
struct ShadowPlan {
    int tile = 1024;           // texels along each cascade's side
    int cascades = 2;          // 1: only the street near the camera
    bool softNear = true;      // four filtered taps in the near cascade (else one)
    bool softFar = false;      // four filtered taps in the far cascade (else one)
    bool farEveryOther = true; // the far cascade is redrawn every second frame
    float maxDistance = 1e9f;  // shadows end here at the latest, metres
    bool fineDepth = false;    // 24-bit depths (else 16: a few millimetres a step, half the memory)
};

// The values are given by position and must follow the field order of ShadowPlan. Medium takes the
// field defaults, as would a value outside the enum. The map sizes that result are 1024 x 1024 for
// Low, 2048 x 1024 for Medium and 4096 x 2048 for High, as cascades lie next to each other in x.
ShadowPlan shadowPlan(RenderQuality q) {
    switch (q) {
    case RenderQuality::Low:
        return {1024, 1, false, false, false, 45.f};
    case RenderQuality::High:
        return {2048, 2, true, true, false, 1e9f, true};
    case RenderQuality::Medium:
        break;
    }
    return {};
}

// The corners of the part of a camera's view between two distances, in world space.
std::array<glm::vec3, 8> sliceCorners(const Camera& cam, float aspect, float nearD, float farD) {
    // Works in view space, where the camera looks along -z, and carries the corners to the world
    // with the inverse view matrix. The four near corners come first, then the four far ones.
    const glm::mat4 toWorld = glm::inverse(cam.viewMatrix());
    std::array<glm::vec3, 8> out;
    const float t = std::tan(glm::radians(cam.fieldOfView()) * 0.5f);
    int k = 0;
    for (float d : {nearD, farD}) {
        // Half the height of the slice at distance d, then half the width. With a field of view of
        // 60 degrees, t is 0.577, so at d = 10 the half height is 5.77 and at aspect 2 the half
        // width is 11.5. An orthographic view is equally large at both distances.
        const float hy = cam.orthographic() ? cam.orthographicSize() : d * t, hx = hy * aspect;
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sx = -1; sx <= 1; sx += 2)
                out[std::size_t(k++)] = glm::vec3(toWorld * glm::vec4(hx * float(sx), hy * float(sy), -d, 1));
    }
    return out;
}

} // namespace

// Holds the GL state behind GlRenderer and receives the interface's batches as the sink of its own
// UiBatcher. The passes share bindings and switches (program, blending, depth writes, scissor), so
// each method either sets what it needs or relies on what its caller has set. A method that
// changes such state in the middle of a pass must put it back.
struct GlRenderer::Impl : UiBatchSink {
    bool gles = false;
    GLuint meshProgram = 0, uiProgram = 0, shadowProgram = 0, skyProgram = 0, particleProgram = 0,
           depthProgram = 0;
    GLint dView = -1, dProjection = -1;
    GLuint particleVao = 0, particleBuffer = 0;
    GLint pView = -1, pProjection = -1, pStretch = -1, pSoftness = -1, pAdditive = -1, pFogColor = -1,
          pFogRange = -1, pFog = -1;
    // The address finds the entry quickly, and the weak pointer tells whether the mesh at that
    // address is still the one uploaded. Without it, a new mesh allocated where an old one was
    // freed would be drawn with the old one's buffers.
    std::unordered_map<const MeshData*, std::pair<std::weak_ptr<const MeshData>, GpuMesh>> meshes;
    // Shared by the vertex arrays of every mesh, which record its name when they are made. It has
    // to keep that name for the life of the renderer; its contents are replaced at each mesh draw.
    GLuint instanceBuffer = 0;
    // `emptyVao` has no attributes. The sky takes its corners from gl_VertexID, but a core profile
    // still requires a vertex array to be bound for a draw.
    GLuint uiVao = 0, uiBuffer = 0, emptyVao = 0;
    // The frame is drawn straight into the window's back buffer: a frame of our own would cost a copy of
    // every pixel each frame, which a software or small GPU feels. Screenshots read the back buffer before
    // it is shown.
    static constexpr GLuint frameBuffer = 0;
    GLuint shadowFrame = 0, shadowDepth = 0, whiteTexture = 0;
    glm::ivec2 frameSize{0};
    FrameStats stats;
    // Raised at the start of each frame, so the first frame is number 1. Zero is thus free to mean
    // that something has not been drawn yet, as `farDrawnAt` and the screenshot check use it.
    std::uint64_t frameNumber = 0;
    std::unordered_map<const Picture*, std::pair<std::weak_ptr<const Picture>, CachedTexture>> pictures;
    // Kept apart from `pictures` because the sampling settings belong to the texture: here it
    // repeats and has mipmaps, there it is clamped and has none. A picture used both on a surface
    // and in the interface is uploaded twice.
    std::unordered_map<const Picture*, std::pair<std::weak_ptr<const Picture>, CachedTexture>> surfaces;
    std::unordered_map<const RenderTexture*, std::pair<std::weak_ptr<const RenderTexture>, GpuTarget>>
        targets;
    TtfFonts fonts;
    // Must stay declared after `fonts`: members are built in the order of their declaration, and
    // the batcher is handed the fonts as it is built.
    UiBatcher batcher{*this, fonts};
    std::vector<GLuint> atlas; // the UI atlas pages
    bool reportedGlError = false;
    glm::vec2 screen{1};
    // the shadow cascades of this frame
    bool shadowsOn = false;
    // Holds the Medium defaults until the first shadow pass replaces it. The mesh pass reads it
    // even in a frame without shadows, so it needs valid values from the start; `cascades`, for
    // one, is a divisor there.
    ShadowPlan plan;
    glm::ivec2 shadowSize{0};     // texels of the map as made
    bool shadowFine = false;      // the map as made holds 24-bit depths
    std::uint64_t farDrawnAt = 0; // frame the far cascade was last drawn
    // From world space to each cascade's part of the map, in 0..1. An entry belongs to the depths
    // last drawn for that cascade and may be replaced just when those are redrawn.
    std::array<glm::mat4, kMaxCascades> shadowMatrix{};
    // Distances in front of the camera at which the near and the far cascade end. The shader picks
    // the cascade by comparing a pixel's depth with the first and stops shadowing beyond the
    // second.
    glm::vec2 cascadeEnd{0};
    // uniform locations
    GLint uView = -1, uProjection = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1, uFogColor = -1,
          uFogRange = -1, uFog = -1, uSkyColor = -1, uGroundColor = -1, uCameraPos = -1, uMeshTexture = -1,
          uEmissionTexture = -1, uMeshTextured = -1, uEmissionTextured = -1, uShadowMap = -1,
          uShadowMatrix0 = -1, uShadowMatrix1 = -1, uShadowParams = -1, uCascadeEnd = -1, uHemisphere = -1,
          uShadowShape = -1;
    GLint uLightViewProjection = -1;
    GLint uInverseViewProjection = -1, uZenith = -1, uHorizon = -1, uGround = -1, uSunDirection = -1,
          uSunColor = -1;
    GLint uScreen = -1, uTexture = -1;

    explicit Impl(bool isGles) : gles(isGles) {
        meshProgram = link(kMeshVertex, kMeshFragment, gles);
        uiProgram = link(kUiVertex, kUiFragment, gles);
        shadowProgram = link(kShadowVertex, kShadowFragment, gles);
        depthProgram = link(kDepthVertex, kShadowFragment, gles);
        skyProgram = link(kSkyVertex, kSkyFragment, gles);
        particleProgram = link(kParticleVertex, kParticleFragment, gles);
        // A uniform the linker dropped as unused gives location -1, and GL ignores values set at
        // -1. The setters further down therefore need no checks of their own.
        auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
        uView = at(meshProgram, "uView");
        uProjection = at(meshProgram, "uProjection");
        uLightDir = at(meshProgram, "uLightDir");
        uLightColor = at(meshProgram, "uLightColor");
        uAmbient = at(meshProgram, "uAmbient");
        uFogColor = at(meshProgram, "uFogColor");
        uFogRange = at(meshProgram, "uFogRange");
        uFog = at(meshProgram, "uFog");
        uSkyColor = at(meshProgram, "uSkyColor");
        uGroundColor = at(meshProgram, "uGroundColor");
        uCameraPos = at(meshProgram, "uCameraPos");
        uHemisphere = at(meshProgram, "uHemisphere");
        uMeshTexture = at(meshProgram, "uTexture");
        uEmissionTexture = at(meshProgram, "uEmissionTexture");
        uMeshTextured = at(meshProgram, "uTextured");
        uEmissionTextured = at(meshProgram, "uEmissionTextured");
        uShadowMap = at(meshProgram, "uShadowMap");
        uShadowMatrix0 = at(meshProgram, "uShadowMatrix0");
        uShadowMatrix1 = at(meshProgram, "uShadowMatrix1");
        uShadowParams = at(meshProgram, "uShadowParams");
        uCascadeEnd = at(meshProgram, "uCascadeEnd");
        uShadowShape = at(meshProgram, "uShadowShape");
        uLightViewProjection = at(shadowProgram, "uLightViewProjection");
        dView = at(depthProgram, "uView");
        dProjection = at(depthProgram, "uProjection");
        uInverseViewProjection = at(skyProgram, "uInverseViewProjection");
        uZenith = at(skyProgram, "uZenith");
        uHorizon = at(skyProgram, "uHorizon");
        uGround = at(skyProgram, "uGround");
        uSunDirection = at(skyProgram, "uSunDirection");
        uSunColor = at(skyProgram, "uSunColor");
        pView = at(particleProgram, "uView");
        pProjection = at(particleProgram, "uProjection");
        pStretch = at(particleProgram, "uStretch");
        pSoftness = at(particleProgram, "uSoftness");
        pAdditive = at(particleProgram, "uAdditive");
        pFogColor = at(particleProgram, "uFogColor");
        pFogRange = at(particleProgram, "uFogRange");
        pFog = at(particleProgram, "uFog");
        uScreen = at(uiProgram, "uScreen");
        uTexture = at(uiProgram, "uTexture");

        // Has to exist before the first mesh is uploaded, since the mesh's vertex array records
        // this buffer for its per-instance attributes.
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleBuffer);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        // Three vec4s per particle at byte offsets 0, 16 and 32, so ParticleInstance has to begin
        // with centre and size, colour, then velocity and rotation. The divisor of 1 moves to the
        // next particle once per quad instead of once per corner.
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                                  reinterpret_cast<void*>(std::uintptr_t(a) * sizeof(glm::vec4)));
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiBuffer);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        {
            // Floats per attribute, in the order of the shader's locations: position, uv, colour,
            // radial fill and direction. The offsets become 0, 2, 4, 8 and 12 floats, and UiVertex
            // must lay out its fields the same way.
            const int sizes[] = {2, 2, 4, 4, 1};
            std::size_t offset = 0;
            for (GLuint a = 0; a < 5; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                                      reinterpret_cast<void*>(offset * sizeof(float)));
                offset += std::size_t(sizes[a]);
            }
        }
        glBindVertexArray(0);

        // One white pixel to sample where there is no picture: multiplying by it leaves the vertex
        // colour as it is, so untextured and textured quads share a shader. The filter must be set
        // because GL's default expects mipmaps, and a texture lacking them counts as incomplete.
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    // Frees GL names, so the context must still be current here. `streamed` is not in the `meshes`
    // map and is deleted separately. Names that are still 0 are ignored by the glDelete calls.
    ~Impl() override {
        for (auto& [k, v] : meshes)
            deleteMesh(v.second);
        if (streamed.vao) deleteMesh(streamed);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleBuffer);
        glDeleteProgram(particleProgram);
        glDeleteBuffers(1, &uiBuffer);
        for (auto& [k, v] : pictures)
            glDeleteTextures(1, &v.second.id);
        for (auto& [k, v] : surfaces)
            glDeleteTextures(1, &v.second.id);
        for (auto& [k, v] : targets)
            deleteTarget(v.second);
        for (GLuint id : atlas)
            glDeleteTextures(1, &id);
        glDeleteTextures(1, &whiteTexture);
        if (shadowFrame) glDeleteFramebuffers(1, &shadowFrame);
        if (shadowDepth) glDeleteTextures(1, &shadowDepth);
        glDeleteProgram(meshProgram);
        glDeleteProgram(uiProgram);
        glDeleteProgram(shadowProgram);
        glDeleteProgram(depthProgram);
        glDeleteProgram(skyProgram);
    }

    // Leaves the names in `m` as they are, so the caller has to drop the entry afterwards and must
    // not draw with it again.
    static void deleteMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }

    // Gives the GPU copy of a mesh, uploading it on first use. The handle must not be null,
    // because it is dereferenced for the upload. The mesh data is read once: changes made later to
    // the same MeshData do not reach the GPU copy. The reference survives later insertions, as an
    // unordered_map does not move its elements, and ends when the entry is erased.
    const GpuMesh& gpuMesh(const MeshHandle& handle) {
        auto it = meshes.find(handle.get());
        if (it != meshes.end() && !it->second.first.expired()) return it->second.second;
        if (it != meshes.end()) { // an older mesh at the same address
            deleteMesh(it->second.second);
            meshes.erase(it);
        }
        return meshes
            .emplace(handle.get(), std::make_pair(std::weak_ptr<const MeshData>(handle), upload(*handle)))
            .first->second.second;
    }

    static constexpr int kFloats = 12; // position, normal, uv, colour

    // Packs the separate arrays into 12 floats (48 bytes) per vertex. The number of positions
    // decides the number of vertices; where another array is shorter, the normal points up, the uv
    // is zero and the colour is white, so the buffer has no gaps.
    static std::vector<float> interleave(const MeshData& d) {
        std::vector<float> interleaved;
        interleaved.reserve(d.positions.size() * kFloats);
        for (std::size_t i = 0; i < d.positions.size(); ++i) {
            const glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
            const glm::vec2 uv = i < d.uvs.size() ? d.uvs[i] : glm::vec2(0);
            const glm::vec4 c = i < d.colors.size() ? d.colors[i] : glm::vec4(1);
            interleaved.insert(interleaved.end(), {d.positions[i].x, d.positions[i].y, d.positions[i].z, n.x,
                                                   n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        }
        return interleaved;
    }

    // Builds the buffers and the vertex array that ties them together. Locations 0 to 3 come from
    // the mesh's own vertices and 4 to 10 from the shared instance buffer, matching the layout
    // lines of the mesh shader.
    GpuMesh upload(const MeshData& d) {
        GpuMesh m;
        const std::vector<float> interleaved = interleave(d);
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        const int sizes[] = {3, 3, 2, 4};
        std::size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kFloats * sizeof(float),
                                  reinterpret_cast<void*>(offset * sizeof(float)));
            offset += std::size_t(sizes[a]);
        }
        // This binding is stored in the vertex array, so it has to happen while `m.vao` is bound.
        // It also has to stay bound there: releasing it before the vertex array is unbound would
        // leave the mesh without indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(),
                     GL_STATIC_DRAW);
        // per-instance attributes come from the shared instance buffer
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = sizeof(InstanceData);
        // Seven vec4s per instance: four matrix columns, colour, emission and surface values.
        // InstanceData must begin with them in this order, at 16-byte steps from 0 to 96.
        for (int i = 0; i < 7; ++i) {
            glEnableVertexAttribArray(static_cast<GLuint>(4 + i));
            glVertexAttribPointer(
                static_cast<GLuint>(4 + i), 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(i) * sizeof(glm::vec4)));
            glVertexAttribDivisor(static_cast<GLuint>(4 + i), 1);
        }
        glBindVertexArray(0);
        m.indexCount = static_cast<GLsizei>(d.indices.size());
        return m;
    }

    // Pictures on 3D surfaces repeat and are mipmapped.
    GLuint surfaceTexture(const Texture& picture) {
        // A missing or empty picture gives the white pixel, so the caller can bind the result
        // without checking. The shared white texture does not enter the cache and is thus not
        // deleted with it.
        if (!picture || picture->width <= 0 || picture->height <= 0) return whiteTexture;
        auto it = surfaces.find(picture.get());
        if (it != surfaces.end() && !it->second.first.expired()) return it->second.second.id;
        if (it != surfaces.end()) {
            glDeleteTextures(1, &it->second.second.id);
            surfaces.erase(it);
        }
        // The upload leaves the new texture bound, which the mipmap and parameter calls below
        // depend on. It is bound to the active unit, so callers select the unit they are about to
        // fill before asking for a texture.
        CachedTexture t = upload(*picture);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        surfaces.emplace(picture.get(), std::make_pair(std::weak_ptr<const Picture>(picture), t));
        return t.id;
    }

    // Resets the struct to zeros after freeing, so gpuTarget can rebuild it in place and the entry
    // in `targets` can stay.
    static void deleteTarget(GpuTarget& t) {
        glDeleteFramebuffers(1, &t.frame);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
        t = {};
    }

    // The GPU side of `texture` at its current size, made (cleared to transparent) when new or resized.
    GpuTarget& gpuTarget(const std::shared_ptr<const RenderTexture>& texture) {
        auto it = targets.find(texture.get());
        if (it != targets.end() && it->second.first.expired()) { // an older texture at the same address
            deleteTarget(it->second.second);
            targets.erase(it);
            it = targets.end();
        }
        if (it == targets.end())
            it = targets
                     .emplace(texture.get(),
                              std::make_pair(std::weak_ptr<const RenderTexture>(texture), GpuTarget{}))
                     .first;
        GpuTarget& t = it->second.second;
        const glm::ivec2 size = texture->size();
        // The size is compared on each request, so a render texture that was resized gets new
        // storage the next time it is drawn to or shown. What it held before is lost and it starts
        // out transparent.
        if (t.frame && t.size == size) return t;
        if (t.frame) deleteTarget(t);
        // made in the middle of drawing the interface too: leave the frame, viewport and clip as they were
        GLint previous = 0, viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The scissor test has to be off for the clear further down, as an interface clip would
        // otherwise leave part of the new texture uncleared. It is switched on again afterwards if
        // it was on.
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glGenFramebuffers(1, &t.frame);
        glBindFramebuffer(GL_FRAMEBUFFER, t.frame);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("Renderer: a render texture of " + std::to_string(size.x) + "x" +
                       std::to_string(size.y) + " is incomplete");
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        if (scissor) glEnable(GL_SCISSOR_TEST);
        t.size = size;
        return t;
    }

    // --- shadows

    bool ensureShadowMap() {
        // The cascades lie next to each other in x: two tiles of 1024 need a map of 2048 x 1024. A
        // map of the right size and depth format is kept from frame to frame, which is what lets
        // the far cascade be reused.
        const glm::ivec2 size(plan.tile * plan.cascades, plan.tile);
        if (shadowFrame && shadowSize == size && shadowFine == plan.fineDepth) return true;
        if (shadowFrame) {
            glDeleteFramebuffers(1, &shadowFrame);
            glDeleteTextures(1, &shadowDepth);
            shadowFrame = shadowDepth = 0;
        }
        shadowSize = size;
        shadowFine = plan.fineDepth;
        farDrawnAt = 0; // nothing in the new map yet
        glGenTextures(1, &shadowDepth);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, plan.fineDepth ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, size.x,
                     size.y, 0, GL_DEPTH_COMPONENT, plan.fineDepth ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a lookup compare the given depth with the stored one and return how much passes,
        // as sampler2DShadow requires. Together with the linear filter above, one lookup blends
        // four comparisons.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFrame);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFrame);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so colour drawing and reading are both turned
        // off before its completeness is checked.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        if (!ok) {
            Log::error("Renderer: the shadow map is incomplete; drawing without shadows");
            // Goes back to the state of having no map. drawShadows then returns with `shadowsOn`
            // still false, and the frame is lit without shadows.
            glDeleteFramebuffers(1, &shadowFrame);
            glDeleteTextures(1, &shadowDepth);
            shadowFrame = shadowDepth = 0;
            shadowSize = {0, 0};
        }
        return ok;
    }

    // Fits one cascade around a slice of the camera's view: a sphere round the slice (so the map does not
    // change size as the camera turns), seen from the light, snapped to whole texels (so edges do not crawl).
    glm::mat4 fitCascade(const Camera& cam, float aspect, float nearD, float farD, glm::vec3 lightDir,
                         float* texelMetres) {
        // The centre is the mean of the eight corners and the radius the distance to the farthest
        // one. A sphere measures the same from any direction, so the map's scale stays put when
        // the camera turns. Rounding the radius up hides the tiny differences that float sums
        // would otherwise bring from frame to frame.
        const auto corners = sliceCorners(cam, aspect, nearD, farD);
        glm::vec3 centre(0);
        for (const auto& c : corners)
            centre += c / 8.f;
        float radius = 0;
        for (const auto& c : corners)
            radius = std::max(radius, glm::length(c - centre));
        radius = std::ceil(radius);
        *texelMetres = 2.f * radius / float(plan.tile);
        // The light's eye is moved back from the centre by this much. With a radius of 16 it is
        // 136, the depth range runs from 0 to 152, and the sphere takes up 120 to 152; the space
        // in front holds casters outside the view.
        const float back = radius + 120.f; // casters up to this far towards the light still throw shadows
        // lookAt needs an up direction that is not parallel to the view direction, or its axes
        // collapse. A light shining almost straight down or up therefore uses z instead of y.
        const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 view = glm::lookAt(centre - lightDir * back, centre, up);
        glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.f, back + radius);
        // Finds where the world origin falls in the map, counted in texels, and shifts the
        // projection so that it falls on a whole one. With a tile of 1024, an origin at 0.1 is
        // texel 51.2; it is rounded to 51, and the projection moves by -0.2 * 2 / 1024. As the
        // camera moves, the map thus shifts by whole texels.
        glm::vec4 origin = proj * view * glm::vec4(0, 0, 0, 1);
        origin *= float(plan.tile) * 0.5f;
        const glm::vec4 snapped = glm::round(origin);
        proj[3][0] += (snapped.x - origin.x) * 2.f / float(plan.tile);
        proj[3][1] += (snapped.y - origin.y) * 2.f / float(plan.tile);
        return proj * view;
    }

    // Redraws the cascades that are due, stores their matrices for the mesh shader and sets
    // `shadowsOn` once the map can be used. Each early return leaves it false. It has to run
    // before the camera passes, which read the plan, the matrices and the cascade ends.
    void drawShadows(const Camera& cam, glm::vec2 screenSize, const Light& light,
                     const std::vector<RenderItem>& items) {
        shadowsOn = false;
        const ShadowPlan wanted = shadowPlan(renderQuality());
        // A new layout makes the kept far cascade useless, because its tile, its matrix and its
        // place in the map no longer match. Setting `farDrawnAt` to 0 forces a redraw.
        if (wanted.tile != plan.tile || wanted.cascades != plan.cascades ||
            wanted.fineDepth != plan.fineDepth)
            farDrawnAt = 0;
        plan = wanted;
        if (!ensureShadowMap()) return;
        const RenderSettings& rs = RenderSettings::current();
        const float nearD = cam.nearClipPlane();
        const float farD = std::min({rs.shadowDistance, cam.farClipPlane(), plan.maxDistance});
        if (farD <= nearD) return;
        // The near cascade takes the first 22% of the shadow distance, but at least one metre past
        // the near plane. With a near plane of 0.1 and an end of 100 the split is at 22; with an
        // end of 3 it is at 1.1 instead of 0.66. With a single cascade the split equals the end,
        // so the shader takes the near branch throughout.
        const float split = plan.cascades == 1 ? farD : std::min(farD, std::max(nearD + 1.f, farD * 0.22f));
        // the far cascade may keep last frame's picture (and matrix) when this quality allows it
        const bool drawFar =
            plan.cascades > 1 && (!plan.farEveryOther || farDrawnAt == 0 || frameNumber - farDrawnAt >= 2 ||
                                  shadowCameraChanged || farSplit != farD);
        cascadeEnd = {split, farD};
        const float aspect = cam.aspect(screenSize);
        const glm::vec3 dir = glm::normalize(light.direction());
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFrame);
        glDepthMask(GL_TRUE);
        glEnable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // only the faces towards the light: a closed shape's far side is hidden behind them anyway
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The camera passes use the opposite winding, so both have to set it for themselves and
        // cannot rely on what the other left.
        glFrontFace(GL_CCW);
        // Stores the depths slightly farther from the light than the surfaces are, more so on
        // steep ones. Without it a lit surface would partly shadow itself in stripes, because a
        // texel holds one depth for a whole patch.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.f, 4.f);
        glUseProgram(shadowProgram);
        for (int c = 0; c < plan.cascades; ++c) {
            // Skipping leaves the far tile and `shadowMatrix[1]` both untouched, so they still
            // belong together and the shadows stay in their place in the world.
            if (c == 1 && !drawFar) continue;
            float texel = 0;
            const glm::mat4 vp =
                fitCascade(cam, aspect, c == 0 ? nearD : split, c == 0 ? split : farD, dir, &texel);
            glViewport(c * plan.tile, 0, plan.tile, plan.tile);
            // glClear ignores the viewport but obeys the scissor. Without this rectangle, clearing
            // for the near cascade would wipe a far cascade that is being kept.
            glScissor(c * plan.tile, 0, plan.tile, plan.tile);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUniformMatrix4fv(uLightViewProjection, 1, GL_FALSE, glm::value_ptr(vp));
            // what is smaller than a texel or two of the cascade throws no shadow worth drawing
            for (const DrawBatch& b :
                 buildShadowBatches(vp, items, cam.cullingMask(), texel * 1.5f, texel * kCoarseBelowPixels)) {
                drawInstances(b);
                ++stats.shadowDrawCalls;
            }
            // clip space to the cascade's part of the map, in 0..1
            glm::mat4 bias(1);
            // With two cascades, x is scaled by 0.25 and moved by 0.25 or 0.75, which puts the
            // first cascade in 0..0.5 and the second in 0.5..1. Clip y and z go from -1..1 to
            // 0..1.
            bias[0][0] = 0.5f / float(plan.cascades);
            bias[1][1] = 0.5f;
            bias[2][2] = 0.5f;
            bias[3] = glm::vec4((0.5f + float(c)) / float(plan.cascades), 0.5f, 0.5f, 1);
            shadowMatrix[std::size_t(c)] = bias * vp;
            if (c == 1) {
                farDrawnAt = frameNumber;
                farSplit = farD;
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        shadowsOn = true;
    }

    // The buffers that meshes made for one pass (`DrawBatch::merged`) are streamed through.
    GpuMesh streamed;

    // Reuses one set of buffers for meshes that exist for a single draw, which would otherwise
    // fill the cache with dead entries. The first call builds the vertex array through the normal
    // upload, and later ones replace the contents. The result is valid until the next call, so it
    // has to be drawn straight away.
    const GpuMesh& streamedMesh(const MeshData& d) {
        if (!streamed.vao) {
            streamed = upload(d);
            return streamed;
        }
        std::vector<float> interleaved = interleave(d);
        glBindBuffer(GL_ARRAY_BUFFER, streamed.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STREAM_DRAW);
        // The element buffer binding is part of the vertex array, so binding the array is what
        // directs the index data below to the right buffer.
        glBindVertexArray(streamed.vao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(0);
        streamed.indexCount = static_cast<GLsizei>(d.indices.size());
        return streamed;
    }

    // Draws one batch with the program its caller has selected; the shadow, depth and lit passes
    // all come through here. `drawCalls`, `meshDrawCalls` and `triangles` therefore count the
    // passes together: a box of 36 indices with 10 instances adds 120 triangles in each pass that
    // draws it.
    void drawInstances(const DrawBatch& b) {
        const GpuMesh& m = b.merged ? streamedMesh(*b.mesh) : gpuMesh(b.mesh);
        // Bound again because getting the mesh may have uploaded it and left another array buffer
        // bound. The vertex array refers to the instance buffer by name, so new contents need no
        // new attribute setup.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(InstanceData)),
                     b.instances.data(), GL_STREAM_DRAW);
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        stats.triangles +=
            static_cast<long long>(m.indexCount / 3) * static_cast<long long>(b.instances.size());
        ++stats.drawCalls;
        ++stats.meshDrawCalls;
    }

    // --- 3D

    void drawSky(const CameraPass& pass, const Light* light) {
        const RenderSettings& rs = RenderSettings::current();
        glUseProgram(skyProgram);
        const glm::mat4 inv = glm::inverse(pass.projection * pass.view);
        glUniformMatrix4fv(uInverseViewProjection, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(uZenith, 1, glm::value_ptr(rs.skyZenith));
        // In fog, horizon and ground take the fog's colour, so distant surfaces that have faded
        // into it merge with the sky behind them without an edge.
        const glm::vec3 horizon = rs.fog ? rs.fogColor : rs.skyHorizon;
        glUniform3fv(uHorizon, 1, glm::value_ptr(horizon));
        glUniform3fv(uGround, 1, glm::value_ptr(rs.fog ? rs.fogColor : rs.groundColor));
        // Without a light the direction still has to be something that can be normalised, while
        // the black colour makes the sun and its halo vanish. drawPass treats its light in the
        // same way.
        glm::vec3 sunDir(0.3f, -1, 0.4f), sunColor(0);
        if (light) {
            sunDir = light->direction();
            sunColor = light->color() * light->intensity();
        }
        sunDir = glm::normalize(sunDir);
        glUniform3fv(uSunDirection, 1, glm::value_ptr(sunDir));
        glUniform3fv(uSunColor, 1, glm::value_ptr(sunColor));
        // drawn after the opaque surfaces, at the far plane: only where nothing else is
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glUseProgram(meshProgram);
        ++stats.drawCalls;
    }

    // Draws what one camera sees into the bound framebuffer: clear, depth pass, batches, sky and
    // particles. The batches are expected with the opaque ones first, as transparent ones write no
    // depth and an opaque batch drawn after them would paint over them. At the end the switches
    // are set back for the next camera or the interface.
    void drawPass(const CameraPass& pass, const Light* light) {
        const glm::ivec4 vp = pass.viewport;
        // A camera whose viewport has no area is skipped before any state is touched.
        if (vp.z <= 0 || vp.w <= 0) return;
        glViewport(vp.x, vp.y, vp.z, vp.w);
        // Limits the clear to this camera's rectangle, so that cameras sharing the window do not
        // erase each other.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        Camera& cam = *pass.camera;
        const RenderSettings& rs = RenderSettings::current();
        const bool fog = rs.fog && cam.atmosphere(), sky = rs.sky && cam.atmosphere();
        if (cam.clearFlags() == CameraClear::SolidColor) {
            glm::vec4 c = cam.backgroundColor();
            if (fog) c = glm::vec4(rs.fogColor, 1); // the sky fades into the fog
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clearFlags() == CameraClear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        // The sky stands in for the background colour, so a camera that keeps the picture beneath
        // it gets none. An orthographic view has one direction for all pixels and would show a
        // single flat colour.
        bool skyToDraw = sky && !cam.orthographic() && cam.clearFlags() == CameraClear::SolidColor;

        glUseProgram(meshProgram);
        glUniformMatrix4fv(uView, 1, GL_FALSE, glm::value_ptr(pass.view));
        glUniformMatrix4fv(uProjection, 1, GL_FALSE, glm::value_ptr(pass.projection));
        glm::vec3 lightDir(0.3f, -1, 0.4f), lightColor(0);
        if (light) {
            lightDir = light->direction();
            lightColor = light->color() * light->intensity();
        }
        lightDir = glm::normalize(lightDir);
        // The last column of the inverse view matrix is the camera's position in the world. Taking
        // it from the pass keeps highlights in step with the matrix the geometry is drawn with.
        const glm::vec3 cameraPos = glm::vec3(glm::inverse(pass.view)[3]);
        glUniform3fv(uLightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(uLightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(uAmbient, 1, glm::value_ptr(rs.ambientLight));
        glUniform3fv(uSkyColor, 1, glm::value_ptr(rs.skyZenith));
        glUniform3fv(uGroundColor, 1, glm::value_ptr(rs.groundColor));
        glUniform3fv(uCameraPos, 1, glm::value_ptr(cameraPos));
        glUniform1f(uHemisphere, sky ? 1.f : 0.f); // light from the sky only under a sky
        glUniform3fv(uFogColor, 1, glm::value_ptr(rs.fogColor));
        glUniform2f(uFogRange, rs.fogStart, rs.fogEnd);
        glUniform1f(uFog, fog ? 1.f : 0.f);
        glUniform1i(uMeshTexture, 0);
        glUniform1i(uEmissionTexture, 1);
        glUniform1i(uShadowMap, 2);
        // The cascades are fitted to one camera's view and split by its depths, so another
        // camera's pixels would look them up wrongly.
        const bool shadowed = shadowsOn && pass.camera == shadowCamera;
        // The texel size divides by the map's width, which is zero while no map has been made; the
        // max keeps that from becoming a division by zero.
        glUniform3f(uShadowParams, shadowed ? 1.f : 0.f, light ? light->shadowStrength() : 0.f,
                    1.f / float(std::max(1, shadowSize.x)));
        glUniform3f(uShadowShape, 1.f / float(plan.cascades), plan.softNear ? 1.f : 0.f,
                    plan.softFar ? 1.f : 0.f);
        glUniformMatrix4fv(uShadowMatrix0, 1, GL_FALSE, glm::value_ptr(shadowMatrix[0]));
        glUniformMatrix4fv(uShadowMatrix1, 1, GL_FALSE, glm::value_ptr(shadowMatrix[1]));
        glUniform2fv(uCascadeEnd, 1, glm::value_ptr(cascadeEnd));
        // The shadow map stays on unit 2 for the whole pass. Units 0 and 1 are refilled for each
        // batch, and a picture uploaded on the way lands on one of those two and does not displace
        // the map.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowed ? shadowDepth : 0);
        if (!shadowed) glBindTexture(GL_TEXTURE_2D, 0);

        glEnable(GL_DEPTH_TEST);
        // Surfaces drawn in the depth pass come again with exactly the same depth, so equal has to
        // pass; with a plain less-than they would all be rejected and stay unlit.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // the view flips z (the world looks along +z), which turns the meshes' winding around
        glFrontFace(GL_CW);
        drawDepths(pass);
        for (const DrawBatch& b : pass.batches) {
            if (b.instances.empty()) continue;
            // The sky goes in just before the first transparent batch: late enough to fill nothing
            // but the pixels the opaque surfaces left free, and early enough to show through glass
            // and the like.
            if (b.transparent && skyToDraw) {
                drawSky(pass, light);
                skyToDraw = false;
            }
            if (b.transparent) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // A transparent surface is tested against the opaque depths but leaves none of its
                // own, so another one behind it that is drawn later still shows.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, surfaceTexture(b.texture));
            glUniform1f(uMeshTextured, b.texture ? 1.f : 0.f);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, surfaceTexture(b.emissionTexture));
            glUniform1f(uEmissionTextured, b.emissionTexture ? 1.f : 0.f);
            drawInstances(b);
            // A merged batch holds several objects in one mesh, so its `parts` are counted instead
            // of its instances.
            stats.instances += b.merged ? b.parts : static_cast<int>(b.instances.size());
        }
        // Reached with the sky still to draw when the pass had no transparent batch. It has to
        // come before the particles, which write no depth and would be painted over.
        if (skyToDraw) drawSky(pass, light);
        glActiveTexture(GL_TEXTURE0);
        drawParticles(pass, fog);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }

    // Lays down the depths of the large opaque batches with nothing else written. Filling pixels is what
    // costs on a small GPU (and on a software one): afterwards the lit shader runs once for each pixel seen
    // instead of once for every surface drawn over it. Meshes made for this pass alone, and batches that
    // cover little of the view, are left to the lit pass.
    void drawDepths(const CameraPass& pass) {
        // Uses its own program with the same transformation as the mesh shader, then hands back to
        // the mesh program, whose uniforms drawPass has already set. Uniform values belong to a
        // program, so switching away and back does not lose them.
        glUseProgram(depthProgram);
        glUniformMatrix4fv(dView, 1, GL_FALSE, glm::value_ptr(pass.view));
        glUniformMatrix4fv(dProjection, 1, GL_FALSE, glm::value_ptr(pass.projection));
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const DrawBatch& b : pass.batches)
            if (!b.transparent && !b.merged && !b.instances.empty() && b.coverage >= kDepthFirstCoverage) {
                drawInstances(b);
                ++stats.depthDrawCalls;
            }
        // Colour writes must be on again before returning, or the lit pass and every later clear
        // would leave the picture unchanged.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUseProgram(meshProgram);
    }

    // Runs last in a pass, when the depths of the opaque surfaces are complete, so particles are
    // hidden behind them but do not hide each other. Blending and the particle program are still
    // set on return; drawPass switches blending off, and the next pass selects its own program.
    void drawParticles(const CameraPass& pass, bool fog) {
        const std::vector<ParticleBatch> batches = buildParticleBatches(pass);
        if (batches.empty()) return;
        const RenderSettings& rs = RenderSettings::current();
        glUseProgram(particleProgram);
        glUniformMatrix4fv(pView, 1, GL_FALSE, glm::value_ptr(pass.view));
        glUniformMatrix4fv(pProjection, 1, GL_FALSE, glm::value_ptr(pass.projection));
        glUniform3fv(pFogColor, 1, glm::value_ptr(rs.fogColor));
        glUniform2f(pFogRange, rs.fogStart, rs.fogEnd);
        glUniform1f(pFog, fog ? 1.f : 0.f);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        for (const ParticleBatch& b : batches) {
            // Additive colour arrives already multiplied by its opacity and is simply added,
            // leaving the target's alpha as it was. For the others the alpha builds up as
            // coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, which matters when the target
            // is a texture shown later in the interface.
            if (b.additive)
                glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glUniform1f(pAdditive, b.additive ? 1.f : 0.f);
            glUniform1f(pSoftness, b.softness);
            glUniform1f(pStretch, b.stretch);
            // New storage for each batch lets the driver keep the old data until earlier draws
            // have used it, so the batches can share one buffer without waiting for each other.
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(b.instances.size() * sizeof(ParticleInstance)),
                         b.instances.data(), GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(b.instances.size()));
            ++stats.drawCalls;
            ++stats.particleDrawCalls;
            stats.particles += static_cast<int>(b.instances.size());
        }
        glDepthMask(GL_TRUE);
    }

    // Compared by address to decide which pass gets shadows. The previous frame's pointer is
    // compared but not followed, so that camera may have been destroyed in the meantime.
    const Camera* shadowCamera = nullptr;
    bool shadowCameraChanged = true; // the camera the shadows follow is another than last frame's
    float farSplit = 0;              // the end of the far cascade when it was drawn

    // Releases the GPU side of meshes, render textures and surface pictures whose owners are gone.
    // It runs after the frame's drawing, when no reference into these maps is in use any more.
    // erase returns the next entry, so the loop advances by itself just when it keeps one.
    void evictMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.first.expired()) {
                deleteMesh(it->second.second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = targets.begin(); it != targets.end();) {
            if (it->second.first.expired()) {
                deleteTarget(it->second.second);
                it = targets.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = surfaces.begin(); it != surfaces.end();) {
            if (it->second.first.expired()) {
                glDeleteTextures(1, &it->second.second.id);
                it = surfaces.erase(it);
            } else {
                ++it;
            }
        }
    }

    // --- UI

    GLuint pictureTexture(const Texture& picture) {
        auto it = pictures.find(picture.get());
        if (it != pictures.end() && !it->second.first.expired()) {
            it->second.second.lastUsed = frameNumber;
            return it->second.second.id;
        }
        if (it != pictures.end()) { // an older picture at the same address
            glDeleteTextures(1, &it->second.second.id);
            pictures.erase(it);
        }
        CachedTexture t = upload(*picture);
        pictures.emplace(picture.get(), std::make_pair(std::weak_ptr<const Picture>(picture), t));
        return t.id;
    }

    // Makes a clamped, linearly filtered texture and leaves it bound, which surfaceTexture relies
    // on to add its own settings. The picture's first row becomes v = 0, so v runs down the
    // picture; in a render texture v = 0 is the bottom row. The pixels must hold width * height *
    // 4 bytes.
    CachedTexture upload(const Picture& p) {
        CachedTexture t;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     p.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.width = p.width;
        t.height = p.height;
        t.lastUsed = frameNumber;
        return t;
    }

    // Sets the program, blending, vertex array and buffer once for the whole interface. drawBatch
    // depends on them, so nothing called between here and the batcher's end may leave another
    // program, vertex array or array buffer bound. Depth testing is off: what is painted later
    // covers what came before.
    void beginUi(glm::ivec2 size) {
        screen = glm::vec2(size);
        glViewport(0, 0, size.x, size.y);
        glUseProgram(uiProgram);
        glUniform2f(uScreen, screen.x, screen.y);
        glUniform1i(uTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    }

    // Brings one atlas page on the GPU up to date: a fresh page is sent whole, an older one just
    // in the changed rectangle. An empty rectangle sends nothing. Pages may turn up in any order,
    // as the list grows with zeros and a texture is made when its page is first seen.
    void atlasChanged(int page, const Picture& pixels, glm::ivec4 region, bool fresh) override {
        if (std::size_t(page) >= atlas.size()) atlas.resize(std::size_t(page) + 1, 0);
        GLuint& id = atlas[std::size_t(page)];
        if (!id) glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (fresh) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else if (region.z > 0 && region.w > 0) {
            // The rectangle is cut from a wider picture, so GL must be told how long the source
            // rows are. For a page 1024 wide and a region starting at (10, 2), the data begins at
            // (2 * 1024 + 10) * 4 = 8232 bytes. The setting is global and goes back to 0 below, or
            // later uploads would read their rows at the wrong stride.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels.width);
            glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.z, region.w, GL_RGBA,
                            GL_UNSIGNED_BYTE,
                            pixels.pixels.data() + (std::size_t(region.y) * pixels.width + region.x) * 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
    }

    void drawBatch(const UiBatch& b) override {
        if (b.vertices.empty()) return;
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            // GL rejects a negative scissor size and would keep the previous rectangle. Clamped to
            // zero, an inverted clip hides the batch instead.
            glScissor(b.clip->x, b.clip->y, std::max(0, b.clip->z), std::max(0, b.clip->w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // One source is used, in the order render texture, picture, atlas page; a batch with none
        // of them gets the white pixel and shows its plain vertex colours. A render texture that
        // no camera has drawn yet is created on the spot and appears transparent.
        GLuint tex = whiteTexture;
        if (b.texture.target)
            tex = gpuTarget(b.texture.target).color;
        else if (b.texture.picture)
            tex = pictureTexture(b.texture.picture);
        else if (b.texture.atlasPage >= 0 && std::size_t(b.texture.atlasPage) < atlas.size())
            tex = atlas[std::size_t(b.texture.atlasPage)];
        glBindTexture(GL_TEXTURE_2D, tex);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(UiVertex)),
                     b.vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size()));
        ++stats.drawCalls;
        ++stats.uiDrawCalls;
    }

    // Drops interface textures whose picture no longer exists. Like evictMeshes it has to wait
    // until the interface has been drawn.
    void evict() {
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (it->second.first.expired()) {
                glDeleteTextures(1, &it->second.second.id);
                it = pictures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GlRenderer::GlRenderer(bool gles) {
    // the GL driver keeps what it builds for the shaders until the process ends (see `SdlWindow::open`)
    UnownedAllocations driverAllocations;
    impl_ = std::make_unique<Impl>(gles);
}
// Defaulted here, where Impl is a complete type and its destructor can be called.
GlRenderer::~GlRenderer() = default;

// Refers to the live counters, which the next renderFrame resets and fills again; copy them to
// compare frames.
const FrameStats& GlRenderer::lastFrame() const {
    return impl_->stats;
}

// Draws one complete frame into the back buffer and leaves showing it to the caller. The items are
// collected once and shared by the shadow pass and all cameras.
void GlRenderer::renderFrame(glm::ivec2 drawable) {
    // the driver finishes its shaders at the first draw (see the constructor)
    std::optional<UnownedAllocations> firstFrame;
    if (impl_->frameNumber == 0) firstFrame.emplace();
    Impl& r = *impl_;
    // A minimised window can report a size of zero; at least one pixel each way keeps the aspect
    // ratio and the interface's division by the screen size defined.
    drawable = glm::max(drawable, glm::ivec2(1));
    ++r.frameNumber;
    r.stats = {};
    r.frameSize = drawable;
    glBindFramebuffer(GL_FRAMEBUFFER, r.frameBuffer);
    glViewport(0, 0, drawable.x, drawable.y);
    glDisable(GL_SCISSOR_TEST);
    // Cameras clear no more than their own viewport, so the window is first made black for any
    // part that none of them covers.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::vec2 screen(drawable);
    const Light* light = Light::main();
    const std::vector<RenderItem> items = collectRenderItems();
    // one shadow map a frame, fitted to the main camera's view; other cameras (minimap) draw unshadowed
    r.shadowsOn = false;
    const Camera* previousShadowCamera = r.shadowCamera;
    // The camera is looked up afresh each frame. If it differs from the last one, the kept far
    // cascade was fitted to another view and drawShadows redraws it.
    r.shadowCamera = Camera::main();
    r.shadowCameraChanged = r.shadowCamera != previousShadowCamera;
    if (light && light->shadows() && r.shadowCamera && !r.shadowCamera->orthographic())
        r.drawShadows(*r.shadowCamera, screen, *light, items);
    // cameras that draw into textures go first, so the screen's cameras and the interface can show them
    const std::vector<Camera*> cameras = Camera::allCameras();
    for (Camera* cam : cameras) {
        const std::shared_ptr<RenderTexture>& target = cam->targetTexture();
        if (!target) continue;
        // The pass takes its size from the GPU target, so the projection's aspect fits the texture
        // and not the window. A resized texture gets its new storage here, before it is drawn
        // into.
        const GpuTarget& t = r.gpuTarget(target);
        glBindFramebuffer(GL_FRAMEBUFFER, t.frame);
        CameraPass pass = buildCameraPass(*cam, glm::vec2(t.size), items);
        ++r.stats.cameras;
        r.stats.culled += pass.culled;
        // A camera's own light takes precedence over the scene's main one; with neither, the pass
        // is lit by the ambient and sky terms alone.
        r.drawPass(pass, cam->light() ? cam->light() : light);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, r.frameBuffer);
    for (Camera* cam : cameras) {
        if (cam->targetTexture()) continue;
        CameraPass pass = buildCameraPass(*cam, screen, items);
        ++r.stats.cameras;
        r.stats.culled += pass.culled;
        r.drawPass(pass, cam->light() ? cam->light() : light);
    }

    // Painting fills the batcher, which passes its batches to drawBatch through the sink
    // interface. The quad and text counts are read after `end`, when everything has been handed
    // over.
    r.beginUi(drawable);
    r.batcher.begin(screen);
    UiLayer::paint(r.batcher, screen);
    r.batcher.end();
    r.stats.uiQuads = r.batcher.quads();
    r.stats.uiTexts = r.batcher.texts();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);

    r.evict();
    r.evictMeshes();
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !r.reportedGlError) {
        r.reportedGlError = true; // once: a broken driver would otherwise fill the log every frame
        Log::error("Renderer: OpenGL reported error " + std::to_string(e) + " while drawing a frame");
    }
}

// Reads back what was last drawn into a render texture, without drawing it anew. It returns false,
// with `out` untouched, when the texture is null or has no GPU side yet, which is so until a
// camera has drawn into it or the interface has shown it.
bool GlRenderer::readTexture(const std::shared_ptr<const RenderTexture>& texture, Picture& out) {
    Impl& r = *impl_;
    if (!texture) return false;
    auto it = r.targets.find(texture.get());
    if (it == r.targets.end() || it->second.first.expired() || !it->second.second.frame) return false;
    const GpuTarget& t = it->second.second;
    // Sized by the GPU target and not by the texture object, which may have been resized since it
    // was last drawn.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(t.size.x) * t.size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.frame);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.size.x, t.size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.width = t.size.x;
    out.height = t.size.y;
    out.pixels.resize(pixels.size());
    const std::size_t row = static_cast<std::size_t>(t.size.x) * 4;
    for (int y = 0; y < t.size.y; ++y) // GL rows run bottom to top, pictures top to bottom
        std::copy_n(pixels.data() + static_cast<std::size_t>(t.size.y - 1 - y) * row, row,
                    out.pixels.data() + static_cast<std::size_t>(y) * row);
    return true;
}

// Has to be called after renderFrame and before the window shows the frame, because the back
// buffer's contents are not defined after that. The size is that of the last frame drawn, even if
// the window has changed since.
bool GlRenderer::screenshot(const std::filesystem::path& file, std::string& error) {
    Impl& r = *impl_;
    if (r.frameNumber == 0) {
        error = "no frame has been drawn yet";
        return false;
    }
    const int w = r.frameSize.x, h = r.frameSize.y;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4), flipped(pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frameBuffer);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // Row 0 of the file comes from GL's row h - 1, as for readTexture: with h = 3 the rows are
        // taken in the order 2, 1, 0.
        std::copy_n(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row, row, flipped.data() + y * row);
        // Blending leaves alpha values below 255 in the back buffer, which an image viewer would
        // show as see-through areas.
        for (std::size_t x = 0; x < row; x += 4)
            flipped[y * row + x + 3] = 255; // screenshots are opaque
    }
    return writePng(file, w, h, flipped.data(), error);
}

} // namespace engine
