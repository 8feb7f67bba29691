/*
 * Checks the rules for names: how a path in a movie becomes a package path, which package paths a
 * web page may request, and which web and mail addresses are accepted. Most tests are tables of
 * inputs with the expected answer, run through functions that work on the text alone.
 */
#include <gtest/gtest.h>

#include <optional>

#include "media/content_package.hpp"
#include "media/movie.hpp"
#include "media/package_rules.hpp"
#include "media/platform.hpp"

using media::ContentPackage;

TEST(Paths, RelativePathsResolveInsideThePackageOnly) {
  struct Case {
    std::string folder;
    std::string relative;
    std::optional<std::string> resolved;
  };
  const std::string unit7 = "contents/mainScenes/units/unit7/";
  // Empty and "." parts vanish and ".." removes the part before it, so
  // "sounds//./poster/../add-U.mp3" becomes "sounds/add-U.mp3". Climbing may reach the root but
  // not pass it, even for a moment: from "a/b/", "../../c" is "c", while one more ".." gives
  // nothing. "a/../../b" fails although it ends in a name. Strings with a NUL are given a length,
  // since a plain literal would end at the NUL.
  const Case cases[] = {
      {"", "intro", "intro"},
      {"", "song/song1", "song/song1"},
      {unit7, "sounds/poster/word3.mp3", "contents/mainScenes/units/unit7/sounds/poster/word3.mp3"},
      {"contents/mainScenes/units/unit8/", "sounds/poster/word3.mp3",
       "contents/mainScenes/units/unit8/sounds/poster/word3.mp3"},
      {unit7, "./sounds/add-U.mp3", "contents/mainScenes/units/unit7/sounds/add-U.mp3"},
      {unit7, "../unit8/poster", "contents/mainScenes/units/unit8/poster"},
      {unit7, "sounds//./poster/../add-U.mp3", "contents/mainScenes/units/unit7/sounds/add-U.mp3"},
      {"a/b/", "../../c", "c"},
      {"a/b", "c", "a/b/c"},
      // Nothing outside the package, and nothing that names no file.
      {"a/b/", "../../../c", std::nullopt},
      {"", "../etc/passwd", std::nullopt},
      {"", "a/../../b", std::nullopt},
      {unit7, "/etc/passwd", std::nullopt},
      {"/abs/", "x", std::nullopt},
      {"", "", std::nullopt},
      {"", ".", std::nullopt},
      {"a/", "..", std::nullopt},
      {"", "sounds\\add-U.mp3", std::nullopt},
      {"", std::string("a\0b", 3), std::nullopt},
      // An address is never a package file, even one whose slashes would fold into one.
      {"pics/", "http://example.org/secret.svg", std::nullopt},
      {"", "file:///etc/passwd", std::nullopt},
      {"", "word:1.mp3", "word:1.mp3"},
      {std::string("a\0/", 3), "b", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ContentPackage::resolve(c.folder, c.relative), c.resolved)
        << "folder '" << c.folder << "' path '" << c.relative << "'";
}

TEST(Paths, OnlyResolvedPlainPathsMayBeRequestedFromTheWeb) {
  struct Case {
    std::string path;
    bool resolved;
    bool requestable;
  };
  // The two answers differ where a URL parser sees more than a name: a colon early on makes a
  // scheme, "?" and "#" end the path, and "%2e%2e" decodes to "..". Browsers also strip tabs and
  // newlines from a URL, so those names would ask for another file. In the table, a path that
  // isn't resolved isn't requestable either.
  const Case cases[] = {
      {"intro.movie", true, true},
      {"contents/mainScenes/units/unit7/sounds/poster/word3.mp3", true, true},
      {"pics/sun-1.svg", true, true},
      {"song/song 1.mp3", true, true},
      // Not in resolved form: nothing the page could fetch names a package file.
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"../etc/passwd", false, false},
      {"pics/../../x.svg", false, false},
      {"pics/./a.svg", false, false},
      {"/etc/passwd", false, false},
      {"//example.org/a.svg", false, false},
      {"pics//a.svg", false, false},
      {"pics/", false, false},
      {"pics\\a.svg", false, false},
      {std::string("pics/a\0.svg", 11), false, false},
      // Resolved, but a URL would read it as something else than that one file.
      {"https:example.org/a.svg", true, false},
      {"javascript:alert(1)", true, false},
      {"c:/a.svg", true, false},
      {"pics/a.svg?v=2", true, false},
      {"pics/a.svg#frame", true, false},
      {"pics/%2e%2e/%2e%2e/a.svg", true, false},
      {"%2f/a.svg", true, false},
      {"pics/a\n.svg", true, false},
      {"pics/a\t.svg", true, false},
      {"pics/a\x7f.svg", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(media::is_resolved_package_path(c.path), c.resolved) << "'" << c.path << "'";
    EXPECT_EQ(media::is_web_requestable_path(c.path), c.requestable) << "'" << c.path << "'";
  }
}

TEST(Paths, PackageFilesAndMovieFiles) {
  ContentPackage package("/pkg");
  // movie_file() adds the extension, while file() takes a name that already has one.
  EXPECT_EQ(package.movie_file("contents/mainScenes/units/unit7/poster"),
            std::filesystem::path("/pkg/contents/mainScenes/units/unit7/poster.movie"));
  EXPECT_EQ(package.file("contents/mainScenes/units/unit7/sounds/poster/word3.mp3"),
            std::filesystem::path("/pkg/contents/mainScenes/units/unit7/sounds/poster/word3.mp3"));
}

TEST(Paths, AMoviesFolderIsWhereItsPathEnds) {
  struct Case {
    std::string path, folder;
  };
  const Case cases[] = {{"intro", ""}, {"song/song1", "song/"}, {"contents/mainScenes/review/review1", "contents/mainScenes/review/"}};
  for (const auto& c : cases) {
    media::Movie m;
    m.path = c.path;
    // The slash stays on, so a file name can be appended directly: "song/song1" gives "song/". A
    // movie at the root gives an empty folder, which resolve() accepts as the root.
    EXPECT_EQ(m.folder(), c.folder) << c.path;
  }
}

TEST(Addresses, OnlyPlainWebAddressesPass) {
  struct Case {
    std::string url;
    bool ok;
  };
  // The scheme must be http or https in either case, followed by a host that isn't empty and
  // doesn't start with "-". A port needs digits after its colon, and user names, spaces and
  // control characters are refused.
  const Case cases[] = {
      {"https://example.org/english-course", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=c#d", true},
      {"http://localhost:8080/x", true},
      {"ftp://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://-oProxyCommand=x", false},
      {"https://exa mple.org", false},
      {"https://example.org/\nline", false},
      {"https://example.org/\x7f", false},
      {"https://user@example.org", false},
      {"https://example.org:", false},
      {"https://example.org:80a", false},
      {"--help", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(media::is_web_address(c.url), c.ok) << c.url;
}

TEST(Addresses, OnlyBareMailAddressesPass) {
  struct Case {
    std::string address;
    bool ok;
  };
  // Accepted addresses have one "@", something before it, and a domain with a dot but no empty
  // part. Characters that would add fields or recipients to a mailto link, such as "?", "&" and
  // ",", are refused, as are "%" and a leading "-".
  const Case cases[] = {
      {"sales@example.org", true},
      {"first.last+course@mail.example.co.uk", true},
      {"sales@localhost", false},
      {"@example.org", false},
      {"sales@", false},
      {"sales@@example.org", false},
      {"a@b@example.org", false},
      {"sales@example..org", false},
      {"sales@.example.org", false},
      {"sales@example.org.", false},
      {"sales@example.org?subject=hi", false},
      {"sales@example.org&cc=x@y.z", false},
      {"mailto:sales@example.org", false},
      {"sales@example.org,other@example.org", false},
      {"sales@example.org;x", false},
      {"\"sales\"@example.org", false},
      {"<sales@example.org>", false},
      {"sales @example.org", false},
      {"sales@example.org\n", false},
      {"sales%0a@example.org", false},
      {"-sales@example.org", false},
      {"a/b@example.org", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(media::is_plain_mail_address(c.address), c.ok) << c.address;
}
