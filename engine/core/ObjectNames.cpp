/*
 * Holds the process-wide name tables as function-local statics: 32 layer slots, the list of tags
 * and the set of interned strings. Each is built on first use, so code running during static
 * initialisation can already reach it. Layer and tag lookups scan their table from the front.
 */
#include "engine/core/ObjectNames.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "engine/core/Log.h"

namespace eng {
namespace {

std::array<std::string, 32>& Layers() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

std::vector<std::string>& Tags() {
    static std::vector<std::string> tags{"Untagged", "MainCamera"};
    return tags;
}

}  // namespace

const std::string& InternName(const std::string& name) {
    // Never destroyed: objects living in statics may ask for their names after other statics are gone.
    static auto* names = new std::unordered_set<std::string>();
    // insert returns the existing element when the name is already there. The set's nodes stay put
    // when it rehashes, so earlier references remain valid.
    return *names->insert(name).first;
}

void LayerNames::Set(int layer, const std::string& name) {
    if (layer < 0 || layer >= 32) {
        Log::Errorf("Layer {} ('{}') is out of range 0..31", layer, name);
        return;
    }
    Layers()[static_cast<size_t>(layer)] = name;
}

int LayerNames::Find(const std::string& name) {
    // Unnamed slots hold empty strings, so a search for one would give the first unnamed slot
    // instead of -1.
    if (name.empty()) return -1;
    const auto& l = Layers();
    // When two layers share a name, the lower number wins.
    const auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

const std::string* LayerNames::NameOf(int layer) {
    if (layer < 0 || layer >= 32) return nullptr;
    const std::string& n = Layers()[static_cast<size_t>(layer)];
    return n.empty() ? nullptr : &n;
}

std::string LayerNames::Joined() {
    std::string out;
    for (const auto& n : Layers())
        if (!n.empty()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

void TagNames::Add(const std::string& tag) {
    if (!Known(tag)) Tags().push_back(tag);
}

bool TagNames::Known(const std::string& tag) {
    const auto& t = Tags();
    return std::find(t.begin(), t.end(), tag) != t.end();
}

const std::vector<std::string>& TagNames::All() { return Tags(); }

}  // namespace eng
