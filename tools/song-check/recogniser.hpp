#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace songcheck {

// Debian's pocketsphinx with its US English model and its general language model (no grammar of
// the course's texts): it writes down whatever words it hears, as a listener who does not know
// the song would.
class Recogniser {
 public:
  explicit Recogniser(std::filesystem::path model = "/usr/share/pocketsphinx/model/en-us");

  // True when pocketsphinx_batch and the model are installed.
  bool available() const;

  // What is heard in each 16 kHz mono 16-bit WAV of `folder`, named 0.wav, 1.wav, ... up to
  // `count`: one utterance a file, each with its own cepstral mean (so that what is heard in one
  // does not depend on the files before it). Throws CourseError when the recogniser fails.
  std::vector<std::string> recognise(const std::filesystem::path& folder, std::size_t count) const;

 private:
  std::filesystem::path model_;
};

}  // namespace songcheck
