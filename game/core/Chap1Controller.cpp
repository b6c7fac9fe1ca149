#include "game/core/Chap1Controller.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/QuestInfor.h"

bool Chap1Controller::ShowsInterstitial(int indexQuest, const QuestInfor& entry) const {
    const bool listed =
        std::find(_questContainsAds.begin(), _questContainsAds.end(), indexQuest) != _questContainsAds.end();
    if (listed != entry.interstitial)
        eng::Log::Errorf("Chap1Controller: the chapter file {} an interstitial at quest {}; the fixed list wins",
                         entry.interstitial ? "asks for" : "leaves out", indexQuest);
    return listed;
}

ENG_REGISTER_COMPONENT(Chap1Controller)
