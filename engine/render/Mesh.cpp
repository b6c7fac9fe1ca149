#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"

namespace eng {

Bounds Bounds::Transformed(const Mat4& m) const {
    // Centre moved by the full matrix, extents by the absolute rotation-scale part.
    const Vec3 c = Vec3(m * Vec4(center(), 1));
    const Vec3 e = extents();
    Vec3 r{0, 0, 0};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) r[row] += std::abs(m[col][row]) * e[col];
    return {c - r, c + r};
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = {lo, hi};
}

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRoundSegments = 24;    // a curved shape's faces around when none are asked for
constexpr int kCoarsestSegments = 6;  // fewer and a small sphere reads as a box

int Segs(int segments, int fallback, int least) { return std::max(least, segments > 0 ? segments : fallback); }

}  // namespace

namespace primitives {
namespace {

uint32_t AddVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void AddTri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// A rectangle facing `n`, its image upright along `up` and running left to right along
// `right` as a viewer in front of it sees it (right = n x up). Triangles wind
// counter-clockwise around the outward normal.
void AddFace(Mesh& m, const Vec3& c, const Vec3& n, const Vec3& right, const Vec3& up, float halfW, float halfH) {
    const Vec3 du = right * halfW, dv = up * halfH;
    const uint32_t tl = AddVertex(m, c - du + dv, n, {0, 0});
    const uint32_t tr = AddVertex(m, c + du + dv, n, {1, 0});
    const uint32_t br = AddVertex(m, c + du - dv, n, {1, 1});
    const uint32_t bl = AddVertex(m, c - du - dv, n, {0, 1});
    AddTri(m, bl, tr, br);
    AddTri(m, bl, tl, tr);
}

// The image's up on a face: world up on the sides, forward on top, back underneath.
Vec3 FaceUp(const Vec3& n) {
    if (n.y > 0.5f) return {0, 0, 1};
    if (n.y < -0.5f) return {0, 0, -1};
    return {0, 1, 0};
}

Mesh Finish(Mesh m, const char* name) {
    m.name = name;
    m.RecalculateBounds();
    return m;
}

// A point of a lathe ring at angle phi. As phi grows the point moves to the right of a viewer
// outside looking in, so u runs left to right on the surface.
Vec3 Around(float phi) { return {std::cos(phi), 0, std::sin(phi)}; }

// A disc cap of an elliptic cylinder/cone at height y, facing up (+1) or down (-1).
void AddCap(Mesh& m, float rx, float rz, float y, float facing, int segs) {
    const Vec3 n{0, facing, 0};
    const uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int j = 0; j <= segs; ++j) {
        const Vec3 d = Around(2 * kPi * static_cast<float>(j) / static_cast<float>(segs));
        AddVertex(m, {d.x * rx, y, d.z * rz}, n, {0.5f + d.x * 0.5f, 0.5f - facing * d.z * 0.5f});
    }
    for (int j = 0; j < segs; ++j) {
        const uint32_t a = first + static_cast<uint32_t>(j), b = a + 1;
        if (facing > 0)
            AddTri(m, centre, b, a);
        else
            AddTri(m, centre, a, b);
    }
}

// Rows of a lathe grid, top row first: each row has segs+1 vertices (the seam is doubled for
// the texture). Bands between rows become quads; a row of zero radius (a pole) gets one
// triangle per segment instead.
struct LatheRow {
    float y;
    float radius;      // fraction of the x/z radii
    Vec3 normalScale;  // the normal before the angle: (radial, up) as (x, y)
    float v;
};

void AddLathe(Mesh& m, const std::vector<LatheRow>& rows, float rx, float rz, int segs) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const uint32_t stride = static_cast<uint32_t>(segs + 1);
    for (const LatheRow& r : rows) {
        for (int j = 0; j <= segs; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segs);
            const Vec3 d = Around(2 * kPi * u);
            const Vec3 p{d.x * rx * r.radius, r.y, d.z * rz * r.radius};
            // Ellipse normal: the radial part divided by each radius.
            const Vec3 n{d.x * r.normalScale.x / rx, r.normalScale.y, d.z * r.normalScale.x / rz};
            AddVertex(m, p, glm::length(n) > 0 ? n : Vec3(0, r.normalScale.y >= 0 ? 1.f : -1.f, 0), {u, r.v});
        }
    }
    for (uint32_t i = 0; i + 1 < rows.size(); ++i) {
        // A capsule no taller than wide has no straight part: its two equators coincide.
        if (rows[i].y == rows[i + 1].y && rows[i].radius == rows[i + 1].radius) continue;
        const bool topPole = rows[i].radius == 0;
        const bool bottomPole = rows[i + 1].radius == 0;
        for (uint32_t j = 0; j < stride - 1; ++j) {
            const uint32_t a = base + i * stride + j, b = a + 1;
            const uint32_t c = a + stride, d = c + 1;
            // At a pole one row is a single point: keep only the triangle that spans the band.
            if (!bottomPole) AddTri(m, a, d, c);
            if (!topPole) AddTri(m, a, b, d);
        }
    }
}

}  // namespace

Mesh Box(const Vec3& size) {
    Mesh m;
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float s : {1.f, -1.f}) {
            const Vec3 n = axes[a] * s;
            const Vec3 up = FaceUp(n);
            const Vec3 right = glm::cross(n, up);
            // The face's half width and height are the box's half sizes along right and up.
            AddFace(m, n * h, n, right, up, glm::dot(glm::abs(right), h), glm::dot(glm::abs(up), h));
        }
    }
    return Finish(std::move(m), "box");
}

Mesh Sphere(const Vec3& size, int segments) {
    Mesh m;
    const int segs = Segs(segments, kRoundSegments, 3);
    const int rings = std::max(2, segs / 2);
    const Vec3 r = size * 0.5f;
    std::vector<LatheRow> rows;
    for (int i = 0; i <= rings; ++i) {
        const float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
        const float radial = (i == 0 || i == rings) ? 0.f : std::sin(t);
        rows.push_back({std::cos(t) * r.y,
                        radial,
                        {radial, std::cos(t) / r.y, 0},
                        static_cast<float>(i) / static_cast<float>(rings)});
    }
    AddLathe(m, rows, r.x, r.z, segs);
    return Finish(std::move(m), "sphere");
}

Mesh Cylinder(const Vec3& size, int segments) {
    Mesh m;
    const int segs = Segs(segments, kRoundSegments, 3);
    const Vec3 r = size * 0.5f;
    AddLathe(m, {{r.y, 1, {1, 0, 0}, 0}, {-r.y, 1, {1, 0, 0}, 1}}, r.x, r.z, segs);
    AddCap(m, r.x, r.z, r.y, 1, segs);
    AddCap(m, r.x, r.z, -r.y, -1, segs);
    return Finish(std::move(m), "cylinder");
}

Mesh Capsule(const Vec3& size, int segments) {
    Mesh m;
    const int segs = Segs(segments, kRoundSegments, 3);
    const int half = std::max(1, segs / 4);  // rings per hemisphere
    const Vec3 r = size * 0.5f;
    const float cap = std::min(std::min(r.x, r.z), r.y);  // hemisphere height
    const float body = r.y - cap;                         // half the straight part
    std::vector<LatheRow> rows;
    auto v = [&](float y) { return size.y > 0 ? 0.5f - y / size.y : 0.5f; };  // 0 at the top
    for (int i = 0; i <= half; ++i) {                                         // top hemisphere down to its equator
        const float t = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(half);
        const float radial = i == 0 ? 0.f : std::sin(t);
        const float y = body + std::cos(t) * cap;
        rows.push_back({y, radial, {radial, cap > 0 ? std::cos(t) / cap : 0, 0}, v(y)});
    }
    for (int i = 0; i <= half; ++i) {  // bottom hemisphere from its equator
        const float t = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(half);
        const float radial = i == half ? 0.f : std::sin(t);
        const float y = -body + std::cos(t) * cap;
        rows.push_back({y, radial, {radial, cap > 0 ? std::cos(t) / cap : 0, 0}, v(y)});
    }
    AddLathe(m, rows, r.x, r.z, segs);
    return Finish(std::move(m), "capsule");
}

Mesh Cone(const Vec3& size, int segments) {
    Mesh m;
    const int segs = Segs(segments, kRoundSegments, 3);
    const Vec3 r = size * 0.5f;
    const float h = std::max(size.y, 1e-6f);
    // Side: one apex vertex per segment so each face keeps its own slanted normal.
    const uint32_t ring = static_cast<uint32_t>(m.positions.size());
    for (int j = 0; j <= segs; ++j) {
        const float u = static_cast<float>(j) / static_cast<float>(segs);
        const Vec3 d = Around(2 * kPi * u);
        AddVertex(m, {d.x * r.x, -r.y, d.z * r.z}, {d.x / r.x, 1 / h, d.z / r.z}, {u, 1});
    }
    for (int j = 0; j < segs; ++j) {
        const float u = (static_cast<float>(j) + 0.5f) / static_cast<float>(segs);
        const Vec3 d = Around(2 * kPi * u);
        const uint32_t apex = AddVertex(m, {0, r.y, 0}, {d.x / r.x, 1 / h, d.z / r.z}, {u, 0});
        AddTri(m, apex, ring + static_cast<uint32_t>(j) + 1, ring + static_cast<uint32_t>(j));
    }
    AddCap(m, r.x, r.z, -r.y, -1, segs);
    return Finish(std::move(m), "cone");
}

Mesh Plane(const Vec3& size, int segments) {
    Mesh m;
    const int n = Segs(segments, 1, 1);
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(n);
            const float v = static_cast<float>(i) / static_cast<float>(n);
            AddVertex(m, {-hx + u * size.x, 0, hz - v * size.z}, {0, 1, 0}, {u, v});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(n + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
            const uint32_t a = i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            AddTri(m, a, b, d);
            AddTri(m, a, d, c);
        }
    }
    m.twoSided = true;
    return Finish(std::move(m), "plane");
}

Mesh Quad(const Vec3& size) {
    Mesh m;
    AddFace(m, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, size.x * 0.5f, size.y * 0.5f);
    m.twoSided = true;
    return Finish(std::move(m), "quad");
}

Mesh Ramp(const Vec3& size) {
    Mesh m;
    const Vec3 h = size * 0.5f;
    AddFace(m, {0, -h.y, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, h.x, h.z);  // bottom
    AddFace(m, {0, 0, h.z}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, h.x, h.y);    // back wall
    // The slope from the low front edge up to the top of the back wall.
    const Vec3 along =
        glm::length(Vec3(0, size.y, size.z)) > 0 ? glm::normalize(Vec3(0, size.y, size.z)) : Vec3(0, 0, 1);
    const Vec3 n = glm::cross(along, Vec3(1, 0, 0));
    AddFace(m, {0, 0, 0}, n, {1, 0, 0}, along, h.x, 0.5f * glm::length(Vec3(0, size.y, size.z)));
    // Triangular sides; u runs towards the viewer's right, v down.
    const float d = std::max(size.z, 1e-6f), hh = std::max(size.y, 1e-6f);
    auto uvR = [&](const Vec3& p) { return Vec2((p.z + h.z) / d, (h.y - p.y) / hh); };
    auto uvL = [&](const Vec3& p) { return Vec2((h.z - p.z) / d, (h.y - p.y) / hh); };
    const Vec3 fbr{h.x, -h.y, -h.z}, bbr{h.x, -h.y, h.z}, btr{h.x, h.y, h.z};
    const Vec3 fbl{-h.x, -h.y, -h.z}, bbl{-h.x, -h.y, h.z}, btl{-h.x, h.y, h.z};
    const uint32_t a = AddVertex(m, fbr, {1, 0, 0}, uvR(fbr)), b = AddVertex(m, bbr, {1, 0, 0}, uvR(bbr));
    const uint32_t c = AddVertex(m, btr, {1, 0, 0}, uvR(btr));
    AddTri(m, a, c, b);
    const uint32_t e = AddVertex(m, fbl, {-1, 0, 0}, uvL(fbl)), f = AddVertex(m, bbl, {-1, 0, 0}, uvL(bbl));
    const uint32_t g = AddVertex(m, btl, {-1, 0, 0}, uvL(btl));
    AddTri(m, e, f, g);
    return Finish(std::move(m), "ramp");
}

}  // namespace primitives

// ---------------------------------------------------------------- library

namespace {
struct MeshCache {
    std::map<std::string, std::shared_ptr<const Mesh>> primitives;
    std::map<std::string, std::shared_ptr<const Mesh>> named;
    std::map<std::string, bool> warned;
};
MeshCache& Cache() {
    static MeshCache c;
    return c;
}

using Generator = Mesh (*)(const Vec3&, int);
Generator GeneratorOf(const std::string& shape) {
    static const std::map<std::string, Generator> table = {
        {"box", [](const Vec3& s, int) { return primitives::Box(s); }},
        {"sphere", primitives::Sphere},
        {"cylinder", primitives::Cylinder},
        {"capsule", primitives::Capsule},
        {"cone", primitives::Cone},
        {"plane", primitives::Plane},
        {"quad", [](const Vec3& s, int) { return primitives::Quad(s); }},
        {"ramp", [](const Vec3& s, int) { return primitives::Ramp(s); }},
    };
    auto it = table.find(shape);
    return it == table.end() ? nullptr : it->second;
}

// The shapes whose faces stand in for a round surface, made with `segments` of them around.
bool IsCurved(const std::string& shape) {
    return shape == "sphere" || shape == "cylinder" || shape == "capsule" || shape == "cone";
}
}  // namespace

bool Meshes::IsPrimitive(const std::string& shape) { return GeneratorOf(shape) != nullptr; }

std::shared_ptr<const Mesh> Meshes::Primitive(const std::string& shape, const Vec3& size, int segments) {
    Generator gen = GeneratorOf(shape);
    auto& cache = Cache();
    if (!gen) {
        if (!cache.warned[shape]) Log::Errorf("Unknown primitive shape '{}'", shape);
        cache.warned[shape] = true;
        return nullptr;
    }
    const std::string key = fmt::format("{}|{}|{}|{}|{}", shape, size.x, size.y, size.z, segments);
    auto& slot = cache.primitives[key];
    if (!slot) {
        auto made = std::make_shared<Mesh>(gen(size, segments));
        if (IsCurved(shape)) made->curveSegments = Segs(segments, kRoundSegments, 3);
        made->primitiveSize = size;
        slot = std::move(made);
    }
    return slot;
}

std::shared_ptr<const Mesh> Meshes::Coarser(const Mesh& mesh) {
    const int half = mesh.curveSegments / 2;
    if (half < kCoarsestSegments || mesh.curveSegments % 2) return nullptr;
    return Primitive(mesh.name, mesh.primitiveSize, half);
}

float Meshes::CurveGap(const Mesh& mesh) {
    const int n = mesh.curveSegments;
    if (n <= 0) return 0.f;
    // Half the angle a face spans around; a lathe's band of faces sits deepest mid-face.
    const float a = kPi / static_cast<float>(n);
    float b = 0;  // and from pole to pole, for the shapes made of rings
    if (mesh.name == "sphere") b = 0.5f * kPi / static_cast<float>(std::max(2, n / 2));
    if (mesh.name == "capsule") b = 0.25f * kPi / static_cast<float>(std::max(1, n / 4));
    if (b == 0) return 1 - std::cos(a);
    // A face between rings is two triangles: the deepest point is the middle of the diagonal,
    // between corners 2a around and 2b apart (their angle's cosine below).
    const float cosDiagonal = std::cos(b) * std::cos(b) * std::cos(2 * a) - std::sin(b) * std::sin(b);
    return 1 - std::sqrt((1 + cosDiagonal) * 0.5f);
}

void Meshes::Register(const std::string& name, std::shared_ptr<const Mesh> mesh) {
    Cache().named[name] = std::move(mesh);
}

std::shared_ptr<const Mesh> Meshes::Find(const std::string& name) {
    auto& named = Cache().named;
    if (auto it = named.find(name); it != named.end()) return it->second;
    return Primitive(name);
}

void Meshes::Clear() {
    auto& c = Cache();
    c.primitives.clear();
    c.named.clear();
    c.warned.clear();
}

}  // namespace eng
