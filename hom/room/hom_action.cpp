/*
 * Implements the action base's timing, inline parsing, the name-keyed creator registry and the
 * running list. CreateAction resolves a name first as an action-table list, else as one inline
 * record. Each record's Action then picks a creator from the registry, whose keys are hashes of
 * names. An HOMActionList owns the actions it is given and each frame counts their delays and
 * timers down, runs ready ones, and finishes and removes done ones. An inline record belongs to
 * the action made from it; table records are only pointed to.
 */
#include "hom/room/hom_action.h"

#include "core/hash.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// The framework's types in registration order. Each type's creator is filled in here when
// its class is built; an entry without creator makes nothing.
struct HomActionDefault {
  const char* name;
  HOMActionCreator creator;
};

// As listed, every creator is null, so each name counts as registered for IsRegistered, but
// FindCreator yields null for it and CreateAction skips its records until a Register with replace
// supplies a creator.
const HomActionDefault kHomActionDefaults[] = {
    {"GO_ROOM", nullptr},
    {"SHOW_ITEM", nullptr},
    {"HIDE_ITEM", nullptr},
    {"DELETE_ITEM", nullptr},
    {"GLOW_ITEM", nullptr},
    {"DEMO_GLOW", nullptr},
    {"HINT_ITEM", nullptr},
    {"HINT_ITEM_TUTORIAL", nullptr},
    {"START_MINIGAME", nullptr},
    {"SET_KEYWORD", nullptr},
    {"TEST_KEYWORD", nullptr},
    {"TEST_KEYWORD_OR", nullptr},
    {"COMMIT_KEYWORDS", nullptr},
    {"CLEAR_KEYWORDS", nullptr},
    {"TEST_ITEM", nullptr},
    {"TEST_INVENTORY", nullptr},
    {"ADD_INVENTORY", nullptr},
    {"ADD_INVENTORY_INSTANT", nullptr},
    {"REMOVE_INVENTORY", nullptr},
    {"TEMP_REMOVE_INVENTORY", nullptr},
    {"SHOW_HINT", nullptr},
    {"CLOSE_MINIGAME", nullptr},
    {"SET_ANIMATION", nullptr},
    {"CHANGE_ANIMATION", nullptr},
    {"START_DIALOG", nullptr},
    {"START_DIALOG_HIDE", nullptr},
    {"END_DIALOG", nullptr},
    {"START_STORY", nullptr},
    {"START_STORY_FADE", nullptr},
    {"ADD_JOURNAL", nullptr},
    {"SHOW_JOURNAL", nullptr},
    {"SET_ACTIVE", nullptr},
    {"SET_VISIBLE", nullptr},
    {"KILL_ITEM", nullptr},
    {"ENABLE_HINTING", nullptr},
    {"ENABLE_SPARKLING", nullptr},
    {"ENABLE_GLOWING", nullptr},
    {"RANDOM_ACTION", nullptr},
    {"SET_TOOLTIP", nullptr},
    {"CREATE_EFFECT", nullptr},
    {"ADD_ROOMFX", nullptr},
    {"REMOVE_ROOMFX", nullptr},
    {"TRIGGER_SOUND", nullptr},
    {"START_CUTSCENE", nullptr},
    {"CLEAR_MOUSE", nullptr},
    {"ROOM_ACTION", nullptr},
    {"GROW_ITEM", nullptr},
    {"SHRINK_ITEM", nullptr},
    {"CLEAR_TOOLTIP", nullptr},
    {"MOVE_ITEM", nullptr},
    {"ADD_REWARD", nullptr},
    {"SET_CURSOR", nullptr},
    {"TEST_PUZZLE", nullptr},
    {"HINT_WIDGET", nullptr},
    {"HINT_WIDGET_TUTORIAL", nullptr},
    {"PLACE_ITEM", nullptr},
    {"COMPLEX_LIGHT", nullptr},
    {"START_SCROLL", nullptr},
    {"STOP_SCROLL", nullptr},
    {"RESET_SCROLL", nullptr},
    {"START_PROMPT", nullptr},
    {"START_YESNO", nullptr},
    {"SET_STATE", nullptr},
    {"TEST_STATE", nullptr},
    {"START_GENPOPUP", nullptr},
    {"SET_ACHIEV_KEYWORD", nullptr},
    {"DROP_ACHIEV_KEYWORD", nullptr},
    {"START_ACHIEV_TIMER", nullptr},
    {"STOP_ACHIEV_TIMER", nullptr},
    {"INC_ACHIEV_COUNTER", nullptr},
    {"DEC_ACHIEV_COUNTER", nullptr},
    {"SET_ACHIEV_COUNTER", nullptr},
    {"TEST_VISIBLE", nullptr},
    {"START_CHAPTER", nullptr},
};

// Registry entries are keyed by this hash alone, so two names with the same hash share one entry
// and the first registration of it wins.
uint32_t HomActionKey(const std::string& name) {
  return HashName(name, true);
}

}  // namespace

HOMAction::HOMAction(HOMItem* item, ActionInfo* record, HOMRoom* room)
    : item_(item), room_(room), record_(record) {}

HOMAction::~HOMAction() = default;

// The raw pointer is taken before the move, because after the move the argument no longer holds
// the record.
void HOMAction::TakeRecord(std::unique_ptr<ActionInfo> record) {
  record_ = record.get();
  ownedRecord_ = std::move(record);
}

// Marking started first makes IsReadyToRun false, so the list never runs the action twice, even if
// Execute reaches the list.
void HOMAction::Run() {
  started_ = true;
  Execute();
}

void HOMAction::Update(float dt) {
  if (delay_.remaining >= 0.0f) {
    delay_.remaining -= dt;
  } else {
    timer_.remaining -= dt;
  }
}

// The hash is cached next to the name so lookups by list name can compare numbers.
void HOMAction::SetListName(const std::string& name) {
  listName_ = name;
  listNameHash_ = HashName(name, true);
}

// Example "SET_TOOLTIP[HINT_DOOR|6]": '[' at 11 gives Action "SET_TOOLTIP", params "HINT_DOOR|6"
// give Var1 "HINT_DOOR" and Var2 "6". Name keeps the whole text; Delay -1 leaves the action
// without a start delay. At least one character must precede '['; the last ']' closes; pieces
// beyond three are dropped.
std::unique_ptr<ActionInfo> ParseInlineAction(const std::string& text) {
  auto record = std::make_unique<ActionInfo>();
  record->Name = text;
  record->Delay = -1.0f;
  const size_t open = text.find('[');
  const size_t close = text.rfind(']');
  std::string params;
  if (open != std::string::npos && open >= 1 && close != std::string::npos && close > open) {
    record->Action = text.substr(0, open);
    params = text.substr(open + 1, close - open - 1);
  } else {
    record->Action = text;
  }
  if (params.empty()) return record;
  std::vector<std::string> pieces = util::Tokenize(params, "|", true);
  if (pieces.empty()) {
    record->Var1 = params;
    return record;
  }
  std::string* vars[3] = {&record->Var1, &record->Var2, &record->Var3};
  for (size_t i = 0; i < pieces.size() && i < 3; ++i) *vars[i] = pieces[i];
  return record;
}

std::vector<std::string> SplitActionList(const std::string& list, bool forRoom) {
  return util::Tokenize(list, forRoom ? " ,.;-" : " ,;", true);
}

// A function-local static, built on first call, whose constructor registers the defaults.
HOMActionRegistry& HOMActionRegistry::Instance() {
  static HOMActionRegistry registry;
  return registry;
}

HOMActionRegistry::HOMActionRegistry() {
  RegisterDefaults();
}

// Without replace, names that already have an entry keep their creator.
void HOMActionRegistry::RegisterDefaults() {
  for (const HomActionDefault& d : kHomActionDefaults) Register(d.name, d.creator, false);
}

void HOMActionRegistry::ResetToDefaults() {
  entries_.clear();
  RegisterDefaults();
}

// Without replace, a second registration of a key is ignored silently.
void HOMActionRegistry::Register(const std::string& name, HOMActionCreator creator, bool replace) {
  if (replace) Unregister(name);
  const uint32_t key = HomActionKey(name);
  if (entries_.count(key)) return;
  auto entry = std::make_unique<Entry>();
  entry->name = name;
  entry->creator = creator;
  entries_.emplace(key, std::move(entry));
}

void HOMActionRegistry::Unregister(const std::string& name) {
  entries_.erase(HomActionKey(name));
}

HOMActionCreator HOMActionRegistry::FindCreator(const std::string& name) const {
  auto it = entries_.find(HomActionKey(name));
  return it == entries_.end() ? nullptr : it->second->creator;
}

bool HOMActionRegistry::IsRegistered(const std::string& name) const {
  return entries_.count(HomActionKey(name)) != 0;
}

// The name goes to the action table first; only when no list exists is it parsed as one inline
// record.
std::vector<std::unique_ptr<HOMAction>> HOMActionRegistry::CreateAction(const std::string& name,
                                                                        HOMRoom* room,
                                                                        HOMItem* item) {
  std::vector<std::unique_ptr<HOMAction>> out;
  const std::vector<ActionInfo*>* set = FindActionTableList(name);
  std::vector<ActionInfo*> inlineSet;
  std::unique_ptr<ActionInfo> inlineRecord;
  const bool isInline = set == nullptr;
  if (isInline) {
    inlineRecord = ParseInlineAction(name);
    if (!inlineRecord) {
      VLOG(MSG_BADDATA, "Unable to find an action " << name);
      return out;
    }
    inlineSet.push_back(inlineRecord.get());
    set = &inlineSet;
  }
  // Null records and records whose Action has no creator produce nothing, so the result may be
  // shorter than the set or empty.
  for (ActionInfo* record : *set) {
    if (!record) continue;
    HOMActionCreator creator = FindCreator(record->Action);
    if (!creator) continue;
    HOMItem* target = item;
    // A record naming an ItemID targets that item of the room (null without a room); otherwise the
    // caller's item is used.
    if (!record->ItemID.empty()) {
      target = room ? room->FindItem(record->ItemID) : nullptr;
    }
    std::unique_ptr<HOMAction> action = creator(target, record, room);
    if (!action) continue;
    // The first action made takes the record; an inline set has one record.
    if (isInline) action->TakeRecord(std::move(inlineRecord));
    // Only positive delays are copied; table records with zero or negative Delay keep the default
    // start delay.
    if (record->Delay > 0.0f) {
      action->Delay().duration = record->Delay;
      action->Delay().remaining = record->Delay;
    }
    // Every action gets the name passed in, the whole inline string or the list name.
    action->SetListName(name);
    out.push_back(std::move(action));
  }
  return out;
}

HOMActionList::~HOMActionList() {
  DeleteAll();
}

void HOMActionList::Place(std::unique_ptr<HOMAction> action) {
  if (!action) return;
  if (action->IsReadyToRun()) {
    action->Run();
    // A delayed or not yet ready action is kept and run later from Update.
    if (action->IsDone()) return;
  }
  actions_.push_back(std::move(action));
}

void HOMActionList::Update(float dt, float* alpha, bool* hasAlpha, float* scale, bool* hasScale) {
  float alphaProduct = 1.0f;
  float scaleProduct = 1.0f;
  bool anyAlpha = false;
  bool anyScale = false;
  // Index loop: an action's work may place further actions on this list.
  for (size_t i = 0; i < actions_.size(); ++i) {
    HOMAction* a = actions_[i].get();
    a->Update(dt);
    // Update comes first, so an action whose delay runs out this frame also runs this frame.
    if (a->IsReadyToRun()) a->Run();
    if (a->IsDone()) a->Finish();
    if (a->IsStarted() && !a->IsDone()) {
      if (a->ControlsAlpha()) {
        // Example: two running alpha actions at 0.5 and 0.8 give 0.4; with none, 1 is written and
        // the flag is false.
        alphaProduct *= a->GetAlpha();
        anyAlpha = true;
      }
      if (a->ControlsScale()) {
        scaleProduct *= a->GetScale();
        anyScale = true;
      }
    }
  }
  if (alpha) *alpha = alphaProduct;
  if (scale) *scale = scaleProduct;
  if (hasAlpha) *hasAlpha = anyAlpha;
  if (hasScale) *hasScale = anyScale;
  // Walking backwards keeps the indices not yet visited valid across erase; the action is moved
  // out first and destroyed only after it has left the list.
  for (size_t i = actions_.size(); i-- > 0;) {
    if (actions_[i]->IsDone()) {
      std::unique_ptr<HOMAction> done = std::move(actions_[i]);
      actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Actions are only finished here, not removed; done ones are skipped.
void HOMActionList::FinishAll() {
  for (const std::unique_ptr<HOMAction>& a : actions_) {
    if (!a->IsDone()) a->Finish();
  }
}

// Swapping first leaves actions_ empty while the destructors run, so any destructor that reaches
// this list sees it empty.
void HOMActionList::DeleteAll() {
  std::vector<std::unique_ptr<HOMAction>> old;
  old.swap(actions_);
  for (std::unique_ptr<HOMAction>& a : old) a.reset();
}

// Every listed action counts, delayed or not started ones too; the base IsBlocking answers true.
bool HOMActionList::HasBlocking() const {
  for (const std::unique_ptr<HOMAction>& a : actions_) {
    if (a->IsBlocking()) return true;
  }
  return false;
}

}  // namespace hom
