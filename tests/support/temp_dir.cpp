// Creates a unique scratch directory and removes it again, even when a test
// left read-only directories behind in it. Only the standard library is
// used, so the Windows build of the tests has the same scratch directories.
#include "support/temp_dir.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace talven::testing {

namespace {

namespace fs = std::filesystem;

// $TMPDIR, or /tmp, on POSIX systems; the user's temporary folder on Windows.
fs::path temporaryRoot() {
    std::error_code failed;
    fs::path root = fs::temp_directory_path(failed);
    return failed ? fs::path("/tmp") : root;
}

std::string randomSuffix() {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string suffix;
    for (int count = 0; count < 10; ++count) suffix += letters[pick(generator)];
    return suffix;
}

// remove_all cannot delete entries of a directory it may not write to or list.
void makeRemovable(const fs::path& directory) noexcept {
    std::error_code ignored;
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ignored);
    std::error_code listing;
    for (fs::directory_iterator entry(directory, listing);
         !listing && entry != fs::directory_iterator(); entry.increment(listing)) {
        if (fs::is_directory(entry->symlink_status(ignored))) makeRemovable(entry->path());
    }
}

}  // namespace

TempDir::TempDir() {
    const fs::path root = temporaryRoot();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = root / ("talven-test-" + randomSuffix());
        std::error_code failed;
        if (!fs::create_directory(candidate, failed) || failed) continue;
        fs::permissions(candidate, fs::perms::owner_all, failed);  // as private as mkdtemp's
        const fs::path resolved = fs::canonical(candidate, failed);
        path_ = (failed ? candidate : resolved).generic_string();
        return;
    }
    throw std::runtime_error("cannot create a temporary directory under " + root.string());
}

TempDir::~TempDir() {
    makeRemovable(path_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

}  // namespace talven::testing
