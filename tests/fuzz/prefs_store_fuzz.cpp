// Whatever bytes sit in the store's files, opening it gives a working store: the file is read or moved
// aside, and a write and a flush after it go through.
//
// Input: a 4-byte little-endian length N, then N bytes of prefs.sqlite3; the bytes after them, when any,
// are its -wal file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/pref_store.h"

namespace {

const std::filesystem::path& WorkDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("sluice-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    std::atexit([] { std::filesystem::remove_all(WorkDir()); });
    return d;
  }();
  return dir;
}

void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = WorkDir();
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());

  size_t mainSize = 0;
  if (size >= 4) mainSize = data[0] | data[1] << 8 | data[2] << 16 | static_cast<size_t>(data[3]) << 24;
  const uint8_t* rest = data + (size >= 4 ? 4 : size);
  const size_t restSize = size - (size >= 4 ? 4 : size);
  if (mainSize > restSize) mainSize = restSize;
  const auto path = dir / "prefs.sqlite3";
  Write(path, rest, mainSize);
  if (restSize > mainSize) Write(dir / "prefs.sqlite3-wal", rest + mainSize, restSize - mainSize);

  auto store = sluice::PrefStore::Open(path);
  if (!store) __builtin_trap();
  for (const auto& e : store->Entries()) {
    if (!store->HasKey(e.key)) __builtin_trap();
    store->GetString(e.key);
  }
  store->SetInt("fuzz.check", 7);
  store->Flush();
  if (store->GetInt("fuzz.check") != 7) __builtin_trap();
  return 0;
}
