/*
 * Colours the code images by position, one at a time or from a list. The list form hands each
 * entry to the single form, so every colour beyond the last image logs an error and is dropped.
 */
#include "game/minigames/PasswordShowPanel.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"

void PasswordShowPanel::Describe(eng::TypeBuilder<PasswordShowPanel>& t) {
    t.Field("pwdImage", &PasswordShowPanel::pwdImage);
}

void PasswordShowPanel::SetPwdImage(int id, const eng::Color& color) {
    if (id < 0 || id >= static_cast<int>(pwdImage.size())) {
        eng::Log::Errorf("PasswordShowPanel '{}' has no image {}", name(), id);
        return;
    }
    // An empty image reference is skipped without a log.
    if (eng::Image* image = pwdImage[static_cast<size_t>(id)].Get()) image->color = color;
}

void PasswordShowPanel::SetPwdImage(const std::vector<eng::Color>& colors) {
    for (size_t i = 0; i < colors.size(); ++i) SetPwdImage(static_cast<int>(i), colors[i]);
}

ENG_REGISTER_COMPONENT(PasswordShowPanel)
