#pragma once
// Surface looks shared by renderers, and the material library scene files name them from.
//
//   auto m = eng::Material::Find("rust_metal");        // from assets/materials.json
//   m->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});       // base colour
//   m->SetColor("_EmissionColor", {2, 0.2f, 0.1f, 1});  // glow, shown while "_EMISSION" is on
//   m->EnableKeyword("_EMISSION");
//
// assets/materials.json:
//   { "textures":  { "grime": { "pattern": "noise", "size": 128, "colorA": "#8a8a8a", "colorB": "#3a3a3a" } },
//     "materials": { "rust_metal":  { "color": "#7a4a30", "texture": "grime", "roughness": 0.45 },
//                    "floor_tiles": { "color": "#9a9a90", "texture": "tiles", "tiling": [0.5, 0.5], "worldUV": true },
//                    "exit_sign":   { "color": "#103010", "emission": [0.2, 1.6, 0.3] } } }
// A material's "texture" names an entry of "textures", a pattern with its defaults
// ("checker", "noise", "stripes", "tiles", "bricks") or an image file under assets/.
// Base colours are sRGB as a designer picks them; emission is linear light and may go above
// 1 for a bright glow.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "engine/render/Texture.h"

namespace eng {

enum class BlendMode { Opaque, Transparent, Additive };

// A material as a file writes it.
struct MaterialDesc {
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};  // non-black turns "_EMISSION" on
    std::string texture;
    Vec2 tiling{1, 1};
    float roughness = 0.6f;  // 0 glossy .. 1 matte
    bool worldUV = false;    // texture laid in world space (tiling per metre), for walls and floors
    int blend = 0;           // BlendMode
    std::vector<std::string> keywords;

    static void Describe(TypeBuilder<MaterialDesc>& t);
};

class Material {
public:
    explicit Material(std::string materialName = "Material");

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // Colour properties by name: "_Color" (base, white by default), "_EmissionColor" (black by
    // default) or any other name a game script keeps on the material (unset reads black).
    void SetColor(const std::string& property, const Color& c);
    Color GetColor(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    Color color() const { return base_; }
    void SetColor(const Color& c) { base_ = c; }
    // Float properties: "_Roughness" (0..1) or any other name.
    void SetFloat(const std::string& property, float v);
    float GetFloat(const std::string& property) const;

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    // The emission the shader adds: the colour while "_EMISSION" is on, else black.
    Color activeEmission() const;

    std::shared_ptr<Texture> mainTexture;
    Vec2 tiling{1, 1};
    bool worldUV = false;
    BlendMode blend = BlendMode::Opaque;
    float roughness() const { return roughness_; }

    MaterialDesc ToDesc() const;
    void Apply(const MaterialDesc& d);  // texture names resolve through the library

    // ---- the library
    // The material of that name; the library file is read on first use. Null for an unknown
    // name (with an error line once per name). "Default" always exists.
    static std::shared_ptr<Material> Find(const std::string& name);
    // A new, empty library entry under that name (replacing one of the same name).
    static std::shared_ptr<Material> Create(const std::string& name);
    static std::shared_ptr<Material> Default();
    // A copy that belongs to nobody else; it keeps the original's name, so a scene file
    // written from it names the library entry it came from.
    static std::shared_ptr<Material> Instance(const Material& original);
    bool isInstance() const { return isInstance_; }
    // Adds the document's textures and materials. Returns false and fills error (naming the
    // label and the entry) on bad data; nothing of a bad document is kept.
    static bool LoadLibrary(const Json& doc, const std::string& label, std::string& error);
    static bool LoadLibraryFile(const std::string& path, std::string& error);
    // A named texture of the library or a pattern at its defaults; null when unknown.
    static std::shared_ptr<Texture> FindTexture(const std::string& name);
    // Empties the library (the file is read again on the next Find).
    static void ResetLibrary();

private:
    struct Prop {
        std::string name;
        Color color;
        float value = 0;
        bool isColor = true;
    };
    Prop* FindProp(const std::string& property, bool isColor);
    const Prop* FindProp(const std::string& property, bool isColor) const;

    std::string name_;
    Color base_{1, 1, 1, 1};
    Color emission_{0, 0, 0, 1};
    float roughness_ = 0.6f;
    std::vector<std::string> keywords_;
    std::vector<Prop> props_;
    std::string textureName_;
    bool isInstance_ = false;
};

using MaterialPtr = std::shared_ptr<Material>;

// Component fields that hold a material are written as its library name (or null).
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static Json Write(const std::shared_ptr<Material>& m, SaveContext*);
    static void Read(std::shared_ptr<Material>& m, const Json& in, LoadContext*, const std::string& path);
};

}  // namespace eng
