// What the browser test reads of the running game, as a person reads the screen: where a
// named control is, how far the view is from facing a named object, the scene and the quest.
// The test then plays with real touches; nothing here moves the game.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/data/Json.h"
#include "engine/render/Camera.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"

namespace {

// "Root/Child/Grandchild", through shown objects only (siblings may share a name).
eng::GameObject* FindShown(const std::string& path) {
    const size_t slash = path.find('/');
    eng::GameObject* at = eng::Engine::Get().Find(path.substr(0, slash));
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    while (at && !rest.empty()) {
        const size_t next = rest.find('/');
        const std::string name = rest.substr(0, next);
        eng::GameObject* found = nullptr;
        for (eng::Transform* child : at->transform().children())
            if (child->gameObject().name() == name && child->gameObject().activeInHierarchy()) {
                found = &child->gameObject();
                break;
            }
        at = found;
        rest = next == std::string::npos ? "" : rest.substr(next + 1);
    }
    return at;
}

float YawOf(const eng::Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }
float PitchOf(const eng::Vec3& d) { return glm::degrees(std::atan2(d.y, glm::length(eng::Vec2(d.x, d.z)))); }

}  // namespace

// A JSON object: frame, scene, quest, screen [w, h] in drawable pixels, prefs (the saved
// data, key to value), saving (the store writes its file) and, for a path that names a shown object, pos [x, y, z],
// rect [x, y, w, h] (screen pixels, top-left origin) when it is a UI element and aim [yaw, pitch] (degrees the view
// must still turn to face it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tansy_probe(const char* path) {
    static std::string out;
    eng::Engine& e = eng::Engine::Get();
    eng::Json j;
    j["frame"] = e.time().frameCount;
    j["scene"] = e.activeScene().name();
    j["quest"] = GameManager::Instance ? GameManager::Instance->CurrentQuest() : -1;
    j["screen"] = {e.screen().width, e.screen().height};
    eng::Json prefs = eng::Json::object();
    for (const eng::PrefEntry& p : eng::Prefs::Current().Entries()) {
        if (p.kind == eng::PrefKind::Int) prefs[p.key] = p.number;
        if (p.kind == eng::PrefKind::String) prefs[p.key] = p.text;
    }
    j["prefs"] = prefs;
    const eng::StoreStatus status = eng::Prefs::Status();
    j["saving"] = status.saving && status.problem == eng::StoreProblem::None;
    const std::string name = path ? path : "";
    if (eng::GameObject* go = name.empty() ? nullptr : FindShown(name)) {
        if (auto* rt = go->GetComponent<eng::RectTransform>()) {
            eng::UiSystem::Get().Layout();
            const eng::Rect& r = rt->screenRect();
            j["rect"] = {r.x, r.y, r.width, r.height};
        }
        const eng::Vec3 at = go->transform().position();
        j["pos"] = {at.x, at.y, at.z};
        if (eng::Camera* cam = eng::Camera::main()) {
            const eng::Vec3 fwd = cam->transform().forward();
            const eng::Vec3 want = at - cam->transform().position();
            j["aim"] = {eng::math::DeltaAngle(YawOf(fwd), YawOf(want)), PitchOf(want) - PitchOf(fwd)};
        }
    }
    out = j.dump();
    return out.c_str();
}
#endif
