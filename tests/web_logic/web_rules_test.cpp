/*
 * Checks the small rules that turn a path, an HTTP status or a mail address into a decision or a
 * text. They keep no state, so each line of a table is one call with its expected answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "web/web_rules.hpp"

using media::FileKind;
using namespace media::web;

TEST(WebRules, TellsAnAssetsKindAndWhetherItIsAPictureThePlayerDraws) {
  struct Case {
    const char* path;
    FileKind kind;
    bool drawn;
  };
  // Letter case doesn't matter, and only the file name's own ending counts: "pics.svg/readme" is
  // not an SVG. What isn't known as a sound is taken for a picture, but may still be refused for
  // drawing, as the JPEG is.
  const std::vector<Case> cases = {
      {"unit1/sounds/word.mp3", FileKind::Sound, false}, {"a/WORD.MP3", FileKind::Sound, false},
      {"pics/sun.svg", FileKind::Picture, true},         {"pics/Sun.PNG", FileKind::Picture, true},
      {"pics/photo.jpg", FileKind::Picture, false},      {"pics.svg/readme", FileKind::Picture, false},
      {"noextension", FileKind::Picture, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asset_kind(c.path), c.kind) << c.path;
    // An empty refusal means the player draws it; a sound is refused too.
    EXPECT_EQ(picture_format_refusal(c.path).empty(), c.drawn) << c.path;
  }
  EXPECT_EQ(picture_format(std::string("x.Svg")), PictureFormat::Svg);
  EXPECT_EQ(picture_format(std::string("x.png")), PictureFormat::Png);
}

TEST(WebRules, SaysWhyAFetchedFileCantBeUsedInTheLogsWords) {
  // 404 and 410 read the same, as a missing file. Status 0 stands for no answer at all.
  EXPECT_EQ(media::unusable_file("intro.movie", http_refusal(404)), "intro.movie is missing");
  EXPECT_EQ(media::unusable_file("intro.movie", http_refusal(410)), "intro.movie is missing");
  EXPECT_EQ(http_refusal(403), "the server answered HTTP 403");
  EXPECT_EQ(http_refusal(0), "it can't be fetched (no answer from the server)");
}

TEST(WebRules, WritesAMailLinkOnlyForAPlainAddressWithNothingThatAddsAHeader) {
  struct Case {
    const char* address;
    std::optional<std::string> link;
  };
  // A plus sign is kept but escaped as %2B. Characters that could start a further mail field ("?",
  // "&", a line break) give no link at all rather than an escaped one.
  const std::vector<Case> cases = {
      {"sales@example.org", "mailto:sales@example.org"},
      {"first.last+course@example.org", "mailto:first.last%2Bcourse@example.org"},
      {"sales@example.org?subject=hi", std::nullopt},
      {"sales@example.org&cc=x@y.org", std::nullopt},
      {"a@b@example.org", std::nullopt},
      {"javascript:alert(1)@x.org", std::nullopt},
      {"sales@example.org\r\nBcc: x@y.org", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(mail_link(c.address), c.link) << c.address;
}
