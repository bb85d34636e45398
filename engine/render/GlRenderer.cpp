#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/UiPainter.h"
#include "engine/text/TtfFonts.h"

#include "engine/core/LeakCheck.h"

namespace engine {

namespace {

// --- shaders: the bodies are valid GLSL 3.30 core and GLSL ES 3.00

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
out float vDepth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 viewPos = uView * (model * vec4(aPos, 1.0));
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vColor = aColor;
    vEmission = aEmission;
    vDepth = -viewPos.z;
    gl_Position = uProjection * viewPos;
}
)";

const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
in float vDepth;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
out vec4 fragColor;
void main() {
    vec3 rgb = vColor.rgb;
    if (vEmission.w < 0.5) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        rgb = vColor.rgb * (uAmbient + uLightColor * diffuse) + vEmission.rgb;
    }
    if (uFog > 0.5) {
        float f = clamp((vDepth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, vColor.a);
}
)";

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vPixel;
void main() {
    vUv = aUv;
    vPixel = aPos;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vPixel;
uniform sampler2D uTexture;
uniform float uTextured;
uniform vec4 uColor;
uniform vec4 uRadial; // centre x, centre y, start angle, amount (amount < 0: no radial fill)
uniform float uClockwise;
out vec4 fragColor;
void main() {
    if (uRadial.w >= 0.0) {
        vec2 d = vPixel - uRadial.xy;
        float a = atan(d.y, d.x);
        float turn = uClockwise > 0.5 ? uRadial.z - a : a - uRadial.z;
        turn = mod(turn, 6.2831853);
        if (turn > uRadial.w * 6.2831853) discard;
    }
    vec4 c = uColor;
    if (uTextured > 0.5) c *= texture(uTexture, vUv);
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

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
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

struct CachedTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
};

// Text pictures are kept while they are drawn; one not drawn for this many frames is released.
constexpr std::uint64_t kTextKeepFrames = 240;

} // namespace

struct GlRenderer::Impl : UiPainter {
    bool gles = false;
    GLuint meshProgram = 0, uiProgram = 0;
    std::array<GpuMesh, 5> meshes{};
    GLuint instanceBuffer = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    GLuint frameBuffer = 0, frameColor = 0, frameDepth = 0;
    glm::ivec2 frameSize{0};
    FrameStats stats;
    std::uint64_t frameNumber = 0;
    std::unordered_map<const Picture*, std::pair<std::weak_ptr<const Picture>, CachedTexture>> pictures;
    std::unordered_map<std::string, CachedTexture> texts;
    TtfFonts fonts;
    std::vector<glm::ivec4> clips; // scissor stack in pixels
    bool reportedGlError = false;
    glm::vec2 screen{1};
    // uniform locations
    GLint uView = -1, uProjection = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1, uFogColor = -1,
          uFogRange = -1, uFog = -1;
    GLint uScreen = -1, uTexture = -1, uTextured = -1, uColor = -1, uRadial = -1, uClockwise = -1;

    explicit Impl(bool isGles) : gles(isGles) {
        meshProgram = link(kMeshVertex, kMeshFragment, gles);
        uiProgram = link(kUiVertex, kUiFragment, gles);
        uView = glGetUniformLocation(meshProgram, "uView");
        uProjection = glGetUniformLocation(meshProgram, "uProjection");
        uLightDir = glGetUniformLocation(meshProgram, "uLightDir");
        uLightColor = glGetUniformLocation(meshProgram, "uLightColor");
        uAmbient = glGetUniformLocation(meshProgram, "uAmbient");
        uFogColor = glGetUniformLocation(meshProgram, "uFogColor");
        uFogRange = glGetUniformLocation(meshProgram, "uFogRange");
        uFog = glGetUniformLocation(meshProgram, "uFog");
        uScreen = glGetUniformLocation(uiProgram, "uScreen");
        uTexture = glGetUniformLocation(uiProgram, "uTexture");
        uTextured = glGetUniformLocation(uiProgram, "uTextured");
        uColor = glGetUniformLocation(uiProgram, "uColor");
        uRadial = glGetUniformLocation(uiProgram, "uRadial");
        uClockwise = glGetUniformLocation(uiProgram, "uClockwise");

        glGenBuffers(1, &instanceBuffer);
        for (int k = 0; k < 5; ++k)
            uploadMesh(static_cast<PrimitiveMesh>(k));

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiBuffer);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 4 * 6, nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4,
                              reinterpret_cast<void*>(sizeof(float) * 2));
        glBindVertexArray(0);
    }

    ~Impl() override {
        for (auto& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiBuffer);
        for (auto& [k, v] : pictures)
            glDeleteTextures(1, &v.second.id);
        for (auto& [k, v] : texts)
            glDeleteTextures(1, &v.id);
        releaseFrame();
        glDeleteProgram(meshProgram);
        glDeleteProgram(uiProgram);
    }

    void uploadMesh(PrimitiveMesh kind) {
        const MeshData& d = primitiveMeshData(kind);
        GpuMesh& m = meshes[static_cast<std::size_t>(kind)];
        std::vector<float> interleaved;
        interleaved.reserve(d.positions.size() * 6);
        for (std::size_t i = 0; i < d.positions.size(); ++i) {
            interleaved.insert(interleaved.end(), {d.positions[i].x, d.positions[i].y, d.positions[i].z});
            interleaved.insert(interleaved.end(), {d.normals[i].x, d.normals[i].y, d.normals[i].z});
        }
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(),
                     GL_STATIC_DRAW);
        // per-instance attributes come from the shared instance buffer
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = sizeof(InstanceData);
        for (int i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(static_cast<GLuint>(2 + i));
            glVertexAttribPointer(
                static_cast<GLuint>(2 + i), 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(i) * sizeof(glm::vec4)));
            glVertexAttribDivisor(static_cast<GLuint>(2 + i), 1);
        }
        glBindVertexArray(0);
        m.indexCount = static_cast<GLsizei>(d.indices.size());
    }

    void releaseFrame() {
        if (frameBuffer) glDeleteFramebuffers(1, &frameBuffer);
        if (frameColor) glDeleteRenderbuffers(1, &frameColor);
        if (frameDepth) glDeleteRenderbuffers(1, &frameDepth);
        frameBuffer = frameColor = frameDepth = 0;
        frameSize = {0, 0};
    }

    void ensureFrame(glm::ivec2 size) {
        if (size == frameSize && frameBuffer) return;
        releaseFrame();
        glGenFramebuffers(1, &frameBuffer);
        glGenRenderbuffers(1, &frameColor);
        glGenRenderbuffers(1, &frameDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("Renderer: the off-screen frame is incomplete");
        frameSize = size;
    }

    // --- 3D

    void drawPass(const CameraPass& pass, const Light* light) {
        const glm::ivec4 vp = pass.viewport;
        if (vp.z <= 0 || vp.w <= 0) return;
        glViewport(vp.x, vp.y, vp.z, vp.w);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        Camera& cam = *pass.camera;
        if (cam.clearFlags() == CameraClear::SolidColor) {
            glm::vec4 c = cam.backgroundColor();
            const RenderSettings& rs = RenderSettings::current();
            if (rs.fog) c = glm::vec4(rs.fogColor, 1); // the sky fades into the fog
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clearFlags() == CameraClear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);

        glUseProgram(meshProgram);
        glUniformMatrix4fv(uView, 1, GL_FALSE, glm::value_ptr(pass.view));
        glUniformMatrix4fv(uProjection, 1, GL_FALSE, glm::value_ptr(pass.projection));
        const RenderSettings& rs = RenderSettings::current();
        glm::vec3 lightDir(0.3f, -1, 0.4f), lightColor(0);
        if (light) {
            lightDir = light->direction();
            lightColor = light->color() * light->intensity();
        }
        lightDir = glm::normalize(lightDir);
        glUniform3fv(uLightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(uLightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(uAmbient, 1, glm::value_ptr(rs.ambientLight));
        glUniform3fv(uFogColor, 1, glm::value_ptr(rs.fogColor));
        glUniform2f(uFogRange, rs.fogStart, rs.fogEnd);
        glUniform1f(uFog, rs.fog ? 1.f : 0.f);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // the view flips z (the world looks along +z), which turns the meshes' winding around
        glFrontFace(GL_CW);
        for (const DrawBatch& b : pass.batches) {
            if (b.instances.empty()) continue;
            if (b.transparent) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            const GpuMesh& m = meshes[static_cast<std::size_t>(b.mesh)];
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(InstanceData)),
                         b.instances.data(), GL_STREAM_DRAW);
            glBindVertexArray(m.vao);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.instances.size()));
            ++stats.drawCalls;
            ++stats.meshDrawCalls;
            stats.instances += static_cast<int>(b.instances.size());
        }
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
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

    // Draws a rectangle; uv rows run top to bottom like the uploaded pictures.
    void emitQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        const float data[] = {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                              x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1};
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats.drawCalls;
    }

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
        clips.clear();
        glDisable(GL_SCISSOR_TEST);
    }

    void drawQuad(const QuadPaint& q) override {
        ++stats.uiQuads;
        float amount = std::clamp(q.fillAmount, 0.f, 1.f);
        if (amount <= 0 || q.color.a <= 0 || q.rect.width <= 0 || q.rect.height <= 0) return;
        float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
        float u0 = q.uv.x, u1 = q.uv.x + q.uv.width, va = q.uv.y, vb = q.uv.y + q.uv.height; // y up
        if (q.fillMethod == FillMethod::Horizontal && amount < 1) {
            if (q.fillOrigin == FillOrigin::Right) {
                x0 = x1 - (x1 - x0) * amount;
                u0 = u1 - (u1 - u0) * amount;
            } else {
                x1 = x0 + (x1 - x0) * amount;
                u1 = u0 + (u1 - u0) * amount;
            }
        } else if (q.fillMethod == FillMethod::Vertical && amount < 1) {
            if (q.fillOrigin == FillOrigin::Top) {
                y0 = y1 - (y1 - y0) * amount;
                va = vb - (vb - va) * amount;
            } else {
                y1 = y0 + (y1 - y0) * amount;
                vb = va + (vb - va) * amount;
            }
        }
        glUseProgram(uiProgram);
        glUniform4fv(uColor, 1, glm::value_ptr(q.color));
        if (q.fillMethod == FillMethod::Radial360 && amount < 1) {
            float start = 0;
            switch (q.fillOrigin) {
            case FillOrigin::Bottom:
                start = -1.5707963f;
                break;
            case FillOrigin::Right:
                start = 0;
                break;
            case FillOrigin::Top:
                start = 1.5707963f;
                break;
            case FillOrigin::Left:
                start = 3.1415927f;
                break;
            }
            glUniform4f(uRadial, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, start, amount);
            glUniform1f(uClockwise, q.fillClockwise ? 1.f : 0.f);
        } else {
            glUniform4f(uRadial, 0, 0, 0, -1);
        }
        if (q.texture && q.texture->width > 0 && q.texture->height > 0) {
            glBindTexture(GL_TEXTURE_2D, pictureTexture(q.texture));
            glUniform1f(uTextured, 1);
        } else {
            glUniform1f(uTextured, 0);
        }
        // pictures are stored top row first: v = 1 - y
        emitQuad(x0, y0, x1, y1, u0, 1 - va, u1, 1 - vb);
    }

    const CachedTexture* textTexture(const TextRun& run, const std::string& text) {
        std::string key = run.font + "|" + std::to_string(std::lround(run.size)) + (run.bold ? "b" : "-") +
                          (run.italic ? "i" : "-") + "|" + text;
        auto it = texts.find(key);
        if (it == texts.end()) {
            Picture p;
            if (!fonts.rasterize(run, text, p)) return nullptr;
            it = texts.emplace(key, upload(p)).first;
        }
        it->second.lastUsed = frameNumber;
        return &it->second;
    }

    void drawText(const TextPaint& t) override {
        ++stats.uiTexts;
        TextLayoutResult layout = layoutText(t.runs, t.wrap ? t.rect.width : 0, t.lineSpacing, fonts);
        float top = t.rect.y + t.rect.height;
        if (t.vAlign == TextVAlign::Middle)
            top = t.rect.y + (t.rect.height + layout.size.y) * 0.5f;
        else if (t.vAlign == TextVAlign::Lower)
            top = t.rect.y + layout.size.y;
        glUseProgram(uiProgram);
        glUniform4f(uRadial, 0, 0, 0, -1);
        glUniform1f(uTextured, 1);
        for (const TextLine& line : layout.lines) {
            float left = t.rect.x;
            if (t.hAlign == TextHAlign::Center)
                left = t.rect.x + (t.rect.width - line.width) * 0.5f;
            else if (t.hAlign == TextHAlign::Right)
                left = t.rect.x + t.rect.width - line.width;
            left = std::round(left);
            for (const TextSegment& seg : line.segments) {
                const TextRun& run = t.runs[seg.run];
                if (run.color.a <= 0) continue;
                const CachedTexture* tex = textTexture(run, seg.text);
                if (!tex) continue;
                float segTop = std::round(top - (line.ascent - fonts.ascent(run)));
                float x = left + seg.x;
                glUniform4fv(uColor, 1, glm::value_ptr(run.color));
                glBindTexture(GL_TEXTURE_2D, tex->id);
                emitQuad(x, segTop - float(tex->height), x + float(tex->width), segTop, 0, 1, 1, 0);
            }
            top -= line.height * t.lineSpacing;
        }
    }

    glm::vec2 measureText(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing) override {
        return layoutText(runs, maxWidth, lineSpacing, fonts).size;
    }

    void applyClip() {
        if (clips.empty()) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        const glm::ivec4& c = clips.back();
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.x, c.y, std::max(0, c.z), std::max(0, c.w));
    }

    void pushClip(const PaintRect& r) override {
        glm::ivec4 c(int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.width)),
                     int(std::ceil(r.height)));
        if (!clips.empty()) {
            const glm::ivec4& p = clips.back();
            int x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
            int x1 = std::min(c.x + c.z, p.x + p.z), y1 = std::min(c.y + c.w, p.y + p.w);
            c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        clips.push_back(c);
        applyClip();
    }

    void popClip() override {
        if (!clips.empty()) clips.pop_back();
        applyClip();
    }

    void evict() {
        for (auto it = texts.begin(); it != texts.end();) {
            if (frameNumber - it->second.lastUsed > kTextKeepFrames) {
                glDeleteTextures(1, &it->second.id);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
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
GlRenderer::~GlRenderer() = default;

const FrameStats& GlRenderer::lastFrame() const {
    return impl_->stats;
}

void GlRenderer::renderFrame(glm::ivec2 drawable) {
    // the driver finishes its shaders at the first draw (see the constructor)
    std::optional<UnownedAllocations> firstFrame;
    if (impl_->frameNumber == 0) firstFrame.emplace();
    Impl& r = *impl_;
    drawable = glm::max(drawable, glm::ivec2(1));
    ++r.frameNumber;
    r.stats = {};
    r.ensureFrame(drawable);
    glBindFramebuffer(GL_FRAMEBUFFER, r.frameBuffer);
    glViewport(0, 0, drawable.x, drawable.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::vec2 screen(drawable);
    const Light* light = Light::main();
    const std::vector<RenderItem> items = collectRenderItems();
    for (Camera* cam : Camera::allCameras()) {
        CameraPass pass = buildCameraPass(*cam, screen, items);
        ++r.stats.cameras;
        r.stats.culled += pass.culled;
        r.drawPass(pass, light);
    }

    r.beginUi(drawable);
    UiLayer::paint(r, screen);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);

    // copy to the window
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, drawable.x, drawable.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.evict();
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !r.reportedGlError) {
        r.reportedGlError = true; // once: a broken driver would otherwise fill the log every frame
        Log::error("Renderer: OpenGL reported error " + std::to_string(e) + " while drawing a frame");
    }
}

bool GlRenderer::screenshot(const std::filesystem::path& file, std::string& error) {
    Impl& r = *impl_;
    if (!r.frameBuffer) {
        error = "no frame has been drawn yet";
        return false;
    }
    const int w = r.frameSize.x, h = r.frameSize.y;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4), flipped(pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::copy_n(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row, row, flipped.data() + y * row);
        for (std::size_t x = 0; x < row; x += 4)
            flipped[y * row + x + 3] = 255; // screenshots are opaque
    }
    return writePng(file, w, h, flipped.data(), error);
}

} // namespace engine
