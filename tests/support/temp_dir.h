// A scratch directory for one test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <string_view>

namespace talven::testing {

class TempDir {
public:
    TempDir();  // under $TMPDIR or /tmp (the user's temporary folder on Windows); throws
                // std::runtime_error if it cannot
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Symbolic links are resolved, so it compares equal to what a program
    // started inside it reports as its working directory.
    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const;

private:
    std::string path_;
};

}  // namespace talven::testing
