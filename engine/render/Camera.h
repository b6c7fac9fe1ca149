#pragma once
// The view the scene is drawn from: the camera tagged "MainCamera", else the first active and
// enabled one. It looks along its object's forward (+Z).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace eng {

struct CameraRay {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 100;
    Color clearColor{0.02f, 0.02f, 0.025f, 1};
    bool clearWithFog = true;  // with fog on, the background is the fog colour

    static void Describe(TypeBuilder<Camera>& t);

    // The camera that draws the scene (null when none).
    static Camera* main();

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // Screen pixels (origin top-left) and depth in metres in z; z < 0 is behind the camera.
    Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
    CameraRay ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize) const;

    // Joins the renderer's list of enabled ones, so no frame scans every object for them.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
