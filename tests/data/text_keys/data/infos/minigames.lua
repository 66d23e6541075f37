-- A search whose list panel shows its items' names, and a Simon-says row whose panel asks
-- for its messages under the row's name.
Minigames = {
  { Name = "probe_ho", Type = "ho_normal", UIPanel = "minigame_ho", ItemList = "probe_list" },
  { Name = "probe_simon", Type = "simonsays", UIType = "ui_simonsays" },
}
