#pragma once
// The include arrows between source folders, read from the table in docs/ARCHITECTURE.md so
// the document and the check are one list. A file may include its own row's folder and the
// folders the row lists (each with its subfolders); the longest row matching a file's folder
// applies, and a file no row covers breaks the rules too.
#include <functional>
#include <string>
#include <vector>

namespace test {

struct IncludeRow {
    std::string folder;
    std::vector<std::string> allowed;
};

struct IncludeBreak {
    std::string file;
    int line = 0;
    std::string from, to;  // folders; from is the row applied, empty when no row covers the file
    std::string include;   // the included path, resolved from the repository root
    std::string Describe() const;
};

// Reads the first markdown table under the heading `heading` ("| Folder | May include |"
// rows, folders comma-separated, "-" for none). Empty with `error` set when there is none.
std::vector<IncludeRow> ParseIncludeTable(const std::string& markdown, const std::string& heading, std::string& error);

// The row covering a folder, or null.
const IncludeRow* RowFor(const std::vector<IncludeRow>& rows, const std::string& folder);

// A loop of rows that may include each other ("a -> b -> a"), empty when there is none: two
// folders that include each other are one layer, and the table has to say which is below.
std::string FindCycle(const std::vector<IncludeRow>& rows);

// Checks the `#include "..."` lines of one file (path from the repository root). `exists` says
// whether a root-relative path is a file: an include resolves against the including file's
// folder, then the root, then the file's top folder, as the compiler searches.
std::vector<IncludeBreak> CheckIncludes(const std::vector<IncludeRow>& rows, const std::string& file,
                                        const std::string& text, const std::function<bool(const std::string&)>& exists);

// Every .h/.cpp under the top folders the table names, in path order.
std::vector<IncludeBreak> CheckTree(const std::vector<IncludeRow>& rows, const std::string& root);

}  // namespace test
