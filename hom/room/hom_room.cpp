/*
 * Implements rooms. A room is loaded from its record and Lua script into an item list; each frame
 * it runs its actions, effects, ambience and hover, and it draws its items under its effects. With
 * the editor enabled, it passes keys on to puzzle, video, particle and background editors.
 * HOMItemList queues additions and removals made while a walk over it is open and applies them at
 * the outermost EndIteration. Killed items move to SetAside after each update and come back on
 * Reset. Room effects are created by request text through HOMRoomFxFactory and kept as a stack
 * whose newest entries decide which older effects update and draw, and whether the room's items
 * run.
 */
#include "hom/room/hom_room.h"

#include <algorithm>
#include <cstdlib>

#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "background/bg_scene.h"
#include "core/game_rms.h"
#include "core/hash.h"
#include "core/log.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "editor/part_editor.h"
#include "graphics/graphics.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_deferred_room.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_misc.h"
#include "hom/room/hom_asset_list.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_room_cache.h"
#include "hom/room/hom_room_fx.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "hom/room/hom_scene_view.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "script/state_cache.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

constexpr uint32_t kRoomKeyPageUp = 33;
constexpr uint32_t kRoomKeyPageDown = 34;
constexpr uint32_t kRoomKeyParticleEditor = 114;  // F3
// Busy channels queried on the cursor manager: a positive count on the first stops all hovering,
// and one on the second stops only item hover.
constexpr int32_t kRoomHoverBusy = 3;
constexpr int32_t kRoomItemHoverBusy = 5;

// A greater-than test on layer, so a sort with it puts the highest layer first in the list.
bool RoomLayerGreater(const HOMItem* a, const HOMItem* b) {
  return a->GetLayer() > b->GetLayer();
}

// "folder/file.lua" -> ("folder", "file.lua"); without '/' the folder is empty.
void SplitRoomFile(const std::string& file, std::string& folder, std::string& name) {
  // Only the first '/' splits, so "a/b/c.lua" gives "a" and "b/c.lua".
  const size_t slash = file.find('/');
  if (slash == std::string::npos) {
    folder.clear();
    name = file;
  } else {
    folder = file.substr(0, slash);
    name = file.substr(slash + 1);
  }
}

// A file at the top of the data tree is opened by its own name: the file system does not take
// a leading '/'.
std::string RoomScriptPath(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// The lower-cased language name, used as the folder of localized room scripts.
std::string RoomLanguageFolder() {
  return util::ToLower(ui::UIManager::Instance().GetLanguageName());
}

}  // namespace

// Returns the script path that fails to load for a room, or an empty string when the room is
// unknown or its script loads. A localized room whose script loads from the language folder
// passes; otherwise the path in the record's own folder is tested and returned on failure. Each
// state fetched is released at once.
std::string RoomScriptFault(const std::string& roomName) {
  const RoomInfo* info = RoomData::Instance().Find(roomName);
  if (!info) return std::string();
  std::string folder;
  std::string fileName;
  SplitRoomFile(info->File, folder, fileName);
  script::StateCache& cache = script::StateCache::Instance();
  // The same order as a load: the language's folder first, then the record's own.
  if (info->Localized) {
    if (LuaPlus::LuaState* state = cache.Get(RoomScriptPath(RoomLanguageFolder(), fileName))) {
      cache.Release(state);
      return std::string();
    }
  }
  const std::string path = RoomScriptPath(folder, fileName);
  LuaPlus::LuaState* state = cache.Get(path);
  if (!state) return path;
  cache.Release(state);
  return std::string();
}

// ---- item list

HOMItemList::HOMItemList(bool ownsItems, size_t capacity) : ownsItems_(ownsItems) {
  list_.reserve(capacity);
}

HOMItemList::~HOMItemList() {
  // Queued additions were never in the list; an owning list still owns them.
  if (ownsItems_) {
    for (HOMItem* item : pendingAdds_) delete item;
  }
  pendingAdds_.clear();
  pendingRemovals_.clear();
  depth_ = 0;
  Clear();
}

// While any walk is open (depth_ > 0) the item is only queued. It joins the end of the list at the
// outermost EndIteration, so a walk never sees the vector grow.
void HOMItemList::AddToItemList(HOMItem* item) {
  if (!item) return;
  if (depth_ > 0) {
    pendingAdds_.push_back(item);
  } else {
    list_.push_back(item);
  }
}

// Removal looks in the list first and then in the queued additions; an item in neither gives
// false. The del flag deletes the item only when the list owns its items.
bool HOMItemList::Remove(HOMItem* item, bool del) {
  if (!item) return false;
  size_t index = 0;
  if (!Contains(item, &index)) {
    // Added during this walk and taken back before it ended.
    auto pending = std::find(pendingAdds_.begin(), pendingAdds_.end(), item);
    if (pending == pendingAdds_.end()) return false;
    pendingAdds_.erase(pending);
    if (ownsItems_ && del) delete item;
    return true;
  }
  // During a walk the removal is queued with its del flag and carried out at the outermost
  // EndIteration, so the walk's indices stay valid; until then the item is still seen by the walk.
  if (depth_ > 0) {
    pendingRemovals_.emplace_back(item, del);
    return true;
  }
  list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
  if (ownsItems_ && del) delete item;
  return true;
}

// Only the outermost EndIteration applies the queued changes, additions first and then removals,
// and an unmatched call at depth 0 does nothing. The queues are swapped out first so that Remove,
// now running at depth 0, acts at once.
void HOMItemList::EndIteration() {
  if (depth_ <= 0) return;
  if (--depth_ > 0) return;
  std::vector<HOMItem*> adds;
  adds.swap(pendingAdds_);
  for (HOMItem* item : adds) list_.push_back(item);
  std::vector<std::pair<HOMItem*, bool>> removals;
  removals.swap(pendingRemovals_);
  for (const auto& r : removals) Remove(r.first, r.second);
}

bool HOMItemList::Contains(const HOMItem* item, size_t* index) const {
  // Searches from the end, so when an item appears twice the index of its last occurrence is
  // reported.
  for (size_t i = list_.size(); i > 0; --i) {
    if (list_[i - 1] == item) {
      if (index) *index = i - 1;
      return true;
    }
  }
  return false;
}

void HOMItemList::Clear() {
  std::vector<HOMItem*> items;
  items.swap(list_);
  if (ownsItems_) {
    for (HOMItem* item : items) delete item;
  }
}

// A direction below 0 walks from the last item to the first (for n = 3: indices 2, 1, 0); any
// other walks from first to last. The first hit wins, and a disabled list finds nothing.
HOMItem* HOMItemList::FindAtPoint(const Vec2& point, int32_t direction) const {
  if (!enabled_) return nullptr;
  const size_t n = list_.size();
  for (size_t k = 0; k < n; ++k) {
    HOMItem* item = list_[direction < 0 ? n - 1 - k : k];
    if (item && item->HitTest(point)) return item;
  }
  return nullptr;
}

HOMItem* HOMItemList::FindAt(const Vec2& point, int32_t itemClass, int32_t direction) const {
  if (!enabled_) return nullptr;
  const size_t n = list_.size();
  for (size_t k = 0; k < n; ++k) {
    HOMItem* item = list_[direction < 0 ? n - 1 - k : k];
    if (!item) continue;
    int32_t cls = item->GetItemClass();
    // An inactive record item is matched as scenery, so a search for records skips it and a search
    // for scenery finds it.
    if (cls == kItemClassRecord && !item->IsActive()) cls = kItemClassScenery;
    if (cls == itemClass && item->HitTest(point)) return item;
  }
  return nullptr;
}

HOMItem* HOMItemList::FindByName(const std::string& name) const {
  // Names are compared by their HashName value, searching from the end, so the last matching item
  // in the list wins.
  const uint32_t key = HashName(name, true);
  for (size_t i = list_.size(); i > 0; --i) {
    HOMItem* item = list_[i - 1];
    if (item && HashName(item->GetName(), true) == key) return item;
  }
  return nullptr;
}

// Killed items are moved to target, last first, and callback sees each one before its move.
// Bracketing the loop in a walk queues the removals and applies them together at the end; the
// items are not deleted, because target takes them.
void HOMItemList::MoveDeletedTo(HOMItemList& target, void (*callback)(HOMItem*, void*),
                                void* word) {
  BeginIteration();
  for (size_t i = list_.size(); i > 0; --i) {
    HOMItem* item = list_[i - 1];
    if (!item || !item->IsKilled()) continue;
    if (callback) callback(item, word);
    target.AddToItemList(item);
    Remove(item, false);
  }
  EndIteration();
}

// Appends straight to target's vector and bypasses its walk queue. Without release, the items stay
// in both lists.
void HOMItemList::MoveAllTo(HOMItemList& target, bool release) {
  for (HOMItem* item : list_) target.list_.push_back(item);
  if (release) {
    list_.clear();
    list_.shrink_to_fit();
  }
}

// ---- room effects

HOMRoomFxFactory& HOMRoomFxFactory::Instance() {
  static HOMRoomFxFactory factory;
  return factory;
}

// The built-in effect kinds are registered when the factory is first used.
HOMRoomFxFactory::HOMRoomFxFactory() {
  RegisterRoomFxKinds(*this);
}

// Kinds are keyed by the HashName of their name; an existing kind is kept unless replace is set.
void HOMRoomFxFactory::Register(const std::string& name, Creator creator, bool replace) {
  const uint32_t key = HashName(name, true);
  auto it = creators_.find(key);
  if (it != creators_.end() && !replace) return;
  creators_[key] = creator;
}

// A request is "type" or "type[params]": for "rain[heavy]", "rain" picks the creator and "heavy"
// is stored as Params. An empty request, an unknown type, a null creator or a null result all give
// null.
std::unique_ptr<HOMRoomFx> HOMRoomFxFactory::Create(const std::string& request,
                                                    HOMRoom* room) const {
  if (request.empty()) return nullptr;
  std::string type;
  std::string params;
  util::SplitEnclosed(request, '[', ']', type, params);
  auto it = creators_.find(HashName(type, true));
  if (it == creators_.end() || !it->second) return nullptr;
  std::unique_ptr<HOMRoomFx> fx = it->second(room);
  if (!fx) return nullptr;
  fx->Type = type;
  fx->Params = params;
  return fx;
}

// ---- room

HOMRoom::HOMRoom() {
  // SetSize(0, 0) uses the screen size until the script's Info table gives a size.
  SetSize(0, 0);
  // The room listens for keyword changes only when the keyword store exists, and it records that
  // so the destructor removes only a listener it added.
  if (HOMGameRMS* rms = HOMGameRMS::Instance()) {
    rms->AddListener(this, &HOMRoom::OnKeywordsChanged, 0, true);
    listening_ = true;
  }
  // Destruction notices clear HoveredItem, so a destroyed item is not kept as the hovered one.
  HOMItemRegistry::Instance()
      .GetEvent(HOMItemRegistry::kDestroyed)
      .Register(this, &HOMRoom::OnItemDestroyed, this);
}

HOMRoom::~HOMRoom() {
  // The room owns the particle editor. The listeners are removed before Unload tears the room
  // down, and the qualified call runs this class's own Unload.
  delete ParticleEditor;
  ParticleEditor = nullptr;
  HOMItemRegistry::Instance().GetEvent(HOMItemRegistry::kDestroyed).Unregister(this);
  if (listening_) {
    if (HOMGameRMS* rms = HOMGameRMS::Instance()) rms->RemoveListener(this);
  }
  HOMRoom::Unload();
}

// Only sets the flag; the refresh itself happens in RefreshKeywords, during the next update with a
// positive step.
void HOMRoom::OnKeywordsChanged(void* object, const std::string&, uint32_t) {
  auto* room = static_cast<HOMRoom*>(object);
  room->KeywordsChanged = true;
}

void HOMRoom::OnItemDestroyed(HOMItem* item, void* user) {
  auto* room = static_cast<HOMRoom*>(user);
  if (room->HoveredItem == item) room->HoveredItem = nullptr;
}

// Without a record, scrolling is off, and the threshold and speed fall back to 0.1 and 1.5.
bool HOMRoom::CanScroll() {
  return Info && Info->CanScroll;
}

bool HOMRoom::CanMouseScroll() {
  return Info && Info->CanMouseScroll;
}

float HOMRoom::GetScrollThreshold() {
  return Info ? Info->ScrollThreshold : 0.1f;
}

float HOMRoom::GetScrollSpeed() {
  return Info ? Info->ScrollSpeed : 1.5f;
}

void HOMRoom::GetScrollBounds(Vec2& lower, Vec2& upper) {
  lower = ScrollMin;
  upper = ScrollMax;
}

// A static empty string, so the returned reference stays valid when there is no record.
const std::string& HOMRoom::GetRecordName() const {
  static const std::string kNoName;
  return Info ? Info->Name : kNoName;
}

bool HOMRoom::DisablesGenericSound() const {
  return Info && Info->DisableGenericSound;
}

// Indices outside the list, negative ones included, give null.
const SoundItemView* HOMRoom::GetItem(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= Items.Size()) return nullptr;
  return Items.Get(static_cast<size_t>(index));
}

bool HOMRoom::IsEditing() {
  if (ParticleEditor) return true;
  background::BGScene* scene = GetSelectedBackground();
  return scene && scene->GetEditor() != nullptr;
}

void HOMRoom::ShowTooltip(const std::string&, float, int32_t) {}

bool HOMRoom::CanHintItem(HOMItem*) {
  return true;
}

// The combination is looked up with the other item's name first and this item's record name
// second. A prerequisite is tested against the keywords only when the keyword store exists;
// otherwise the combination is allowed.
bool HOMRoom::CanCombine(HOMItem* item, const std::string& otherName, int32_t) {
  if (!item || otherName.empty() || !item->GetRecord()) return false;
  const CombinationInfo* combination =
      CombinationData::Instance().FindCombination(otherName, item->GetRecord()->Name);
  if (!combination) return false;
  HOMGameRMS* rms = HOMGameRMS::Instance();
  if (!combination->Prerequisite.empty() && rms) {
    return rms->TestKeywords(combination->Prerequisite, false);
  }
  return true;
}

void HOMRoom::OnScriptLoaded(LuaPlus::LuaState*) {}

void HOMRoom::SetSize(int32_t width, int32_t height) {
  // A zero or negative size falls back to the screen size, and the inverses and the aspect are
  // derived here: a room 1600 wide and 900 high gets InvWidth 1/1600 and an Aspect of about 1.78.
  Width = width > 0 ? width : static_cast<int32_t>(ScreenMetrics.width);
  Height = height > 0 ? height : static_cast<int32_t>(ScreenMetrics.height);
  InvWidth = 1.0f / static_cast<float>(Width);
  InvHeight = 1.0f / static_cast<float>(Height);
  Aspect = static_cast<float>(Width) / static_cast<float>(Height);
}

background::BGScene* HOMRoom::GetSelectedBackground() const {
  if (Backgrounds.empty()) return nullptr;
  // The selection index wraps by the count, so with three backgrounds an index of 4 selects the
  // second one.
  return Backgrounds[SelectedBackground % Backgrounds.size()];
}

void HOMRoom::RemoveBackground(background::BGScene* scene) {
  Backgrounds.erase(std::remove(Backgrounds.begin(), Backgrounds.end(), scene), Backgrounds.end());
}

// Without now the sort is only marked, and Update performs it before it opens any walk over the
// list.
void HOMRoom::SortItems(bool now) {
  if (!now) {
    SortPending = true;
    return;
  }
  // Sorts the vector in place through MutableItems, bypassing the walk queues. std::sort is not
  // stable, so items on equal layers may change order.
  std::vector<HOMItem*>& items = Items.MutableItems();
  std::sort(items.begin(), items.end(), RoomLayerGreater);
  SortPending = false;
}

// ---- loading

bool HOMRoom::Load(std::string name) {
  // Loading stays true for the whole load and is cleared on every return path.
  Loading = true;
  const RoomInfo* info = RoomData::Instance().Find(name);
  if (!info) {
    VLOG(MSG_ERROR, "Unable to load room " << name);
    Loading = false;
    return false;
  }
  Info = info;
  Name = info->Name;
  BasePath.clear();
  ManagedAssets = !info->UnmanagedAssets;
  Ambient = nullptr;
  HoveredItem = nullptr;
  FootstepsPlayed = 0;
  DragLock = false;
  BarDragRecord = nullptr;
  HoverDone = false;
  HOMRoomAssets::Instance().OnRoomLoad(this);

  std::string recordBase;
  std::string fileName;
  SplitRoomFile(info->File, recordBase, fileName);
  // The language folder replaces the record's folder for localized rooms. If the script is not
  // found there, the record's folder is tried; a room found in neither fails with Loading cleared.
  BasePath = recordBase;
  if (info->Localized) BasePath = RoomLanguageFolder();

  script::StateCache& cache = script::StateCache::Instance();
  LuaPlus::LuaState* state = cache.Get(RoomScriptPath(BasePath, fileName));
  if (!state && info->Localized) {
    VLOG(MSG_ERROR, "Failed to load localized room, falling back to original base path '"
                        << recordBase << "'...");
    BasePath = recordBase;
    state = cache.Get(RoomScriptPath(BasePath, fileName));
  }
  if (!state) {
    Loading = false;
    return false;
  }

  // Items are built from the script, then the hook runs with the same state, and the state is
  // released afterwards.
  ReadRoomScript(state);
  OnScriptLoaded(state);
  cache.Release(state);

  if (!info->Layout.empty()) LoadLayout(info->Layout);
  // Each background gets one zero-length tick before the room's first frame.
  for (background::BGScene* scene : Backgrounds) scene->Tick(0.0f);
  ComputeScrollBounds();
  if (!info->Music.empty() && !Quiet)
    audio::AudioManager::Instance().SetMusicTrack(info->Music, true);
  // Forces a keyword refresh in OnLoaded whenever the keyword store exists.
  KeywordsChanged = HOMGameRMS::Instance() != nullptr;
  // A quiet room skips entry actions, stored changes and entry sounds. The actions run here are
  // deferred: they are queued and run on the first update with a positive step.
  if (!Quiet) {
    if (!info->OnEnter.empty()) RunActions(info->OnEnter, true, std::string());
    // Taken out first: running may store new changes for rooms.
    for (const HOMRoomChanges::Entry& e : HOMRoomChanges::Instance().TakeForRoom(Name, true))
      RunActions(e.actions, true, e.itemName);
    HOMAudioManager::Instance().FireRoomEvent(this, kEventOnEnter);
    HOMAudioManager::Instance().FireRoomEvent(this, kEventOnActivate);
  }
  HOMRoomAssets::Instance().Collect(this);
  if (AssetCheckSwitch()) HOMAssetList::Instance().CollectRoomAssets(Info, Items.Items());
  // A load that is not quiet saves the game store when the save level is 2 or more.
  if (!Quiet && SaveLevel >= 2) {
    if (GameRMS* store = GameRMS::Instance()) store->Save();
  }
  // OnLoaded runs the load actions at once, refreshes keywords and sets killed items aside before
  // the first sort. Loaded fires last, with the room complete.
  OnLoaded();
  SortItems(true);
  Loading = false;
  HOMRoomPool::Instance().Loaded.Fire(this);
  return true;
}

void HOMRoom::ReadRoomScript(LuaPlus::LuaState* state) {
  LuaPlus::LuaObject infoTable = script::GetGlobal(state, "Info");
  // A missing Width or Height reads as 0, which SetSize turns into the screen size.
  SetSize(script::ReadInt(infoTable, "Width", 0), script::ReadInt(infoTable, "Height", 0));

  LuaPlus::LuaObject layers = script::GetGlobal(state, "Layers");
  // Lua tables are 1-based, hence the loop from 1 to the count; entries that are not tables are
  // skipped.
  const int count = layers.IsTable() ? layers.GetTableCount() : 0;
  HOMItemTypeFactory& factory = HOMItemTypeFactory::Instance();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject layer = layers.GetByIndex(i);
    if (!layer.IsTable()) continue;
    const std::string data = script::ReadString(layer, "Name", "");
    const std::string image = script::ReadString(layer, "Image", "");
    const std::string blend = script::ReadString(layer, "BlendMode", "");
    const int32_t x = script::ReadInt(layer, "X", 0);
    const int32_t y = script::ReadInt(layer, "Y", 0);
    const int32_t w = script::ReadInt(layer, "Width", 0);
    const int32_t h = script::ReadInt(layer, "Height", 0);
    const int32_t iw = script::ReadInt(layer, "ImageWidth", 0);
    const int32_t ih = script::ReadInt(layer, "ImageHeight", 0);
    const int32_t layerId = script::ReadInt(layer, "LayerID", 0);
    const bool localized = script::ReadBool(layer, "Localized", false);
    // A rectangle larger than its image is only logged; the item is still made.
    if (w > iw) {
      VLOG(MSG_BADDATA,
           "Width = " << w << " is greater than ImageWidth = " << iw << ". Is this correct?");
    }
    if (h > ih) {
      VLOG(MSG_BADDATA,
           "Height = " << h << " is greater than ImageHeight = " << ih << ". Is this correct?");
    }
    std::string itemName;
    std::string kind;
    std::string extra;
    // The layer's Name is the factory request; an unrecognised request gives no item and the layer
    // is skipped.
    std::unique_ptr<HOMItem> item = factory.Create(data, this, itemName, kind, extra);
    if (!item) continue;
    item->SetLocalized(localized);
    item->SetRestoreChanges(true);
    // Item changes are recorded only when the room is not quiet.
    item->SetRecordChanges(!Quiet);
    item->Init(itemName, image, x, y, w, h, layerId, extra);
    // Only these two blend strings set a mode; any other string leaves the item's default.
    if (blend == "BlendMode.NORMAL") {
      item->SetBlendMode(kItemBlendNormal);
    } else if (blend == "BlendMode.MULTIPLY") {
      item->SetBlendMode(kItemBlendMultiply);
    }
    Items.AddToItemList(item.release());
  }
}

void HOMRoom::OnLoaded() {
  if (!Quiet && Info && !Info->OnLoad.empty()) RunActions(Info->OnLoad, false, std::string());
  if (KeywordsChanged) RefreshKeywords();
  // Items killed by the load actions leave the list before the first frame.
  Items.MoveDeletedTo(SetAside);
  if (!Quiet && !AmbienceStopped) StartAmbience(true);
}

void HOMRoom::RefreshKeywords() {
  // RefreshingItems stops a nested refresh from an item that changes keywords again. The flag is
  // cleared before the loop, so such a change sets it again for the next call.
  if (!KeywordsChanged || RefreshingItems) return;
  RefreshingItems = true;
  KeywordsChanged = false;
  Items.BeginIteration();
  for (HOMItem* item : Items.Items()) item->RefreshFromKeywords();
  Items.EndIteration();
  if (HOMSceneView* view = HOMSceneView::Get()) view->RefreshGoals();
  RefreshingItems = false;
}

void HOMRoom::Deactivate() {
  HOMAudioManager& sounds = HOMAudioManager::Instance();
  // Loops are released, this room's transitions are cancelled, and running actions are finished
  // rather than dropped; deferred actions still queued are discarded.
  if (!Quiet) sounds.ReleaseRoomLoops(this);
  HOMTransitionManager::CancelFor(this, nullptr);
  Actions.FinishAll();
  QueuedActions.clear();
  for (HOMItem* item : Items.Items()) {
    if (!item->IsKilled() && !item->GetActions().empty()) item->FinishActions();
  }
  if (!Quiet) {
    // Inventory removals marked temporary are restored, and the inventory is refreshed.
    if (HOMInventory* inventory = HOMInventory::Current()) {
      inventory->RestoreTemporaryRemovals();
      inventory->Refresh(false, true);
    }
  }
}

void HOMRoom::Reset() {
  // Set-aside items come back before the reset, so killed items are reset too; the list is then
  // sorted at once.
  SetAside.MoveAllTo(Items, true);
  for (HOMItem* item : Items.Items()) item->Reset();
  for (background::BGScene* scene : Backgrounds) scene->Reset();
  SortItems(true);
}

void HOMRoom::DeleteEffects() {
  // The effects are swapped out first, so anything an effect's destructor reaches finds Effects
  // already empty.
  std::vector<std::unique_ptr<HOMRoomFx>> effects;
  effects.swap(Effects);
  for (std::unique_ptr<HOMRoomFx>& fx : effects) fx.reset();
}

void HOMRoom::Unload() {
  // Before the items go: a transition must not outlive the room or its item.
  HOMTransitionManager::CancelFor(this, nullptr);
  HOMItemRegistry::Instance().DropRoomEntries(this, true);
  // The sub-room and over-room links are cleared on both sides, so neither room keeps a pointer to
  // this one.
  if (SubRoom && SubRoom->OverRoom == this) SubRoom->OverRoom = nullptr;
  if (OverRoom && OverRoom->SubRoom == this) OverRoom->SubRoom = nullptr;
  SubRoom = nullptr;
  OverRoom = nullptr;
  DeleteEffects();
  Actions.DeleteAll();
  QueuedActions.clear();
  // The layout forgets its items first; the lists then delete them.
  delete Layout;
  Layout = nullptr;
  // The items go after the layout, and the lists delete them only when they own them.
  Items.Clear();
  SetAside.Clear();
  HoveredItem = nullptr;
  ExcludedItems = nullptr;
  Ambient = nullptr;
  FootstepsPlayed = 0;
  Quiet = false;
  // The position and target return to start, and the countdown's remaining time is set to -1.
  position = start;
  countdown.remaining = -1.0f;
  target = start;
}

// On a language change, items reload their localized pictures; then the rectangles in the
// localized script are applied to the items found by name. A rectangle with any value below 1 is
// ignored, so a layer at x 0 keeps its place.
void HOMRoom::RefreshLocalizedLayers() {
  const bool localized = Info && Info->Localized;
  if (localized) BasePath = RoomLanguageFolder();
  for (HOMItem* item : Items.Items()) item->RefreshLocalized();
  if (!localized) return;
  std::string folder;
  std::string fileName;
  SplitRoomFile(Info->File, folder, fileName);
  script::StateCache& cache = script::StateCache::Instance();
  LuaPlus::LuaState* state = cache.Get(RoomScriptPath(BasePath, fileName));
  if (!state) return;
  LuaPlus::LuaObject layers = script::GetGlobal(state, "Layers");
  const int count = layers.IsTable() ? layers.GetTableCount() : 0;
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject layer = layers.GetByIndex(i);
    if (!layer.IsTable()) continue;
    std::string itemName;
    std::string kind;
    std::string extra;
    // Only the item name is used, parsed from the layer's Name the same way the factory parses it.
    HOMItemTypeFactory::ParseCustomData(script::ReadString(layer, "Name", ""), itemName, kind,
                                        extra);
    HOMItem* item = Items.FindByName(itemName);
    if (!item) continue;
    const int32_t x = script::ReadInt(layer, "X", 0);
    const int32_t y = script::ReadInt(layer, "Y", 0);
    const int32_t w = script::ReadInt(layer, "Width", 0);
    const int32_t h = script::ReadInt(layer, "Height", 0);
    if (x >= 1 && y >= 1 && w >= 1 && h >= 1) item->SetRectFromPixels(x, y, w, h);
  }
  cache.Release(state);
}

void HOMRoom::LoadLayout(const std::string& name) {
  // The old layout's layered items are cleared before the layout is deleted, even when the new
  // name is empty.
  if (Layout) {
    Layout->ClearLayeredItems();
    delete Layout;
    Layout = nullptr;
  }
  if (name.empty()) return;
  std::string path = name;
  // A bare name goes under layouts/ and gets .lua, so "hall" loads "layouts/hall.lua". Both
  // searches start at index 1, so a '/' or '.' in the first character does not count.
  if (name.find('/', 1) == std::string::npos) path = "layouts/" + path;
  if (name.find('.', 1) == std::string::npos) path += ".lua";
  Layout = new HOMLayout(this, false);
  // A layout that fails to load is logged and dropped, and Layout stays null.
  if (!Layout->Load(path)) {
    VLOG(MSG_BADDATA, "Room could not load layout " << name << " from " << path << " !!");
    delete Layout;
    Layout = nullptr;
  }
}

// Unlike LoadLayout, this leaves the layout's items in place unless removeItems is set.
void HOMRoom::ClearLayout(bool removeItems) {
  if (!Layout) return;
  if (removeItems) Layout->ClearLayeredItems();
  delete Layout;
  Layout = nullptr;
}

// The bounds start inverted so that any item widens them, and only items with bounds count. Items
// at (0.1, 0.2) of size (0.5, 0.5) and at (0.4, 0) of size (0.8, 0.3) give (0.1, 0) to (1.2, 0.7).
// With no such item the bounds are (0, 0) to (1, 1).
void HOMRoom::ComputeScrollBounds() {
  ScrollMin = Vec2(9999.9f, 9999.9f);
  ScrollMax = Vec2(-9999.9f, -9999.9f);
  bool any = false;
  for (HOMItem* item : Items.Items()) {
    if (!item->HasBounds()) continue;
    const Vec2 p = item->GetPosition(true);
    const Vec2 e = p + item->GetSize();
    ScrollMin = Vec2(std::min(ScrollMin.x, p.x), std::min(ScrollMin.y, p.y));
    ScrollMax = Vec2(std::max(ScrollMax.x, e.x), std::max(ScrollMax.y, e.y));
    any = true;
  }
  if (!any) {
    ScrollMin = Vec2(0.0f, 0.0f);
    ScrollMax = Vec2(1.0f, 1.0f);
  }
}

// Timers are armed only for a usable record: at least one sample and an ordered interval range for
// the random sounds, and a footstep sample with a positive count and interval for the steps. With
// loops set, the ambient loop is replaced only when it differs; then loop events fire for the room
// and for each active, shown item.
void HOMRoom::StartAmbience(bool loops) {
  AmbienceStopped = false;
  if (Info) Ambient = AmbientSFXData::Instance().Find(Info->Ambient);
  if (Ambient) {
    if (Ambient->SFXCount >= 1 && Ambient->IntervalMin <= Ambient->IntervalMax) {
      const float t = RandomGen::Instance().RangeFloat(Ambient->IntervalMin, Ambient->IntervalMax);
      AmbientTimer.duration = t;
      AmbientTimer.remaining = t;
    }
    if (!Ambient->Footstep.empty() && Ambient->FootstepC > 0 && Ambient->FootstepInterval > 0.0f) {
      FootstepTimer.duration = Ambient->FootstepInterval;
      FootstepTimer.remaining = Ambient->FootstepInterval;
    }
  }
  if (!loops) return;
  HOMAudioManager& sounds = HOMAudioManager::Instance();
  if (!Ambient || Ambient->AmbientLoop.empty()) {
    sounds.StopAmbientLoop(std::string(), 2.0f);
  } else if (!sounds.IsAmbientLoop(Ambient->AmbientLoop)) {
    sounds.StopAmbientLoop(std::string(), 2.0f);
    sounds.AddAmbientLoop(Ambient->AmbientLoop, 5.0f);
  }
  sounds.FireRoomEvent(this, kEventActiveLoop);
  for (HOMItem* item : Items.Items()) {
    if (item->IsActive() && item->IsShown()) sounds.FireItemEvent(item, kEventActiveLoop);
  }
}

void HOMRoom::StopAmbience(bool stopSounds) {
  AmbienceStopped = true;
  Ambient = nullptr;
  // A story over the room silences it: its loops stop and its ambient loop fades out.
  if (stopSounds) HOMAudioManager::Instance().Reset(true);
}

// The old sub-room's back link is cleared only if it still points at this room.
void HOMRoom::SetSubRoom(HOMRoom* room) {
  if (SubRoom && SubRoom->OverRoom == this) SubRoom->OverRoom = nullptr;
  SubRoom = room;
  if (room) room->OverRoom = this;
}

// Excluded items are removed and deleted, walking from the end so that the remaining indices stay
// valid after each erase.
void HOMRoom::SetExcludedItems(const std::string& listName) {
  ExcludedItems = listName.empty() ? nullptr : ItemListData::Instance().Find(listName);
  if (!ExcludedItems) return;
  std::vector<HOMItem*>& items = Items.MutableItems();
  for (size_t i = items.size(); i > 0; --i) {
    HOMItem* item = items[i - 1];
    if (IsExcluded(item->GetName())) Items.Remove(item, true);
  }
}

bool HOMRoom::IsExcluded(const std::string& itemName) {
  if (!ExcludedItems || itemName.empty()) return false;
  // With no list, or an empty name, nothing is excluded; any one matching entry excludes the item.
  for (const auto& entry : ExcludedItems->Entries) {
    if (entry && entry->Matches(itemName)) return true;
  }
  return false;
}

void HOMRoom::DumpDebug() {
  const std::string dashes(80, '-');
  std::string title = " START ROOM DEBUG INFO";
  title.resize(80, ' ');
  VLOG(MSG_COMMENT, dashes);
  VLOG(MSG_COMMENT, title);
  VLOG(MSG_COMMENT, " ");
  if (Info) VLOG(MSG_COMMENT, "ROOM INFO: " << Info->Name);
  VLOG(MSG_COMMENT, "ITEMS: " << Items.Size());
  VLOG(MSG_COMMENT, " ");
  for (HOMItem* item : Items.Items()) {
    VLOG(MSG_COMMENT, " ");
    item->Dump();
  }
  VLOG(MSG_COMMENT, " ");
}

// ---- actions and effects

void HOMRoom::RunActions(const std::string& list, bool defer, const std::string& contextItem) {
  // Deferred lists are queued with their context item's name and run on the next update with a
  // positive step. When run now, each name in the list may make several actions: those tied to an
  // item go to that item, and the rest go to the room's own actions. The context item is null when
  // its name is empty or not found.
  if (list.empty()) return;
  if (defer) {
    QueuedActions.emplace_back(list, contextItem);
    return;
  }
  HOMItem* context = contextItem.empty() ? nullptr : Items.FindByName(contextItem);
  HOMActionRegistry& registry = HOMActionRegistry::Instance();
  for (const std::string& name : SplitActionList(list, true)) {
    for (std::unique_ptr<HOMAction>& action : registry.CreateAction(name, this, context)) {
      if (HOMItem* owner = action->GetItem()) {
        owner->AddAction(std::move(action), true, true);
      } else {
        Actions.Place(std::move(action));
      }
    }
  }
}

// An effect that reports Finished right after Start is logged and destroyed. Otherwise it goes on
// top of the stack, and the returned pointer stays valid while the effect is in Effects.
HOMRoomFx* HOMRoom::StartRoomEffect(const std::string& request) {
  std::unique_ptr<HOMRoomFx> fx = HOMRoomFxFactory::Instance().Create(request, this);
  if (!fx) return nullptr;
  fx->Start();
  if (fx->Finished) {
    VLOG(MSG_ERROR, "Unable to start room effect " << request);
    return nullptr;
  }
  Effects.push_back(std::move(fx));
  return Effects.back().get();
}

// Searches from the newest effect down; an empty type or a null object matches any effect.
HOMRoomFx* HOMRoom::FindRoomEffect(const std::string& type, void* object) const {
  for (size_t i = Effects.size(); i > 0; --i) {
    HOMRoomFx* fx = Effects[i - 1].get();
    if (!type.empty() && fx->Type != type) continue;
    if (object && fx->GetEffectObject() != object) continue;
    return fx;
  }
  return nullptr;
}

// With graceful set, the effect ends itself through Stop; otherwise it is marked finished and
// removed at the next UpdateEffects.
void HOMRoom::StopRoomEffect(const std::string& type, bool graceful) {
  for (const std::unique_ptr<HOMRoomFx>& fx : Effects) {
    if (fx->Type != type) continue;
    if (graceful) {
      fx->Stop();
    } else {
      fx->Finished = true;
    }
  }
}

// ---- update

void HOMRoom::UpdateEffects(float dt, bool& roomRuns) {
  // Walks from the newest effect down. Every finished effect is removed, but effects are updated
  // only down to the first one that hides older effects, and any live effect that freezes the room
  // stops the items. With effects A, B, C from oldest, if C hides older ones, only C updates, yet
  // a finished A is still removed.
  bool updateLower = true;
  for (size_t i = Effects.size(); i > 0; --i) {
    HOMRoomFx* fx = Effects[i - 1].get();
    if (updateLower) fx->Update(dt);
    if (fx->Finished) {
      fx->OnRemoved();
      // The effect is moved out before the erase, so it is destroyed only after it has left the
      // vector.
      std::unique_ptr<HOMRoomFx> finished = std::move(Effects[i - 1]);
      Effects.erase(Effects.begin() + static_cast<std::ptrdiff_t>(i - 1));
      continue;
    }
    if (!fx->ShowsOlderEffects()) updateLower = false;
    if (fx->FreezesRoom()) roomRuns = false;
  }
}

void HOMRoom::UpdateAmbientSounds(float dt) {
  if (!Ambient) return;
  if (Ambient->SFXCount >= 1 && Ambient->IntervalMin <= Ambient->IntervalMax) {
    AmbientTimer.Update(dt);
    if (AmbientTimer.remaining < 0.0f) {
      // The count is capped at the array size, and rand() % count picks one of those samples.
      const int32_t count = std::min(Ambient->SFXCount, AmbientSFXInfo::kMaxSFX);
      audio::Audio::Instance().PlaySample(Ambient->SFX[std::rand() % count], 1.0f);
      const float t = RandomGen::Instance().RangeFloat(Ambient->IntervalMin, Ambient->IntervalMax);
      AmbientTimer.duration = t;
      AmbientTimer.remaining = t;
    }
  }
  // Footsteps stop after FootstepC plays, and the timer restarts with the same interval rather
  // than a random one.
  if (FootstepsPlayed < Ambient->FootstepC && !Ambient->Footstep.empty() &&
      Ambient->FootstepInterval > 0.0f) {
    FootstepTimer.Update(dt);
    if (FootstepTimer.remaining < 0.0f) {
      audio::Audio::Instance().PlaySample(Ambient->Footstep, 1.0f);
      FootstepTimer.remaining = FootstepTimer.duration;
      ++FootstepsPlayed;
    }
  }
}

void HOMRoom::Update(float dt) {
  DragLock = HOMItemState::IsDragInProgress();
  HoverDone = true;
  UpdateBarDrag();
  // A pending sort happens here, before any walk over the list begins.
  if (SortPending) SortItems(true);
  // A zero step neither refreshes keywords nor runs deferred actions. Swapping the queue out first
  // means actions deferred while these run wait for the next frame.
  if (dt > 0.0f) {
    RefreshKeywords();
    if (!QueuedActions.empty()) {
      std::vector<std::pair<std::string, std::string>> queued;
      queued.swap(QueuedActions);
      for (const auto& q : queued) RunActions(q.first, false, q.second);
    }
  }
  if (ParticleEditor) ParticleEditor->Tick(dt);
  bool roomRuns = true;
  UpdateEffects(dt, roomRuns);
  // When an effect freezes the room, scrolling, items, actions and the inventory skip this frame.
  if (roomRuns) {
    UpdateScrolling(dt);
    Items.BeginIteration();
    const std::vector<HOMItem*>& items = Items.Items();
    // A killed item only waits to be set aside: run again, an effect item would re-apply its
    // effect (a map node's reveal showing the node StartReveal just hid).
    for (size_t i = items.size(); i > 0; --i) {
      if (!items[i - 1]->IsKilled()) items[i - 1]->Update(dt);
    }
    Items.EndIteration();
    // Items killed this frame are moved aside after the walk ends, so they neither update nor draw
    // until Reset.
    Items.MoveDeletedTo(SetAside);
    Actions.Update(dt);
    if (HOMInventory* inventory = HOMInventory::Current()) inventory->Update(dt);
  }
  if (!Info) return;
  UpdateAmbientSounds(dt);
  // Hover needs no room over this one, a room that is not quiet, running items, a positive step
  // and a free hover channel; otherwise the hovered item is cleared.
  const bool canHover = !OverRoom && !Quiet && roomRuns && dt > 0.0f &&
                        HOMCursorManager::Instance().GetBusy(kRoomHoverBusy) <= 0;
  if (!canHover) {
    HoveredItem = nullptr;
    return;
  }
  UpdateHover();
}

// A held item chooses what is under the cursor; without one, records are searched from the end of
// the list, and the tutorial may veto the result. Item hover also needs no held item, an active
// item without a blocking action, a free item-hover channel and the cursor off active UI. An
// intercept or a failed prerequisite ends hover with the tooltip unchanged. Otherwise the
// inventory slot under the cursor is tried.
void HOMRoom::UpdateHover() {
  const Vec2 mouse = input::MouseDevice::Instance().position;
  HOMMouseItem* held = HOMMouseItem::Existing();
  HoveredItem =
      held ? held->ItemUnderCursor(mouse, this, false) : Items.FindAt(mouse, kItemClassRecord, -1);
  if (HoveredItem && !TutorialAllowsClick(HoveredItem->GetName())) {
    HoveredItem = nullptr;
  }
  HOMCursorManager& cursors = HOMCursorManager::Instance();
  HOMIntercept* intercept = HOMIntercept::Current();
  const bool holding = held && held->Held;
  if (!holding && HoveredItem && HoveredItem->IsActive() && !HoveredItem->HasBlockingAction() &&
      cursors.GetBusy(kRoomItemHoverBusy) <= 0 &&
      !ui::UIManager::Instance().IsPointOnActiveUI(mouse)) {
    if (intercept && intercept->OnHoverItem(HoveredItem)) return;
    if (!CheckPrerequisite(HoveredItem, nullptr, false)) return;
    HoveredItem->OnHover(mouse);
    // HoveredItem is tested again after OnHover, because the destruction notice clears it if the
    // item was destroyed meanwhile.
    if (HoveredItem && HoveredItem->GetRecord()) {
      ShowItemTooltip(HoveredItem->GetItemRecord(), HoveredItem);
    } else {
      cursors.SetCursor(0, false, false);
      ShowItemTooltip(nullptr, nullptr);
    }
    return;
  }
  HOMInventory* inventory = HOMInventory::Current();
  if (!inventory) {
    cursors.SetCursor(0, false, false);
    ShowItemTooltip(nullptr, nullptr);
    return;
  }
  HOMInventoryEntry* entry = inventory->GetEntryAt(mouse);
  // The cursor is reset even when no slot is under the mouse; with no slot, the tooltip is left as
  // it was.
  cursors.SetCursor(0, false, false);
  if (entry && entry->record) {
    if (intercept && intercept->OnInventoryHover(entry->record, inventory)) return;
    HOMAudioManager::Instance().FireItemInfoEvent(entry->record, kEventOnHover);
    ShowItemTooltip(entry->record, nullptr);
  }
}

// ---- drawing

void HOMRoom::DrawItemList(const Vec2& origin, float scale) {
  // Items are drawn in list order, so after the descending-layer sort the highest layer is drawn
  // first.
  Items.BeginIteration();
  for (HOMItem* item : Items.Items()) {
    if (item->IsShown()) item->DrawInRoom(origin, scale);
  }
  Items.EndIteration();
}

// Effects are walked from the newest to find the oldest one still visible, stopping at the first
// enabled effect that hides older ones. Any of these that does not need the room drawn suppresses
// the items. With A, C enabled, B disabled and A hiding older effects, first is A, and A then C
// render over the items.
void HOMRoom::Draw(const Vec2& offset, float scale) {
  const Vec2 origin = offset + position;
  const float s = scale * this->scale;
  size_t first = Effects.size();
  bool drawItems = true;
  for (size_t i = Effects.size(); i > 0; --i) {
    HOMRoomFx* fx = Effects[i - 1].get();
    if (!fx->Enabled) continue;
    first = i - 1;
    if (!fx->NeedsRoomDrawn()) drawItems = false;
    if (!fx->ShowsOlderEffects()) break;
  }
  if (drawItems) {
    Graphics* graphics = Graphics::Instance();
    // With CaptureAlpha the items are drawn twice under different colour-write states, first in
    // reverse list order and then in list order, and the state is set back afterwards. An empty
    // list draws nothing.
    if (CaptureAlpha && graphics) {
      if (Items.Size() > 0) {
        graphics->SetRenderState(GRS_COLORWRITE, 8);
        Items.BeginIteration();
        const std::vector<HOMItem*>& items = Items.Items();
        for (size_t i = items.size(); i > 0; --i) {
          if (items[i - 1]->IsShown()) items[i - 1]->DrawInRoom(origin, s);
        }
        Items.EndIteration();
        graphics->SetRenderState(GRS_COLORWRITE, 7);
        DrawItemList(origin, s);
        graphics->SetRenderState(GRS_COLORWRITE, 255);
      }
    } else {
      DrawItemList(origin, s);
    }
  }
  for (size_t i = first; i < Effects.size(); ++i) {
    if (Effects[i]->Enabled) Effects[i]->Render(origin, s);
  }
  // The particle editor draws at the origin with scale 1, unaffected by the room's offset and
  // scale.
  if (ParticleEditor) ParticleEditor->Render(Vec2(0.0f, 0.0f), 1.0f);
}

void HOMRoom::DrawEditorOverlay(const Vec2&, float) {
  background::BGScene* scene = GetSelectedBackground();
  if (scene && scene->GetEditor()) {
    FontManager::Instance().DrawTextF(Vec2(0.01f, 0.05f), "Editing BG %s",
                                      scene->GetFileName().c_str());
  }
}

void HOMRoom::DrawDebug(const Vec2& offset, float scale) {
  FontManager& fonts = FontManager::Instance();
  fonts.DrawTextF(Vec2(0.01f, 0.1f), "Current room: %s", Info ? Info->File.c_str() : "");
  const Vec2 mouse = input::MouseDevice::Instance().position;
  HOMItem* top = Items.FindAtPoint(mouse, -1);
  for (HOMItem* item : Items.Items()) item->GetInfoText(offset + position, scale, item == top);
  background::BGScene* scene = GetSelectedBackground();
  if (scene && !scene->GetEditor()) {
    fonts.DrawTextF(Vec2(0.01f, 0.05f), "BG %s selected [PgUp/PgDown]",
                    scene->GetFileName().c_str());
  }
}

// The first pass offers the key to puzzles whose editor is open and the second to the others, so
// an open editor takes keys first. Videos come next, then the page keys, the particle-editor
// toggle, the open particle editor and, last, the selected background.
void HOMRoom::OnKeyDown(const input::KeyRecord& key) {
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!options || !options->IsEditorEnabled()) return;
  // A puzzle's open editor takes the keys first; F4 over a puzzle opens its editor.
  const Vec2 mouse = input::MouseDevice::Instance().position;
  for (int pass = 0; pass < 2; ++pass) {
    for (HOMItem* item : Items.Items()) {
      auto* puzzle = dynamic_cast<HOMItemPuzzle*>(item);
      if (!puzzle || (pass == 0) != puzzle->HasEditor()) continue;
      if (puzzle->OnEditorKey(key, mouse)) return;
    }
  }
  for (HOMItem* item : Items.Items()) {
    auto* video = dynamic_cast<HOMItemVideo*>(item);
    if (video && video->OnEditorKey(key, mouse)) return;
  }
  if (key.code == kRoomKeyPageUp || key.code == kRoomKeyPageDown) {
    // The page keys change the selected background only when no editor is open. Page Down adds the
    // all-ones value, which wraps round to one less in 32-bit unsigned arithmetic.
    if (!IsEditing()) SelectedBackground += key.code == kRoomKeyPageUp ? 1u : 0xFFFFFFFFu;
    return;
  }
  if (key.code == kRoomKeyParticleEditor) {
    // The toggle key deletes an open particle editor or creates a new one, which the room owns.
    if (ParticleEditor) {
      delete ParticleEditor;
      ParticleEditor = nullptr;
    } else {
      ParticleEditor = new part2d::PartEditor();
    }
    return;
  }
  if (ParticleEditor) ParticleEditor->OnKeyDown(key);
  // The scene's own handler: its editor key attaches or detaches the background editor.
  if (background::BGScene* scene = GetSelectedBackground()) scene->OnKeyDown(key);
}

// Held keys go to puzzles and videos in list order, and the first one that takes the key ends the
// walk; otherwise they go to the selected background.
void HOMRoom::OnKeyUp(const input::KeyRecord& key) {
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!options || !options->IsEditorEnabled()) return;
  // An open puzzle or keyframe editor takes the held keys as it takes the pressed ones.
  for (HOMItem* item : Items.Items()) {
    auto* puzzle = dynamic_cast<HOMItemPuzzle*>(item);
    if (puzzle && puzzle->OnEditorKeyHeld(key)) return;
    auto* video = dynamic_cast<HOMItemVideo*>(item);
    if (video && video->OnEditorKeyHeld(key)) return;
  }
  if (background::BGScene* scene = GetSelectedBackground()) scene->OnKeyHeld(key);
}

}  // namespace hom
