/*
 * Follows materials from single properties up to library documents, renderers and scene files, and
 * checks the generated textures they can use. The library is static state: LoadLibrary and Create
 * fill it, and Find and scene loading look names up in it. The fixture empties it around each of
 * its tests, so a name means just what that test put there or what the shipped library holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTexture.h"

namespace {

using eng::Color;
using eng::Json;
using eng::Material;

class RenderMaterial : public testing::Test {
protected:
    // Resetting on both sides keeps out entries left by earlier tests and leaves none for later
    // ones. It also makes the shipped library load afresh when a test first needs it.
    void SetUp() override { Material::ResetLibrary(); }
    void TearDown() override { Material::ResetLibrary(); }
};

TEST_F(RenderMaterial, ColourPropertiesAndTheEmissionKeyword) {
    Material m("panel");
    // An untouched material is white with black emission.
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 1, 1, 1));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 0, 0, 1));
    m.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    // Red 2 is kept as it is: emission may go above 1, unlike the roughness further down.
    m.SetColor("_EmissionColor", {2, 0.1f, 0.1f, 1});
    // A name the material has no default for is stored all the same, and from then on counts as a
    // property.
    m.SetColor("_RimTint", {0, 1, 0, 1});
    EXPECT_EQ(m.color(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m.GetColor("_RimTint"), Color(0, 1, 0, 1));
    EXPECT_TRUE(m.HasProperty("_RimTint"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));
    // Emission shows only while its keyword is on.
    EXPECT_EQ(m.activeEmission(), Color(0, 0, 0, 1));
    m.EnableKeyword("_EMISSION");
    // Enabled twice but disabled once below, which must turn it off: a keyword is on or off, not
    // counted.
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.activeEmission(), Color(2, 0.1f, 0.1f, 1));
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.activeEmission(), Color(0, 0, 0, 1));
    m.SetFloat("_Roughness", 3);
    EXPECT_EQ(m.GetFloat("_Roughness"), 1);  // clamped
}

TEST_F(RenderMaterial, LibraryDocumentMakesMaterialsAndTextures) {
    // Colours come as hex or as arrays. Three numbers leave alpha at 1, so the emission [0, 3, 0]
    // reads back as (0, 3, 0, 1) below.
    const Json doc = eng::ParseJson(R"({
        "textures": { "tiles8": { "pattern": "tiles", "size": 32, "cells": 8 } },
        "materials": {
            "wet_floor": { "color": "#808080", "texture": "tiles8", "tiling": [2, 2], "worldUV": true },
            "sign": { "color": [0, 0.1, 0], "emission": [0, 3, 0] },
            "dots": { "texture": "checker" },
            "veil": { "color": [1, 1, 1, 0.4], "blend": 1 } } })");
    std::string error;
    ASSERT_TRUE(Material::LoadLibrary(doc, "test.json", error)) << error;
    auto floor = Material::Find("wet_floor");
    ASSERT_TRUE(floor);
    ASSERT_TRUE(floor->mainTexture);
    EXPECT_EQ(floor->mainTexture->width, 32);
    EXPECT_EQ(floor->tiling, eng::Vec2(2, 2));
    EXPECT_TRUE(floor->worldUV);
    // The description gives the texture's library name, not its pattern, "tiles".
    EXPECT_EQ(floor->ToDesc().texture, "tiles8");
    auto sign = Material::Find("sign");
    ASSERT_TRUE(sign);
    EXPECT_TRUE(sign->IsKeywordEnabled("_EMISSION")) << "a non-black emission turns its keyword on";
    EXPECT_EQ(sign->activeEmission(), Color(0, 3, 0, 1));
    auto dots = Material::Find("dots");
    ASSERT_TRUE(dots && dots->mainTexture) << "a pattern name serves as a texture with its defaults";
    EXPECT_EQ(Material::Find("veil")->blend, eng::BlendMode::Transparent);
    // The same pointer: the material shares the library's texture and has no copy of its own.
    EXPECT_EQ(Material::FindTexture("tiles8"), floor->mainTexture);
}

TEST_F(RenderMaterial, BadDocumentsNameTheEntryAndKeepNothing) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // All but the last case pair a valid ok_one with one bad entry, so a loader that added entries
    // as it read them would leave ok_one behind. The last is not an object at all and has no entry
    // to name, so the error need only give the file.
    const Case cases[] = {
        {R"({"materials": {"ok_one": {}, "typo": {"colour": "#ffffff"}}})", "materials.typo.colour"},
        {R"({"materials": {"ok_one": {}, "rusty": {"texture": "no_such_texture"}}})", "no_such_texture"},
        {R"({"materials": {"ok_one": {}, "odd": {"blend": 7}}})", "materials.odd.blend"},
        {R"({"materials": {"ok_one": {}, "pale": {"color": "#12345"}}})", "materials.pale.color"},
        {R"({"textures": {"t": {"pattern": "plaid"}}, "materials": {"ok_one": {}}})", "plaid"},
        {R"({"textures": {"t": {"pattern": "noise", "size": 0}}, "materials": {"ok_one": {}}})", "'t'"},
        {R"({"shaders": {}, "materials": {"ok_one": {}}})", "shaders"},
        {R"([1, 2])", "test.json"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty library, so nothing from the case before can affect the
        // lookup of ok_one.
        Material::ResetLibrary();
        std::string error;
        EXPECT_FALSE(Material::LoadLibrary(eng::ParseJson(c.json), "test.json", error)) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find("test.json"), std::string::npos) << error;
        eng::LogCapture quiet;
        EXPECT_EQ(Material::Find("ok_one"), nullptr) << "a bad document adds nothing: " << c.json;
    }
}

TEST_F(RenderMaterial, TheShippedLibraryLoads) {
    // assets/materials.json is read on first use; every entry the sandbox uses must be there.
    eng::LogCapture log;
    // The fixture has just reset the library, so the first Find reads the file while the log
    // capture is running, and a load error would be seen by the loop below.
    for (const char* name :
         {"concrete", "floor_tiles", "brick_wall", "rust_metal", "wood_crate", "glow_red", "glow_green"})
        EXPECT_TRUE(Material::Find(name)) << name;
    for (const auto& l : log.Lines()) EXPECT_NE(l.level, eng::LogLevel::Error) << l.text;
    EXPECT_TRUE(Material::Find("Default"));
}

// A renderer's material() swaps its slot to a private copy on first use, while sharedMaterial()
// returns whatever the slot holds now. Changing a's copy must leave b, still on the shared one,
// grey.
TEST_F(RenderMaterial, RendererCopyLeavesTheSharedMaterialAlone) {
    test::TestWorld w;
    auto shared = Material::Create("panel_grey");
    shared->SetColor({0.5f, 0.5f, 0.5f, 1});
    auto* a = w.Create("A")->AddComponent<eng::MeshRenderer>();
    auto* b = w.Create("B")->AddComponent<eng::MeshRenderer>();
    a->materials = {shared};
    b->materials = {shared};
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    own->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(b->sharedMaterial()->color(), Color(0.5f, 0.5f, 0.5f, 1));
    // After the copy, a's slot holds its own material, so even sharedMaterial() gives the red one.
    EXPECT_EQ(a->sharedMaterial()->color(), Color(1, 0, 0, 1));
    // Swapping in another material and asking again copies that one.
    a->SetMaterial(Material::Create("panel_red"));
    EXPECT_NE(a->material(), own);
    // A copy keeps the name of the material it came from.
    EXPECT_EQ(a->material()->name(), "panel_red");
}

TEST_F(RenderMaterial, SceneFilesNameMaterials) {
    test::TestWorld w;
    // Create enters the material in the library under its name, which is how the scene below finds
    // it.
    Material::Create("crate_wood")->SetColor({0.6f, 0.4f, 0.2f, 1});
    const Json good = eng::ParseJson(R"({"objects": [{"name": "Crate", "components": [
        {"type": "MeshRenderer", "mesh": "box", "size": [1, 2, 1], "materials": ["crate_wood"]}]}]})");
    std::string error;
    ASSERT_TRUE(eng::SceneFile::LoadJson(good, "crate.json", error)) << error;
    auto* r = w.engine.Find("Crate")->GetComponent<eng::MeshRenderer>();
    ASSERT_EQ(r->materials.size(), 1u);
    // Pointer equality: loading a scene shares the library's material and makes no copy.
    EXPECT_EQ(r->materials[0], Material::Find("crate_wood"));
    EXPECT_EQ(r->GetMesh()->bounds().size(), eng::Vec3(1, 2, 1));
    // Saving writes the material's name, so the result can be loaded again.
    EXPECT_EQ(eng::SceneFile::Save(*w.engine.Find("Crate"))["objects"][0]["components"][0]["materials"][0],
              "crate_wood");

    const Json bad = eng::ParseJson(R"({"objects": [{"name": "Crate2", "components": [
        {"type": "MeshRenderer", "materials": ["crate_wod"]}]}]})");
    // One misspelt material name fails the whole load, and the object that used it must not stay
    // in the world.
    EXPECT_FALSE(eng::SceneFile::LoadJson(bad, "crate2.json", error));
    EXPECT_NE(error.find("crate_wod"), std::string::npos) << error;
    EXPECT_EQ(w.engine.Find("Crate2"), nullptr);
}

TEST(RenderTexture, PatternsFillTheImage) {
    eng::TexturePattern p;
    p.pattern = "checker";
    p.size = 16;
    // Two cells across 16 pixels make squares of 8, so pixel 12 falls in the second square. (12,
    // 0) is one step from the corner and takes colour B; (12, 12) is two steps away and takes A
    // again.
    p.cells = 2;
    p.colorA = {1, 0, 0, 1};
    p.colorB = {0, 0, 1, 1};
    auto t = eng::ProceduralTexture::Generate(p);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->PixelAt(0, 0)[0], 255);    // a square of A top-left
    EXPECT_EQ(t->PixelAt(12, 0)[2], 255);   // B beside it
    EXPECT_EQ(t->PixelAt(12, 12)[0], 255);  // A again diagonally

    // Noise wraps, so a wall of repeated tiles shows no seam: the first and last columns
    // differ no more than neighbouring columns do.
    p.pattern = "noise";
    p.size = 64;
    p.colorA = {1, 1, 1, 1};
    p.colorB = {0, 0, 0, 1};
    auto n = eng::ProceduralTexture::Generate(p);
    int seam = 0, inner = 0;
    for (int y = 0; y < 64; ++y) {
        // Columns 0 and 63 touch when the tile repeats, just as 31 and 32 touch inside it. The
        // largest step over all rows is kept for both pairs, with 8 of 255 levels to spare.
        seam = std::max(seam, std::abs(n->PixelAt(0, y)[0] - n->PixelAt(63, y)[0]));
        inner = std::max(inner, std::abs(n->PixelAt(31, y)[0] - n->PixelAt(32, y)[0]));
    }
    EXPECT_LE(seam, inner + 8);

    eng::LogCapture log;
    p.pattern = "plaid";
    // An unknown pattern gives a null texture and a log line naming it, so callers must check the
    // result.
    EXPECT_EQ(eng::ProceduralTexture::Generate(p), nullptr);
    EXPECT_TRUE(log.ContainsPart("plaid"));
}

}  // namespace
