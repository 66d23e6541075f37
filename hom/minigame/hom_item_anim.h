// The item animation of a minigame (how its items appear, move, swap, change and leave) and
// the factory that makes one from a kind text "kind[parameter]". Each handled operation
// answers whether the animation took care of the request; when it did not, the minigame does
// the plain change itself. Kinds are registered by their own modules; an unknown kind makes
// none.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/math_vector.h"
#include "core/notify_event.h"

namespace hom {

class HOMItem;
class HOMMinigameBase;
struct HOMWaypoint;

class HOMMinigameItemAnim {
 public:
  explicit HOMMinigameItemAnim(HOMMinigameBase* minigame) : minigame(minigame) {}
  virtual ~HOMMinigameItemAnim() = default;
  HOMMinigameItemAnim(const HOMMinigameItemAnim&) = delete;
  HOMMinigameItemAnim& operator=(const HOMMinigameItemAnim&) = delete;

  // Called once after creation, when param is set.
  virtual void Start() = 0;
  // Called before the animation is deleted (not from the minigame's destructor).
  virtual void Stop() = 0;
  // While true the minigame reports itself busy.
  virtual bool IsBusy() = 0;
  virtual bool IsItemBusy(HOMItem* /*item*/, int32_t /*extra*/) { return false; }
  virtual void Update(float /*seconds*/) {}
  virtual void Draw(const Vec2& /*offset*/, float /*scale*/) {}
  virtual void DrawTop(const Vec2& /*offset*/, float /*scale*/) {}
  virtual void DrawOverlay(const Vec2& /*offset*/, float /*scale*/) {}
  virtual bool ShowItem(HOMItem* /*item*/, int32_t /*value*/, int32_t /*extra*/) { return false; }
  virtual bool HideItem(HOMItem* /*item*/, int32_t /*value*/, int32_t /*extra*/) { return false; }
  virtual bool RestoreItem(HOMItem* /*item*/, int32_t /*extra*/) { return false; }
  virtual bool TakeItem(HOMItem* /*item*/, int32_t /*extra*/) { return false; }
  // To (x, y), or to the waypoint when one is given.
  virtual bool MoveItem(HOMItem* /*item*/, float /*x*/, float /*y*/, HOMItem* /*partner*/,
                        HOMWaypoint* /*waypoint*/) {
    return false;
  }
  virtual bool OnItemCorrect(HOMItem* /*item*/, int32_t /*extra*/) { return false; }
  virtual bool OnItemWrong(HOMItem* /*item*/, int32_t /*extra*/) { return false; }
  // Puts both items at the given absolute positions at once.
  virtual bool SwapItems(HOMItem* itemA, HOMItem* itemB, bool flagA, bool flagB,
                         const Vec2* posA, const Vec2* posB, int32_t a7, int32_t a8);
  // Sets the item's custom data (the name its image is taken from).
  virtual bool SetItemImage(HOMItem* item, const std::string& image, int32_t a3, int32_t a4);
  virtual bool SetItemImageFlagged(HOMItem* item, const std::string& image, bool flag,
                                   int32_t a4, int32_t a5) {
    (void)flag;
    return SetItemImage(item, image, a4, a5);
  }
  virtual bool RotateItem(HOMItem* /*item*/, float /*fromAngle*/, float /*toAngle*/,
                          float /*pivotX*/, float /*pivotY*/, bool /*flag*/, int32_t /*a7*/) {
    return false;
  }
  virtual bool ExtraHook1(HOMItem*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return false;
  }
  virtual bool ExtraHook2(HOMItem*, int32_t, int32_t) { return false; }
  virtual void ReleaseItem(HOMItem* /*item*/, int32_t /*extra*/) {}
  // Whether a minigame taking items out of play should call ReleaseItem for them.
  virtual bool WantsRelease() { return true; }
  virtual void SetMatchEffect(bool on) { matchEffect = on; }
  virtual void SetActive(bool on) { active = on; }
  virtual void SetMinigameFlag(bool on) { minigameFlag = on; }
  virtual void* GetExtension(int32_t /*id*/) { return nullptr; }

  // What a drag-and-drop minigame listens to: event 0 fires with an item the animation has
  // put down, event 1 with an item that has finished turning. None where the kind has none.
  using ItemEvent = num::NotifyEvent<HOMItem*>;
  virtual ItemEvent* GetEvent(int32_t /*index*/) { return nullptr; }
  // Whether the animation still has the item in hand (kind 3: a dropped piece), so its place
  // is not final yet.
  virtual bool HoldsItem(HOMItem* /*item*/, int32_t /*kind*/) { return false; }

  HOMMinigameBase* minigame;  // the owner; not owned
  std::string param;
  bool finished = false;
  bool matchEffect = false;
  bool active = false;
  bool minigameFlag = true;
};

// "scale" and "fade": turn showing and taking into the item actions GROW_ITEM / SHRINK_ITEM
// or SHOW_ITEM / HIDE_ITEM, with the parameter in brackets when there is one.
class HOMItemAnimActions : public HOMMinigameItemAnim {
 public:
  HOMItemAnimActions(HOMMinigameBase* minigame, const char* showAction, const char* hideAction)
      : HOMMinigameItemAnim(minigame), showAction_(showAction), hideAction_(hideAction) {}

  void Start() override {}
  void Stop() override {}
  bool IsBusy() override { return false; }
  bool ShowItem(HOMItem* item, int32_t, int32_t) override { return Run(item, showAction_); }
  bool HideItem(HOMItem* item, int32_t, int32_t) override { return Run(item, hideAction_); }
  bool RestoreItem(HOMItem* item, int32_t) override { return Run(item, showAction_); }
  bool TakeItem(HOMItem* item, int32_t) override { return Run(item, hideAction_); }

  // The action text run for the action name: "NAME" or "NAME[param]".
  std::string ActionText(const char* action) const;

 private:
  bool Run(HOMItem* item, const char* action);

  const char* showAction_;
  const char* hideAction_;
};

class HOMItemAnimScale : public HOMItemAnimActions {
 public:
  explicit HOMItemAnimScale(HOMMinigameBase* minigame)
      : HOMItemAnimActions(minigame, "GROW_ITEM", "SHRINK_ITEM") {}
};

class HOMItemAnimFade : public HOMItemAnimActions {
 public:
  explicit HOMItemAnimFade(HOMMinigameBase* minigame)
      : HOMItemAnimActions(minigame, "SHOW_ITEM", "HIDE_ITEM") {}
};

class HOMItemAnimFactory {
 public:
  using Creator = HOMMinigameItemAnim* (*)(HOMMinigameBase* minigame);
  // Built with the framework's kinds.
  static HOMItemAnimFactory& Instance();
  HOMItemAnimFactory() { RegisterBuiltIns(); }

  // Names match without regard to case; a present name keeps its creator unless replace.
  void Add(const std::string& kind, Creator creator, bool replace);
  // A new animation owned by the caller, its param set; none for an unknown kind.
  HOMMinigameItemAnim* Create(const std::string& text, HOMMinigameBase* minigame) const;
  size_t Count() const { return creators_.size(); }
  void Clear() { creators_.clear(); }
  // Back to the framework's kinds.
  void Reset() {
    Clear();
    RegisterBuiltIns();
  }

 private:
  void RegisterBuiltIns();

  std::map<uint32_t, Creator> creators_;
};

}  // namespace hom
