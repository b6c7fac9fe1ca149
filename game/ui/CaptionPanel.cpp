/*
 * Rebuilds the caption text each frame from the sound manager's active captions, then shows or
 * hides the box to match. Nothing carries over between frames, so a sound that has ended drops out
 * at the next LateUpdate.
 */
#include "game/ui/CaptionPanel.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/SoundCaption.h"
#include "game/ui/SoundManager.h"

void CaptionPanel::Describe(eng::TypeBuilder<CaptionPanel>& t) {
    t.Field("box", &CaptionPanel::box).Required().Field("text", &CaptionPanel::text).Required();
}

void CaptionPanel::LateUpdate() {
    std::string lines;
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound && sound->isCaptionOn) {
        const eng::AudioSystem* audio = eng::AudioSystem::TryGet();
        const eng::AudioListener* ear = audio ? audio->listener() : nullptr;
        std::vector<std::string> shown;
        for (const SoundManager::HeardCaption& c : sound->ActiveCaptions()) {
            // Every caption is worked out afresh each frame, so it turns with the listener.
            std::string line = SoundCaption::Line(c.key, c.placed, c.position, ear ? &ear->transform() : nullptr);
            // Duplicates are compared as finished text, so the same sound heard twice with equal
            // wording takes one line.
            if (line.empty() || std::find(shown.begin(), shown.end(), line) != shown.end()) continue;
            // Tested after the duplicate check, so repeats use up no room. Captions earlier in the
            // list win.
            if (static_cast<int>(shown.size()) == kMaxLines) break;
            if (!lines.empty()) lines += '\n';
            lines += line;
            shown.push_back(std::move(line));
        }
    }
    if (text) text->text = lines;
    if (box) box->gameObject().SetActive(!lines.empty());
}

std::string CaptionPanel::Shown() const {
    // activeInHierarchy also covers a hidden parent, so leftover text is not reported then.
    if (!box || !text || !box->gameObject().activeInHierarchy()) return "";
    return text->text;
}

ENG_REGISTER_COMPONENT(CaptionPanel)
