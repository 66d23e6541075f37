ItemLists = { { Name = "probe_list", Item = "probe_fish" } }
