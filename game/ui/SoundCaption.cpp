/*
 * Turns an effect key into caption text in two steps: Term picks the localisation term, and Line
 * translates it and adds direction and distance. An empty term is the signal for no caption, which
 * Line passes on as an empty string.
 */
#include "game/ui/SoundCaption.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/Localization.h"

std::string SoundCaption::Term(AudioKey effect) {
    switch (effect) {
        case AudioKey::Fuzzle_Foostep:
            return "caption_footsteps";
        case AudioKey::Fuzzle_Growl:
            return "caption_growl";
        case AudioKey::Alert:
            return "caption_alert";
        case AudioKey::GirlScream:
            return "caption_scream";
        case AudioKey::LankyStartChase:
            return "caption_chase";
        default:
            return "";
    }
}

std::string SoundCaption::Line(AudioKey effect, bool placed, const eng::Vec3& position,
                               const eng::Transform* listener) {
    const std::string term = Term(effect);
    if (term.empty()) return "";
    std::string line = "[" + eng::Localization::Get(term);
    if (placed && listener) {
        const eng::Vec3 offset = position - listener->position();
        // Read on the listener's own axes, flat: a creature on the stairs is still "ahead".
        const float side = glm::dot(offset, listener->right());
        const float front = glm::dot(offset, listener->forward());
        // The larger axis wins and a tie goes to front or behind. With side -4 and front 1 the
        // line says left; its length of about 4.1 is within 6, so it also says close. A zero
        // offset reads as ahead and close.
        const char* direction = std::fabs(side) > std::fabs(front) ? (side < 0 ? "caption_left" : "caption_right")
                                                                   : (front < 0 ? "caption_behind" : "caption_ahead");
        const char* nearness = glm::length(offset) <= kCloseDistance ? "caption_close" : "caption_far";
        line += ", " + eng::Localization::Get(direction) + ", " + eng::Localization::Get(nearness);
    }
    return line + "]";
}
