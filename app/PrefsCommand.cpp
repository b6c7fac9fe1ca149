/*
 * Turns the words after `prefs` into one action on the saved-data store and an exit code.
 * RunPrefsCommand separates options from words and checks the word count, then takes one of two
 * routes. Recover works on the store files in the data folder without opening the store, while the
 * other store commands go through Run on the current store. Results go to out and complaints to
 * err, and a store problem overrides the code that Run returned.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "app/Options.h"
#include "engine/store/DataDir.h"
#include "engine/store/FolderLock.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreFiles.h"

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
    "  recover        list the set-aside (damaged) stores, newest first, each with its check\n"
    "  recover FILE   check the set-aside store FILE and put it back as the store; the store\n"
    "                 it replaces is set aside (the game must not be running)\n"
    "  help           show this\n"
    "A \"--\" ends options, so later words may start with \"--\".\n"
    "Exit codes: 0 done, 1 no such key, 2 bad usage, 3 the store has a problem (said on\n"
    "standard error; list and get still print what could be read). A damaged store is left\n"
    "where it is: the game sets it aside at its next start.\n";

constexpr int kStoreProblem = 3;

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
            // Doubled so that a backslash followed by t in the data, written \\t, differs from a
            // real tab, written \t.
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

// Empty when text is not exactly one whole number that fits an int: "7x" stops before the end, and
// 2147483648 is out of range for a 32-bit int. "-5" is accepted.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// How many words must follow command. recover takes none or one, so it answers with the given
// count when that is allowed and with 1 otherwise: 2 given words get 1, which the caller sees as a
// mismatch. The largest size_t marks an unknown command.
size_t ArgCount(const std::string& command, size_t given) {
    if (command == "recover") return given <= 1 ? given : 1;
    if (command == "list") return 0;
    if (command == "get" || command == "delete") return 1;
    if (command == "set" || command == "set-int") return 2;
    return static_cast<size_t>(-1);
}

const char* ArgNames(const std::string& command) {
    if (command == "list") return "";
    if (command == "recover") return " [FILE]";
    if (command == "get" || command == "delete") return " KEY";
    if (command == "set") return " KEY TEXT";
    return " KEY N";
}

// Carries out one store command and returns 0 or 1. It relies on RunPrefsCommand having checked
// the number of words, as it reads words[1] and words[2] without looking.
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
                // Printed as stored, without the escapes that list uses, so a text with a newline
                // spans lines.
                out << store.GetString(key) << '\n';
                return 0;
            case eng::PrefKind::Int:
                out << store.GetInt(key) << '\n';
                return 0;
            case eng::PrefKind::None:
                break;
        }
        // None can also mean a key that exists but whose kind is not known; HasKey tells that from
        // a missing key.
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

// One line on what is wrong with the store, for standard error.
std::string ProblemLine(const eng::StoreStatus& s) {
    std::string line = "the store " + s.file + " ";
    switch (s.problem) {
        case eng::StoreProblem::Damaged:
            line += "is damaged (" + s.reason + "); it was left as it is: the game sets it aside at its next start";
            return line;
        case eng::StoreProblem::InUse:
            line += "is in use by another copy of the game; what is shown may be out of date and nothing is changed";
            return line;
        default:
            line += std::string("cannot be written (") + eng::StoreProblemName(s.problem) + ": " + s.reason +
                    "); nothing is changed";
            return line;
    }
}

// recover [FILE]: lists the set-aside stores, or puts FILE back as the store.
int Recover(const std::string& dir, const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    const std::string store = (fs::path(dir) / "prefs.db").string();
    // The bare command takes no lock and returns 0 even when some stores are damaged, as each line
    // carries its own verdict.
    if (words.size() == 1) {
        const auto aside = eng::SetAsideStores(store);
        if (aside.empty()) out << "no set-aside stores in " << dir << '\n';
        for (const auto& file : aside) {
            const std::string why = eng::CheckStore(file);
            out << file << '\t' << (why.empty() ? "ok" : "damaged: " + why) << '\n';
        }
        return 0;
    }
    std::string from = words[1];
    std::error_code ec;
    // FILE is tried as typed first, then inside the data folder, so a bare file name works from
    // any directory. If neither exists, the typed text goes on to RestoreStore. Passing ec keeps
    // exists from throwing on file system errors.
    if (!fs::exists(from, ec) && fs::exists(fs::path(dir) / from, ec)) from = (fs::path(dir) / from).string();
    if (eng::Prefs::Current().Path() == store) {
        err << "prefs: the store " << store << " is open in this process; close it first\n";
        return kStoreProblem;
    }
    // Held until the function returns, so the restore below happens under it.
    eng::FolderLock lock(dir, "prefs.lock");
    if (lock.state() == eng::FolderLock::State::HeldByOther) {
        err << "prefs: " << lock.why() << "; quit it before recovering a store\n";
        return kStoreProblem;
    }
    std::string replaced;
    const std::string why = eng::RestoreStore(store, from, replaced);
    if (!why.empty()) {
        err << "prefs: cannot restore " << from << ": " << why << '\n';
        return kStoreProblem;
    }
    out << "restored " << from << " as " << store;
    if (!replaced.empty()) out << "; the store it replaced is now " << replaced;
    out << '\n';
    return 0;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        std::vector<std::string> words;
        // Kept apart from an empty text: --data-dir "" resolves like no folder at all, but still
        // makes the command open a store below instead of using the current one.
        std::optional<std::string> dataDir;
        bool optionsDone = false;
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Only the first "--" is dropped. In "set k -- --data-dir" the words become set, k and
            // --data-dir, so the last is stored as text. Other dashed words need no "--", so
            // "set-int k -5" works as it is.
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
        // The word checks come before a store is opened, so bad usage leaves the store alone.
        const size_t wanted = ArgCount(command, words.size() - 1);
        if (wanted == static_cast<size_t>(-1)) return Usage(err, "unknown command '" + command + "'");
        if (words.size() - 1 != wanted)
            return Usage(err, command + " takes" + ArgNames(command) + (wanted == 0 ? " nothing" : ""));
        // Must come before Prefs::Open below, as Recover refuses to replace a store that this
        // process has open.
        if (command == "recover")
            return Recover(eng::ResolveDataDir(dataDir.value_or(""), kDataFolder), words, out, err);
        if (command == "set-int" && !ParseInt(words[2]))
            return Usage(err, "set-int needs a whole number that fits an int, not '" + words[2] + "'");

        // Declared ahead of Open so that its destructor closes the store on each way out,
        // exceptions included. The flag is set only after Open has returned, so nothing is closed
        // here when Open itself throws.
        OpenedHere scope;
        if (dataDir || eng::Prefs::Current().InMemory()) {
            const std::string dir = eng::ResolveDataDir(dataDir.value_or(""), kDataFolder);
            // Setting a damaged store aside is the game's decision, told with its notice.
            eng::Prefs::Open(dir, /*setAsideDamage=*/false);
            scope.opened = true;
        }
        eng::StoreStatus status = eng::Prefs::Current().Status();
        if (status.problem == eng::StoreProblem::None) {
            const int code = Run(command, words, eng::Prefs::Current(), out, err);
            status = eng::Prefs::Current().Status();  // a write may have met a full disk
            // Only a store still without a problem gets Run's own code. Otherwise control falls
            // through to the 3 below, even if Run returned 0.
            if (status.problem == eng::StoreProblem::None) return code;
        } else if (command == "list" || command == "get") {
            // Reading still shows what it can, but Run's code is dropped, so a missing key also
            // ends in 3. Commands that write are not tried at all.
            Run(command, words, eng::Prefs::Current(), out, err);
        }
        err << "prefs: " << ProblemLine(status) << '\n';
        return kStoreProblem;
    } catch (const std::exception& e) {
        err << "prefs: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
