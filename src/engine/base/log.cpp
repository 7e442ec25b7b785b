/*
 * Prefixes each message by its level, prints it to stderr unless quiet or built with
 * SLUICE_RELEASE, and stores it in one process-wide list.
 */
#include "engine/base/log.h"

#include <iostream>

namespace sluice {
namespace {
bool quiet = false;
std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}
constexpr size_t kKeptLines = 512;
}  // namespace

void Log(LogLevel level, std::string_view message) {
  static const char* const prefixes[] = {"[info] ", "[warning] ", "[error] "};
  std::string line = std::string(prefixes[static_cast<int>(level)]) + std::string(message);
#ifndef SLUICE_RELEASE
  if (!quiet) std::cerr << line << '\n';
#endif
  auto& lines = Lines();
  // At 512 lines the oldest 256 go in one erase, leaving 257 after the push, so the shift to the
  // front happens once per 256 messages.
  if (lines.size() >= kKeptLines) lines.erase(lines.begin(), lines.begin() + kKeptLines / 2);
  lines.push_back(std::move(line));
}

void SetLogQuiet(bool q) { quiet = q; }
const std::vector<std::string>& RecentLogLines() { return Lines(); }
void ClearRecentLogLines() { Lines().clear(); }

}  // namespace sluice
