// Colour text reads the same in templates (FieldReader) and in the animation kits' files (json_fields).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/json_fields.h"
#include "engine/base/hex_color.h"
#include "engine/base/log.h"
#include "engine/scene/field_reader.h"

namespace {

TEST(HexColor, TemplatesAndAnimationFilesReadColourTextAlike) {
  struct Case {
    const char* text;
    std::optional<sluice::Color> colour;  // nothing: refused
  };
  // The expected channels are byte / 255.0f and are compared exactly, so 0x80 must come out as the
  // same float as 128 / 255.0f. Six digits imply an alpha of 1.
  const Case cases[] = {
      {"#FF8000", sluice::Color{1, 128 / 255.0f, 0, 1}},
      {"#ff800040", sluice::Color{1, 128 / 255.0f, 0, 64 / 255.0f}},
      {"#aBcDeF", sluice::Color{0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 1}},
      {"#000000", sluice::Color{0, 0, 0, 1}},
      {"#FF80", std::nullopt},
      {"#FF8000F", std::nullopt},
      {"FF8000", std::nullopt},
      {"#FF80G0", std::nullopt},
      {"#FF8000 ", std::nullopt},
      {"", std::nullopt},
  };
  // The refused rows make the field reader complain, which is expected here and would only clutter
  // the output.
  sluice::SetLogQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(sluice::ParseHexColor(c.text), c.colour);

    // No row produces this colour, so finding it after a refusal shows that the field was left
    // untouched.
    const sluice::Color unset{0.25f, 0.25f, 0.25f, 0.25f};
    sluice::Color fromTemplate = unset;
    std::vector<std::function<void()>> deferred;
    const nlohmann::json fields = {{"color", c.text}};
    sluice::FieldReader reader(fields, nullptr, "Test", &deferred);
    reader.Field("color", fromTemplate);
    EXPECT_EQ(fromTemplate, c.colour.value_or(unset));
    EXPECT_EQ(reader.badCount(), c.colour ? 0 : 1);

    if (c.colour) {
      EXPECT_EQ(sluice::json_fields::ParseColor(c.text, "fill"), *c.colour);
    } else {
      // The same bad text that the template reader counts and skips is an exception here.
      EXPECT_THROW(sluice::json_fields::ParseColor(c.text, "fill"), sluice::json_fields::ContentError);
    }
  }
}

}  // namespace
