/*
 * Checks that a count, a locale name and a text id each lead to the right wording, first through
 * the free functions and then through Localization. Localization is reached through static calls,
 * so its tables and current language outlast a single test. The fixture therefore loads small
 * tables from a temporary folder, and puts English and the shipped tables back afterwards. The
 * last test reads the shipped JSON directly and compares each language with English, using
 * PluralOf to learn which forms a table needs.
 */
#include "engine/text/localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace sluice {
namespace {

struct PluralCase {
  const char* language;
  int64_t n;
  PluralForm form;
};

TEST(PluralRulesTest, EachLanguageChoosesItsCldrForm) {
  // The last two digits can overrule the last one: in Russian 21 and 101 take One, but 11 and 111
  // take Many. Polish keeps One for 1 itself, so 21 is Many there. In French, Spanish, Italian and
  // Portuguese a round million takes Many, while Spanish 1000001 is back to Other. The sign is
  // ignored: -1 counts as 1.
  const PluralCase cases[] = {
      {"en", 0, PluralForm::Other},    {"en", 1, PluralForm::One},     {"en", 2, PluralForm::Other},
      {"de", 1, PluralForm::One},      {"de", 11, PluralForm::Other},  {"tr", 1, PluralForm::One},
      {"tr", 5, PluralForm::Other},    {"id", 1, PluralForm::Other},   {"id", 0, PluralForm::Other},
      {"fr", 0, PluralForm::One},      {"fr", 1, PluralForm::One},     {"fr", 2, PluralForm::Other},
      {"fr", 1000000, PluralForm::Many}, {"pt-BR", 0, PluralForm::One}, {"pt-BR", 1, PluralForm::One},
      {"pt-BR", 2, PluralForm::Other}, {"pt-BR", 2000000, PluralForm::Many}, {"es", 0, PluralForm::Other},
      {"es", 1, PluralForm::One},      {"es", 1000000, PluralForm::Many}, {"es", 1000001, PluralForm::Other},
      {"it", 1, PluralForm::One},      {"it", 0, PluralForm::Other},   {"it", 3000000, PluralForm::Many},
      {"ru", 1, PluralForm::One},      {"ru", 21, PluralForm::One},    {"ru", 11, PluralForm::Many},
      {"ru", 2, PluralForm::Few},      {"ru", 24, PluralForm::Few},    {"ru", 12, PluralForm::Many},
      {"ru", 14, PluralForm::Many},    {"ru", 5, PluralForm::Many},    {"ru", 0, PluralForm::Many},
      {"ru", 111, PluralForm::Many},   {"ru", 101, PluralForm::One},   {"pl", 1, PluralForm::One},
      {"pl", 21, PluralForm::Many},    {"pl", 2, PluralForm::Few},     {"pl", 22, PluralForm::Few},
      {"pl", 12, PluralForm::Many},    {"pl", 5, PluralForm::Many},    {"pl", 0, PluralForm::Many},
      {"pl", 104, PluralForm::Few},    {"ru", -1, PluralForm::One},
  };
  // Comparing names makes a failure readable; the std::string on one side makes it compare
  // characters, not pointers.
  for (const PluralCase& c : cases)
    EXPECT_EQ(ToString(PluralOf(c.language, c.n)), std::string(ToString(c.form))) << c.language << " " << c.n;
}

TEST(LocaleTest, LocaleNamesMapToShippedLanguages) {
  // Encoding and @modifier are dropped, case is ignored, and '-' works like '_'. A region without
  // its own table goes to the language that is shipped, so pt_PT gives pt-BR. An empty result
  // means no shipped language matched.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"de_AT", "de"},     {"de", "de"},         {"pt_BR", "pt-BR"},   {"pt_PT.UTF-8", "pt-BR"},
      {"pt-br", "pt-BR"},    {"fr_CA.UTF-8@euro", "fr"}, {"ru_RU.KOI8-R", "ru"}, {"tr_TR", "tr"}, {"pl_PL.UTF-8", "pl"},
      {"id_ID", "id"},       {"es-419", "es"},   {"it_IT@euro", "it"},  {"en_GB.UTF-8", "en"}, {"C", ""},
      {"C.UTF-8", ""},       {"POSIX", ""},      {"", ""},              {"ja_JP.UTF-8", ""},  {"EN_us", "en"},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
}

TEST(LocaleTest, TheFirstSetVariableOfLcAllLcMessagesAndLangWins) {
  // Null stands for an unset variable and "" for one set to nothing; both are passed over, so the
  // fourth case reaches LANG. "C" is a real value and ends the search, even with German in LANG.
  struct Case {
    const char *all, *messages, *lang, *expected;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, "fr_FR", "de_DE.UTF-8", "fr"},
      {"pl_PL", "fr_FR", "de_DE.UTF-8", "pl"},
      {"", "", "ru_RU", "ru"},
      {"C", nullptr, "de_DE.UTF-8", ""},  // LC_ALL=C asks for no language: English
      {nullptr, nullptr, nullptr, ""},
  };
  // setenv needs a real string, so null has to go through unsetenv; the 1 overwrites what the
  // previous case left.
  auto put = [](const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  };
  for (const Case& c : cases) {
    put("LC_ALL", c.all);
    put("LC_MESSAGES", c.messages);
    put("LANG", c.lang);
    EXPECT_EQ(SystemLanguage(), c.expected) << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
                                            << (c.lang ? c.lang : "-");
  }
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

TEST(FormatTextTest, FillsNumberedArgumentsAndLeavesTheRest) {
  EXPECT_EQ(FormatText("Level {0}/{1}", {"3", "48"}), "Level 3/48");
  EXPECT_EQ(FormatText("{1} before {0}", {"a", "b"}), "b before a");
  // With one argument, index 2 has nothing to fill it, so the placeholder stays visible in the
  // result.
  EXPECT_EQ(FormatText("{0} and {2}", {"x"}), "x and {2}");
  EXPECT_EQ(FormatText("{x} {} {", {"x"}), "{x} {} {");
}

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("sluice_text_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    Write("en", R"({"hello": "Hello", "only.en": "Only English", "gems": {"one": "{0} gem", "other": "{0} gems"},
                   "flat": "{0} things"})");
    // "only.en" and "flat" are left out to force the fallback to English. "bad" and "badForm" have
    // no English entry, so the caller's text is all that remains for them.
    Write("ru", R"({"hello": "Привет", "gems": {"one": "{0} кристалл", "few": "{0} кристалла", "many": "{0} кристаллов",
                   "other": "{0} кристалла"}, "bad": 5, "badForm": {"zero": "x", "other": "y"}})");
    Write("de", "not json");
    Localization::Load(dir_);
  }
  void TearDown() override {
    Localization::SetLanguage("en");
    std::filesystem::remove_all(dir_);
    Localization::Load(std::filesystem::path(SLUICE_CONTENT_DIR) / "Text");
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before Load reads it.
  void Write(const char* language, const char* json) { std::ofstream(dir_ / (std::string(language) + ".json")) << json; }
  std::filesystem::path dir_;
};

TEST_F(LocalizationTest, MissingTextsFallBackToEnglishThenToTheCallersText) {
  Localization::SetLanguage("ru");
  EXPECT_EQ(Localization::Text("hello"), "Привет");
  EXPECT_EQ(Localization::Text("only.en"), "Only English");
  EXPECT_EQ(Localization::Text("nowhere", "As written"), "As written");
  EXPECT_EQ(Localization::Text("bad", "skipped"), "skipped");
  EXPECT_EQ(Localization::Text("badForm", "skipped"), "skipped");
  // A malformed table reads as empty: its language shows English.
  Localization::SetLanguage("de");
  EXPECT_EQ(Localization::Text("hello"), "Hello");
  // Not shipped: English.
  Localization::SetLanguage("xx");
  EXPECT_EQ(Localization::Language(), "en");
}

TEST_F(LocalizationTest, PluralsPickTheLanguagesFormAndAPlainTextServesEveryCount) {
  const std::tuple<const char*, int64_t, const char*> cases[] = {
      {"en", 1, "1 gem"},          {"en", 5, "5 gems"},         {"ru", 1, "1 кристалл"}, {"ru", 3, "3 кристалла"},
      {"ru", 5, "5 кристаллов"},  {"ru", 21, "21 кристалл"},   {"id", 2, "2 gems"},     {"pl", 5, "5 gems"},
  };
  // No tables are written for id and pl, so both show the English entry. Polish 5 would be Many, a
  // form English lacks, and the result is still "5 gems".
  for (const auto& [language, n, expected] : cases) {
    Localization::SetLanguage(language);
    EXPECT_EQ(Localization::Plural("gems", n), expected) << language << " " << n;
  }
  EXPECT_EQ(Localization::Plural("flat", 2), "2 things");
  // The caller's own text gets its count filled in just like a table's text.
  EXPECT_EQ(Localization::Plural("none", 2, "{0} of them"), "2 of them");
}

TEST_F(LocalizationTest, ChangingTheLanguageBumpsTheRevisionOnce) {
  // Fixing the language first makes the switch to Russian a real change. The count is compared
  // with its earlier value because other tests in the process move it too.
  Localization::SetLanguage("en");
  const uint64_t before = Localization::Revision();
  Localization::SetLanguage("ru");
  EXPECT_EQ(Localization::Revision(), before + 1);
  Localization::SetLanguage("ru");
  EXPECT_EQ(Localization::Revision(), before + 1);
}

// The shipped tables: every language has every English id, the same kind of entry, the same arguments, and
// plural forms its rule can choose.
TEST(ShippedTablesTest, EveryLanguageTranslatesEveryTextWithTheSameArguments) {
  const std::filesystem::path dir = std::filesystem::path(SLUICE_CONTENT_DIR) / "Text";
  auto read = [&](const char* language) {
    std::ifstream in(dir / (std::string(language) + ".json"));
    return nlohmann::json::parse(in);
  };
  // Collects the placeholders as a set, so a translation may reorder or repeat them: "{1} of {0}"
  // matches "{0} of {1}".
  auto arguments = [](const std::string& s) {
    std::set<std::string> found;
    for (size_t at = s.find('{'); at != std::string::npos; at = s.find('{', at + 1))
      if (size_t end = s.find('}', at); end != std::string::npos) found.insert(s.substr(at, end - at + 1));
    return found;
  };
  const nlohmann::json en = read("en");
  for (const char* language : ShippedLanguages()) {
    const nlohmann::json table = read(language);
    // Equal sizes, together with the check below that each English id is present, rule out extra
    // ids.
    EXPECT_EQ(table.size(), en.size()) << language;
    for (auto& [id, english] : en.items()) {
      ASSERT_TRUE(table.contains(id)) << language << " lacks " << id;
      const nlohmann::json& text = table[id];
      // This must stop the test on a mismatch, because the code below reads both entries as the
      // same kind.
      ASSERT_EQ(text.is_object(), english.is_object()) << language << " " << id;
      const std::string englishOther = english.is_object() ? english["other"].get<std::string>() : english.get<std::string>();
      if (text.is_object()) {
        ASSERT_TRUE(text.contains("other")) << language << " " << id;
        // The counts reach the rarer forms: in Russian 1 gives One, 2 Few and 5 Many, while French
        // needs 1000000 for Many.
        for (int64_t n : {0, 1, 2, 3, 5, 11, 21, 22, 25, 1000000}) {
          const char* form = ToString(PluralOf(language, n));
          EXPECT_TRUE(text.contains(form)) << language << " " << id << " lacks the form " << form;
        }
        // Each form is held to the English "other", so a singular written as "a gem" without its
        // {0} fails.
        for (auto& [form, value] : text.items())
          EXPECT_EQ(arguments(value.get<std::string>()), arguments(englishOther)) << language << " " << id << " " << form;
      } else {
        EXPECT_EQ(arguments(text.get<std::string>()), arguments(englishOther)) << language << " " << id;
      }
    }
  }
}

}  // namespace
}  // namespace sluice
