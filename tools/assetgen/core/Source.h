// Reading the sources under assets/. Every fault names the file (relative to assets/) and the
// line, and stops the generator: a broken source never gives a half-made asset.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

// The name used for `path` in messages: "assets/particles/penquan.particle".
std::string sourceLabel(const std::filesystem::path& sourceDir, const std::filesystem::path& path);

// The whole file, or a SourceError (line 0) when it cannot be read.
std::string readSourceText(const std::filesystem::path& path, const std::string& label);

// One "key = value" line of a text source. Blank lines and lines starting with "#" are skipped;
// "#" after a value starts a comment too.
struct KeyValueLine {
    int line = 0;
    std::string key;
    std::vector<std::string> values;  // the value split at blanks
};

// Parses a "key = value" text source. A line without "=", or with an empty key or value, is a
// SourceError at that line.
std::vector<KeyValueLine> parseKeyValueSource(const std::string& text, const std::string& label);

// Parses a number, or throws SourceError(label, line) saying which key wanted one.
double parseNumber(const std::string& text, const std::string& label, int line,
                   const std::string& key);

// Reads and parses a JSON source; a syntax error is a SourceError with its line.
nlohmann::json loadJsonSource(const std::filesystem::path& path, const std::string& label);

// The files under `sourceDir / folder` whose names end in `extension`, sorted by name.
std::vector<std::filesystem::path> listSources(const std::filesystem::path& sourceDir,
                                               const std::string& folder,
                                               const std::string& extension);

}  // namespace assetgen
