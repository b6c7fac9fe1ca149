/*
 * Turns a markdown table of folders into rows and judges the quoted includes of source files
 * against them. ParseIncludeTable builds the rows, and RowFor picks the one that governs a folder,
 * a choice both FindCycle and CheckIncludes rest on. CheckTree walks the disk and hands each
 * file's text to CheckIncludes, which opens no files itself but asks the exists callback. Paths
 * are compared as text, so they must be relative to the root and use forward slashes.
 */
#include "e2e/IncludeRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace test {
namespace {

namespace fs = std::filesystem;

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t`");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t`");
    return s.substr(b, e - b + 1);
}

// For "| a | b |" the split yields "", "a" and "b": the text before the first bar gives the empty
// cell dropped below, while getline adds nothing after the closing bar.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(Trim(line));
    while (std::getline(in, cell, '|')) out.push_back(Trim(cell));
    if (!out.empty() && out.front().empty()) out.erase(out.begin());  // the leading '|'
    return out;
}

// The slash check keeps whole folder names apart: "lib/gfx" is within "lib", but "libs" is not,
// though it starts with the same letters.
bool Within(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

std::string IncludeBreak::Describe() const {
    if (from.empty()) return file + ": no row of the include table covers " + Folder(file);
    return file + ":" + std::to_string(line) + ": " + from + " -> " + to + " (#include \"" + include +
           "\") is not an allowed arrow";
}

std::vector<IncludeRow> ParseIncludeTable(const std::string& markdown, const std::string& heading, std::string& error) {
    error.clear();
    std::vector<IncludeRow> rows;
    std::istringstream in(markdown);
    std::string line;
    bool under = false, inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("#", 0) == 0) {
            if (inTable) break;
            // Any heading level matches, and each new heading resets the flag, so a subheading
            // ahead of the table ends the section.
            under = Trim(line.substr(line.find_first_not_of('#'))) == heading;
            continue;
        }
        if (!under) continue;
        if (Trim(line).rfind("|", 0) != 0) {
            if (inTable) break;
            continue;
        }
        const auto cells = Cells(line);
        if (!inTable) {  // the header row, then the separator
            inTable = true;
            // The separator is consumed unread; without this it would be parsed as a row with a
            // folder of dashes.
            std::getline(in, line);
            continue;
        }
        // One malformed row discards the rows read so far, so callers never get a partial table.
        if (cells.size() != 2 || cells[0].empty()) {
            error = "include table row '" + line + "' needs two cells: folder and the folders it may include";
            return {};
        }
        IncludeRow row{cells[0], {}};
        std::istringstream list(cells[1]);
        std::string item;
        while (std::getline(list, item, ',')) {
            item = Trim(item);
            if (!item.empty() && item != "-") row.allowed.push_back(item);
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) error = "no include table under a heading '" + heading + "'";
    return rows;
}

// The result points into rows, so it lasts only as long as that vector is left unchanged. On equal
// lengths the first row stays.
const IncludeRow* RowFor(const std::vector<IncludeRow>& rows, const std::string& folder) {
    const IncludeRow* best = nullptr;
    for (const auto& r : rows)
        if (Within(folder, r.folder) && (!best || r.folder.size() > best->folder.size())) best = &r;
    return best;
}

// Depth-first search over the rows: path holds the chain being followed, and meeting a row still
// on it closes a loop. While the search goes on, a row marked kDone has led to no loop and is not
// visited again.
std::string FindCycle(const std::vector<IncludeRow>& rows) {
    // Row a reaches row b when a lists b's folder or one around it, or a folder b governs.
    const auto reaches = [&rows](const IncludeRow& a, const IncludeRow& b) {
        for (const auto& f : a.allowed)
            if (Within(b.folder, f) || RowFor(rows, f) == &b) return true;
        return false;
    };
    enum { kNew, kOnPath, kDone };
    std::vector<int> mark(rows.size(), kNew);
    std::vector<size_t> path;
    std::string found;
    std::function<void(size_t)> visit = [&](size_t i) {
        mark[i] = kOnPath;
        path.push_back(i);
        for (size_t j = 0; j < rows.size() && found.empty(); ++j) {
            if (j == i || !reaches(rows[i], rows[j])) continue;
            if (mark[j] == kOnPath) {
                // With path a, b, c and an arrow from c to a, this writes "a -> b -> c -> " and
                // the closing "a" follows. Rows ahead of j on the path only lead to the loop and
                // are left out.
                for (auto k = std::find(path.begin(), path.end(), j); k != path.end(); ++k)
                    found += rows[*k].folder + " -> ";
                found += rows[j].folder;
            } else if (mark[j] == kNew) {
                visit(j);
            }
        }
        path.pop_back();
        mark[i] = kDone;
    };
    for (size_t i = 0; i < rows.size() && found.empty(); ++i)
        if (mark[i] == kNew) visit(i);
    return found;
}

std::vector<IncludeBreak> CheckIncludes(const std::vector<IncludeRow>& rows, const std::string& file,
                                        const std::string& text,
                                        const std::function<bool(const std::string&)>& exists) {
    const std::string from = Folder(file);
    const IncludeRow* row = RowFor(rows, from);
    if (!row) return {IncludeBreak{file, 0, "", "", ""}};
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<IncludeBreak> out;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (line.find("include") == std::string::npos || !std::regex_search(line, m, kInclude)) continue;
        // The compiler's search order: the including file's folder, the root, then its top
        // folder (tests/ is on the tests' include path).
        std::string target = m[1].str();
        // From lib/base, "../gfx/Draw.h" becomes "lib/gfx/Draw.h"; with the dots left in, the
        // folder test would take it to be inside lib/base.
        const std::string local = fs::path(from + "/" + target).lexically_normal().generic_string();
        const std::string top = file.substr(0, file.find('/')) + "/" + target;
        if (exists(local))
            target = local;
        else if (!exists(target) && exists(top))
            target = top;
        // An include found nowhere keeps its written path and is judged by that, so a bare name
        // has an empty folder, matches no parsed entry and is reported as ".".
        const std::string to = Folder(target);
        bool ok = Within(to, row->folder);
        for (const auto& a : row->allowed) ok = ok || Within(to, a);
        if (!ok) out.push_back({file, n, row->folder, to.empty() ? "." : to, target});
    }
    return out;
}

std::vector<IncludeBreak> CheckTree(const std::vector<IncludeRow>& rows, const std::string& root) {
    std::set<std::string> tops;
    // lib/base, lib/gfx and lib all reduce to lib, and the set makes that one walk, so no file is
    // reported twice.
    for (const auto& r : rows) tops.insert(r.folder.substr(0, r.folder.find('/')));
    std::vector<std::string> files;
    for (const auto& top : tops) {
        if (!fs::is_directory(fs::path(root) / top)) continue;
        for (const auto& e : fs::recursive_directory_iterator(fs::path(root) / top)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(fs::relative(e.path(), root).generic_string());
        }
    }
    // The order of directory iteration is unspecified; sorting keeps the report the same from run
    // to run.
    std::sort(files.begin(), files.end());
    const auto exists = [&root](const std::string& p) { return fs::is_regular_file(fs::path(root) / p); };
    std::vector<IncludeBreak> out;
    for (const auto& f : files) {
        std::ifstream in(fs::path(root) / f);
        std::stringstream text;
        text << in.rdbuf();
        for (auto& b : CheckIncludes(rows, f, text.str(), exists)) out.push_back(std::move(b));
    }
    return out;
}

}  // namespace test
