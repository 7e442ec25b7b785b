/*
 * Matches arguments against registered options and hands each value to that option's callback. The
 * builder methods store callbacks that write straight into the caller's variables, so those must
 * outlive Parse. Parse stops at the first refusal, and what earlier arguments set stays set.
 */
#include "engine/base/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "engine/scene/content_dir.h"

namespace sluice {

bool ParseWhole(const std::string& text, long long& out, long long low, long long high) {
  char* end = nullptr;
  // strtoll sets errno only on failure, so a leftover ERANGE would refuse a good number. `out` is
  // written only once every test has passed.
  errno = 0;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || n < low || n > high) return false;
  out = n;
  return true;
}

bool ParseFraction(const std::string& text, double& out, double max) {
  char* end = nullptr;
  const double n = std::strtod(text.c_str(), &end);
  // Written so that NaN fails too.
  if (text.empty() || *end != '\0' || !(n >= 0 && n <= max)) return false;
  out = n;
  return true;
}

CommandLine& CommandLine::Flag(std::string name, bool& on) {
  // The assignment yields true, which also tells Parse that the flag was accepted.
  options_.push_back({std::move(name), false, [&on](const std::string&) { return on = true; }});
  return *this;
}

CommandLine& CommandLine::Value(std::string name, Accept accept) {
  options_.push_back({std::move(name), true, std::move(accept)});
  return *this;
}

CommandLine& CommandLine::Text(std::string name, std::string& out) {
  return Value(std::move(name), [&out](const std::string& v) {
    out = v;
    return true;
  });
}

CommandLine& CommandLine::Path(std::string name, std::filesystem::path& out) {
  return Value(std::move(name), [&out](const std::string& v) {
    out = v;
    return true;
  });
}

CommandLine& CommandLine::Fraction(std::string name, double& out, double max) {
  return Value(std::move(name), [&out, max](const std::string& v) { return ParseFraction(v, out, max); });
}

CommandLine& CommandLine::Positional(Accept accept) {
  positional_ = std::move(accept);
  return *this;
}

CommandLine& CommandLine::Positionals(std::vector<std::string>& out) {
  return Positional([&out](const std::string& v) {
    out.push_back(v);
    return true;
  });
}

bool CommandLine::Parse(int argc, const char* const* argv, std::string* bad) const {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The first match wins, so a name registered twice uses its earlier entry.
    const auto option = std::find_if(options_.begin(), options_.end(), [&](const Option& o) { return o.name == arg; });
    bool accepted;
    if (option == options_.end()) {
      // An empty argument counts as a positional, while a lone "-" is refused.
      accepted = !arg.starts_with("-") && positional_ && positional_(arg);
    } else if (!option->takesValue) {
      accepted = option->accept({});
    } else {
      // An empty value is as good as none: `--data-dir ""` would quietly mean the default.
      accepted = i + 1 < argc && *argv[i + 1] != '\0' && option->accept(argv[++i]);
    }
    if (!accepted) {
      if (bad) *bad = arg;
      return false;
    }
  }
  return true;
}

std::optional<std::filesystem::path> FindContentDirOrSay(const std::filesystem::path& requested,
                                                         std::string_view program) {
  std::string error;
  auto found = FindContentDir(requested, &error);
  // Only prints; the caller still gets the empty result and decides whether to exit.
  if (!found) std::cerr << program << ": " << error << "\n";
  return found;
}

}  // namespace sluice
