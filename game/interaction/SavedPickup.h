#pragma once
// Keeps a one-off pickup (a toy lying in a chapter) taken across a resume. Put it beside the
// pickup's own behaviour, which calls MarkTaken when the player takes it; when the chapter is
// resumed later in the same saved run, the pickup starts hidden. The marks belong to a
// chapter's first run: a cleared chapter is replayed from its first quest, with every pickup
// back in place, so its marks are dropped.
//
// Marks are stored under kStoreKey as {"<chapter index>": ["<object path>", ...]}; the path is
// the pickup's place in the scene ("Room2/Shelf/Toy"), so pickups need distinct paths.
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Json.h"

class SavedPickup : public eng::Behaviour {
public:
    static inline const std::string kStoreKey = "TakenPickups";

    static void Describe(eng::TypeBuilder<SavedPickup>& t);

    void Start() override;
    // Remembers the pickup taken for the chapter's saved run; nothing outside one.
    void MarkTaken();
    // Taken earlier in the saved run of the chapter being played.
    bool WasTaken() const;

    // The scene path that names this pickup in the store.
    std::string PathName() const;
};
