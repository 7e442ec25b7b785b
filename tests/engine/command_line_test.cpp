/*
 * Feeds small argument lists to the command-line parser and checks what was stored, what was
 * refused and which argument got the blame. ReadArgs binds options to local variables, parses, and
 * flattens the variables into one string, so a table row can state its whole expected outcome as
 * text. Options have to be declared before Parse runs, because Parse writes through the references
 * handed over then. The number parsers are also called directly, with a known starting value in
 * the output to show that refused text leaves it alone.
 */
#include "engine/base/command_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a program declaring one option of each kind read from its arguments.
struct Read {
  bool ok = false;
  std::string bad;
  std::string values;
};

// The locals start from recognisable values, so an option that was not given shows up in the
// result as its default. The string is built even after a refusal, but the case table compares it
// only for accepted rows.
Read ReadArgs(const std::vector<std::string>& args, bool positionals = true) {
  bool quiet = false;
  std::string name = "-";
  int count = 5;
  double share = 0;
  std::filesystem::path dir;
  std::vector<std::string> rest;
  sluice::CommandLine options;
  // The out-of-range rows lean on these limits: 0, 11 and -1 miss 1 to 10, while 1.5 and -0.1 miss
  // 0 to 1.
  options.Flag("--quiet", quiet)
      .Text("--name", name)
      .Whole("--count", count, 1, 10)
      .Fraction("--share", share, 1)
      .ContentDir(dir);
  // Without this declaration a bare word has nowhere to go and Parse refuses it.
  if (positionals) options.Positionals(rest);
  // The first entry stands for the program's own name and is not read as an argument; otherwise it
  // would turn up in rest. The other pointers borrow from args, which outlives the parse.
  std::vector<const char*> argv{"program"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  Read read;
  read.ok = options.Parse(static_cast<int>(argv.size()), argv.data(), &read.bad);
  std::ostringstream values;
  values << "quiet=" << quiet << " name=" << name << " count=" << count << " share=" << share
         << " dir=" << dir.string() << " rest=";
  for (const std::string& r : rest) values << r << ",";
  read.values = values.str();
  return read;
}

// What ReadArgs prints when nothing is given, so it has to change together with the locals and the
// format there.
constexpr const char* kDefaults = "quiet=0 name=- count=5 share=0 dir= rest=";

TEST(CommandLineTest, ReadsOptionsAndRefusesTheFirstBadArgumentByName) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string bad;     // the argument named when refused
    std::string values;  // what was read when accepted
  };
  // A repeated option keeps its last value, 7 after 2. 4294967299 is 2^32 + 3, which would pass as
  // 3 if cut to 32 bits before the range check, and the twenty-digit number does not fit in 64
  // bits at all.
  const std::vector<Case> cases = {
      {{}, true, "", kDefaults},
      {{"--quiet", "--name", "x", "--count", "3", "--share", "0.25", "--content-dir", "D"}, true, "",
       "quiet=1 name=x count=3 share=0.25 dir=D rest="},
      {{"--count", "2", "--count", "7"}, true, "", "quiet=0 name=- count=7 share=0 dir= rest="},
      // A value is the next argument whatever it looks like.
      {{"--name", "--quiet"}, true, "", "quiet=0 name=--quiet count=5 share=0 dir= rest="},
      {{"a", "--quiet", "b"}, true, "", "quiet=1 name=- count=5 share=0 dir= rest=a,b,"},
      // A missing or empty value.
      {{"--name"}, false, "--name", ""},
      {{"--quiet", "--content-dir"}, false, "--content-dir", ""},
      {{"--content-dir", ""}, false, "--content-dir", ""},
      // A bad number names its option.
      {{"--count", "three"}, false, "--count", ""},
      {{"--count", "3x"}, false, "--count", ""},
      {{"--count", "2.5"}, false, "--count", ""},
      {{"--share", "half"}, false, "--share", ""},
      {{"--share", "nan"}, false, "--share", ""},
      // Out of range.
      {{"--count", "0"}, false, "--count", ""},
      {{"--count", "11"}, false, "--count", ""},
      {{"--count", "-1"}, false, "--count", ""},
      {{"--count", "4294967299"}, false, "--count", ""},
      {{"--count", "99999999999999999999"}, false, "--count", ""},
      {{"--share", "1.5"}, false, "--share", ""},
      {{"--share", "-0.1"}, false, "--share", ""},
      // Unknown options, and the first refusal ends the reading.
      {{"--bogus"}, false, "--bogus", ""},
      {{"-"}, false, "-", ""},
      {{"--quiet", "--Quiet"}, false, "--Quiet", ""},
      {{"--bogus", "--name"}, false, "--bogus", ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The quotes keep an empty argument visible in a failure message.
    for (const std::string& a : c.args) shown += "'" + a + "' ";
    const Read read = ReadArgs(c.args);
    EXPECT_EQ(read.ok, c.ok) << shown;
    EXPECT_EQ(read.bad, c.bad) << shown;
    if (c.ok) {
      EXPECT_EQ(read.values, c.values) << shown;
    }
  }
}

TEST(CommandLineTest, APositionalIsRefusedUnlessTheProgramTakesThem) {
  const Read read = ReadArgs({"--quiet", "stray"}, false);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.bad, "stray");

  int level = -1;  // one positional at most, as the solver's level number
  sluice::CommandLine options;
  // Returning false refuses the argument. "4" finds level at -1 and sets it; "5" finds level at 4,
  // so the && stops before ParseWhole and the 4 survives. The start value lies outside 0 to 100,
  // so it can mean "not given yet".
  options.Positional([&](const std::string& v) { return level < 0 && sluice::ParseWhole(v, level, 0, 100); });
  const char* twice[] = {"program", "4", "5"};
  std::string bad;
  EXPECT_FALSE(options.Parse(3, twice, &bad));
  EXPECT_EQ(bad, "5");
  EXPECT_EQ(level, 4);
}

TEST(CommandLineTest, NumbersAreTheWholeTextWithinTheirRange) {
  struct Case {
    std::string text;
    bool ok;
    long long value;
  };
  for (const Case& c : std::vector<Case>{{"42", true, 42},
                                         {" 42", true, 42},
                                         {"+42", true, 42},
                                         {"-9223372036854775808", true, LLONG_MIN},
                                         {"9223372036854775808", false, 0},
                                         {"42 ", false, 0},
                                         {"0x10", false, 0},
                                         {"", false, 0},
                                         {" ", false, 0}}) {
    // Zero is also the value expected after a refusal, so a failed parse that wrote its partial
    // result, such as 42 from "42 ", would show.
    long long n = 0;
    EXPECT_EQ(sluice::ParseWhole(c.text, n), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(n, c.ok ? c.value : 0) << "'" << c.text << "'";
  }
  // Into an int, a number past the int's range is refused, not wrapped onto a small one.
  int n = -1;
  // 4294967303 is 2^32 + 7, which would wrap to an acceptable 7.
  EXPECT_FALSE(sluice::ParseWhole("4294967303", n, 0, INT_MAX));
  EXPECT_EQ(n, -1);

  struct Decimal {
    std::string text;
    bool ok;
    double value;
  };
  for (const Decimal& c : std::vector<Decimal>{{".5", true, 0.5},
                                               {"1e-1", true, 0.1},
                                               {"1", true, 1},
                                               {"0", true, 0},
                                               {"1.0001", false, 0},
                                               {"inf", false, 0},
                                               {"0.5s", false, 0},
                                               {"", false, 0}}) {
    // No accepted text can give -1, so finding it afterwards proves nothing was written.
    double x = -1;
    EXPECT_EQ(sluice::ParseFraction(c.text, x, 1), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(x, c.ok ? c.value : -1) << "'" << c.text << "'";
  }
}

TEST(CommandLineTest, AContentFolderThatIsNotThereIsSaidUnderTheProgramsName) {
  // Capturing has to start before the call that prints; fetching the text ends it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sluice::FindContentDirOrSay("/no/such/content", "sluice_tool"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "sluice_tool: --content-dir /no/such/content does not exist\n");
}

}  // namespace
