// Options of the executable and the tools, read one way, so that a missing value, a bad number or an unknown
// option is refused alike everywhere (the program then prints its usage and exits 2).
//
//   std::filesystem::path contentDir;
//   std::vector<std::string> files;
//   sluice::CommandLine options;
//   options.Flag("--check", check).Whole("--jobs", jobs, 1, 256).ContentDir(contentDir).Positionals(files);
//   std::string bad;
//   if (!options.Parse(argc, argv, &bad)) { std::cerr << usage; return 2; }
//   const auto content = sluice::FindContentDirOrSay(contentDir, "sluice_tool");
//
// Arguments are read left to right; a later option overrides an earlier one. An option's value is the next
// argument, whatever it looks like (`--stage -1` reads -1), and never empty. An argument that starts with '-'
// and names no option is refused; one that does not is a positional, refused unless the program takes them.
#pragma once

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sluice {

// A decimal whole number in low..high, the whole text (leading white space and a sign allowed, as strtoll).
bool ParseWhole(const std::string& text, long long& out, long long low = LLONG_MIN, long long high = LLONG_MAX);
// The same into a narrower signed type; the bounds are of that type, so the number never wraps.
template <class T>
bool ParseWhole(const std::string& text, T& out, std::type_identity_t<T> low, std::type_identity_t<T> high) {
  static_assert(std::is_signed_v<T> && sizeof(T) <= sizeof(long long));
  long long n = 0;
  if (!ParseWhole(text, n, low, high)) return false;
  out = static_cast<T>(n);
  return true;
}
// A decimal number from 0 to max, the whole text (as strtod: "1e3", " 2.5"). `out` is kept on refusal.
bool ParseFraction(const std::string& text, double& out, double max);

class CommandLine {
 public:
  // Takes an option's value; false refuses it.
  using Accept = std::function<bool(const std::string& value)>;

  // `name` alone sets `on`.
  CommandLine& Flag(std::string name, bool& on);
  // `name VALUE`, VALUE handed to `accept`.
  CommandLine& Value(std::string name, Accept accept);
  CommandLine& Text(std::string name, std::string& out);
  CommandLine& Path(std::string name, std::filesystem::path& out);
  CommandLine& Fraction(std::string name, double& out, double max);
  // A whole number in low..high (ParseWhole).
  template <class T>
  CommandLine& Whole(std::string name, T& out, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return Value(std::move(name), [&out, low, high](const std::string& v) { return ParseWhole(v, out, low, high); });
  }
  // `--content-dir DIR`, the content folder every program may be pointed at (FindContentDirOrSay reads it).
  CommandLine& ContentDir(std::filesystem::path& requested) { return Path("--content-dir", requested); }
  // Every positional argument, handed to `accept` in order; false refuses it.
  CommandLine& Positional(Accept accept);
  // Every positional argument, collected for the program to count.
  CommandLine& Positionals(std::vector<std::string>& out);

  // Reads argv[1..argc). False on the first argument refused, named in `bad`: the option whose value is
  // missing or bad, the unknown option, or the positional.
  bool Parse(int argc, const char* const* argv, std::string* bad = nullptr) const;

 private:
  struct Option {
    std::string name;
    bool takesValue;
    Accept accept;
  };
  std::vector<Option> options_;
  Accept positional_;
};

// FindContentDir(requested), and when it finds none, says why on stderr as "program: ...".
std::optional<std::filesystem::path> FindContentDirOrSay(const std::filesystem::path& requested,
                                                         std::string_view program);

}  // namespace sluice
