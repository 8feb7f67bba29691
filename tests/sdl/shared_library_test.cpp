#include <gtest/gtest.h>

#include <string>

#include "media/sdl/mixer_library.hpp"
#include "media/sdl/shared_library.hpp"
#include "media/sdl/svg_library.hpp"
#include "media/sdl/ttf_library.hpp"

using media::sdl::SharedLibrary;

TEST(SharedLibrary, FindsWhatIsThereAndSaysWhatIsNot) {
  SharedLibrary maths("libm.so.6");
  ASSERT_TRUE(maths.ok()) << maths.why();
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(maths.find("cos", cosine));
  EXPECT_EQ(cosine(0.0), 1.0);

  int (*missing)(int) = nullptr;
  EXPECT_FALSE(maths.find("no_such_function_here", missing));
  EXPECT_EQ(missing, nullptr);
  EXPECT_NE(maths.why().find("it has no no_such_function_here"), std::string::npos) << maths.why();

  SharedLibrary absent("libno-such-library-here.so.7");
  EXPECT_FALSE(absent.ok());
  EXPECT_NE(absent.why().find("libno-such-library-here.so.7"), std::string::npos) << absent.why();
  EXPECT_FALSE(absent.find("cos", cosine)) << "nothing is found in a library that didn't open";
}

// The names in the tables are the libraries' own: a misspelt one would leave the course silent,
// without pictures or without text, with only a line in the log.
TEST(SharedLibrary, TheMixerLibrsvgAndSdlTtfOpenWithEveryFunctionTheProgramCalls) {
  std::string why;
  EXPECT_NE(media::sdl::MixerLibrary::get(&why), nullptr) << why;
  EXPECT_NE(media::sdl::SvgLibrary::get(&why), nullptr) << why;
  EXPECT_NE(media::sdl::TtfLibrary::get(&why), nullptr) << why;
}
