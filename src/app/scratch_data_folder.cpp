/*
 * Creates a uniquely named folder with mkdtemp and deletes it recursively on destruction; an empty
 * path marks failure and leaves nothing to delete.
 */
#include "app/scratch_data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace app {

ScratchDataFolder::ScratchDataFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/runner-data-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, zero-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data())) m_Path = buffer.data();
}

ScratchDataFolder::~ScratchDataFolder() {
    if (m_Path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

}  // namespace app
