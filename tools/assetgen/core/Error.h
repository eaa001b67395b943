// Errors of the generator. Every failure names what it was making and, for a source file under
// assets/, the file and line, so a bad source stops the build with a message one can act on.
#pragma once

#include <stdexcept>
#include <string>

namespace assetgen {

// A fault in the generator's own input or drawing code (a missing picture, a bad size).
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A fault in a source file under assets/: printed as "FILE:LINE: message".
class SourceError : public Error {
  public:
    SourceError(const std::string& file, int line, const std::string& message)
        : Error(file + ":" + std::to_string(line) + ": " + message), file_(file), line_(line) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }

  private:
    std::string file_;
    int line_;
};

}  // namespace assetgen
