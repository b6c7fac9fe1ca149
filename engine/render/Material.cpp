/*
 * Keeps the library of named materials and textures, and builds materials from JSON descriptions.
 * Lookups first make sure the library file has been read, then search maps held in one static
 * object. Loading a document builds its entries in local maps and merges them only once all have
 * succeeded. Materials are handed out as shared pointers, so a change made through one holder
 * shows for every other holder of that entry; Instance gives a separate copy.
 */
#include "engine/render/Material.h"

#include <stb_image.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/ProceduralTexture.h"

namespace eng {

void MaterialDesc::Describe(TypeBuilder<MaterialDesc>& t) {
    t.Field("color", &MaterialDesc::color)
        .Field("emission", &MaterialDesc::emission)
        .Field("texture", &MaterialDesc::texture)
        .Field("tiling", &MaterialDesc::tiling)
        .Field("roughness", &MaterialDesc::roughness)
        .Field("worldUV", &MaterialDesc::worldUV)
        .Field("blend", &MaterialDesc::blend)
        .Field("keywords", &MaterialDesc::keywords);
}

namespace {

const std::string kColor = "_Color";
const std::string kEmissionColor = "_EmissionColor";
const std::string kRoughness = "_Roughness";
const std::string kEmission = "_EMISSION";

// State shared by the static functions and the field codec. `warned` holds the unknown names
// already logged, and `loaded` means a load was begun, not that it succeeded.
struct Library {
    std::map<std::string, MaterialPtr> materials;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::set<std::string> warned;
    bool loaded = false;
};
Library& Lib() {
    static Library lib;
    return lib;
}

// Alpha is ignored, so the default emission of {0, 0, 0, 1} counts as black.
bool IsBlack(const Color& c) { return c.r <= 0 && c.g <= 0 && c.b <= 0; }

// Compares the ending case-sensitively and wants at least one character before it: "a.png" passes,
// "a.PNG" and ".png" do not.
bool IsImagePath(const std::string& s) {
    auto ends = [&](const char* ext) {
        const std::string e(ext);
        return s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".png") || ends(".jpg") || ends(".tga");
}

// The name must not be empty, since front() is read at once; IsImagePath ensures that for the call
// in ResolveTexture. A leading slash means an absolute path, anything else lies under the asset
// root.
std::shared_ptr<Texture> LoadImage(const std::string& relative, std::string& error) {
    const std::string path = relative.front() == '/' ? relative : Resources::AssetRoot() + "/" + relative;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below takes w * h *
    // 4 bytes; n receives the file's own channel count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = "cannot read image " + path;
        return nullptr;
    }
    auto tex = Texture::Create(w, h, relative);
    std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, tex->pixels.begin());
    stbi_image_free(data);
    tex->MarkChanged();
    return tex;
}

// A texture by name: the document's own entries first, then the library, then a pattern at
// its defaults, then an image file.
std::shared_ptr<Texture> ResolveTexture(const std::string& name,
                                        const std::map<std::string, std::shared_ptr<Texture>>* extra,
                                        std::string& error) {
    // Lets a material name a texture from the same document before that document has been merged
    // into the library.
    if (extra) {
        if (auto it = extra->find(name); it != extra->end()) return it->second;
    }
    auto& lib = Lib();
    if (auto it = lib.textures.find(name); it != lib.textures.end()) return it->second;
    if (ProceduralTexture::IsPattern(name)) {
        TexturePattern p;
        p.pattern = name;
        auto tex = ProceduralTexture::Generate(p, name);
        // Stored under the pattern's name, so later requests share one texture. A library entry
        // with that name is found earlier and takes the pattern's place.
        lib.textures[name] = tex;
        return tex;
    }
    if (IsImagePath(name)) {
        auto tex = LoadImage(name, error);
        // Only a successful load is stored, so a missing image is tried again on the next request.
        if (tex) lib.textures[name] = tex;
        return tex;
    }
    error = "unknown texture '" + name + "'";
    return nullptr;
}

void EnsureLoaded() {
    auto& lib = Lib();
    if (lib.loaded) return;
    // Set before the file is read because LoadLibrary calls EnsureLoaded again; set afterwards,
    // the two would recurse without end. It also means a file that failed is not retried until
    // ResetLibrary.
    lib.loaded = true;
    auto def = std::make_shared<Material>("Default");
    def->SetColor(Color(0.8f, 0.8f, 0.8f, 1));
    // Added ahead of the file, so "Default" exists even when the file is absent or bad, and an
    // entry of that name in the file replaces it.
    lib.materials["Default"] = def;
    const std::string path = Resources::Locate("materials");
    if (path.empty()) return;
    std::string error;
    if (!Material::LoadLibraryFile(path, error)) Log::Error(error);
}

}  // namespace

Material::Material(std::string materialName) : name_(std::move(materialName)) {}

// Matches on kind as well as name, so a colour and a float may share a name. The pointer goes into
// props_ and is good only until the next push_back there.
Material::Prop* Material::FindProp(const std::string& property, bool isColor) {
    for (auto& p : props_)
        if (p.name == property && p.isColor == isColor) return &p;
    return nullptr;
}
const Material::Prop* Material::FindProp(const std::string& property, bool isColor) const {
    return const_cast<Material*>(this)->FindProp(property, isColor);
}

// Setting "_EmissionColor" only stores the colour. The glow stays off until "_EMISSION" is
// enabled, unlike in Apply, which enables it for a non-black emission.
void Material::SetColor(const std::string& property, const Color& c) {
    if (property == kColor)
        base_ = c;
    else if (property == kEmissionColor)
        emission_ = c;
    else if (Prop* p = FindProp(property, true))
        p->color = c;
    else
        props_.push_back({property, c, 0, true});
}

Color Material::GetColor(const std::string& property) const {
    if (property == kColor) return base_;
    if (property == kEmissionColor) return emission_;
    if (const Prop* p = FindProp(property, true)) return p->color;
    return Color(0, 0, 0, 0);
}

bool Material::HasProperty(const std::string& property) const {
    return property == kColor || property == kEmissionColor || property == kRoughness || FindProp(property, true) ||
           FindProp(property, false);
}

void Material::SetFloat(const std::string& property, float v) {
    // Roughness is held to 0..1, so 1.7 is stored as 1; other floats are kept as given.
    if (property == kRoughness)
        roughness_ = std::clamp(v, 0.f, 1.f);
    else if (Prop* p = FindProp(property, false))
        p->value = v;
    else
        props_.push_back({property, Color(), v, false});
}

float Material::GetFloat(const std::string& property) const {
    if (property == kRoughness) return roughness_;
    const Prop* p = FindProp(property, false);
    return p ? p->value : 0.f;
}

void Material::EnableKeyword(const std::string& keyword) {
    // Keeps each keyword in the list once, however often it is enabled.
    if (!IsKeywordEnabled(keyword)) keywords_.push_back(keyword);
}
void Material::DisableKeyword(const std::string& keyword) { std::erase(keywords_, keyword); }
bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// emission_ itself is untouched by the keyword, so turning the glow off and on again brings back
// the same colour.
Color Material::activeEmission() const { return IsKeywordEnabled(kEmission) ? emission_ : Color(0, 0, 0, 1); }

MaterialDesc Material::ToDesc() const {
    MaterialDesc d;
    d.color = base_;
    d.emission = emission_;
    // The name is written only while a texture is set, so resetting mainTexture also drops it from
    // the description.
    d.texture = mainTexture ? textureName_ : "";
    d.tiling = tiling;
    d.roughness = roughness_;
    d.worldUV = worldUV;
    d.blend = static_cast<int>(blend);
    d.keywords = keywords_;
    return d;
}

// Replaces everything a description covers, keywords included, but leaves the name and the extra
// properties in props_ alone.
void Material::Apply(const MaterialDesc& d) {
    base_ = d.color;
    emission_ = d.emission;
    tiling = d.tiling;
    roughness_ = std::clamp(d.roughness, 0.f, 1.f);
    worldUV = d.worldUV;
    // Brings any integer into the enum's range before the cast: 7 becomes Additive, -1 becomes
    // Opaque.
    blend = static_cast<BlendMode>(std::clamp(d.blend, 0, 2));
    keywords_.clear();
    for (const auto& k : d.keywords) EnableKeyword(k);
    // Must follow the clear and the listed keywords, or the keyword it adds would be wiped.
    if (!IsBlack(d.emission)) EnableKeyword(kEmission);
    textureName_ = d.texture;
    // The old texture goes first, so an unknown name leaves the material untextured with an error
    // logged, not showing its former image.
    mainTexture.reset();
    if (!d.texture.empty()) {
        std::string error;
        mainTexture = ResolveTexture(d.texture, nullptr, error);
        if (!mainTexture) Log::Errorf("Material '{}': {}", name_, error);
    }
}

// ---------------------------------------------------------------- library

MaterialPtr Material::Find(const std::string& name) {
    EnsureLoaded();
    auto& lib = Lib();
    if (auto it = lib.materials.find(name); it != lib.materials.end()) return it->second;
    // insert reports true only for a name not yet in the set, which limits the log to one line per
    // name.
    if (lib.warned.insert(name).second) Log::Errorf("Unknown material '{}'", name);
    return nullptr;
}

MaterialPtr Material::Create(const std::string& name) {
    EnsureLoaded();
    auto m = std::make_shared<Material>(name);
    // Holders of a replaced material keep the old object; only later lookups get the new one.
    Lib().materials[name] = m;
    Lib().warned.erase(name);
    return m;
}

MaterialPtr Material::Default() {
    EnsureLoaded();
    return Lib().materials["Default"];
}

MaterialPtr Material::Instance(const Material& original) {
    // The copy still shares the texture object with the original, and it is not entered in the
    // library, so Find goes on returning the original.
    auto m = std::make_shared<Material>(original);
    m->isInstance_ = true;
    return m;
}

bool Material::LoadLibrary(const Json& doc, const std::string& label, std::string& error) {
    // Brings in the library file first, so this document's entries override those of the file and
    // not the reverse.
    EnsureLoaded();
    if (!doc.is_object()) {
        error = label + ": a material library is an object with \"textures\" and \"materials\"";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "textures" && it.key() != "materials") {
            error = label + ": unknown section '" + it.key() + "'";
            return false;
        }
    }
    // Staging maps: an error below returns before any entry from them reaches the library.
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, MaterialPtr> materials;
    LoadContext ctx;
    ctx.strict = true;
    try {
        if (doc.contains("textures")) {
            // Textures come before materials because the materials look their names up in the map
            // filled here.
            const Json& t = doc["textures"];
            if (!t.is_object()) throw JsonError("\"textures\" should be an object");
            for (auto it = t.begin(); it != t.end(); ++it) {
                TexturePattern p;
                ReadFields(FieldTable<TexturePattern>(), &p, it.value(), &ctx, "textures." + it.key());
                auto tex = ProceduralTexture::Generate(p, it.key());
                if (!tex)
                    throw JsonError("texture '" + it.key() + "' cannot be generated (pattern '" + p.pattern + "')");
                textures[it.key()] = tex;
            }
        }
        if (doc.contains("materials")) {
            const Json& m = doc["materials"];
            if (!m.is_object()) throw JsonError("\"materials\" should be an object");
            for (auto it = m.begin(); it != m.end(); ++it) {
                MaterialDesc d;
                ReadFields(FieldTable<MaterialDesc>(), &d, it.value(), &ctx, "materials." + it.key());
                // Checked here because Apply would quietly clamp a bad value instead of reporting
                // it.
                if (d.blend < 0 || d.blend > 2) throw JsonError("materials." + it.key() + ".blend should be 0, 1 or 2");
                std::shared_ptr<Texture> tex;
                if (!d.texture.empty()) {
                    std::string why;
                    tex = ResolveTexture(d.texture, &textures, why);
                    if (!tex) throw JsonError("materials." + it.key() + ": " + why);
                }
                auto mat = std::make_shared<Material>(it.key());
                // Apply looks only in the library, where this document's textures are not yet
                // present, so "grime" defined alongside its material would be logged as unknown.
                // The texture is therefore blanked for Apply, then set with its name from the
                // lookup above.
                MaterialDesc noTexture = d;
                noTexture.texture.clear();
                mat->Apply(noTexture);
                mat->mainTexture = tex;
                mat->textureName_ = d.texture;
                materials[it.key()] = mat;
            }
        }
    } catch (const std::exception& e) {
        error = label + ": " + e.what();
        return false;
    }
    auto& lib = Lib();
    // Entries of the same name are replaced, but materials made earlier keep pointing at the
    // texture they were given.
    for (auto& [k, v] : textures) lib.textures[k] = v;
    for (auto& [k, v] : materials) {
        lib.materials[k] = v;
        lib.warned.erase(k);
    }
    return true;
}

bool Material::LoadLibraryFile(const std::string& path, std::string& error) {
    const auto text = Resources::ReadFile(path);
    if (!text) {
        error = "cannot read " + path;
        return false;
    }
    try {
        return LoadLibrary(ParseJson(*text), path, error);
    } catch (const JsonError& e) {
        // Serves the parsing step: LoadLibrary already turns errors in the entries into a message
        // and false.
        error = path + ": " + e.what();
        return false;
    }
}

std::shared_ptr<Texture> Material::FindTexture(const std::string& name) {
    EnsureLoaded();
    std::string error;
    // The error text is dropped, so an unknown name gives null without a log line. A pattern or
    // image found this way joins the library.
    return ResolveTexture(name, nullptr, error);
}

// Materials and textures still held elsewhere live on through their shared pointers, but are no
// longer what a lookup returns.
void Material::ResetLibrary() {
    auto& lib = Lib();
    lib.materials.clear();
    lib.textures.clear();
    lib.warned.clear();
    lib.loaded = false;
}

// ---------------------------------------------------------------- field codec

Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& m, SaveContext*) {
    return m ? Json(m->name()) : Json(nullptr);
}

void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& m, const Json& in, LoadContext*,
                                                 const std::string& path) {
    if (in.is_null()) {
        m.reset();
        return;
    }
    if (!in.is_string()) ThrowFieldType(path, "a material name", in);
    EnsureLoaded();
    auto& lib = Lib();
    auto it = lib.materials.find(in.get<std::string>());
    // Unlike Find, an unknown name throws with the field's path, and m keeps its previous value.
    if (it == lib.materials.end())
        throw JsonError("field '" + path + "': unknown material '" + in.get<std::string>() + "'");
    m = it->second;
}

}  // namespace eng
