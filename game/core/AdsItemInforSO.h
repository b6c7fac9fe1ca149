#pragma once
// Designer data: the meshes of the reward item pick-ups, indexed by item id.
#include <string>
#include <vector>

#include "engine/data/Json.h"

struct AdsItemInforSO {
    std::vector<std::string> meshRenderersAdsItem;  // mesh names (Meshes registry or primitives)

    static void Describe(eng::TypeBuilder<AdsItemInforSO>& t) {
        t.Field("meshRenderersAdsItem", &AdsItemInforSO::meshRenderersAdsItem);
    }
};
