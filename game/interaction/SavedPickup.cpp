/*
 * Keeps taken pickups as one JSON text in the preferences, parsed afresh when queried and written
 * back whole after a change, so pickups share state only through that text. Start hides a taken
 * pickup or drops a cleared chapter's marks, and MarkTaken adds one. Without a GameManager nothing
 * is read or written.
 */
#include "game/interaction/SavedPickup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "game/core/GameManager.h"

namespace {

eng::Json LoadMarks() {
    const std::string text = eng::Prefs::GetString(SavedPickup::kStoreKey);
    if (text.empty()) return eng::Json::object();
    // With exceptions off, malformed text yields a discarded value instead of a throw; that is not
    // an object, so it takes the error path below.
    eng::Json marks = eng::Json::parse(text, nullptr, false);
    if (marks.is_object()) return marks;
    eng::Log::Errorf("SavedPickup: the stored '{}' is not an object; it starts again empty", SavedPickup::kStoreKey);
    return eng::Json::object();
}

void StoreMarks(const eng::Json& marks) { eng::Prefs::SetString(SavedPickup::kStoreKey, marks.dump()); }

bool Holds(const eng::Json& list, const std::string& path) {
    return list.is_array() && std::find(list.begin(), list.end(), path) != list.end();
}

}  // namespace

void SavedPickup::Describe(eng::TypeBuilder<SavedPickup>&) {}

std::string SavedPickup::PathName() const {
    std::string path = name();
    for (const eng::Transform* t = transform().parent(); t; t = t->parent()) path = t->name() + "/" + path;
    return path;
}

void SavedPickup::Start() {
    const GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    if (gm->isCleared) {
        eng::Json marks = LoadMarks();
        const std::string chapter = std::to_string(gm->chapterIndex);
        // The first pickup to start erases the chapter's entry; later ones get 0 back and skip the
        // write.
        if (marks.erase(chapter) > 0) StoreMarks(marks);
        return;
    }
    if (WasTaken()) gameObject().SetActive(false);
}

bool SavedPickup::WasTaken() const {
    const GameManager* gm = GameManager::Instance.Get();
    if (!gm || gm->isCleared) return false;
    const eng::Json marks = LoadMarks();
    const auto it = marks.find(std::to_string(gm->chapterIndex));
    return it != marks.end() && Holds(*it, PathName());
}

void SavedPickup::MarkTaken() {
    const GameManager* gm = GameManager::Instance.Get();
    if (!gm || gm->isCleared) return;
    eng::Json marks = LoadMarks();
    // Indexing inserts null for a new chapter, which the next line turns into an array. The
    // reference points into marks, so the push below changes what gets stored.
    eng::Json& list = marks[std::to_string(gm->chapterIndex)];
    if (!list.is_array()) list = eng::Json::array();
    const std::string path = PathName();
    if (Holds(list, path)) return;
    list.push_back(path);
    StoreMarks(marks);
}

ENG_REGISTER_COMPONENT(SavedPickup)
