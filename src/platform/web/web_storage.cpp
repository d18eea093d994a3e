#ifdef __EMSCRIPTEN__

#include "platform/web/web_storage.h"

#include <emscripten.h>

namespace platform::web {

namespace {
std::string& Problem() {
    static std::string s_Problem;
    return s_Problem;
}
}  // namespace

void StoreDataFolder() {
    EM_ASM({ if (Module.runnerStoreData) Module.runnerStoreData(); });
}

const std::string& StoreProblem() { return Problem(); }

bool OpenElsewhere() {
    // Decided by the page before main() and fixed for its life.
    static const bool s_Elsewhere = EM_ASM_INT({ return Module.runnerOpenElsewhere ? 1 : 0; }) != 0;
    return s_Elsewhere;
}

std::string BakedFolder() {
    // pre.js mounts it there (where the browser lets it open a database).
    const bool mounted = EM_ASM_INT({ return Module.runnerBakedFolder === '/baked' ? 1 : 0; }) != 0;
    return mounted ? "/baked" : "";
}

void StoreBakedFolder() {
    EM_ASM({ if (Module.runnerStoreBaked) Module.runnerStoreBaked(); });
}

}  // namespace platform::web

// The page's word on its last store into IndexedDB: the browser's error, or
// "" when it succeeded.
extern "C" EMSCRIPTEN_KEEPALIVE void runner_web_store_problem(const char* why) {
    platform::web::Problem() = why ? why : "";
}

#endif  // __EMSCRIPTEN__
