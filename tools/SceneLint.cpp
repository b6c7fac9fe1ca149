/*
 * Loads each scene or prefab in an engine of its own and collects what is wrong with it as
 * LintProblem entries. Problems come from two sides: error lines logged while the file loads, and
 * names read straight from its JSON, which needs no loaded objects and so can also run on a scene
 * that failed to load. A scene that did load is then checked live, for quests, kill volumes and
 * its walkthrough, while its engine still exists. The checks append to a list passed by reference,
 * which keeps problems grouped by file.
 */
#include "tools/SceneLint.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectNames.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/core/ChapterInforSO.h"
#include "game/core/GameManager.h"
#include "game/interaction/CollectableObject.h"
#include "game/interaction/ControlIcons.h"
#include "game/interaction/HoldableObject.h"
#include "game/interaction/Machine.h"
#include "game/minigames/Door.h"
#include "game/minigames/HandSprites.h"
#include "game/ui/MenuPictures.h"
#include "tools/KillVolumeLint.h"
#include "tools/Walkthrough.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

// Lists the .json files at any depth below an asset folder, as names relative to it with forward
// slashes and no extension, the form LintScenes and LintPrefabs take.
std::vector<std::string> ListJson(const std::string& folder) {
    std::vector<std::string> out;
    const fs::path root = fs::path(eng::Resources::AssetRoot()) / folder;
    std::error_code ec;
    // With an error code given, a folder that cannot be opened yields the end iterator, so the
    // loop does not run and the list is empty.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), root);
        // Only the last extension goes: "Home.json" becomes "Home", while "Home.walk.json" becomes
        // "Home.walk", whose extension is then ".walk". The test below relies on this order.
        rel.replace_extension();
        if (rel.extension() == ".walk") continue;  // a chapter's walkthrough, not a scene
        out.push_back(rel.generic_string());
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// The translation tables of assets/i18n, by language file name.
std::map<std::string, eng::Json> LanguageTables() {
    std::map<std::string, eng::Json> tables;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(eng::Resources::AssetRoot()) / "i18n", ec)) {
        if (e.path().extension() != ".json") continue;
        const auto text = eng::Resources::ReadFile(e.path().string());
        try {
            // A file that cannot be read gets no table, so no key is looked up for that language.
            if (text) tables[e.path().filename().string()] = eng::ParseJson(*text);
        } catch (const eng::JsonError&) {
            // A malformed file still counts as a language, but one without keys: each translation
            // key looked up is then reported as missing from it.
            tables[e.path().filename().string()] = eng::Json::object();
        }
    }
    return tables;
}

// Checks the names a file's JSON holds against the tables; needs no running scene.
class ContentCheck {
public:
    // Problems go straight into the caller's list, held by reference, so that list must outlive
    // this object.
    ContentCheck(std::string file, std::vector<LintProblem>& out) : file_(std::move(file)), out_(out) {}

    void Objects(const eng::Json& doc) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return;
        for (const auto& o : doc["objects"]) Object(o, "", 0);
    }

    // A record's fields by its table (a chapter file, or a record inside a component).
    void Fields(const eng::FieldTableData& table, const eng::Json& in, const std::string& where) {
        if (!in.is_object()) return;
        // Keys the table does not know are passed over without a report; only known fields go on
        // to Value.
        for (auto it = in.begin(); it != in.end(); ++it)
            if (const eng::FieldInfo* f = table.Find(it.key()))
                Value(*f, it.value(), where + "field '" + it.key() + "'");
    }

private:
    void Report(const std::string& message) { out_.push_back({file_, message}); }

    // Checks one object's tag, layer and components, then its children. The path grows on the way
    // down, so a child B of A is reported as "A/B".
    void Object(const eng::Json& o, const std::string& parent, int depth) {
        // Deeper files fail to load, and that error is reported already.
        if (!o.is_object() || depth >= eng::SceneFile::kMaxDepth) return;
        // A nameless entry still needs a label in the messages: "(prefab)" if it has a prefab key,
        // else "GameObject".
        const std::string name = o.value("name", o.contains("prefab") ? std::string("(prefab)") : "GameObject");
        const std::string where = "object '" + (parent.empty() ? name : parent + "/" + name) + "': ";
        if (auto t = o.find("tag"); t != o.end() && t->is_string() && !eng::TagNames::Known(t->get<std::string>()))
            Report(where + "tag '" + t->get<std::string>() + "' is not in the tag table");
        if (auto l = o.find("layer"); l != o.end()) {
            // A number is reported even when it is a valid layer, and the message then offers the
            // name to write. If the table calls layer 3 HandTarget, the value 3 gives: write
            // "HandTarget".
            if (l->is_number_integer()) {
                const std::string* n = eng::LayerNames::NameOf(l->get<int>());
                Report(where + "layer " + l->dump() + " is a bare number; " +
                       (n ? "write \"" + *n + "\"" : "the layer table has no name for it"));
            } else if (l->is_string() && eng::LayerNames::Find(l->get<std::string>()) < 0) {
                Report(where + "layer '" + l->get<std::string>() + "' is not in the layer table");
            }
        }
        if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
            for (const auto& c : *cs) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
                const eng::TypeInfo* info = eng::TypeRegistry::Find(c["type"].get<std::string>());
                // A type that is not registered, or has no field table, leaves nothing to check
                // its values against.
                if (info && info->fields) Fields(*info->fields, c, where + "component '" + info->name + "': ");
            }
        if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
            for (const auto& c : *ch) Object(c, parent.empty() ? name : parent + "/" + name, depth + 1);
    }

    // Checks one value by what its field expects. The enumeration, record and name checks follow
    // one another, and each applies only if the field is described that way.
    void Value(const eng::FieldInfo& f, const eng::Json& v, const std::string& where) {
        if (v.is_array()) {
            // Each element is judged as if it were the field's own value, nested arrays included.
            // Messages name the field, not the index.
            for (const auto& e : v) Value(f, e, where);
            return;
        }
        if (f.enumNames && !f.enumNames->values.empty()) {
            if (v.is_number_integer()) {
                const std::string* n = f.enumNames->NameOf(v.get<long long>());
                Report(where + ": " + v.dump() + " is a bare number; " +
                       (n ? "write \"" + *n + "\"" : "no name has that value (one of " + f.enumNames->Joined() + ")"));
            } else if (long long value = 0; v.is_string() && !f.enumNames->ValueOf(v.get<std::string>(), value)) {
                Report(where + ": unknown name '" + v.get<std::string>() + "' (one of " + f.enumNames->Joined() + ")");
            }
        }
        // The path so far is carried into the record, so a problem inside it reads "field 'a':
        // field 'b': unknown name ...".
        if (f.record && v.is_object()) Fields(*f.record, v, where + ": ");
        // An empty string counts as no name given and is not looked up.
        if (!v.is_string() || v.get<std::string>().empty()) return;
        const std::string text = v.get<std::string>();
        switch (f.names) {
            case eng::FieldNames::Term:
                // One report per language that lacks the key, so a key missing from two tables is
                // listed twice.
                for (const auto& [language, table] : Languages())
                    if (!table.contains(text))
                        Report(where + ": translation key '" + text + "' is missing from i18n/" + language);
                break;
            case eng::FieldNames::Sound:
                // A sound is a file: the name "ui/click" asks for sounds/ui/click.json under the
                // asset root.
                if (!fs::exists(fs::path(eng::Resources::AssetRoot()) / "sounds" / (text + ".json")))
                    Report(where + ": no sound named '" + text + "' in sounds/");
                break;
            case eng::FieldNames::Sprite:
                if (!eng::SpriteLibrary::Find(text)) Report(where + ": no sprite named '" + text + "'");
                break;
            case eng::FieldNames::None:
                break;
        }
    }

    // Reads the tables when the first translation key turns up and keeps them for this object's
    // life, so a file without such keys costs no reading.
    const std::map<std::string, eng::Json>& Languages() {
        if (!languagesRead_) languages_ = LanguageTables();
        languagesRead_ = true;
        return languages_;
    }

    std::map<std::string, eng::Json> languages_;
    // A flag of its own, because an empty map can also be the result of a finished read.
    bool languagesRead_ = false;
    std::string file_;
    std::vector<LintProblem>& out_;
};

void CheckContent(const std::string& file, const std::string& path, std::vector<LintProblem>& out) {
    const auto text = eng::Resources::ReadFile(path);
    if (!text) return;  // the load check reports it
    try {
        ContentCheck(file, out).Objects(eng::ParseJson(*text));
    } catch (const eng::JsonError&) {
        // malformed: the load check reports it
    }
}

// Collects the error lines written while it lives.
class ErrorLines {
public:
    // The sink captures this object's address, so the object must stay where it was built until
    // the destructor removes the sink.
    ErrorLines()
        : sink_(eng::Log::AddSink([this](eng::LogLevel level, const std::string& text) {
              if (level == eng::LogLevel::Error) lines.push_back(text);
          })) {}
    ~ErrorLines() { eng::Log::RemoveSink(sink_); }
    // Declared before sink_ and so constructed first: a line logged as soon as the sink is added
    // already has a list to go into.
    std::vector<std::string> lines;

private:
    int sink_;
};

// Walks up the parents and puts each name in front, giving "Root/Child/Leaf" for Leaf.
std::string PathOf(const eng::GameObject& go) {
    std::string p = go.name();
    for (const eng::Transform* t = go.transform().parent(); t; t = t->parent()) p = t->name() + "/" + p;
    return p;
}

// The object a walkthrough names: "Root/child/..." among the scene's objects, active or not.
bool SceneHas(eng::Engine& engine, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (const auto& go : engine.objects()) {
        // Roots may share a name, so one that lacks the rest of the path does not end the search.
        if (!go || go->transform().parent() || go->name() != root) continue;
        if (slash == std::string::npos || go->transform().Find(path.substr(slash + 1))) return true;
    }
    return false;
}

// The quest list against the chapter file, and every quest-bound object bound to a listed quest.
void CheckQuests(eng::Engine& engine, const std::string& file, std::vector<LintProblem>& out) {
    auto* manager = engine.FindObjectOfType<GameManager>(true);
    // Without a GameManager there is no quest list to compare with, so the bindings are not
    // checked either.
    if (!manager) return;
    const std::string where = "object '" + PathOf(manager->gameObject()) + "': component 'GameManager': ";
    const size_t described = manager->_chapterInfor.allQuest.size();
    // Tested before the counts, so a missing chapter name gives one report about the name and not
    // a second one about the number of quests.
    if (manager->chapterInfor.empty())
        out.push_back({file, where + "field 'chapterInfor' names no chapter file"});
    else if (manager->questList.size() != described)
        out.push_back({file, where + "field 'questList' has " + std::to_string(manager->questList.size()) +
                                 " quest(s); chapters/" + manager->chapterInfor + " describes " +
                                 std::to_string(described)});
    auto check = [&](const eng::Component& c, BaseQuest* quest) {
        const std::string what = "object '" + PathOf(c.gameObject()) + "': component '" + c.TypeName() + "': ";
        if (!quest) {
            out.push_back({file, what + "bound to no quest; list it in a quest of 'questList'"});
            return;
        }
        // Compares the quest objects themselves, not their names: a quest that merely shares a
        // name with a listed one does not pass.
        const bool listed = std::any_of(manager->questList.begin(), manager->questList.end(),
                                        [quest](const eng::Ref<BaseQuest>& q) { return q.Get() == quest; });
        if (!listed)
            out.push_back({file, what + "bound to quest '" + PathOf(quest->gameObject()) +
                                     "', which is not in the chapter's 'questList'"});
    };
    for (auto* c : engine.FindObjectsOfType<CollectableObject>(true)) check(*c, c->GetQuest());
    for (auto* h : engine.FindObjectsOfType<HoldableObject>(true)) check(*h, h->GetQuest());
    for (auto* m : engine.FindObjectsOfType<Machine>(true)) check(*m, m->GetQuest());
    for (auto* d : engine.FindObjectsOfType<Door>(true)) check(*d, d->GetQuest());
}

void CheckWalkthrough(eng::Engine& engine, const std::string& scene, std::vector<LintProblem>& out) {
    const std::string path = WalkScriptPath(scene);
    if (path.empty()) return;
    const std::string file = "scenes/" + scene + ".walk";
    const auto text = eng::Resources::ReadFile(path);
    WalkScript script;
    std::string error;
    try {
        // An unreadable file, a rejected script and malformed JSON all end in this one string;
        // empty means the script can be used.
        error = text ? ParseWalkScript(eng::ParseJson(*text), file, script) : file + ": cannot be read";
    } catch (const eng::JsonError& e) {
        error = std::string("malformed JSON: ") + e.what();
    }
    // A failed parse can leave the script partly filled, so none of its names are looked up.
    if (!error.empty()) {
        out.push_back({file, error});
        return;
    }
    // Checked even if the file has no "controls" entry, since the script then keeps its default
    // names.
    if (!SceneHas(engine, script.joystick))
        out.push_back({file, "controls: joystick '" + script.joystick + "' is no object of the scene"});
    if (!SceneHas(engine, script.dragArea))
        out.push_back({file, "controls: dragArea '" + script.dragArea + "' is no object of the scene"});
    for (size_t i = 0; i < script.steps.size(); ++i) {
        const WalkStep& s = script.steps[i];
        // Steps such as "wait" need no target and may leave it empty.
        if (!s.target.empty() && !SceneHas(engine, s.target))
            out.push_back({file, s.Describe(i) + ": target '" + s.target + "' is no object of the scene"});
    }
}

// The sprites the game paints for itself, so sprite names can be checked without a scene.
void PrepareSprites() {
    ControlIcons::Register();
    HandSprites::Register();
    MenuPictures::Register();
}

}  // namespace

std::vector<std::string> ListScenes() { return ListJson("scenes"); }
std::vector<std::string> ListPrefabs() { return ListJson("prefabs"); }

std::vector<LintProblem> LintScenes(const std::vector<std::string>& scenes) {
    std::vector<LintProblem> problems;
    for (const auto& name : scenes) {
        const std::string file = "scenes/" + name;
        // A fresh engine per scene, so one scene's persistent objects do not hide another's faults.
        eng::Engine engine;
        // Comes before LoadSceneNow, which is given only the scene's name.
        eng::SceneFile::InstallSceneResolver();
        // Must come before CheckContent, which looks sprite names up in the library.
        PrepareSprites();
        bool loaded = false;
        {
            // The collector lives only inside these braces, so it hears the load and the first
            // frames but not the checks below, and its sink is gone before the engine is
            // destroyed.
            ErrorLines errors;
            // A few frames too, so faults found in Start and the first updates count.
            loaded = engine.LoadSceneNow(name);
            if (loaded)
                for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);
            for (auto& e : errors.lines) problems.push_back({file, e});
        }
        // Runs even when the load failed, since it reads the JSON and not the loaded objects.
        CheckContent(file, eng::SceneFile::ScenePath(name), problems);
        // The remaining checks search the live scene, so they would have nothing valid to look at.
        if (!loaded) continue;
        CheckQuests(engine, file, problems);
        CheckKillVolumes(engine, file, problems);
        CheckWalkthrough(engine, name, problems);
    }
    return problems;
}

// Works like LintScenes without the live part: no frames are stepped, and quests, kill volumes and
// walkthroughs are not looked at.
std::vector<LintProblem> LintPrefabs(const std::vector<std::string>& prefabs) {
    std::vector<LintProblem> problems;
    for (const auto& name : prefabs) {
        const std::string file = "prefabs/" + name;
        eng::Engine engine;
        PrepareSprites();
        {
            ErrorLines errors;
            // The created object is not needed; what counts is the error lines its creation logs.
            eng::SceneFile::InstantiatePrefab(name);
            for (auto& e : errors.lines) problems.push_back({file, e});
        }
        CheckContent(file, eng::SceneFile::PrefabPath(name), problems);
    }
    return problems;
}

// Reports scenes first, then prefabs, then chapter files, each group in sorted order.
std::vector<LintProblem> LintAll() {
    auto problems = LintScenes(ListScenes());
    auto more = LintPrefabs(ListPrefabs());
    problems.insert(problems.end(), more.begin(), more.end());
    // Chapter files are records, checked against their table.
    for (const auto& chapter : ListJson("chapters")) {
        const std::string file = "chapters/" + chapter;
        const auto text = eng::Resources::ReadFile(eng::Resources::Locate(file));
        try {
            // The location prefix is empty because a chapter file has no objects, so its messages
            // begin with the field.
            if (text) ContentCheck(file, problems).Fields(eng::FieldTable<ChapterInforSO>(), eng::ParseJson(*text), "");
        } catch (const eng::JsonError& e) {
            // Reported here, unlike in CheckContent, because this loop has no load check before it
            // to do so.
            problems.push_back({file, std::string("malformed JSON: ") + e.what()});
        }
    }
    return problems;
}

std::string NameTablesJson() {
    eng::Json out = eng::Json::object();
    out["layers"] = eng::Json::object();
    // Layers run from 0 to 31; numbers without a name are left out.
    for (int layer = 0; layer < 32; ++layer)
        if (const std::string* n = eng::LayerNames::NameOf(layer)) out["layers"][std::to_string(layer)] = *n;
    out["components"] = eng::Json::object();
    for (const auto& [name, info] : eng::TypeRegistry::All()) {
        if (!info.fields) continue;
        for (const eng::FieldInfo& f : info.fields->fields) {
            if (!f.enumNames || f.enumNames->values.empty()) continue;
            // Indexing creates the entries on demand, so a component without enumeration fields
            // does not appear in the output.
            eng::Json& values = out["components"][name][f.name];
            // Turns the table round, from name to value into value to name. If two names share a
            // value, the later one replaces the earlier.
            for (const auto& [valueName, value] : f.enumNames->values) values[std::to_string(value)] = valueName;
        }
    }
    return out.dump(1);
}

}  // namespace tools
