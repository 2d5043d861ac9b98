// Creates a unique scratch directory and removes it again, even when a test
// left read-only directories behind in it.
#include "support/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace talven::testing {

namespace {

namespace fs = std::filesystem;

std::string temporaryRoot() {
    const char* root = std::getenv("TMPDIR");
    return root != nullptr && *root != '\0' ? root : "/tmp";
}

// remove_all cannot delete entries of a directory it may not write to or list.
void makeRemovable(const fs::path& directory) noexcept {
    std::error_code ignored;
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ignored);
    std::error_code listing;
    for (fs::directory_iterator entry(directory, listing); !listing && entry != fs::directory_iterator();
         entry.increment(listing)) {
        if (fs::is_directory(entry->symlink_status(ignored))) makeRemovable(entry->path());
    }
}

}  // namespace

TempDir::TempDir() {
    const std::string root = temporaryRoot();
    std::string pattern = root + "/talven-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory under " + root + ": " +
                                 std::strerror(errno));
    }
    std::error_code failed;
    const fs::path resolved = fs::canonical(buffer.data(), failed);
    path_ = failed ? std::string(buffer.data()) : resolved.string();
}

TempDir::~TempDir() {
    makeRemovable(path_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

}  // namespace talven::testing
