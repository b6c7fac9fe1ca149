#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/EnabledList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("clearColor", &Camera::clearColor)
        .Field("clearWithFog", &Camera::clearWithFog);
}

Camera* Camera::main() {
    Engine* e = Engine::TryGet();
    if (!e) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : EnabledList<Camera>::Items()) {
        if (c->IsDestroying() || c->gameObject().IsDestroying()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Mat4 Camera::ViewMatrix() const {
    // The camera's own axes with z turned round: view space looks down -Z as GL wants while
    // the object's +X stays on the right of the screen, as the scene data is laid out
    // (forward +Z, right +X, up +Y). That is a mirror, so the renderer takes clockwise
    // screen triangles as front faces.
    const Transform& t = transform();
    const Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float n = std::max(1e-4f, nearClip);
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.f, n, std::max(farClip, n * 2));
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix(screenSize.x / std::max(1.f, screenSize.y)) * view;
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, -view.z};
}

CameraRay Camera::ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize) const {
    const Vec2 ndc(pixel.x / std::max(1.f, screenSize.x) * 2 - 1, 1 - pixel.y / std::max(1.f, screenSize.y) * 2);
    const Mat4 inv = glm::inverse(ProjectionMatrix(screenSize.x / std::max(1.f, screenSize.y)) * ViewMatrix());
    Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
    const Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    return {transform().position(), glm::normalize(pb - pa)};
}

void Camera::OnEnable() { EnabledList<Camera>::Add(this); }
void Camera::OnDisable() { EnabledList<Camera>::Remove(this); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Camera)
