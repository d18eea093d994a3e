#include "app/installed_assets.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace {

// True when `path` is `folder` or lies inside it (both made absolute and clean first).
bool LiesIn(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path f = std::filesystem::weakly_canonical(folder, ec);
    if (ec || f.empty()) return false;
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // the trailing separator of a folder
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

}  // namespace

std::string InstalledAssetsDir(const std::string& executable, const std::string& buildDir) {
    if (executable.empty()) return {};
    if (!buildDir.empty() && LiesIn(executable, buildDir)) return {};
    std::error_code ec;
    const std::filesystem::path bin = std::filesystem::path(executable).parent_path();
    const std::filesystem::path assets = bin / ".." / "share" / "runner" / "assets";
    const std::filesystem::path clean = std::filesystem::weakly_canonical(assets, ec);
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
