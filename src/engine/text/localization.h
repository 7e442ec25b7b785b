// The player's language and the texts shown in it: one string table per language (content/Text/<code>.json,
// a flat object from a stable id to its text, or to its plural forms), chosen from the system's locale unless
// the player picked one. A text missing from a table falls back to the English table, then to the text the
// caller had. Labels re-read their texts when the language changes (Revision()).
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace sluice {

enum class PluralForm { One, Few, Many, Other };

const char* ToString(PluralForm form);

// The languages the game ships, in the order the settings button cycles through them.
std::span<const char* const> ShippedLanguages();
bool IsShippedLanguage(std::string_view code);

// The shipped language a locale names ("de_DE.UTF-8", "pt_BR", "de-AT", "pt-br"), or "" for none ("C", "POSIX",
// an unshipped language). Portuguese is shipped as Brazilian Portuguese, so every "pt" locale maps to "pt-BR".
std::string LanguageOfLocale(std::string_view locale);

// The language the system asks for: the first of LC_ALL, LC_MESSAGES and LANG that is set, or "" for none.
std::string SystemLanguage();

// The CLDR cardinal plural category of the whole number `n` in `language`.
PluralForm PluralOf(std::string_view language, int64_t n);

// The decimal separator of `language`'s numbers: ',' for most shipped languages, '.' for English.
char DecimalSeparator(std::string_view language);

// "{0}", "{1}" ... in `pattern` replaced by the arguments; an index with no argument stays as written.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

class Localization {
 public:
  // Reads the tables under `textDir` (one file per shipped language). A file that is missing or malformed,
  // or an entry that is neither a text nor a set of plural forms, is reported in the log and skipped.
  static void Load(const std::filesystem::path& textDir);
  // Switches to a shipped language (anything else picks English). Bumps Revision() when it changes.
  static void SetLanguage(std::string_view code);
  static const std::string& Language();
  static uint64_t Revision();

  // The text for `id` in the current language, else English, else `fallback`.
  static std::string Text(std::string_view id, std::string_view fallback = {});
  // The plural form of `id` for `n`, with "{0}" set to n; a plain text entry serves every count.
  static std::string Plural(std::string_view id, int64_t n, std::string_view fallback = {});
  // The English table's text for `id` ("" when it has none), whatever the current language.
  static std::string English(std::string_view id);
};

// The current language's text for `id` with its arguments filled in.
std::string Tr(std::string_view id, std::initializer_list<std::string_view> args = {});

}  // namespace sluice
