#pragma once
// Draws a mesh with its material. Scene files name a primitive shape with its size, or a
// mesh registered by code, and the materials by their library names:
//   { "type": "MeshRenderer", "mesh": "box", "size": [4, 3, 0.2], "materials": ["rust_metal"] }
// Our meshes have one surface, so the first material is the one drawn; the list is kept
// whole because game scripts swap "the first material" of a renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer : public Behaviour {
public:
    std::string mesh = "box";
    Vec3 size{1, 1, 1};
    int segments = 0;
    std::vector<MaterialPtr> materials;

    static void Describe(TypeBuilder<MeshRenderer>& t);

    // The mesh drawn: one set by code, else the named one (null when the name is unknown).
    std::shared_ptr<const Mesh> GetMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> m);

    // The first material as shared with other renderers (the library's default when none).
    MaterialPtr sharedMaterial() const;
    // This renderer's own copy of its first material, made on first call, so changing it
    // leaves the other renderers of that material alone.
    MaterialPtr material();
    void SetMaterial(MaterialPtr m);  // replaces the first material

    Bounds worldBounds() const;

    // Joins the renderer's list of enabled ones, so no frame scans every object for them.
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable std::shared_ptr<const Mesh> cached_;
    mutable std::string cachedName_;
    mutable Vec3 cachedSize_{0, 0, 0};
    mutable int cachedSegments_ = -1;
    std::shared_ptr<const Mesh> custom_;
    MaterialPtr own_;
};

}  // namespace eng
