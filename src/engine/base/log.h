// The debug log: development diagnostics only, never shown to the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sluice {

enum class LogLevel { Info, Warning, Error };

// Writes one line to stderr (development builds) and keeps the last lines for tests and tools.
void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

// Silences stderr output (tests that provoke errors on purpose); lines are still recorded.
void SetLogQuiet(bool quiet);
const std::vector<std::string>& RecentLogLines();
void ClearRecentLogLines();

}  // namespace sluice
