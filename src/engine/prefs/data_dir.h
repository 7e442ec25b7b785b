// Where the game keeps its files on this machine (preference store, analytics log).
#pragma once

#include <filesystem>

namespace sluice {

// $XDG_DATA_HOME/sluice when XDG_DATA_HOME is set and non-empty, else $HOME/.local/share/sluice,
// else "./sluice-data" (no home at all: a service account or a bare container).
// Only computes the path; the caller creates it when it first writes there.
std::filesystem::path DefaultDataDir();

// Makes the latest writes in the data directory outlast this process: a desktop's file system already does;
// a browser page keeps the folder in memory and copies it to the browser's own storage in the background.
void PersistDataDir();

}  // namespace sluice
