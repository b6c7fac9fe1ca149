/*
 * Works out the services kit's config paths, normalises analytics names and derives a few facts
 * about the device and the saved data. The functions do not call one another and keep no state
 * beyond statics that are filled on a first call.
 */
#include "game/services/OrbisServices.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/store/Prefs.h"
#include "game/services/UnicodeText.h"

namespace Orbis {
namespace {

std::string ResourcePath(const char* file) {
    return eng::Resources::AssetRoot() + "/" + OrbisServices::RESOURCE_FOLDER + "/" + file;
}

}  // namespace

// The static is built on the first call and then kept, so a later change of the asset root does
// not show here.
const std::string& OrbisServices::APPS_FLYER_CONFIG_PATH() {
    static const std::string path = ResourcePath("appsflyer_conf.json");
    return path;
}

const std::string& OrbisServices::IRON_SOURCE_CONFIG_PATH() {
    static const std::string path = ResourcePath("ironsource_conf.json");
    return path;
}

const std::string& OrbisServices::MAX_CONFIG_PATH() {
    static const std::string path = ResourcePath("max_conf.json");
    return path;
}

void OrbisServices::RegisterResourceFolder() {
    // A function static is initialised once, which keeps repeated calls from adding the folder
    // again.
    static const bool added = [] {
        eng::Resources::AddSearchFolder(RESOURCE_FOLDER);
        return true;
    }();
    (void)added;
}

std::string OrbisServices::ValidateEventName(const std::string& eventName) {
    const std::string& source = eventName.empty() ? std::string("not_specified") : eventName;
    const auto decoded = Unicode::Decode(source);
    if (!decoded) return "invalid_name";  // not text at all
    std::u32string s = *decoded;
    for (char32_t& c : s) c = Unicode::ToLower(c);
    size_t b = 0;
    size_t e = s.size();
    while (b < e && Unicode::IsWhiteSpace(s[b])) ++b;
    while (e > b && Unicode::IsWhiteSpace(s[e - 1])) --e;
    s = s.substr(b, e - b);
    // Trimming has left only inner spaces. An inner tab is not replaced and makes the name
    // invalid, while " Level Up 2 " ends as "level_up_2".
    for (char32_t& c : s)
        if (c == U' ') c = U'_';
    for (char32_t c : s)
        if (!Unicode::IsWordChar(c)) return "invalid_name";
    return Unicode::Encode(s);
}

bool OrbisServices::IsContainWhiteSpace(const std::string& str) { return str.find(' ') != std::string::npos; }

std::string OrbisServices::DataFolder() {
    const eng::PrefsStore& store = eng::Prefs::Current();
    if (store.InMemory() || store.Path().empty()) return "";
    return std::filesystem::path(store.Path()).parent_path().string();
}

bool OrbisServices::IsTablet() {
    const double w = eng::Screen::width();
    const double h = eng::Screen::height();
    if (std::max(w, h) < 800) return false;
    const std::string& platform = eng::Application::platform();
    if (platform != "Android" && platform != "iOS") return false;
    const double dpi = eng::Screen::dpi();
    if (!(dpi > 0)) return false;  // a screen that reports no density cannot be measured
    // Pixels over dots per inch give inches: 2048 x 1536 at 264 dpi is about 9.7, a tablet, while
    // 1920 x 1080 at 400 dpi is about 5.5, not one.
    const double diagonal = std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi));
    return diagonal >= 6.5;
}

}  // namespace Orbis
