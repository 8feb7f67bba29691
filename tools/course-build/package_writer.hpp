#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace coursebuild {

// Writes a package into a staging folder beside its final place and swaps it in only when it
// is complete, so that a failed build never leaves a half package where a good one was.
// Without `commit` the staging folder is removed again.
class PackageWriter {
 public:
  explicit PackageWriter(std::filesystem::path final_folder);
  ~PackageWriter();
  PackageWriter(const PackageWriter&) = delete;
  PackageWriter& operator=(const PackageWriter&) = delete;

  // `movie_path` is package-relative without the extension.
  void write_movie(const std::string& movie_path, const nlohmann::json& document);
  void write_text(const std::string& path, const std::string& text);
  void copy_file(const std::filesystem::path& source, const std::string& path);

  const std::filesystem::path& staging() const { return staging_; }

  // Puts the finished package in place of the old one, whose files are then removed.
  void commit();

 private:
  std::filesystem::path prepare(const std::string& path);

  std::filesystem::path final_;
  std::filesystem::path staging_;
  bool committed_ = false;
};

}  // namespace coursebuild
