#pragma once
// The data folder in a browser. There files live in memory and survive the
// page only once copied to IndexedDB, so the folder is mounted on IndexedDB,
// loaded once before the game starts, and synced after anything under it
// changed. On the desktop the file system keeps files by itself and none of
// this is used.
#include <functional>
#include <string>

namespace engine::PersistentFolder {

// Mounts `folder` on IndexedDB and loads what an earlier visit left there;
// `loaded` runs on the main thread once it has (false with a reason when the
// browser's storage cannot be read: the game then starts on an empty folder).
void Mount(const std::string& folder, std::function<void(bool ok, const std::string& error)> loaded);

// Something under the folder was written, renamed or removed since the last
// sync began.
bool Written();
// A sync is on its way to IndexedDB.
bool Syncing();
// Starts a sync when something was written and none is on its way. A sync
// that fails is logged and tried again a second later, never dropped.
void SyncIfWritten();

}  // namespace engine::PersistentFolder
