#pragma once
// Scenes and prefabs as JSON files under assets/:
//
//   { "objects": [
//       { "name": "Door", "id": "door", "tag": "Untagged", "layer": 0, "active": true,
//         "position": [0, 0, 4], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "BoxCollider", "size": [2, 3, 0.2] },
//                         { "type": "Door", "panel": "#panel" } ],
//         "children": [ { "name": "Panel", "id": "panel" } ] },
//       { "prefab": "Hand", "name": "LeftHand", "position": [1, 0, 0],
//         "components": [ { "type": "Hand", "speed": 30 } ] } ] }
//
// A reference "#id" names an object of the same file; a component field takes the first
// component of its type on that object. References resolve after every object exists. An
// unknown type, field or reference fails the whole load with one error naming the file, the
// object and the field, and nothing of the file is left in the scene.
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace eng {

class GameObject;
class Transform;

class SceneFile {
public:
    // Files that nest deeper fail to load with an error: far past any real scene, well short of
    // what the recursive loaders and hierarchy walks can take.
    static constexpr int kMaxDepth = 256;         // levels of objects in the hierarchy
    static constexpr int kMaxPrefabNesting = 32;  // prefabs placed inside prefabs
    // Path of a scene by name: assets/scenes/<name>.json ("_Game/Scenes/Chapter 1" keeps its folders).
    static std::string ScenePath(const std::string& sceneName);
    static std::string PrefabPath(const std::string& prefabName);
    // Lets SceneManager load any scene that has a file.
    static void InstallSceneResolver();

    // Builds the file's objects into the active scene (under parent if given).
    static bool LoadFile(const std::string& path, std::string& error, Transform* parent = nullptr,
                         std::vector<GameObject*>* roots = nullptr);
    static bool LoadJson(const Json& doc, const std::string& label, std::string& error, Transform* parent = nullptr,
                         std::vector<GameObject*>* roots = nullptr);

    // A copy of a prefab file's root (null and an error line when it fails).
    static GameObject* InstantiatePrefab(const std::string& prefabName, Transform* parent = nullptr);
    // A copy of a live object tree; references inside the tree point into the copy, others stay.
    static GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
    // The tree as a scene-file document (what Instantiate copies through).
    static Json Save(const GameObject& root);
};

}  // namespace eng
