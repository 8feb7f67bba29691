#pragma once

#include <filesystem>
#include <string>

// A complete package made for a test in a fresh temporary folder, from the small clean
// fixture: its one unit, review and song are copied to every place the layout names.
class PackageLayout {
 public:
  PackageLayout();
  ~PackageLayout();
  PackageLayout(const PackageLayout&) = delete;
  PackageLayout& operator=(const PackageLayout&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path file(const std::string& relative) const { return root_ / relative; }

 private:
  std::filesystem::path root_;
};
