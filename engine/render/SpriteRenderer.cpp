/*
 * Offers the component's fields to scene data by name and caches the texture lookup behind
 * GetSprite, so asking again costs one string compare.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/EnabledList.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"

namespace eng {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("texture", &SpriteRenderer::texture)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("billboard", &SpriteRenderer::billboard)
        .Field("additive", &SpriteRenderer::additive);
}

Sprite SpriteRenderer::GetSprite() const {
    if (sprite.Valid()) return sprite;
    if (texture.empty()) return {};
    // Whatever the lookup gives is kept, even a null texture, so a name is looked up again only
    // after `texture` changes.
    if (texture != resolvedName_) {
        resolvedName_ = texture;
        resolved_ = Sprite::Of(Material::FindTexture(texture), texture);
    }
    return resolved_;
}

void SpriteRenderer::OnEnable() { EnabledList<SpriteRenderer>::Add(this); }
void SpriteRenderer::OnDisable() { EnabledList<SpriteRenderer>::Remove(this); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::SpriteRenderer)
