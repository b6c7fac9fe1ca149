#pragma once
// Sprites and sprite sheets by name, so scene files can name the icons the game draws at
// start ("spriteName": "icon_hand"). Entries live until replaced or cleared.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/SpriteSheet.h"

namespace eng {

class SpriteLibrary {
public:
    static void Register(const std::string& name, Sprite sprite);
    static const Sprite* Find(const std::string& name);

    static void RegisterSheet(const std::string& name, std::shared_ptr<SpriteSheet> sheet);
    static std::shared_ptr<SpriteSheet> FindSheet(const std::string& name);
    // The sheet for `<sprite=N>` in texts that name none.
    static void SetDefaultSheet(std::shared_ptr<SpriteSheet> sheet);
    static std::shared_ptr<SpriteSheet> DefaultSheet();

    static void Clear();
};

}  // namespace eng
