// Every picture in a shipped scene names a sprite that the scene itself paints or loads: the
// sprite library is filled by the scene's own painters (control icons, menu pictures, hand
// sprites), so a name painted only by another scene draws as a plain square here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SavedDataFixture.h"
#include "app/Boot.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"

namespace {

TEST(SceneSprites, EveryImageInTheBuildScenesFindsItsSprite) {
    std::vector<std::string> scenes;
    ASSERT_EQ(app::LoadBuildList(scenes), "");
    for (const std::string& scene : scenes) {
        gametest::SavedDataScope scope;
        eng::SpriteLibrary::Clear();
        scope.w.engine.buildList = scenes;
        eng::SceneFile::InstallSceneResolver();
        ASSERT_TRUE(scope.w.engine.LoadSceneNow(scene)) << scene;
        scope.w.Step(2);
        for (const eng::Image* image : scope.w.engine.FindObjectsOfType<eng::Image>(true)) {
            if (image->spriteName.empty() || image->sprite.texture) continue;
            EXPECT_NE(eng::SpriteLibrary::Find(image->spriteName), nullptr)
                << scene << ": '" << image->gameObject().name() << "' names sprite '" << image->spriteName << "'";
        }
    }
}

}  // namespace
