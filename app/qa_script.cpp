/*
 * Turns script text into QaCommand values, and holds the two halves of a check: finding a value in
 * a JSON snapshot and comparing it with the expected one. ParseQaScript strips a line's comment,
 * splits the rest into words and picks a branch by the first word; the branch checks argument
 * count and ranges before it stores anything a caller will see. The first bad line ends the parse,
 * and the commands read before it are dropped. ParseValue gives an expected value its JSON type,
 * and that type later decides which rule CompareValues applies. No state is kept between calls.
 */
#include "qa_script.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/base/clock.h"

namespace {

// The whole string must be a number: strtod stops at the first character it can't use, so "12x"
// leaves `end` on the 'x' and fails. The finite check turns away "nan", "inf" and overflowing
// input such as "1e999". `out` may have been written even when the result is false.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// "1.5s" → 1.5
bool ParseSeconds(const std::string& s, double& out) {
  // The size check rejects a lone "s", which has no number before its unit.
  if (s.size() < 2 || s.back() != 's') return false;
  return ParseNumber(s.substr(0, s.size() - 1), out) && out >= 0;
}

// A quoted value reads as a JSON string (so "a\nb" holds a line break), and a value in [ ] or { } as JSON;
// either falls back to its plain text when it is not valid JSON.
nlohmann::json ParseValue(const std::string& s) {
  // Order matters: the bare words and numbers are tried before JSON, and quotes keep a value text.
  // So 5 becomes a number, while "5" in quotes fails ParseNumber at its first character and stays
  // a string.
  if (s == "null") return nullptr;
  if (s == "true") return true;
  if (s == "false") return false;
  double d;
  if (ParseNumber(s, d)) return d;
  const bool quoted = s.size() >= 2 && s.front() == '"' && s.back() == '"';
  if (quoted || s.front() == '[' || s.front() == '{') {
    // With exceptions turned off, bad JSON comes back as a discarded value that can be tested, so
    // a script's typo doesn't throw.
    nlohmann::json parsed = nlohmann::json::parse(s, nullptr, false);
    if (!parsed.is_discarded()) return parsed;
  }
  // Reached for quoted text with a bad escape: "a\q" is not valid JSON, so it yields a\q with just
  // the outer quotes removed.
  if (quoted) return s.substr(1, s.size() - 2);
  return s;
}

bool ValidClock(const std::string& s) {
  int y, mo, d, h, mi, se;
  char tail;
  // Exactly 6 conversions means nothing followed the seconds, since a further character would fill
  // `tail` and make 7. "2024-1-02T03:04:005" has 19 characters but reads its seconds as 00 and
  // leaves a 5, so it is refused. Second 60 is let through for leap seconds.
  return s.size() == 19 && std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &tail) == 6 &&
         y >= sluice::Clock::kFirstYear && y <= sluice::Clock::kLastYear && mo >= 1 && mo <= 12 && d >= 1 &&
         d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && se >= 0 && se < 61;
}

// The ranges numbers in a script may take: anything larger is a typo, and would not fit the game's integers.
constexpr double kMaxCoordinate = 1e6;    // reference pixels or world units
constexpr double kMaxWaitFrames = 1e7;    // about 46 hours at 60 frames a second
constexpr double kMaxWaitSeconds = 1e6;   // about 11 days
constexpr double kMaxClockAdvance = 1e9;  // about 31 years
// Shared by the level, stage and mini-game commands.
constexpr double kMaxLevelNumber = 1e6;

// Writes a limit for an error message. Fixed notation with no decimals gives 10000000 where the
// default would print 1e+07, and the classic locale keeps digit grouping out.
std::string Upto(double limit) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::fixed << std::setprecision(0) << limit;
  return text.str();
}

// The line without its comment: a '#' starts one unless it stands inside a quoted string ("#1", "a\"#").
std::string WithoutComment(const std::string& raw) {
  bool quoted = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    // Skips the escaped character as well, so \" inside a string does not end it. A backslash
    // outside quotes has no effect.
    if (quoted && raw[i] == '\\') ++i;
    else if (raw[i] == '"') quoted = !quoted;
    else if (raw[i] == '#' && !quoted) return raw.substr(0, i);
  }
  return raw;
}

// What follows the first `words` words of a line, as written (inner spaces kept), without its edges' spaces.
std::string AfterWords(const std::string& line, size_t words) {
  // Each round skips spaces and then one word, leaving `at` just past that word. For the line
  // expect a == "x  y" and 3 words, the result is "x  y" with both inner spaces, which splitting
  // into words would have lost.
  size_t at = 0;
  for (size_t n = 0; n < words; ++n) {
    at = line.find_first_not_of(" \t\n\v\f\r", at);
    at = at == std::string::npos ? line.size() : line.find_first_of(" \t\n\v\f\r", at);
    // The line ended together with this word, so nothing follows it.
    if (at == std::string::npos) return {};
  }
  const size_t begin = line.find_first_not_of(" \t\n\v\f\r", at);
  if (begin == std::string::npos) return {};
  return line.substr(begin, line.find_last_not_of(" \t\n\v\f\r") + 1 - begin);
}

}  // namespace

std::optional<std::vector<QaCommand>> ParseQaScript(const std::string& source, std::string* error) {
  std::vector<QaCommand> commands;
  std::istringstream in(source);
  std::string raw;
  int lineNo = 0;
  // Returns nullopt so that a branch can fail in a single return statement. It captures by
  // reference, so the message carries the current line number and the line as written, comment
  // included. `error` may be null.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why + ": " + raw;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = WithoutComment(raw);
    std::istringstream words(line);
    std::vector<std::string> w;
    // Splitting on whitespace also removes the '\r' of a file with Windows line ends. Quotes mean
    // nothing here, so an argument counted by needArgs can't contain spaces.
    for (std::string word; words >> word;) w.push_back(word);
    // Blank and comment-only lines make no command, but they have already been counted, so line
    // numbers match the file.
    if (w.empty()) continue;
    QaCommand c{};
    c.line = lineNo;
    const std::string& verb = w[0];
    auto needArgs = [&](size_t n) { return w.size() == n + 1; };
    // Writes to the command only once both numbers have passed. The range check comes before the
    // narrowing to float.
    auto readXY = [&](QaCommand::Kind kind) -> bool {
      double x, y;
      if (!needArgs(2) || !ParseNumber(w[1], x) || !ParseNumber(w[2], y) || std::fabs(x) > kMaxCoordinate ||
          std::fabs(y) > kMaxCoordinate)
        return false;
      c.kind = kind;
      c.x = static_cast<float>(x);
      c.y = static_cast<float>(y);
      return true;
    };
    if (verb == "wait") {
      if (!needArgs(1)) return fail("wait takes one argument");
      double v;
      // The unit decides the meaning: "5s" is five seconds and "5" is five frames. A time above
      // the limit, such as "2000000s", also fails the frame branch because of its trailing 's',
      // and so ends in the error.
      if (ParseSeconds(w[1], v) && v <= kMaxWaitSeconds) {
        c.kind = QaCommand::Kind::WaitSeconds;
        c.number = v;
      } else if (ParseNumber(w[1], v) && v >= 0 && v == std::floor(v) && v <= kMaxWaitFrames) {
        c.kind = QaCommand::Kind::WaitFrames;
        c.number = v;
      } else {
        return fail("wait takes a whole number of frames up to " + Upto(kMaxWaitFrames) +
                    " or seconds like 1.5s up to " + Upto(kMaxWaitSeconds) + "s");
      }
    } else if (verb == "wait-real") {
      double v;
      if (!needArgs(1) || !ParseSeconds(w[1], v) || v > kMaxWaitSeconds)
        return fail("wait-real takes seconds like 1.5s, up to " + Upto(kMaxWaitSeconds) + "s");
      c.kind = QaCommand::Kind::WaitReal;
      c.number = v;
    } else if (verb == "tap" || verb == "press" || verb == "move" || verb == "tapw" || verb == "pressw" ||
               verb == "movew") {
      using K = QaCommand::Kind;
      // The verbs ending in 'w' map to the World kinds; the coordinate limit is the same for both
      // sets.
      const K kind = verb == "tap" ? K::Tap : verb == "press" ? K::Press : verb == "move" ? K::Move
                     : verb == "tapw" ? K::TapWorld : verb == "pressw" ? K::PressWorld : K::MoveWorld;
      if (!readXY(kind))
        return fail(verb + " takes two numbers from -" + Upto(kMaxCoordinate) + " to " + Upto(kMaxCoordinate));
    } else if (verb == "release") {
      if (!needArgs(0)) return fail("release takes no argument");
      c.kind = QaCommand::Kind::Release;
    } else if (verb == "key") {
      if (!needArgs(1) || (w[1] != "back" && w[1] != "f2" && w[1] != "f3" && w[1] != "f12"))
        return fail("the keys are 'back', 'f2', 'f3' and 'f12'");
      c.kind = w[1] == "back" ? QaCommand::Kind::KeyBack
               : w[1] == "f2" ? QaCommand::Kind::KeyF2
               : w[1] == "f3" ? QaCommand::Kind::KeyF3
                              : QaCommand::Kind::KeyF12;
    } else if (verb == "click" || verb == "dump" || verb == "screenshot") {
      if (!needArgs(1)) return fail(verb + " takes one argument");
      c.kind = verb == "click" ? QaCommand::Kind::Click : verb == "dump" ? QaCommand::Kind::Dump : QaCommand::Kind::Screenshot;
      c.text = w[1];
    } else if (verb == "expect") {
      // A minimum and not an exact count, because the value may contain spaces and so span several
      // words.
      if (w.size() < 4) return fail("expect takes PATH OP VALUE");
      static const char* const ops[] = {"==", "!=", "<", "<=", ">", ">="};
      // CompareValues treats an operator it doesn't recognise as ">=", so a wrong one has to be
      // stopped here.
      if (std::find(std::begin(ops), std::end(ops), w[2]) == std::end(ops)) return fail("unknown operator " + w[2]);
      c.kind = QaCommand::Kind::Expect;
      c.text = w[1];
      c.op = w[2];
      // Taken from `line`, where the comment is already gone, and not from `w`, so spaces inside
      // the value survive.
      c.value = ParseValue(AfterWords(line, 3));
    } else if (verb == "set-clock") {
      if (!needArgs(1) || !ValidClock(w[1]))
        return fail("set-clock takes YYYY-MM-DDTHH:MM:SS from year " + std::to_string(sluice::Clock::kFirstYear) +
                    " to " + std::to_string(sluice::Clock::kLastYear));
      c.kind = QaCommand::Kind::SetClock;
      c.text = w[1];
    } else if (verb == "advance-clock") {
      double v;
      if (!needArgs(1) || !ParseSeconds(w[1], v) || v > kMaxClockAdvance)
        return fail("advance-clock takes seconds like 3600s, up to " + Upto(kMaxClockAdvance) + "s");
      c.kind = QaCommand::Kind::AdvanceClock;
      c.number = v;
    } else if (verb == "play-level" || verb == "edit-level") {
      double v;
      // Comparing with floor refuses fractions: 2.5 becomes 2 and differs. Level 0 is allowed.
      if (!needArgs(1) || !ParseNumber(w[1], v) || v < 0 || v != std::floor(v) || v > kMaxLevelNumber)
        return fail(verb + " takes a level number from 0 to " + Upto(kMaxLevelNumber));
      c.kind = verb == "play-level" ? QaCommand::Kind::PlayLevel : QaCommand::Kind::EditLevel;
      c.number = v;
    } else if (verb == "focus-lost" || verb == "focus-gained") {
      if (!needArgs(0)) return fail(verb + " takes no argument");
      c.kind = verb == "focus-lost" ? QaCommand::Kind::FocusLost : QaCommand::Kind::FocusGained;
    } else if (verb == "play-stage" || verb == "play-minigame") {
      double v;
      if (!needArgs(1) || !ParseNumber(w[1], v) || v < 0 || v != std::floor(v) || v > kMaxLevelNumber)
        return fail(verb + " takes a " + (verb == "play-stage" ? "stage" : "mini-game level") + " number from 0 to " +
                    Upto(kMaxLevelNumber));
      c.kind = verb == "play-stage" ? QaCommand::Kind::PlayStage : QaCommand::Kind::PlayMiniGame;
      c.number = v;
    } else if (verb == "add-gems") {
      double v;
      // Negative amounts are accepted, unlike in the other number commands. The limit of 1e9
      // either way fits a 32-bit integer.
      if (!needArgs(1) || !ParseNumber(w[1], v) || v != std::floor(v) || std::fabs(v) > 1e9)
        return fail("add-gems takes a whole number of gems from -1000000000 to 1000000000");
      c.kind = QaCommand::Kind::AddGems;
      c.number = v;
    } else {
      return fail("unknown command '" + verb + "'");
    }
    commands.push_back(c);
  }
  // A script with no commands gives an empty list, which is a success and differs from nullopt.
  return commands;
}

// The result points into `root`, so it is valid only while `root` lives unchanged. An empty path
// gives `root` itself. A key that holds JSON null gives a non-null pointer to that null, so
// callers can tell it from a missing key.
const nlohmann::json* WalkPath(const nlohmann::json& root, const std::string& path) {
  const nlohmann::json* node = &root;
  size_t i = 0;
  while (i < path.size()) {
    // Dots only separate steps, so the one left standing after a found key or a closing bracket is
    // passed over here.
    if (path[i] == '.') {
      ++i;
      continue;
    }
    if (path[i] == '[') {
      const size_t close = path.find(']', i);
      if (close == std::string::npos) return nullptr;
      const std::string inside = path.substr(i + 1, close - i - 1);
      i = close + 1;
      if (inside.size() >= 2 && inside.front() == '"' && inside.back() == '"') {  // ["key.with.dots"]
        const std::string key = inside.substr(1, inside.size() - 2);
        // The contains check has to come first: operator[] on a const object requires the key to
        // exist.
        if (!node->is_object() || !node->contains(key)) return nullptr;
        node = &(*node)[key];
        continue;
      }
      // Digits only; an index too large for any list (even for size_t) is simply not there.
      size_t k = 0;
      const char* last = inside.data() + inside.size();
      if (!node->is_array() || inside.empty() || inside.find_first_not_of("0123456789") != std::string::npos ||
          std::from_chars(inside.data(), last, k).ec != std::errc{} || k >= node->size())
        return nullptr;
      node = &(*node)[k];
      continue;
    }
    if (!node->is_object()) return nullptr;
    // Keys may hold dots themselves ("KeyFirstTimeUpdate1.1"): take the shortest run of segments that names one.
    size_t end = i;
    bool found = false;
    while (end < path.size() || !found) {
      // `end` rests on the delimiter that closed the last try, so the search resumes one past it.
      // For "KeyFirstTimeUpdate1.1" the first try is "KeyFirstTimeUpdate1"; if that key is absent,
      // the second try runs to the end of the path. When both "a" and "a.b" are keys, "a" wins,
      // and ["a.b"] reaches the other.
      end = path.find_first_of(".[", end + (end == i ? 0 : 1));
      if (end == std::string::npos) end = path.size();
      const std::string key = path.substr(i, end - i);
      if (node->contains(key)) {
        node = &(*node)[key];
        found = true;
        break;
      }
      // A bracket always starts a new step, so a key is never stretched across one.
      if (end >= path.size() || path[end] == '[') break;
    }
    if (!found) return nullptr;
    i = end;
  }
  return node;
}

// Numbers are compared as doubles, so a stored integer 5 equals a script's 5. The final return of
// each group stands for ">=".
bool CompareValues(const nlohmann::json& found, const std::string& op, const nlohmann::json& expected) {
  if (found.is_number() && expected.is_number()) {
    const double a = found.get<double>(), b = expected.get<double>();
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
  }
  // Booleans may be written as numbers in scripts (1 for true).
  if (found.is_boolean() && expected.is_number()) return CompareValues(found.get<bool>() ? 1 : 0, op, expected);
  // Lists and objects are compared here by their full contents. Values of different kinds are
  // unequal, so "!=" holds between a text and a number.
  if (op == "==") return found == expected;
  if (op == "!=") return found != expected;
  if (found.is_string() && expected.is_string()) {
    // Text is ordered character by character, not by numeric value: "10" comes before "9".
    const auto& a = found.get_ref<const std::string&>();
    const auto& b = expected.get_ref<const std::string&>();
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
  }
  // Lists, objects, nulls and mixed kinds have no order here, so the four ordering operators fail
  // on them.
  return false;
}
