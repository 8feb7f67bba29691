/*
 * Runs pocketsphinx_batch once over a folder of numbered WAVs and reads back what it heard. A
 * control file lists the numbers, the program writes a hypothesis file, and each line of that is
 * put back in its place by its number. The control, hypothesis and log files all stay in the
 * folder, which the caller owns.
 */
#include "tools/song-check/recogniser.hpp"

#include <fstream>
#include <regex>

#include "tools/course-build/course_error.hpp"
#include "tools/course-build/process_runner.hpp"

namespace songcheck {

namespace fs = std::filesystem;

Recogniser::Recogniser(fs::path model) : model_(std::move(model)) {}

bool Recogniser::available() const {
  // Only whether the program started matters here; run without its inputs it may well exit with an
  // error.
  return fs::is_regular_file(model_ / "cmudict-en-us.dict") && fs::is_regular_file(model_ / "en-us.lm.bin") &&
         coursebuild::run_program({"pocketsphinx_batch", "-logfn", "/dev/null"}).started;
}

std::vector<std::string> Recogniser::recognise(const fs::path& folder, std::size_t count) const {
  const fs::path control = folder / "files.ctl";
  {
    // The inner block closes the stream, so the list is on disk before the program reads it.
    std::ofstream out(control);
    for (std::size_t i = 0; i < count; ++i) out << i << "\n";
  }
  const fs::path hyp = folder / "heard.hyp";
  const fs::path log = folder / "pocketsphinx.log";
  const auto result = coursebuild::run_program(
      {"pocketsphinx_batch", "-hmm", (model_ / "en-us").string(), "-dict", (model_ / "cmudict-en-us.dict").string(),
       "-lm", (model_ / "en-us.lm.bin").string(), "-ctl", control.string(), "-cepdir", folder.string(), "-cepext",
       ".wav", "-adcin", "yes", "-adchdr", "44", "-cmn", "batch", "-hyp", hyp.string(), "-logfn", log.string()});
  if (!result.ok()) throw coursebuild::CourseError("pocketsphinx_batch failed; its log is " + log.string());

  // Each line of the hypothesis file is "words heard (utterance-id score)".
  std::vector<std::string> heard(count);
  // "hello world (3 -2345)" gives the words "hello world" and the id 3; the score is matched but
  // not kept.
  static const std::regex line_form(R"(^(.*?)\s*\((\d+)\s+[-\d]+\)$)");
  std::ifstream in(hyp);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (!std::regex_match(line, m, line_form)) continue;
    const std::size_t id = std::stoul(m[2]);
    // An id outside the list is dropped rather than written past the end.
    if (id < count) heard[id] = m[1];
  }
  return heard;
}

}  // namespace songcheck
