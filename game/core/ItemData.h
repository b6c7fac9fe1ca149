#pragma once
// A collected item kind and how many the player holds; every item counts as a toy.
#include "engine/data/Json.h"

struct ItemData {
    int id = 0;  // item kind: indexes the item sprites and pick-up meshes
    int count = 0;

    static void Describe(eng::TypeBuilder<ItemData>& t) {
        t.Field("id", &ItemData::id).Field("count", &ItemData::count);
    }
};
