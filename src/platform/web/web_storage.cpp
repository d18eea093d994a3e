/*
 * Hands the request to the page's script, and does nothing when the page defines no
 * Module.runnerStoreData.
 */
#ifdef __EMSCRIPTEN__

#include "platform/web/web_storage.h"

#include <emscripten.h>

namespace platform::web {

void StoreDataFolder() {
    EM_ASM({ if (Module.runnerStoreData) Module.runnerStoreData(); });
}

}  // namespace platform::web

#endif  // __EMSCRIPTEN__
