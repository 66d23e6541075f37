// Random bytes as the data of a swap minigame: the first line is the row's parameter text,
// each further line the custom data of one item-list entry over a room of eight items.
// Every swap kind reads its options, builds its pieces (pans and weights, sprite suffixes,
// trigger wiring, labels), shuffles, and takes clicks, a drag frame, a hint and its end.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace swap_custom_data_fuzz {

namespace {

class FuzzItem : public hom::HOMItem {
 public:
  using hom::HOMItem::HOMItem;
  void Draw(const Vec2&, const Vec2&, float) override {}
};

constexpr int kItems = 8;
constexpr size_t kMaxLines = 24;

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size && lines.size() <= kMaxLines; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(data[i]);
    }
  }
  return lines;
}

template <typename Kind>
void Play(hom::HOMRoom& room, const hom::MinigameInfo& record, const hom::ItemListInfo& list) {
  auto game = std::make_unique<Kind>(&room);
  game->LoadData(&record);  // the options; the row names no list
  game->itemList = &list;
  game->BuildPieces();
  game->Shuffle();
  for (int i = 0; i < kItems; ++i) {
    hom::HOMMinigameClick click;
    click.item = room.FindItem("p" + std::to_string(i));
    game->OnClick(click);
    game->OnSecondaryClick(click);
  }
  game->Update(0.02f);
  game->Hint(0);
  game->IsWon();
  game->AutoSolve();
  for (int i = 0; i < 4 && game->Solving; ++i) game->Update(0.02f);
  game->End();
}

}  // namespace

VANTOR_FUZZ_TARGET(swap_custom_data_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    SetScreenMetrics(1024, 768);
    return true;
  }();
  (void)quiet;
  const std::vector<std::string> lines = Lines(data, size);
  hom::MinigameInfo record;
  record.Name = "fuzz";
  record.SetParameters(lines.front(), {});
  hom::ItemListInfo list;
  list.Name = "fuzz";
  for (size_t i = 1; i < lines.size(); ++i) {
    auto entry = std::make_unique<hom::ItemListEntry>();
    const std::string& text = lines[i];
    // An entry names one of the items, or a numbered series, by its first byte.
    const int pick = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    entry->Item = "p" + std::to_string(pick % kItems);
    if (pick % 11 == 0) {
      entry->Item = "p";
      entry->VariationC = pick % 5;
    }
    entry->CustomData = text.size() > 1 ? text.substr(1) : std::string();
    list.Entries.push_back(std::move(entry));
  }
  {
    hom::HOMRoom room;
    for (int i = 0; i < kItems; ++i) {
      auto* item = new FuzzItem(&room);
      item->Init("p" + std::to_string(i), "", 10 + i * 110, 100, 100, 100, 0, "");
      room.Items.AddToItemList(item);
    }
    for (int i = 1; i <= 4; ++i) {
      auto* item = new FuzzItem(&room);
      char name[16];
      std::snprintf(name, sizeof name, "p_%.3i", i);
      item->Init(name, "", 10 + i * 110, 300, 100, 100, 0, "");
      room.Items.AddToItemList(item);
    }
    Play<hom::HOMMinigamePictureSwap>(room, record, list);
    Play<hom::HOMMinigameInitSwap>(room, record, list);
    Play<hom::HOMMinigamePartSwap>(room, record, list);
    Play<hom::HOMMinigameGroupSwap>(room, record, list);
    Play<hom::HOMMinigameScaleSwap>(room, record, list);
    Play<hom::HOMMinigameScaleIndicatorSwap>(room, record, list);
    Play<hom::HOMMinigameSpriteSwap>(room, record, list);
    Play<hom::HOMMinigameTriggerSwap>(room, record, list);
  }
  return 0;
}

}  // namespace swap_custom_data_fuzz
