/*
 * Finds source files, reads them whole and parses them as "key = value" lines or JSON. The
 * functions share no state and can be called in any order. A label travels beside the path or text
 * and serves only to name the file in a SourceError; it has no effect on what is read.
 */
#include "core/Source.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/Error.h"

namespace assetgen {

namespace fs = std::filesystem;

std::string sourceLabel(const fs::path& sourceDir, const fs::path& path) {
    std::error_code ec;
    fs::path rel = fs::relative(path, sourceDir, ec);
    // A file outside sourceDir, or one whose relative path cannot be worked out, keeps its full
    // path. Inside it, particles/a.particle becomes "assets/particles/a.particle", with forward
    // slashes on every platform.
    if (ec || rel.empty() || *rel.begin() == "..") return path.string();
    return (fs::path("assets") / rel).generic_string();
}

std::string readSourceText(const fs::path& path, const std::string& label) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(label, 0, "cannot open file");
    std::ostringstream ss;
    ss << in.rdbuf();
    // Tests the file stream, not ss: copying an empty file sets the fail bit of ss, yet is a valid
    // read that gives "".
    if (in.bad()) throw SourceError(label, 0, "cannot read file");
    return ss.str();
}

namespace {

std::string trim(const std::string& s) {
    // "\r" counts as blank because files are read in binary, which leaves it at the end of each
    // line of a CRLF file.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::vector<KeyValueLine> parseKeyValueSource(const std::string& text, const std::string& label) {
    std::vector<KeyValueLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches an editor's.
        ++number;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // The first "=" splits the line, so "a = b=c" has the key "a" and the value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            throw SourceError(label, number, "expected \"key = value\", found \"" + line + "\"");
        }
        KeyValueLine kv;
        kv.line = number;
        kv.key = trim(line.substr(0, eq));
        std::string value = line.substr(eq + 1);
        // A "#" that follows a blank starts a comment; "#FFAA00" right after "=" is a colour.
        for (size_t i = 1; i < value.size(); ++i) {
            if (value[i] == '#' && (value[i - 1] == ' ' || value[i - 1] == '\t')) {
                std::istringstream before(value.substr(0, i));
                std::string w;
                // Cuts only when a word comes before the "#". In "tint = #FFAA00 # gold" the first
                // "#" has none and stays; the second has "#FFAA00" before it and starts the
                // comment.
                if (before >> w) {
                    value = value.substr(0, i);
                    break;
                }
            }
        }
        std::istringstream words(value);
        std::string w;
        while (words >> w) kv.values.push_back(w);
        if (kv.key.empty()) throw SourceError(label, number, "the key before \"=\" is empty");
        if (kv.values.empty()) {
            throw SourceError(label, number, "\"" + kv.key + "\" has no value");
        }
        lines.push_back(std::move(kv));
    }
    return lines;
}

double parseNumber(const std::string& text, const std::string& label, int line,
                   const std::string& key) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    double v = std::strtod(begin, &end);
    // Rejects text with no number, text left over ("12px") and values out of range ("1e999").
    if (end == begin || *end != '\0' || errno == ERANGE) {
        throw SourceError(label, line, "\"" + key + "\" wants a number, found \"" + text + "\"");
    }
    return v;
}

nlohmann::json loadJsonSource(const fs::path& path, const std::string& label) {
    std::string text = readSourceText(path, label);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        size_t upto = std::min(static_cast<size_t>(e.byte), text.size());
        int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + upto, '\n'));
        std::string what = e.what();
        // Drops the library's own prefix; a message without this phrase is kept whole.
        size_t cut = what.find("syntax error");
        throw SourceError(label, line,
                          "JSON " + (cut == std::string::npos ? what : what.substr(cut)));
    }
}

std::vector<fs::path> listSources(const fs::path& sourceDir, const std::string& folder,
                                  const std::string& extension) {
    std::vector<fs::path> files;
    fs::path dir = sourceDir / folder;
    std::error_code ec;
    // A folder that does not exist is an empty list, not an error.
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        // The strict ">" skips a file whose whole name is the extension.
        if (name.size() > extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps it the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace assetgen
