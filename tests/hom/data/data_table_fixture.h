// Data tables read from small scripts written into "infos/" of a fresh working folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace data_test {

class DataTableTest : public ::testing::Test {
 protected:
  DataTableTest() { std::filesystem::create_directories(dir_.File("infos")); }

  // Writes infos/<file> with the script.
  void Script(const std::string& file, const std::string& text) {
    dir_.Write("infos/" + file, text);
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
};

}  // namespace data_test
