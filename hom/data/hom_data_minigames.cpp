/*
 * Turns each entry of the minigame Lua table into a MinigameInfo and files it by name in
 * MinigameData. ReadRecord reads every field with a default equal to the member's initial value.
 * It also gathers the numbered parameter pairs and passes them, with the Parameters text, to
 * SetParameters. SetParameters keeps both inputs and rebuilds the ParamSet from them. The copy
 * constructor relies on those kept inputs: it copies the plain fields and calls SetParameters
 * again rather than copying the set. Entries without a Name or a Type are dropped.
 */
#include "hom/data/hom_data_minigames.h"

namespace hom {

namespace {

std::string MinigamesText(const LuaPlus::LuaObject& entry, const char* key) {
  return script::ReadString(entry, key, "");
}

}  // namespace

MinigameInfo::MinigameInfo() = default;

MinigameInfo::~MinigameInfo() = default;

// Parameters starts empty here and is then rebuilt from other's saved text and pairs, so the
// copy's set comes from the same parse and SetFloat calls as the original's.
MinigameInfo::MinigameInfo(const MinigameInfo& other)
    : Name(other.Name),
      Type(other.Type),
      Room(other.Room),
      Layout(other.Layout),
      UIType(other.UIType),
      UIPanel(other.UIPanel),
      ItemList(other.ItemList),
      ItemC(other.ItemC),
      Rounds(other.Rounds),
      StartAnim(other.StartAnim),
      CloseAnim(other.CloseAnim),
      ItemAnim(other.ItemAnim),
      ShadowFX(other.ShadowFX),
      RewardItem(other.RewardItem),
      NextGame(other.NextGame),
      OnStart(other.OnStart),
      OnHint(other.OnHint),
      OnWinGame(other.OnWinGame),
      OnComplete(other.OnComplete),
      OnClose(other.OnClose),
      ClearTooltip(other.ClearTooltip),
      CompletionKeyword(other.CompletionKeyword),
      CompletedMessage(other.CompletedMessage),
      CompletedKeyword(other.CompletedKeyword),
      HintID(other.HintID),
      BlackList(other.BlackList),
      CustomData(other.CustomData),
      AppData(other.AppData),
      EndDelayFX(other.EndDelayFX),
      WinRoundFX(other.WinRoundFX),
      WinDelay(other.WinDelay),
      ClickContinue(other.ClickContinue),
      FastSkip(other.FastSkip),
      ClearMouseItem(other.ClearMouseItem),
      TriggerItem(other.TriggerItem),
      OnTriggerFailed(other.OnTriggerFailed),
      ExitItem(other.ExitItem),
      ExitCursor(other.ExitCursor),
      ForceCursor(other.ForceCursor),
      LockMouseItem(other.LockMouseItem),
      DisableGenericSound(other.DisableGenericSound),
      Parameters() {
  SetParameters(other.paramText_, other.paramPairs_);
}

void MinigameInfo::SetParameters(const std::string& text,
                                 const std::vector<std::pair<std::string, float>>& numbered) {
  // The inputs are saved first so that a later copy can replay them.
  paramText_ = text;
  paramPairs_ = numbered;
  // Clearing first means a second call keeps no names from the first.
  Parameters.Clear();
  // An empty text is not parsed at all, which leaves only the pairs. The text is parsed before the
  // pairs are applied, and that order is why a pair wins over the same name in the text; swapping
  // the two steps would reverse it.
  if (!text.empty()) Parameters.Parse(text, true);
  for (const auto& [name, value] : numbered) Parameters.SetFloat(name, value, true);
}

MinigameData& MinigameData::Instance() {
  return DataTableInstance<MinigameData>();
}

// Load runs inside the constructor, so the table is already filled once the object exists.
MinigameData::MinigameData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void MinigameData::ReadRecord(const LuaPlus::LuaObject& entry) {
  using script::ReadBool;
  using script::ReadFloat;
  using script::ReadInt;
  // Each default below matches the member's initial value in MinigameInfo, so an absent key leaves
  // the same value as a fresh record: for example Rounds 1, ClearTooltip -9999 and EndDelayFX
  // "default".
  auto r = std::make_unique<MinigameInfo>();
  r->Name = MinigamesText(entry, "Name");
  r->Type = MinigamesText(entry, "Type");
  r->Room = MinigamesText(entry, "Room");
  r->Layout = MinigamesText(entry, "Layout");
  r->UIType = MinigamesText(entry, "UIType");
  r->UIPanel = MinigamesText(entry, "UIPanel");
  r->ItemList = MinigamesText(entry, "ItemList");
  r->ItemC = ReadInt(entry, "ItemC", 0);
  r->Rounds = ReadInt(entry, "Rounds", 1);
  r->StartAnim = MinigamesText(entry, "StartAnim");
  r->CloseAnim = MinigamesText(entry, "CloseAnim");
  r->ItemAnim = MinigamesText(entry, "ItemAnim");
  r->ShadowFX = MinigamesText(entry, "ShadowFX");
  r->RewardItem = MinigamesText(entry, "RewardItem");
  r->NextGame = MinigamesText(entry, "NextGame");
  r->OnStart = MinigamesText(entry, "OnStart");
  r->OnHint = MinigamesText(entry, "OnHint");
  r->OnWinGame = MinigamesText(entry, "OnWinGame");
  r->OnComplete = MinigamesText(entry, "OnComplete");
  r->OnClose = MinigamesText(entry, "OnClose");
  r->ClearTooltip = ReadInt(entry, "ClearTooltip", -9999);
  r->CompletionKeyword = MinigamesText(entry, "CompletionKeyword");
  r->CompletedMessage = MinigamesText(entry, "CompletedMessage");
  r->CompletedKeyword = MinigamesText(entry, "CompletedKeyword");
  r->HintID = MinigamesText(entry, "HintID");
  r->BlackList = MinigamesText(entry, "BlackList");
  r->CustomData = MinigamesText(entry, "CustomData");
  r->AppData = MinigamesText(entry, "AppData");
  r->EndDelayFX = script::ReadString(entry, "EndDelayFX", "default");
  r->WinRoundFX = MinigamesText(entry, "WinRoundFX");
  r->WinDelay = ReadFloat(entry, "WinDelay", -1.0f);
  r->ClickContinue = ReadBool(entry, "ClickContinue", false);
  r->FastSkip = ReadBool(entry, "FastSkip", false);
  r->ClearMouseItem = ReadBool(entry, "ClearMouseItem", false);
  r->TriggerItem = MinigamesText(entry, "TriggerItem");
  r->OnTriggerFailed = MinigamesText(entry, "OnTriggerFailed");
  r->ExitItem = MinigamesText(entry, "ExitItem");
  r->ExitCursor = MinigamesText(entry, "ExitCursor");
  r->ForceCursor = MinigamesText(entry, "ForceCursor");
  r->LockMouseItem = MinigamesText(entry, "LockMouseItem");
  r->DisableGenericSound = ReadBool(entry, "DisableGenericSound", false);
  // The numbered list ends at the first missing name.
  std::vector<std::pair<std::string, float>> numbered;
  // With Param1 "speed", Value1 2 and Param3 "size" but no Param2, only ("speed", 2) is kept. A
  // missing ValueN gives 0.
  for (int i = 1;; ++i) {
    const std::string name = MinigamesText(entry, ("Param" + std::to_string(i)).c_str());
    if (name.empty()) break;
    numbered.emplace_back(name, ReadFloat(entry, "Value" + std::to_string(i), 0.0f));
  }
  // The parameters are set before the Name/Type check. A record that fails the check is freed on
  // return together with its set.
  r->SetParameters(MinigamesText(entry, "Parameters"), numbered);
  if (r->Name.empty() || r->Type.empty()) return;
  // The name is copied before the call because r is handed over in that same call. AddRecord's
  // result is not used, so a record under a taken name is dropped, as Insert's note describes.
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

}  // namespace hom
