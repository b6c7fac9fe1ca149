#include "app/PrefsCommand.h"

#include <charconv>
#include <exception>
#include <optional>
#include <ostream>
#include <system_error>

#include "app/Options.h"
#include "engine/store/DataDir.h"
#include "engine/store/Prefs.h"

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: tansy prefs [--data-dir DIR] COMMAND\n"
    "  list           every key, its kind and its value, tab-separated\n"
    "                 (tab, newline, CR and backslash in keys and values are written \\t \\n \\r \\\\)\n"
    "  get KEY        print the value of KEY\n"
    "  set KEY TEXT   store TEXT as a string\n"
    "  set-int KEY N  store the whole number N\n"
    "  delete KEY     remove KEY\n"
    "  help           show this\n"
    "A \"--\" ends options, so later words may start with \"--\".\n";

int Usage(std::ostream& err, const std::string& problem) {
    err << "prefs: " << problem << "\n" << kUsage;
    return 2;
}

// Keeps one entry per line whatever the keys and values hold.
std::string Escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

size_t ArgCount(const std::string& command) {
    if (command == "list") return 0;
    if (command == "get" || command == "delete") return 1;
    if (command == "set" || command == "set-int") return 2;
    return static_cast<size_t>(-1);
}

const char* ArgNames(const std::string& command) {
    if (command == "list") return "";
    if (command == "get" || command == "delete") return " KEY";
    if (command == "set") return " KEY TEXT";
    return " KEY N";
}

int Run(const std::string& command, const std::vector<std::string>& words, eng::PrefsStore& store, std::ostream& out,
        std::ostream& err) {
    if (command == "list") {
        for (const auto& e : store.Entries()) {
            out << Escape(e.key) << '\t';
            switch (e.kind) {
                case eng::PrefKind::String:
                    out << "string\t" << Escape(e.text);
                    break;
                case eng::PrefKind::Int:
                    out << "int\t" << e.number;
                    break;
                case eng::PrefKind::None:
                    out << "unknown\t";
                    break;
            }
            out << '\n';
        }
        return 0;
    }

    const std::string& key = words[1];
    if (command == "get") {
        switch (store.KindOf(key)) {
            case eng::PrefKind::String:
                out << store.GetString(key) << '\n';
                return 0;
            case eng::PrefKind::Int:
                out << store.GetInt(key) << '\n';
                return 0;
            case eng::PrefKind::None:
                break;
        }
        if (store.HasKey(key)) {
            err << "prefs: " << key << " holds a value of unknown kind\n";
            return 1;
        }
        err << "no such key: " << key << '\n';
        return 1;
    }
    if (command == "delete") {
        if (!store.HasKey(key)) {
            err << "no such key: " << key << '\n';
            return 1;
        }
        if (store.DeleteKey(key)) return 0;
        err << "prefs: could not delete " << key << '\n';
        return 1;
    }

    bool ok = false;
    if (command == "set") ok = store.SetString(key, words[2]);
    if (command == "set-int") ok = store.SetInt(key, *ParseInt(words[2]));  // checked by the caller
    if (ok) return 0;
    err << "prefs: could not store " << key << '\n';
    return 1;
}

// Closes the store at the end of the command if this command opened it.
struct OpenedHere {
    bool opened = false;
    ~OpenedHere() {
        if (opened) eng::Prefs::Close();
    }
};

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        std::vector<std::string> words;
        std::optional<std::string> dataDir;
        bool optionsDone = false;
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (!optionsDone && a == "--") {
                optionsDone = true;
            } else if (!optionsDone && a == "--data-dir") {
                if (i + 1 == args.size()) return Usage(err, "--data-dir needs a folder");
                dataDir = args[++i];
            } else {
                words.push_back(a);
            }
        }
        if (words.empty()) return Usage(err, "no command given");

        const std::string& command = words[0];
        if (command == "help" || command == "--help" || command == "-h") {
            out << kUsage;
            return 0;
        }
        const size_t wanted = ArgCount(command);
        if (wanted == static_cast<size_t>(-1)) return Usage(err, "unknown command '" + command + "'");
        if (words.size() - 1 != wanted)
            return Usage(err, command + " takes" + ArgNames(command) + (wanted == 0 ? " nothing" : ""));
        if (command == "set-int" && !ParseInt(words[2]))
            return Usage(err, "set-int needs a whole number that fits an int, not '" + words[2] + "'");

        OpenedHere scope;
        if (dataDir || eng::Prefs::Current().InMemory()) {
            const std::string dir = eng::ResolveDataDir(dataDir.value_or(""), kDataFolder);
            eng::Prefs::Open(dir);
            scope.opened = true;
            if (eng::Prefs::Current().InMemory()) {
                err << "prefs: cannot open the saved-data store in " << dir << '\n';
                return 1;
            }
        }
        return Run(command, words, eng::Prefs::Current(), out, err);
    } catch (const std::exception& e) {
        err << "prefs: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
