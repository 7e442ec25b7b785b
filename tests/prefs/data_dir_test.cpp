// Where the data directory lands for each combination of XDG_DATA_HOME and HOME.
#include "engine/prefs/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace sluice {
namespace {

// Sets or clears one variable for the test's lifetime and restores what was there.
class EnvOverride {
 public:
  // An empty optional removes the variable, while an empty string sets it to nothing. The name is
  // kept as a pointer, so it must outlive this object.
  EnvOverride(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The value is copied because a later setenv or unsetenv may invalidate the pointer from
    // getenv.
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvOverride() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time.
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgThenHomeThenTheCurrentFolder) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::filesystem::path expected;
  };
  // An empty variable counts as unset, so an empty XDG_DATA_HOME falls through to HOME, and two
  // empty ones to the current folder.
  const Case cases[] = {
      {"/xdg/data", "/home/ada", "/xdg/data/sluice"},
      {"/xdg/data", std::nullopt, "/xdg/data/sluice"},
      {"", "/home/ada", "/home/ada/.local/share/sluice"},
      {std::nullopt, "/home/ada", "/home/ada/.local/share/sluice"},
      {std::nullopt, std::nullopt, "./sluice-data"},
      {"", "", "./sluice-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("XDG_DATA_HOME=" + c.xdg.value_or("(unset)") + " HOME=" + c.home.value_or("(unset)"));
    // Both overrides end with the iteration, so no case sees the values of the one before.
    EnvOverride xdg("XDG_DATA_HOME", c.xdg);
    EnvOverride home("HOME", c.home);
    EXPECT_EQ(DefaultDataDir(), c.expected);
  }
}

}  // namespace
}  // namespace sluice
