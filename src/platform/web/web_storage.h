// The player's data in the browser: the data folder lives in the page's
// memory file system, mounted over IndexedDB (src/platform/web/pre.js loads
// it before main() starts). What is written there is stored in IndexedDB by
// StoreDataFolder, which the file functions call after every change, so a
// save or a preference survives a reload or a closed tab.
//
// Rules for users: a write into the memory file system is not yet kept;
// StoreProblem() says when the browser refused to keep it, OpenElsewhere()
// when this tab must not write at all (another tab of the game holds the
// data, and two tabs writing would overwrite each other's progress; the file
// layer settles DataFolderLock with it).
#pragma once

#include <string>

namespace platform::web {

// Starts storing the data folder's changes in IndexedDB (asynchronous; a
// change made while one is being stored is stored right after it). Does
// nothing in a tab that is OpenElsewhere().
void StoreDataFolder();
// Why the last store into IndexedDB failed (the browser's error: a full
// quota, an aborted transaction), "" once a later one succeeded.
const std::string& StoreProblem();
// True when another tab or window of the game held the player's data when
// this page started: this one may read it but never writes.
bool OpenElsewhere();

// The folder the page keeps built content in between starts (the bake
// cache: a memory folder over IndexedDB of its own, loaded before main(),
// emptied when the game's version changed), or "" where the page has none.
std::string BakedFolder();
// Starts storing the baked folder's changes (asynchronous, soon after the
// last of a burst of them). Losing them only costs a later start its speed.
void StoreBakedFolder();

}  // namespace platform::web
