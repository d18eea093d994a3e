// The player's data in the browser: the data folder lives in the page's
// memory file system, mounted over IndexedDB (src/platform/web/pre.js loads
// it before main() starts). What is written there is stored in IndexedDB by
// StoreDataFolder, which the file functions call after every change, so a
// save or a preference survives a reload or a closed tab.
#pragma once

namespace platform::web {

// Starts storing the data folder's changes in IndexedDB (asynchronous; a
// change made while one is being stored is stored right after it).
void StoreDataFolder();

}  // namespace platform::web
