/*
 * Finds texts by id in one JSON table per shipped language, falling back to English and then to
 * what the caller supplies. The tables, the chosen language and a revision number live in one
 * shared state, which the first lookup fills if Load has not run. Plural picks a form with
 * PluralOf, and FormatText puts the arguments into the numbered slots. The revision rises on each
 * load and each real language change, so a holder of old text can tell that it is stale.
 */
#include "engine/text/localization.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/scene/content_dir.h"

namespace sluice {
namespace {

constexpr std::array<const char*, 10> kLanguages{"en", "es", "pt-BR", "fr", "de", "it", "ru", "tr", "pl", "id"};

struct Entry {
  std::string text;                           // a plain text, or the "other" form
  std::map<PluralForm, std::string> forms;  // empty for a plain text
};

using Table = std::unordered_map<std::string, Entry>;

struct State {
  bool loaded = false;
  std::unordered_map<std::string, Table> tables;
  std::string language = "en";
  uint64_t revision = 1;
};

State& Current() {
  static State state;
  return state;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes,
  // hence the unsigned cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Leaves `form` untouched when the name matches none of the four.
bool ParseForm(std::string_view name, PluralForm& form) {
  for (PluralForm f : {PluralForm::One, PluralForm::Few, PluralForm::Many, PluralForm::Other})
    if (name == ToString(f)) {
      form = f;
      return true;
    }
  return false;
}

// Problems are logged, not thrown: a missing or malformed file gives an empty table, and a bad
// entry is left out while the rest are kept.
Table ReadTable(const std::filesystem::path& file) {
  Table table;
  std::ifstream in(file);
  if (!in) {
    LogWarning("text table " + file.string() + " is missing; its language shows English");
    return table;
  }
  // With exceptions turned off, a syntax error gives a discarded value, which the object test
  // below rejects.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object()) {
    LogWarning("text table " + file.string() + " is not a JSON object; skipped");
    return table;
  }
  for (auto& [id, value] : json.items()) {
    Entry entry;
    if (value.is_string()) {
      entry.text = value.get<std::string>();
    } else if (value.is_object() && value.contains("other") && value["other"].is_string()) {
      bool good = true;
      for (auto& [name, form] : value.items()) {
        PluralForm f;
        if (!ParseForm(name, f) || !form.is_string()) {
          good = false;
          break;
        }
        entry.forms[f] = form.get<std::string>();
      }
      if (!good) {
        LogWarning("text " + id + " in " + file.string() + " has a form that is not one/few/many/other; skipped");
        continue;
      }
      // The "other" form doubles as the plain text, so Text works on plural ids and Plural has
      // something to fall back on. The check above made sure that it exists.
      entry.text = entry.forms[PluralForm::Other];
    } else {
      LogWarning("text " + id + " in " + file.string() + " is neither a text nor plural forms with \"other\"; skipped");
      continue;
    }
    table.emplace(id, std::move(entry));
  }
  return table;
}

// The returned pointer goes into the shared tables and lasts only until the next Load clears them.
const Entry* Find(std::string_view id) {
  State& s = Current();
  // Code that runs without the program's start (tools, tests) reads the tables of the default content.
  if (!s.loaded) {
    std::string error;
    if (auto dir = FindContentDir({}, &error)) Localization::Load(*dir / "Text");
    else LogWarning("text tables: " + error);
    // Set even when no content folder was found, so the search and its warning happen once and not
    // at each lookup.
    s.loaded = true;
  }
  // The chosen language goes first, then English; an id absent from a translation therefore still
  // shows the English text.
  for (const std::string& language : {s.language, std::string("en")}) {
    auto table = s.tables.find(language);
    if (table == s.tables.end()) continue;
    if (auto it = table->second.find(std::string(id)); it != table->second.end()) return &it->second;
  }
  return nullptr;
}

// Whether a count of millions takes the "many" form (the Romance languages' "de" construction).
bool Millions(uint64_t i) { return i != 0 && i % 1000000 == 0; }

}  // namespace

const char* ToString(PluralForm form) {
  switch (form) {
    case PluralForm::One: return "one";
    case PluralForm::Few: return "few";
    case PluralForm::Many: return "many";
    case PluralForm::Other: return "other";
  }
  return "other";
}

std::span<const char* const> ShippedLanguages() { return kLanguages; }

bool IsShippedLanguage(std::string_view code) {
  return std::any_of(kLanguages.begin(), kLanguages.end(), [&](const char* l) { return code == l; });
}

// "de_AT.UTF-8" is cut to "de_AT", then to "de". An empty result means that the locale names no
// shipped language, as with "C" or "ja_JP".
std::string LanguageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or a BCP 47 tag with '-'.
  const size_t end = locale.find_first_of(".@");
  std::string_view name = locale.substr(0, end);
  const size_t cut = name.find_first_of("_-");
  const std::string language = Lower(name.substr(0, cut));
  // Must come before the shipped test, since the list holds "pt-BR" but no bare "pt".
  if (language == "pt") return "pt-BR";
  if (language.empty() || language == "c" || language == "posix") return "";
  return IsShippedLanguage(language) ? language : "";
}

std::string SystemLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides, even if it maps to no language:
    // LC_ALL=C returns "" without a look at LANG.
    if (value && *value) return LanguageOfLocale(value);
  }
  return "";
}

PluralForm PluralOf(std::string_view language, int64_t n) {
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive value does
  // not fit the signed type. So -1 counts as 1.
  const uint64_t i = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const uint64_t mod10 = i % 10, mod100 = i % 100;
  if (language == "en" || language == "de" || language == "tr") return i == 1 ? PluralForm::One : PluralForm::Other;
  if (language == "es" || language == "it") {
    if (i == 1) return PluralForm::One;
    return Millions(i) ? PluralForm::Many : PluralForm::Other;
  }
  if (language == "fr" || language == "pt-BR") {
    // Zero takes the singular here, unlike in Spanish and Italian above.
    if (i <= 1) return PluralForm::One;
    return Millions(i) ? PluralForm::Many : PluralForm::Other;
  }
  if (language == "ru") {
    // 1 and 21 take One, 2 and 24 take Few, while 5, 11, 12 and 20 take Many.
    if (mod10 == 1 && mod100 != 11) return PluralForm::One;
    if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return PluralForm::Few;
    return PluralForm::Many;
  }
  if (language == "pl") {
    // Only 1 itself is singular: 21 takes Many here, where Russian gives One.
    if (i == 1) return PluralForm::One;
    if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return PluralForm::Few;
    return PluralForm::Many;
  }
  return PluralForm::Other;  // id, and any language without forms
}

char DecimalSeparator(std::string_view language) { return language == "en" ? '.' : ','; }

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const size_t close = pattern.find('}', i);
      // Accepts one or two characters between the braces, so "{0}" and "{12}" can be slots while
      // "{}" and "{123}" stay as written.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
        const std::string_view digits = pattern.substr(i + 1, close - i - 1);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
          const size_t index = static_cast<size_t>(std::atoi(std::string(digits).c_str()));
          // A slot without an argument is copied literally. With the arguments 3 and 5, "{0}/{1}
          // {2}" becomes "3/5 {2}".
          if (index < args.size()) {
            out += *(args.begin() + index);
            // The loop's own step then passes the closing brace. Inserted text goes straight to
            // `out`, so braces inside an argument are not expanded.
            i = close;
            continue;
          }
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

void Localization::Load(const std::filesystem::path& textDir) {
  State& s = Current();
  // Marks the state before the first lookup, so Find does not replace these tables with the
  // default content.
  s.loaded = true;
  s.tables.clear();
  for (const char* language : kLanguages) s.tables[language] = ReadTable(textDir / (std::string(language) + ".json"));
  ++s.revision;
}

void Localization::SetLanguage(std::string_view code) {
  State& s = Current();
  // An unshipped code selects English instead of being refused.
  const std::string next = IsShippedLanguage(code) ? std::string(code) : "en";
  if (next == s.language) return;
  s.language = next;
  ++s.revision;
}

const std::string& Localization::Language() { return Current().language; }
uint64_t Localization::Revision() { return Current().revision; }

std::string Localization::Text(std::string_view id, std::string_view fallback) {
  const Entry* entry = Find(id);
  return entry ? entry->text : std::string(fallback);
}

std::string Localization::Plural(std::string_view id, int64_t n, std::string_view fallback) {
  const std::string count = std::to_string(n);
  const Entry* entry = Find(id);
  if (!entry) return FormatText(fallback, {count});
  const PluralForm form = PluralOf(Current().language, n);
  // A form the entry lacks uses its text: an English entry with only "one" and "other" shows
  // "other" when Russian asks for Many.
  auto it = entry->forms.find(form);
  return FormatText(it != entry->forms.end() ? it->second : entry->text, {count});
}

// Ignores the chosen language and returns "" for an unknown id; for a plural entry this is the
// "other" form, with its slots unfilled.
std::string Localization::English(std::string_view id) {
  Find(id);  // loads the tables on first use
  const State& s = Current();
  auto table = s.tables.find("en");
  if (table == s.tables.end()) return "";
  auto it = table->second.find(std::string(id));
  return it == table->second.end() ? "" : it->second.text;
}

std::string Tr(std::string_view id, std::initializer_list<std::string_view> args) {
  // The id serves as its own fallback, so an unknown text shows up on screen as its id.
  return FormatText(Localization::Text(id, id), args);
}

}  // namespace sluice
