/*
 * Chooses the mesh and material a renderer is drawn with. GetMesh returns the mesh set by code, or
 * looks up the named one and remembers it, and worldBounds builds on that answer. The first slot
 * of the material list is read by sharedMaterial and replaced by SetMaterial; material() uses both
 * to swap in a private copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("segments", &MeshRenderer::segments)
        .Field("materials", &MeshRenderer::materials);
}

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() const {
    if (custom_) return custom_;
    // The lookup is repeated only when one of these three fields changes, so a null result is
    // remembered too.
    if (mesh != cachedName_ || size != cachedSize_ || segments != cachedSegments_) {
        cachedName_ = mesh;
        cachedSize_ = size;
        cachedSegments_ = segments;
        cached_ = Meshes::IsPrimitive(mesh) ? Meshes::Primitive(mesh, size, segments) : Meshes::Find(mesh);
    }
    return cached_;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) { custom_ = std::move(m); }

MaterialPtr MeshRenderer::sharedMaterial() const {
    if (!materials.empty() && materials.front()) return materials.front();
    return Material::Default();
}

MaterialPtr MeshRenderer::material() {
    MaterialPtr shared = sharedMaterial();
    // own_ counts only while it is still in front; after SetMaterial puts another there, the next
    // call copies that one.
    if (shared == own_) return own_;
    own_ = Material::Instance(*shared);
    SetMaterial(own_);
    return own_;
}

void MeshRenderer::SetMaterial(MaterialPtr m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

Bounds MeshRenderer::worldBounds() const {
    auto m = GetMesh();
    // Without a mesh the box has no size and sits at the object's position.
    if (!m) return {transform().position(), transform().position()};
    return m->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() { EnabledList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { EnabledList<MeshRenderer>::Remove(this); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::MeshRenderer)
