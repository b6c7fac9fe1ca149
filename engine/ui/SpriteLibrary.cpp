/*
 * Holds named sprites, named sheets and one default sheet in a single process-wide store that the
 * static methods share. Registering a name again replaces its entry.
 */
#include "engine/ui/SpriteLibrary.h"

#include <map>

namespace eng {
namespace {

struct Library {
    std::map<std::string, Sprite> sprites;
    std::map<std::string, std::shared_ptr<SpriteSheet>> sheets;
    std::shared_ptr<SpriteSheet> defaultSheet;
};

Library& L() {
    // Built on first use, so sprites can be registered during static initialisation too.
    static Library l;
    return l;
}

}  // namespace

void SpriteLibrary::Register(const std::string& name, Sprite sprite) {
    if (sprite.name.empty()) sprite.name = name;
    L().sprites[name] = std::move(sprite);
}

const Sprite* SpriteLibrary::Find(const std::string& name) {
    auto it = L().sprites.find(name);
    // Points into the map. Adding other names leaves it valid, registering this name again changes
    // the sprite it points to, and Clear() makes it dangle.
    return it == L().sprites.end() ? nullptr : &it->second;
}

void SpriteLibrary::RegisterSheet(const std::string& name, std::shared_ptr<SpriteSheet> sheet) {
    L().sheets[name] = std::move(sheet);
}

std::shared_ptr<SpriteSheet> SpriteLibrary::FindSheet(const std::string& name) {
    auto it = L().sheets.find(name);
    return it == L().sheets.end() ? nullptr : it->second;
}

void SpriteLibrary::SetDefaultSheet(std::shared_ptr<SpriteSheet> sheet) { L().defaultSheet = std::move(sheet); }
std::shared_ptr<SpriteSheet> SpriteLibrary::DefaultSheet() { return L().defaultSheet; }

void SpriteLibrary::Clear() { L() = Library{}; }

}  // namespace eng
