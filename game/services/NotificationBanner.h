#pragma once
// What a desktop shows of the local notification service, which has no system tray of ours:
// a small card in the top-right corner with the notification's title and text, for a few
// real seconds, over every game screen but below the ad screens. It shows the notification
// the game was launched from (a reminder that came due while it was closed) and each one
// that arrives while it runs.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Text;
struct NotificationData;
}  // namespace eng

namespace Orbis {

class NotificationBanner : public eng::Behaviour {
public:
    static constexpr int kSortOrder = 29000;
    static constexpr float kShowSeconds = 6;  // real time

    // Opens the notification service on the data folder and shows what it presents. Run by
    // the services' start-up hook; tests call it themselves.
    static void Install();
    // The banner of this run, made on first use on an object that survives scene loads.
    static NotificationBanner& Ensure();

    void Show(const eng::NotificationData& data);

    void Awake() override;
    void LateUpdate() override;

    // For tests: the card and its lines.
    eng::GameObject* cardObject() const { return card_.Get(); }
    eng::Text* title() const { return title_.Get(); }
    eng::Text* body() const { return body_.Get(); }

private:
    void Build();
    eng::Ref<eng::GameObject> card_;
    eng::Ref<eng::Text> title_;
    eng::Ref<eng::Text> body_;
    float left_ = 0;
};

}  // namespace Orbis
