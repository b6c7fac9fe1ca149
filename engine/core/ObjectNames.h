#pragma once
// The tag and layer names a game uses. Scene files may name a layer instead of giving its
// number, and the content linter checks every tag and layer name against these tables. The
// engine knows "Untagged", "MainCamera" and layer 0 "Default"; the game adds its own at start-up.
#include <string>
#include <vector>

namespace eng {

class LayerNames {
public:
    static void Set(int layer, const std::string& name);  // 0..31
    static int Find(const std::string& name);             // -1 when unknown
    static const std::string* NameOf(int layer);          // nullptr when unnamed
    static std::string Joined();                          // "Default, ...", for error lines
};

// One lasting copy of each tag and component type name that objects carry: an object keeps a
// pointer to it (8 bytes) instead of a string of its own (32), and the copy never moves.
const std::string& InternName(const std::string& name);

class TagNames {
public:
    static void Add(const std::string& tag);
    static bool Known(const std::string& tag);
    static const std::vector<std::string>& All();
};

}  // namespace eng
