// Data tables read from small scripts written into "infos/" of a fresh working folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_rms.h"
#include "hom/core/hom_game_rms.h"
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

// Tables whose variants test keywords: a framework store holds the pending keywords.
class KeywordStoreTest : public DataTableTest {
 protected:
  ~KeywordStoreTest() override { GameRMS::SetInstance(nullptr); }

  // A framework store whose pending keywords are the given ones.
  void Keywords(const std::string& list) {
    GameRMS::SetInstance(nullptr);
    store_ = std::make_unique<hom::HOMGameRMS>();
    GameRMS::SetInstance(store_.get());
    if (!list.empty()) store_->SetKeywords(list, true, 1, false);
  }

  std::unique_ptr<hom::HOMGameRMS> store_;
};

}  // namespace data_test
