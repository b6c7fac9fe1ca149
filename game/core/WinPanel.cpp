#include "game/core/WinPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/ui/SoundManager.h"

namespace {
void ShowStage(eng::Image* image, const std::vector<std::string>& sprites, int chapter) {
    if (!image) return;
    if (chapter < 0 || chapter >= static_cast<int>(sprites.size())) {
        eng::Log::Errorf("WinPanel: no picture for chapter {}", chapter);
        return;
    }
    image->sprite = eng::Sprite{};
    image->spriteName = sprites[static_cast<size_t>(chapter)];
}
}  // namespace

void WinPanel::Describe(eng::TypeBuilder<WinPanel>& t) {
    t.Field("passStageImg", &WinPanel::passStageImg)
        .Field("stickPassStageImg", &WinPanel::stickPassStageImg)
        .Field("passStages", &WinPanel::passStages)
        .Field("stickPassStages", &WinPanel::stickPassStages);
}

void WinPanel::Start() {
    eng::Time::SetTimeScale(0);
    if (SoundManager::Instance) SoundManager::Instance->Play_SFXAudio(AudioKey::LankyStartChase);
    const int chapter = GameManager::Instance ? GameManager::Instance->CurrentChapter() : 0;
    ShowStage(passStageImg.Get(), passStages, chapter);
    ShowStage(stickPassStageImg.Get(), stickPassStages, chapter);
}

void WinPanel::OnDestroy() { eng::Time::SetTimeScale(1); }

ENG_REGISTER_COMPONENT(WinPanel)
