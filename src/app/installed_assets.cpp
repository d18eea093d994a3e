/*
 * Works out the content folder from the executable's path; an empty string at either step means
 * "not found", and no error is reported.
 */
#include "app/installed_assets.h"

#include <filesystem>
#include <system_error>

namespace app {

std::string InstalledAssetsDir(const std::string& executable) {
    if (executable.empty()) return {};
    std::error_code ec;
    const std::filesystem::path bin = std::filesystem::path(executable).parent_path();
    const std::filesystem::path assets = bin / ".." / "share" / "runner" / "assets";
    // Requires "scenes" inside the folder, so an unrelated or empty assets folder is not taken;
    // with `ec`, a failed lookup counts as absent instead of throwing.
    if (!std::filesystem::is_directory(assets / "scenes", ec)) return {};
    const std::filesystem::path clean = std::filesystem::weakly_canonical(assets, ec);
    // If the path cannot be resolved, the form with ".." still works.
    return (ec ? assets : clean).string();
}

std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    // Without /proc only a path in argv0 says where the executable is (a bare name came from PATH).
    const std::string given = argv0 ? argv0 : "";
    if (given.find('/') == std::string::npos) return {};
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    return ec ? std::string() : absolute.string();
}

}  // namespace app
