/*
 * Loads small scene texts and checks how layer and enumeration names are turned into values, and
 * what is reported when a name is unknown or a required reference is empty. The test component
 * describes its fields to the type registry, and the loader fills them from the JSON. An unknown
 * name makes the load fail, while an empty required reference only logs an error and the load
 * still succeeds.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/ObjectNames.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"

// Layers and enumerations by name in scene files, and references a file must set.
namespace {

// The values leave a gap, so taking a name's position in the list for its value would give 1 for
// Red instead of 2.
enum class Shade { Pale = 0, Red = 2 };

class Dye : public eng::Behaviour {
public:
    Shade shade = Shade::Pale;
    std::vector<Shade> shades;
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::GameObject> spare;
    static void Describe(eng::TypeBuilder<Dye>& t) {
        // Required applies to the field described just before it, here `target`; `spare` stays
        // optional.
        t.Field("shade", &Dye::shade).Field("shades", &Dye::shades).Field("target", &Dye::target).Required();
        t.Field("spare", &Dye::spare);
    }
};

}  // namespace

ENG_REGISTER_COMPONENT(Dye)
ENG_ENUM_NAMES(Shade, {"Pale", Shade::Pale}, {"Red", Shade::Red})

namespace {

bool Load(const std::string& text, std::string& error) {
    return eng::SceneFile::LoadJson(eng::ParseJson(text), "names.json", error);
}

TEST(SceneFileNames, LayersAndEnumerationsReadByNameOrNumber) {
    test::TestWorld w;
    // The name must be in the layer table before the file that uses it is loaded.
    eng::LayerNames::Set(9, "Glass");
    std::string error;
    ASSERT_TRUE(Load(R"({"objects":[
        {"name":"A","layer":"Glass","components":[{"type":"Dye","shade":"Red","shades":["Pale",2],"target":"#b"}]},
        {"name":"B","id":"b","layer":4}]})",
                     error))
        << error;
    auto* dye = w.engine.FindObjectOfType<Dye>();
    ASSERT_NE(dye, nullptr);
    EXPECT_EQ(dye->gameObject().layer(), 9);
    EXPECT_EQ(dye->shade, Shade::Red);
    // The list mixes a name and a number: 2 is read as Red.
    EXPECT_EQ(dye->shades, (std::vector<Shade>{Shade::Pale, Shade::Red}));
    EXPECT_EQ(w.engine.Find("B")->layer(), 4);  // numbers from older files still load
    // A copy writes the layer's name and reads it back.
    const eng::Json saved = eng::SceneFile::Save(dye->gameObject());
    EXPECT_EQ(saved["objects"][0]["layer"], "Glass");
}

TEST(SceneFileNames, UnknownNamesFailNamingTheChoices) {
    struct Case {
        const char* text;
        const char* messagePart;
    };
    const Case cases[] = {
        {R"({"objects":[{"name":"A","layer":"Nowhere"}]})", "object 'A': unknown layer 'Nowhere' (one of Default"},
        {R"({"objects":[{"name":"A","components":[{"type":"Dye","shade":"Blue"}]}]})",
         "object 'A': component 'Dye': shade: unknown name 'Blue' (one of Pale, Red)"},
    };
    for (const Case& c : cases) {
        test::TestWorld w;
        std::string error;
        EXPECT_FALSE(Load(c.text, error));
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
}

TEST(SceneFileNames, EmptyRequiredReferenceLogsOneErrorNamingFileObjectTypeAndField) {
    test::TestWorld w;
    eng::LogCapture log;
    std::string error;
    ASSERT_TRUE(Load(R"({"objects":[{"name":"Room","children":[{"name":"A","components":[{"type":"Dye"}]}]}]})", error))
        << error;
    int errors = 0;
    // Counts all error lines, so a second message for the same field, or one for `spare`, would
    // fail the test.
    for (const auto& l : log.Lines())
        if (l.level == eng::LogLevel::Error) {
            ++errors;
            EXPECT_EQ(l.text,
                      "names.json: object 'Room/A': component 'Dye': required field 'target' is empty; point it at "
                      "an object of the file");
        }
    EXPECT_EQ(errors, 1);  // the optional 'spare' stays quiet
}

}  // namespace
