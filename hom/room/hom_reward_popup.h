// The reward announcement: a popup panel with a message, the item's name and large icon and
// an OK button, while the item flies from the icon into the inventory. Rewards that arrive
// while one is shown wait in a queue and follow one another as OK is pressed. Rewards that
// arrive while another popup is up (the level's "Well done!") wait for it to go: two modal
// panels at once would each hide half of the other.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "core/notify_event.h"

namespace ui {
class UIWidget;
}

namespace hom {

class HOMItemTransition;
class HOMRoom;
class ItemInfo;

class RewardPopup {
 public:
  static constexpr const char* kPanelFile = "ui/gain_item.ui";

  using ShowCallback = void (*)(HOMRoom* room, const ItemInfo* record,
                                HOMItemTransition* transition, uint32_t user);
  using CloseCallback = void (*)(HOMRoom* room, const ItemInfo* record, uint32_t user);

  struct QueuedReward {
    std::string itemName;
    std::string text;
    int32_t count = 1;
    HOMRoom* room = nullptr;
  };

  // Built on first use: registers the panel then.
  static RewardPopup& Instance();
  // The object when it has been built, else null (never builds it).
  static RewardPopup* Existing();
  // Drops the object; the next use builds it again (for tests).
  static void ResetInstance();

  RewardPopup();
  ~RewardPopup();
  RewardPopup(const RewardPopup&) = delete;
  RewardPopup& operator=(const RewardPopup&) = delete;

  // Shows the reward now when nothing is shown or queued, the panel is not up and no other
  // popup is up or about to open, else queues it (out, when given, becomes null). The
  // flight started for a shown reward goes to out.
  bool Add(const std::string& itemName, const std::string& text, int32_t count, HOMRoom* room,
           HOMItemTransition** out);
  bool Show(const std::string& itemName, const std::string& text, int32_t count, HOMRoom* room,
            HOMItemTransition** out, bool alreadyOpen);
  // The OK button: the next queued reward in the open popup, or closes it.
  void Next();
  // Gives every queued reward to the inventory at once and closes the popup.
  void GrantPending();
  // Once per frame: shows the first waiting reward when nothing is shown and no other popup
  // is up any more.
  void ShowWaiting();
  // A reward is shown or waits to be.
  bool HasRewards() const { return shown_ || !queue_.empty(); }
  // Another popup than the reward panel is shown, or asked to show this frame.
  bool OtherPopupUp() const;

  bool IsShown() const { return shown_; }
  const std::deque<std::unique_ptr<QueuedReward>>& GetQueue() const { return queue_; }
  ui::UIWidget* GetPanel() const { return panel_; }
  HOMItemTransition* GetTransition() const { return transition_; }
  HOMRoom* GetRoom() const { return room_; }
  const ItemInfo* GetRecord() const { return record_; }
  const std::string& GetDefaultText() const { return defaultText_; }

  // Fired when the last reward's OK closed the popup, or when every waiting reward was
  // dropped unshown: whatever waited for the rewards may come now.
  num::NotifyEvent<RewardPopup*> finished;

  ShowCallback onShow = nullptr;
  CloseCallback onClose = nullptr;
  uint32_t onShowData = 0;
  uint32_t onCloseData = 0;

 private:
  void ClosePanel();
  // Shows queued entries from the front until one shows; true when one did.
  bool ShowFromQueue(bool alreadyOpen);

  HOMRoom* room_ = nullptr;
  const ItemInfo* record_ = nullptr;
  HOMItemTransition* transition_ = nullptr;
  bool shown_ = false;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* messageWidget_ = nullptr;
  ui::UIWidget* nameWidget_ = nullptr;
  ui::UIWidget* iconWidget_ = nullptr;
  ui::UIWidget* okWidget_ = nullptr;
  Vec2 iconPos_{0.0f, 0.0f};
  std::string defaultText_;
  std::deque<std::unique_ptr<QueuedReward>> queue_;
};

}  // namespace hom
