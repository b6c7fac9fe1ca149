#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectGeometry.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenDrawList.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {

// Destroyed this frame: still in its enabled list until the frame ends, but no longer drawn.
bool Leaving(const Component& c) { return c.IsDestroying() || c.gameObject().IsDestroying(); }

constexpr float kNoFog = std::numeric_limits<float>::infinity();

Renderer* g_renderer = nullptr;

Vec3 Linear(const Color& c) { return Vec3(LinearColor(c)); }

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;

    bool Build(const char* name, bool es, const char* vertex, const char* fragment, bool finish,
               const std::string& defines = {}) {
        const std::string head = shaders::Header(es) + defines;
        std::string error;
        GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, head + (finish ? shaders::kFinish : "") + fragment, error) : 0;
        if (!vs || !fs) {
            Log::Errorf("Shader '{}' does not compile: {}", name, error);
            if (vs) glDeleteShader(vs);
            return false;
        }
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(id, sizeof(log), nullptr, log);
            Log::Errorf("Shader '{}' does not link: {}", name, log);
            glDeleteProgram(id);
            id = 0;
            return false;
        }
        return true;
    }
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    void Free() {
        if (id) glDeleteProgram(id);
        id = 0;
        locations.clear();
    }
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    std::weak_ptr<const Mesh> owner;
};

}  // namespace

struct Renderer::DrawItem {
    MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;
    Material* material;
    Mat4 model;
    Bounds bounds;
    float depth;
};

// A light's shader values, worked out once a frame.
struct Renderer::FrameLight {
    Light* light;
    Vec4 data[3];
    Vec3 color;  // linear, times the intensity
};

// What the camera sees this frame, and the values its programs share.
struct Renderer::SceneView {
    Camera* cam = nullptr;
    int width = 0, height = 0;  // the 3D view's pixels (the window's, or the scaled target's)
    float aspect = 1;
    Mat4 view{1}, viewProj{1};
    Vec3 camPos{0};
    Color background;
    Vec3 ambient{0};
    Vec4 fogColorRim{0}, fog{0}, post{0};
    float fogHides = 0;   // see FogHidesBeyond
    float pxPerUnit = 0;  // the view's pixels a unit long spans one unit in front of the camera
    std::vector<DrawItem> opaque, transparent;
    std::vector<FrameLight> lights;
    std::vector<std::pair<float, const FrameLight*>> chosen;  // DrawMesh's scratch
};

namespace {

// The last command of `list` holding a plain opaque quad over the whole w x h screen, or
// list.cmds.size() when none does: what is drawn before it, the scene too, cannot show.
size_t CoveringCommand(const ScreenDrawList& list, int w, int h) {
    for (size_t c = list.cmds.size(); c-- > 0;) {
        const ScreenDrawCmd& cmd = list.cmds[c];
        if (cmd.texture) continue;  // a texture may have holes
        if (cmd.clipRect.z >= 0 && (cmd.clipRect.x > 0 || cmd.clipRect.y > 0 || cmd.clipRect.x + cmd.clipRect.z < w ||
                                    cmd.clipRect.y + cmd.clipRect.w < h))
            continue;
        const size_t end = std::min<size_t>(cmd.firstIndex + cmd.indexCount, list.indices.size());
        for (size_t i = cmd.firstIndex; i + 6 <= end; i += 6) {
            // Only the two triangles of an axis-aligned quad (0 1 2, 0 2 3), as the UI makes
            // its rectangles; anything else is not judged.
            const uint32_t* q = &list.indices[i];
            const uint32_t b = q[0];
            if (q[1] != b + 1 || q[2] != b + 2 || q[3] != b || q[4] != b + 2 || q[5] != b + 3 ||
                b + 3 >= list.vertices.size())
                continue;
            const ScreenVertex* v = &list.vertices[b];
            const bool corners = v[0].pos.x == v[3].pos.x && v[1].pos.x == v[2].pos.x && v[0].pos.y == v[1].pos.y &&
                                 v[2].pos.y == v[3].pos.y;
            const float x0 = std::min(v[0].pos.x, v[1].pos.x), x1 = std::max(v[0].pos.x, v[1].pos.x);
            const float y0 = std::min(v[0].pos.y, v[2].pos.y), y1 = std::max(v[0].pos.y, v[2].pos.y);
            const bool opaque = v[0].color.a >= 1 && v[1].color.a >= 1 && v[2].color.a >= 1 && v[3].color.a >= 1;
            if (corners && opaque && x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(w) && y1 >= static_cast<float>(h))
                return c;
        }
    }
    return list.cmds.size();
}

enum SamplerKind { kRepeatMip, kRepeatNearest, kClampLinear, kClampNearest, kSamplerCount };

}  // namespace

struct Renderer::Gpu {
    bool es = false;
    // The lit programs by the number of lights a draw has, whether it is glossy and whether a
    // spot is among its lights. Those with both are built at the start (any draw can use
    // them); the leaner ones when first needed.
    Program lit[Light::kMaxPerDraw + 1][2][2];
    long litFrame[Light::kMaxPerDraw + 1][2][2] = {};  // the frame whose shared values each holds
    bool litFailed[Light::kMaxPerDraw + 1][2][2] = {};
    Program effect, background, ui;
    GLuint emptyVao = 0;
    GLuint effectVao = 0, effectVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint white = 0;
    GLuint samplers[kSamplerCount] = {};
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    struct Coarser {
        std::weak_ptr<const Mesh> owner;
        std::shared_ptr<const Mesh> mesh;
    };
    std::unordered_map<const Mesh*, Coarser> coarser;
    std::unordered_map<GLuint, const Texture*> textureOwner;
    std::unordered_map<const Texture*, GLuint> textureOf;
    std::unordered_map<GLuint, uint64_t> mipsAt;
    EffectGeometry effects;
    long frames = 0;
    // The offscreen target of a scaled 3D view.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    bool sceneTargetFailed = false;

    GLuint Upload(const Texture& t, bool mips);
    // Makes `p` current with the view's fog and post values.
    void SetShared(Program& p, const SceneView& v, const Vec4& fogRim);
    // The lit program for a number of lights, with the frame's shared values set once a frame.
    Program& UseLit(const SceneView& v, size_t lightCount, bool glossy, bool spots);
    bool BuildLit(size_t lightCount, bool glossy, bool spots);
    bool SceneTarget(int w, int h);
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& m);
    // `m` made again with half its segments (Meshes::Coarser), made once; null when it has none.
    const std::shared_ptr<const Mesh>& CoarserOf(const std::shared_ptr<const Mesh>& m);
    void FreeAll();
};

namespace {

// One byte a pixel kept as one: the swizzle reads it as white at that alpha. WebGL has no
// swizzle, so there it is widened for the upload.
void UploadAlpha(const Texture& t) {
#ifdef __EMSCRIPTEN__
    std::vector<uint8_t> rgba(t.pixels.size() * 4, 255);
    for (size_t i = 0; i < t.pixels.size(); ++i) rgba[i * 4 + 3] = t.pixels[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width, t.height, 0, GL_RED, GL_UNSIGNED_BYTE, t.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
}

}  // namespace

GLuint Renderer::Gpu::Upload(const Texture& t, bool mips) {
    if (t.Empty()) return white;
    // A handle is ours only if this context made it for this very texture; a texture that
    // outlived an earlier context, or a new one at a freed one's address, uploads anew.
    auto owner = textureOwner.find(t.gpuHandle);
    const bool valid = t.gpuHandle != 0 && owner != textureOwner.end() && owner->second == &t;
    if (!valid) {
        if (auto old = textureOf.find(&t); old != textureOf.end()) {
            glDeleteTextures(1, &old->second);
            textureOwner.erase(old->second);
            mipsAt.erase(old->second);
        }
        GLuint h = 0;
        glGenTextures(1, &h);
        t.gpuHandle = h;
        t.gpuVersion = 0;
        textureOwner[h] = &t;
        textureOf[&t] = h;
    }
    glBindTexture(GL_TEXTURE_2D, t.gpuHandle);
    if (t.gpuVersion != t.version) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (t.format == TextureFormat::Alpha8)
            UploadAlpha(t);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
        t.gpuVersion = t.version;
        mipsAt[t.gpuHandle] = 0;
    }
    if (mips && mipsAt[t.gpuHandle] != t.version) {
        glGenerateMipmap(GL_TEXTURE_2D);
        mipsAt[t.gpuHandle] = t.version;
    }
    return t.gpuHandle;
}

GpuMesh* Renderer::Gpu::MeshFor(const std::shared_ptr<const Mesh>& m) {
    GpuMesh& g = meshes[m.get()];
    if (g.owner.lock() != m) {  // a new mesh, or a new one where a freed one lived
        g.version = 0;
        g.owner = m;
    }
    if (g.version == m->version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<float> data;
    data.reserve(m->positions.size() * 8);
    for (size_t i = 0; i < m->positions.size(); ++i) {
        const Vec3 p = m->positions[i];
        const Vec3 n = i < m->normals.size() ? m->normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < m->uvs.size() ? m->uvs[i] : Vec2(0);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint32_t)),
                 m->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(m->indices.size());
    g.version = m->version();
    return &g;
}

const std::shared_ptr<const Mesh>& Renderer::Gpu::CoarserOf(const std::shared_ptr<const Mesh>& m) {
    Coarser& c = coarser[m.get()];
    if (c.owner.lock() != m) c = {m, Meshes::Coarser(*m)};
    return c.mesh;
}

bool Renderer::Gpu::SceneTarget(int w, int h) {
    if (sceneTargetFailed) return false;
    if (sceneFbo && sceneW == w && sceneH == h) return true;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        // Full resolution still draws; only the saving is lost.
        Log::Warningf("The scaled 3D view has no render target ({}x{}); drawing at full resolution", w, h);
        sceneTargetFailed = true;
        return false;
    }
    sceneW = w;
    sceneH = h;
    return true;
}

void Renderer::Gpu::FreeAll() {
    if (sceneFbo) {
        glDeleteFramebuffers(1, &sceneFbo);
        GLuint rbs[] = {sceneColor, sceneDepth};
        glDeleteRenderbuffers(2, rbs);
    }
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneW = sceneH = 0;
    for (auto& [k, g] : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    meshes.clear();
    coarser.clear();
    for (auto& [h, t] : textureOwner) glDeleteTextures(1, &h);
    textureOwner.clear();
    textureOf.clear();
    mipsAt.clear();
    for (auto& byGloss : lit)
        for (auto& bySpots : byGloss)
            for (Program& p : bySpots) p.Free();
    effect.Free();
    background.Free();
    ui.Free();
    GLuint vaos[] = {emptyVao, effectVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {effectVbo, uiVbo, uiIbo};
    glDeleteBuffers(3, buffers);
    glDeleteTextures(1, &white);
    glDeleteSamplers(kSamplerCount, samplers);
    emptyVao = effectVao = uiVao = effectVbo = uiVbo = uiIbo = white = 0;
}

// ---------------------------------------------------------------- lifecycle

Renderer::Renderer() : pixelLights_(Light::kMaxPerDraw) { g_renderer = this; }

Renderer::~Renderer() {
    // The context may be gone already; the platform calls ShutdownGL while it is current.
    if (g_renderer == this) g_renderer = nullptr;
}

Renderer* Renderer::TryGet() { return g_renderer; }

bool Renderer::ready() const { return gpu_ != nullptr; }

void Renderer::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.f); }

void Renderer::SetPixelLightLimit(int lights) { pixelLights_ = std::clamp(lights, 0, Light::kMaxPerDraw); }

void Renderer::Finish() {
    if (gpu_) glFinish();
}

bool Renderer::InitGL() {
    if (gpu_) return true;
    auto g = std::make_unique<Gpu>();
    g->es = !epoxy_is_desktop_gl();
    bool ok = true;
    for (size_t n = 0; n <= Light::kMaxPerDraw && ok; ++n) ok = g->BuildLit(n, true, true);
    ok = ok && g->effect.Build("effect", g->es, shaders::kEffectVertex, shaders::kEffectFragment, true) &&
         g->background.Build("background", g->es, shaders::kBackgroundVertex, shaders::kBackgroundFragment, true) &&
         g->ui.Build("ui", g->es, shaders::kUiVertex, shaders::kUiFragment, false);
    if (!ok) {
        g->FreeAll();
        return false;
    }
    glGenVertexArrays(1, &g->emptyVao);

    glGenVertexArrays(1, &g->effectVao);
    glGenBuffers(1, &g->effectVbo);
    glBindVertexArray(g->effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, g->effectVbo);
    const GLsizei es = sizeof(EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, es, reinterpret_cast<const void*>(offsetof(EffectVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, es, reinterpret_cast<const void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, es, reinterpret_cast<const void*>(offsetof(EffectVertex, color)));

    glGenVertexArrays(1, &g->uiVao);
    glGenBuffers(1, &g->uiVbo);
    glGenBuffers(1, &g->uiIbo);
    glBindVertexArray(g->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g->uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->uiIbo);
    const GLsizei us = sizeof(ScreenVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<const void*>(offsetof(ScreenVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<const void*>(offsetof(ScreenVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<const void*>(offsetof(ScreenVertex, color)));
    glBindVertexArray(0);

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &g->white);
    glBindTexture(GL_TEXTURE_2D, g->white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);

    glGenSamplers(kSamplerCount, g->samplers);
    const GLint wrap[kSamplerCount] = {GL_REPEAT, GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    const GLint minf[kSamplerCount] = {GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, GL_LINEAR, GL_NEAREST};
    const GLint magf[kSamplerCount] = {GL_LINEAR, GL_NEAREST, GL_LINEAR, GL_NEAREST};
    for (int i = 0; i < kSamplerCount; ++i) {
        glSamplerParameteri(g->samplers[i], GL_TEXTURE_WRAP_S, wrap[i]);
        glSamplerParameteri(g->samplers[i], GL_TEXTURE_WRAP_T, wrap[i]);
        glSamplerParameteri(g->samplers[i], GL_TEXTURE_MIN_FILTER, minf[i]);
        glSamplerParameteri(g->samplers[i], GL_TEXTURE_MAG_FILTER, magf[i]);
    }
    Log::Infof("Renderer: {} {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), g->es ? "GLES" : "GL core");
    gpu_ = std::move(g);
    return true;
}

void Renderer::ShutdownGL() {
    if (!gpu_) return;
    gpu_->FreeAll();
    gpu_.reset();
}

// ---------------------------------------------------------------- visibility

namespace {

// The distance from which everything is drawn in the background's colour: linear fog covers a
// lit surface wholly at its end and what glows at twice that (kFinish fades the glow at half
// the distance), so past twice the end nothing shows, nor could anything left out there have
// hidden something that would. Infinite where the fog never closes (its exponential modes) or
// the background is not the fog's colour.
float FogHidesBeyond(const RenderSettings& rs, const Camera& cam) {
    if (!rs.fog || rs.fogMode != FogMode::Linear || !cam.clearWithFog) return kNoFog;
    const float closed = rs.fogStart + std::max(rs.fogEnd - rs.fogStart, 1e-4f);
    // A hair past it, so rounding in the shader cannot leave a trace at the boundary.
    return 2.f * closed * 1.001f + 0.01f;
}

bool BeyondFog(const Bounds& b, const Vec3& eye, float hidesBeyond) {
    return glm::distance(glm::clamp(eye, b.min, b.max), eye) >= hidesBeyond;
}

// Calls visit(renderer, mesh, model, worldBounds) for each enabled renderer whose bounds the
// frustum takes in and the fog leaves showing, in the enabled list's order, and returns how
// many it left out. Each world matrix (a walk up the parents) is worked out once, for the
// tests and the draw alike.
template <class Visit>
int ForEachVisible(const Frustum& f, const Vec3& eye, float hidesBeyond, Visit&& visit) {
    int skipped = 0;
    for (MeshRenderer* r : EnabledList<MeshRenderer>::Items()) {
        if (Leaving(*r)) continue;
        std::shared_ptr<const Mesh> mesh = r->GetMesh();
        if (!mesh) continue;
        const Mat4 model = r->transform().localToWorldMatrix();
        const Bounds bounds = mesh->bounds().Transformed(model);
        if (f.Intersects(bounds) && !BeyondFog(bounds, eye, hidesBeyond))
            visit(r, std::move(mesh), model, bounds);
        else
            ++skipped;
    }
    return skipped;
}

}  // namespace

std::vector<MeshRenderer*> Renderer::CollectVisible(const Camera& camera, float aspect, int* culled) {
    std::vector<MeshRenderer*> out;
    if (!Engine::TryGet()) return out;
    const Frustum f = Frustum::FromMatrix(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    const RenderSettings defaults;  // as the frame takes them when the scene has none
    const RenderSettings* rs = RenderSettings::Active();
    const int skipped = ForEachVisible(f, camera.transform().position(), FogHidesBeyond(rs ? *rs : defaults, camera),
                                       [&](MeshRenderer* r, auto&&...) { out.push_back(r); });
    if (culled) *culled = skipped;
    return out;
}

// ---------------------------------------------------------------- frame

void Renderer::Render() {
    stats_ = {};
    const ScreenDrawList* screenList = std::exchange(screenList_, nullptr);
    const std::vector<WorldDrawList>* worldLists = std::exchange(worldLists_, nullptr);
    if (!gpu_) return;
    Gpu& g = *gpu_;
    ++g.frames;
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    // An opaque card over the whole screen (a full-screen panel) hides the scene: not drawing
    // it is the whole of the saving on a software rasteriser.
    const size_t firstUi = screenList ? CoveringCommand(*screenList, w, h) : 0;
    const bool covered = screenList && firstUi < screenList->cmds.size();
    Camera* cam = covered ? nullptr : Camera::main();
    // The 3D view's own size: the window's, or a scaled target stretched over it afterwards.
    const int vw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * renderScale_)));
    const int vh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * renderScale_)));
    const bool scaled = cam && (vw != w || vh != h) && g.SceneTarget(vw, vh);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? g.sceneFbo : 0);
    glViewport(0, 0, scaled ? vw : w, scaled ? vh : h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) {
        SceneView v;
        BeginScene(v, *cam, static_cast<float>(w) / static_cast<float>(h), scaled ? vw : w, scaled ? vh : h);
        GatherDraws(v);
        GatherLights(v);
        OpaquePass(v);
        BackgroundPass(v);
        // World UI panels stand on the opaque scene, before anything blended.
        if (worldLists && !worldLists->empty()) WorldUiPass(v, *worldLists, h);
        TransparentPass(v);
        EffectsPass(v);
        glDepthMask(GL_TRUE);
    }
    if (scaled) StretchPass(vw, vh, w, h);
    if (screenList) ScreenUiPass(*screenList, w, h, covered ? firstUi : 0);
    glBindVertexArray(0);
    glBindSampler(0, 0);
    if (g.frames % 300 == 0) ForgetUnusedMeshes();
}

void Renderer::BeginScene(SceneView& v, Camera& cam, float aspect, int width, int height) {
    const RenderSettings defaults;
    const RenderSettings* rsActive = RenderSettings::Active();
    const RenderSettings& rs = rsActive ? *rsActive : defaults;
    v.cam = &cam;
    v.width = width;
    v.height = height;
    v.aspect = aspect;
    v.view = cam.ViewMatrix();
    const Mat4 proj = cam.ProjectionMatrix(aspect);
    v.viewProj = proj * v.view;
    v.pxPerUnit = proj[1][1] * 0.5f * static_cast<float>(height);
    v.camPos = cam.transform().position();
    v.background = rs.fog && cam.clearWithFog ? rs.fogColor : cam.clearColor;
    v.ambient = Linear(rs.ambientColor);
    v.fogColorRim = Vec4(Linear(rs.fogColor), rs.rim);
    v.fog = Vec4(0, 0, 0, -1);  // see kFinish: linear scale and offset, exponential term, mode
    if (rs.fog) {
        constexpr float kLog2e = 1.4426950f;
        switch (rs.fogMode) {
            case FogMode::Linear: {
                const float span = std::max(rs.fogEnd - rs.fogStart, 1e-4f);
                v.fog = Vec4(1 / span, -rs.fogStart / span, 0, 0);
                break;
            }
            case FogMode::Exponential:
                v.fog = Vec4(0, 0, rs.fogDensity * kLog2e, 1);
                break;
            case FogMode::ExponentialSquared:
                v.fog = Vec4(0, 0, rs.fogDensity * rs.fogDensity * kLog2e, 2);
                break;
        }
    }
    v.fogHides = FogHidesBeyond(rs, cam);
    v.post = Vec4(rs.exposure, std::clamp(rs.vignette, 0.f, 1.f), 1.f / static_cast<float>(width),
                  1.f / static_cast<float>(height));
}

void Renderer::Gpu::SetShared(Program& p, const SceneView& v, const Vec4& fogRim) {
    glUseProgram(p.id);
    glUniform4fv(p.Loc("u_fogColorRim"), 1, &fogRim.x);
    glUniform4fv(p.Loc("u_fog"), 1, &v.fog.x);
    glUniform4fv(p.Loc("u_post"), 1, &v.post.x);
}

// Curves drawn small need fewer faces: the coarsest copy whose faces stray from the true
// surface by under half a pixel of the view, judged at the nearest point of the box around
// it, so the picture cannot tell.
std::shared_ptr<const Mesh> Renderer::Detailed(const SceneView& v, std::shared_ptr<const Mesh> mesh, const Mat4& model,
                                               const Bounds& bounds) {
    constexpr float kCurveTolerancePx = 0.5f;
    // The round part's radius in the world: across x and z, and along y for a sphere.
    const Vec3 half = mesh->primitiveSize * 0.5f;
    float radius = std::max(glm::length(Vec3(model[0])) * half.x, glm::length(Vec3(model[2])) * half.z);
    if (mesh->name == "sphere") radius = std::max(radius, glm::length(Vec3(model[1])) * half.y);
    const float nearest = glm::distance(glm::clamp(v.camPos, bounds.min, bounds.max), v.camPos);
    const float radiusPx = radius * v.pxPerUnit / std::max(nearest, 1e-3f);
    while (true) {
        const std::shared_ptr<const Mesh>& next = gpu_->CoarserOf(mesh);
        if (!next || Meshes::CurveGap(*next) * radiusPx > kCurveTolerancePx) return mesh;
        mesh = next;
        ++stats_.meshesCoarser;
    }
}

void Renderer::GatherDraws(SceneView& v) {
    const Vec3 forward = v.cam->transform().forward();
    const Frustum f = Frustum::FromMatrix(v.viewProj);
    stats_.meshesCulled =
        ForEachVisible(f, v.camPos, v.fogHides,
                       [&](MeshRenderer* r, std::shared_ptr<const Mesh> mesh, const Mat4& model, const Bounds& bounds) {
                           if (mesh->curveSegments) mesh = Detailed(v, std::move(mesh), model, bounds);
                           Material* material = r->sharedMaterial().get();
                           const float depth = glm::dot(bounds.center() - v.camPos, forward);
                           (material->blend == BlendMode::Opaque ? v.opaque : v.transparent)
                               .push_back(DrawItem{r, std::move(mesh), material, model, bounds, depth});
                       });
    // Opaque near to far, so nearer walls hide the pixels behind them; blended far to near.
    // Stable, so draws at the same depth keep their order whatever else is in view.
    std::stable_sort(v.opaque.begin(), v.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    std::stable_sort(v.transparent.begin(), v.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

void Renderer::GatherLights(SceneView& v) {
    for (Light* l : EnabledList<Light>::Items()) {
        if (Leaving(*l) || l->intensity <= 0) continue;
        const Vec3 col = Linear(l->color) * l->intensity;
        FrameLight f{l, {}, col};
        float cosOuter = -2, cosInner = -1;  // a cone that takes in every direction
        if (l->kind == LightKind::Spot) {
            const float half = glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f);
            cosOuter = std::cos(half);
            cosInner = std::cos(half * (1 - std::clamp(l->spotSoftness, 0.01f, 1.f)));
        }
        if (l->kind == LightKind::Directional) {
            f.data[0] = Vec4(-l->direction() * 1e6f, 1e-9f);  // so far that its rays are parallel
        } else {
            f.data[0] = Vec4(l->transform().position(), 1 / std::max(l->range, 1e-3f));
        }
        f.data[1] = Vec4(col, 1 / std::max(cosInner - cosOuter, 1e-4f));
        f.data[2] = Vec4(l->direction(), cosOuter);
        v.lights.push_back(f);
    }
}

namespace {

// Rougher than this takes no highlight (the lit shader's own test).
constexpr float kMatte = 0.8f;

// What a light not shaded per pixel adds to a draw's ambient term: the shader's falloff at the
// object's centre, times the light an average surface turns towards it.
Vec3 FlatShare(const Light& light, const Vec4& posRange, const Vec3& color, const Vec3& at) {
    constexpr float kFacing = 0.5f;
    if (light.kind == LightKind::Directional) return color * kFacing;
    const float x = glm::length(Vec3(posRange) - at) * posRange.w;  // distance / range
    const float x2 = x * x;
    const float window = std::clamp(1 - x2 * x2, 0.f, 1.f);
    return color * (kFacing * window * window / (1 + 16 * x2));
}

}  // namespace

bool Renderer::Gpu::BuildLit(size_t lightCount, bool glossy, bool spots) {
    const bool ok =
        lit[lightCount][glossy][spots].Build("lit", es, shaders::kLitVertex, shaders::kLitFragment, true,
                                             fmt::format("#define LIGHTS {}\n#define GLOSSY {}\n#define SPOTS {}\n",
                                                         lightCount, glossy ? 1 : 0, spots ? 1 : 0));
    litFailed[lightCount][glossy][spots] = !ok;
    return ok;
}

Program& Renderer::Gpu::UseLit(const SceneView& v, size_t lightCount, bool glossy, bool spots) {
    if (!lit[lightCount][glossy][spots].id && !litFailed[lightCount][glossy][spots])
        BuildLit(lightCount, glossy, spots);
    if (litFailed[lightCount][glossy][spots]) glossy = spots = true;  // the full one does all a lean one would
    Program& p = lit[lightCount][glossy][spots];
    long& shared = litFrame[lightCount][glossy][spots];
    if (shared != frames) {
        shared = frames;
        SetShared(p, v, v.fogColorRim);
        glUniformMatrix4fv(p.Loc("u_viewProj"), 1, GL_FALSE, &v.viewProj[0][0]);
        glUniform3fv(p.Loc("u_camPos"), 1, &v.camPos.x);
        glUniform1i(p.Loc("u_tex"), 0);
    } else {
        glUseProgram(p.id);
    }
    return p;
}

void Renderer::DrawMesh(SceneView& v, const DrawItem& it) {
    Gpu& g = *gpu_;
    GpuMesh* gm = g.MeshFor(it.mesh);
    if (!gm->count) return;
    // The strongest lights that reach this object.
    auto& chosen = v.chosen;
    chosen.clear();
    const Vec3 c = it.bounds.center(), e = it.bounds.extents();
    for (const FrameLight& f : v.lights) {
        // data[0] holds a point or spot light's position, data[2] its direction.
        const float inf = f.light->InfluenceOn(c, e, Vec3(f.data[0]), Vec3(f.data[2]));
        if (inf > 0) chosen.emplace_back(inf, &f);
    }
    Vec3 drawAmbient = v.ambient;
    const size_t limit = static_cast<size_t>(pixelLights_);
    if (chosen.size() > limit) {
        std::partial_sort(chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(limit), chosen.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        // The weaker lights, as a flat share of what reaches the object's centre.
        for (size_t i = limit; i < chosen.size(); ++i) {
            const FrameLight& f = *chosen[i].second;
            drawAmbient += FlatShare(*f.light, f.data[0], f.color, c);
        }
        chosen.resize(limit);
    }
    const bool spots = std::any_of(chosen.begin(), chosen.end(),
                                   [](const auto& pick) { return pick.second->light->kind == LightKind::Spot; });
    const Material& m = *it.material;
    Program& p = g.UseLit(v, chosen.size(), m.roughness() < kMatte, spots);
    glUniform3fv(p.Loc("u_ambient"), 1, &drawAmbient.x);
    float packed[Light::kMaxPerDraw * 12];
    for (size_t i = 0; i < chosen.size(); ++i)
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 4; ++j) packed[i * 12 + static_cast<size_t>(k * 4 + j)] = chosen[i].second->data[k][j];
    if (!chosen.empty()) glUniform4fv(p.Loc("u_lights"), static_cast<GLsizei>(chosen.size() * 3), packed);

    const Vec4 color(Linear(m.color()), m.color().a);
    const Color glow = m.activeEmission();
    const Vec3 emission(std::max(0.f, glow.r), std::max(0.f, glow.g), std::max(0.f, glow.b));
    const Vec4 surface(m.roughness(), m.worldUV ? 1.f : 0.f, m.tiling.x, m.tiling.y);
    glUniform4fv(p.Loc("u_color"), 1, &color.x);
    glUniform3fv(p.Loc("u_emission"), 1, &emission.x);
    glUniform4fv(p.Loc("u_surface"), 1, &surface.x);
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(it.model)));
    glUniformMatrix4fv(p.Loc("u_model"), 1, GL_FALSE, &it.model[0][0]);
    glUniformMatrix3fv(p.Loc("u_normalMat"), 1, GL_FALSE, &normalMat[0][0]);
    const Texture* tex = m.mainTexture.get();
    const bool nearest = tex && !tex->filterLinear;
    glBindTexture(GL_TEXTURE_2D, tex ? g.Upload(*tex, !nearest) : g.white);
    glBindSampler(0, g.samplers[nearest ? kRepeatNearest : kRepeatMip]);
    if (it.mesh->twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glBindVertexArray(gm->vao);
    glDrawElements(GL_TRIANGLES, gm->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.meshesDrawn;
}

void Renderer::OpaquePass(SceneView& v) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors x (see Camera::ViewMatrix)
    for (const DrawItem& it : v.opaque) DrawMesh(v, it);
}

void Renderer::BackgroundPass(const SceneView& v) {
    // Where nothing was drawn: one triangle at the far plane, depth-tested, writing no depth.
    Gpu& g = *gpu_;
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    g.SetShared(g.background, v, Vec4(Linear(v.background), 0));
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthFunc(GL_LESS);
}

void Renderer::WorldUiPass(const SceneView& v, const std::vector<WorldDrawList>& lists, int screenHeight) {
    // Hidden by nearer walls, but writing no depth, so a panel's own layers (coplanar) stack
    // in their drawing order.
    glDepthFunc(GL_LEQUAL);
    for (const WorldDrawList& wl : lists) {
        // World panels take no fog; past where it hides everything else they would float
        // alone in it, and nothing drawn there any more would stand in front of them.
        if (v.fogHides != kNoFog && !wl.list.vertices.empty()) {
            Vec2 lo = wl.list.vertices.front().pos, hi = lo;
            for (const ScreenVertex& q : wl.list.vertices) lo = glm::min(lo, q.pos), hi = glm::max(hi, q.pos);
            Bounds panel{Vec3(lo, 0), Vec3(hi, 0)};
            if (BeyondFog(panel.Transformed(wl.toWorld), v.camPos, v.fogHides)) continue;
        }
        DrawUiList(wl.list, v.viewProj * wl.toWorld, true, screenHeight);
    }
    glDepthFunc(GL_LESS);
}

void Renderer::TransparentPass(SceneView& v) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const DrawItem& it : v.transparent) {
        if (it.material->blend == BlendMode::Additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawMesh(v, it);
    }
}

void Renderer::EffectsPass(const SceneView& v) {
    // Sprites, lines and particles, far to near, blended over everything before.
    Gpu& g = *gpu_;
    const Vec3 camFwd = v.cam->transform().forward();
    const Vec3 camRight = Vec3(v.view[0][0], v.view[1][0], v.view[2][0]);
    const Vec3 camUp = Vec3(v.view[0][1], v.view[1][1], v.view[2][1]);
    EffectGeometry& fx = g.effects;
    fx.Begin(v.camPos, camFwd, camRight, camUp);
    for (SpriteRenderer* s : EnabledList<SpriteRenderer>::Items())
        if (!Leaving(*s)) fx.AddSprite(*s);
    for (LineRenderer* l : EnabledList<LineRenderer>::Items())
        if (!Leaving(*l)) fx.AddLine(*l);
    for (ParticleSystem* p : EnabledList<ParticleSystem>::Items())
        if (!Leaving(*p)) fx.AddParticles(*p);
    if (fx.batches.empty()) return;
    fx.SortBackToFront();
    // Lines and quads are seen from either side; the pass before may have left culling on.
    glDisable(GL_CULL_FACE);
    g.SetShared(g.effect, v, v.fogColorRim);
    glUniformMatrix4fv(g.effect.Loc("u_viewProj"), 1, GL_FALSE, &v.viewProj[0][0]);
    glUniform3fv(g.effect.Loc("u_camPos"), 1, &v.camPos.x);
    glUniform1i(g.effect.Loc("u_tex"), 0);
    glBindVertexArray(g.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.effectVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx.vertices.size() * sizeof(EffectVertex)),
                 fx.vertices.data(), GL_STREAM_DRAW);
    for (const EffectBatch& b : fx.batches) {
        if (!b.count) continue;
        glUniform1i(g.effect.Loc("u_mode"), b.soft ? 1 : 0);
        glUniform1i(g.effect.Loc("u_additive"), b.additive ? 1 : 0);
        if (b.additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const bool nearest = b.texture && !b.texture->filterLinear;
        glBindTexture(GL_TEXTURE_2D, b.texture ? g.Upload(*b.texture, !nearest) : g.white);
        glBindSampler(0, g.samplers[nearest ? kClampNearest : kRepeatMip]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        ++stats_.effectBatches;
    }
}

void Renderer::StretchPass(int fromW, int fromH, int toW, int toH) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, fromW, fromH, 0, 0, toW, toH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, toW, toH);
    ++stats_.drawCalls;
}

void Renderer::ScreenUiPass(const ScreenDrawList& list, int w, int h, size_t firstCmd) {
    // In screen pixels, over everything, at the window's full resolution.
    glDisable(GL_DEPTH_TEST);
    const Mat4 toClip = glm::ortho(0.f, static_cast<float>(w), static_cast<float>(h), 0.f, -1.f, 1.f);
    DrawUiList(list, toClip, false, h, firstCmd);
}

void Renderer::ForgetUnusedMeshes() {
    Gpu& g = *gpu_;
    for (auto it = g.meshes.begin(); it != g.meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = g.meshes.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(g.coarser, [](const auto& kv) { return kv.second.owner.expired(); });
}

void Renderer::DrawUiList(const ScreenDrawList& list, const Mat4& toClip, bool panel, int screenHeight,
                          size_t firstCmd) {
    if (list.cmds.empty() || list.indices.empty()) return;
    Gpu& g = *gpu_;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.ui.id);
    glUniformMatrix4fv(g.ui.Loc("u_toClip"), 1, GL_FALSE, &toClip[0][0]);
    glUniform1i(g.ui.Loc("u_tex"), 0);
    const Vec4 noClip(0, 0, -1, -1);
    glUniform4fv(g.ui.Loc("u_clip"), 1, &noClip.x);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(ScreenVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (size_t i = firstCmd; i < list.cmds.size(); ++i) {
        const ScreenDrawCmd& c = list.cmds[i];
        if (!c.indexCount || c.firstIndex + c.indexCount > list.indices.size()) continue;
        if (panel) {
            glUniform4fv(g.ui.Loc("u_clip"), 1, &c.clipRect.x);
        } else if (c.clipRect.z < 0) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            // Clip rectangles are top-left based; GL's scissor counts from the bottom.
            const int x = static_cast<int>(std::floor(c.clipRect.x));
            const int y = static_cast<int>(std::floor(c.clipRect.y));
            const int cw = std::max(0, static_cast<int>(std::ceil(c.clipRect.z)));
            const int ch = std::max(0, static_cast<int>(std::ceil(c.clipRect.w)));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, screenHeight - (y + ch), cw, ch);
        }
        const bool nearest = c.texture && !c.texture->filterLinear;
        glBindTexture(GL_TEXTURE_2D, c.texture ? g.Upload(*c.texture, false) : g.white);
        glBindSampler(0, g.samplers[nearest ? kClampNearest : kClampLinear]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
        ++stats_.drawCalls;
        ++stats_.uiCommands;
    }
    glDisable(GL_SCISSOR_TEST);
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!gpu_) return false;
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    width = vp[2];
    height = vp[3];
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    return true;
}

}  // namespace eng
