#pragma once
// Static helpers of the services kit: analytics name normalisation, tablet detection and
// where the kit's config resources live.
#include <string>

namespace Orbis {

class OrbisServices {
public:
    // Prefix of every custom analytics event name.
    static constexpr const char* EVENT_PREFIX = "kestrel_game_";

    // The config files in the asset tree (asset root + "/1_Orbis/Resources/..."), computed on
    // first use. The game reads its config by resource name; these are for tools.
    static const std::string& APPS_FLYER_CONFIG_PATH();
    static const std::string& IRON_SOURCE_CONFIG_PATH();
    static const std::string& MAX_CONFIG_PATH();

    // The kit's resource folder, relative to the asset root.
    static constexpr const char* RESOURCE_FOLDER = "1_Orbis/Resources";
    // Adds RESOURCE_FOLDER to the resource search folders (once).
    static void RegisterResourceFolder();

    // Lower-cased, trimmed, spaces turned into "_"; "not_specified" for an empty name and
    // "invalid_name" when anything but word characters remains.
    static std::string ValidateEventName(const std::string& eventName);
    // Only U+0020 counts.
    static bool IsContainWhiteSpace(const std::string& str);
    // The folder the saved-data store was opened in, or "" while it lives in memory. The
    // stand-ins of the outside services keep their files there.
    static std::string DataFolder();

    // A phone-or-tablet platform whose screen (larger side at least 800 px) measures 6.5
    // inches or more across.
    static bool IsTablet();
};

}  // namespace Orbis
