Keywords = { {Name="a", Level=3}, {Name="A", Global=true}, {Name=""}, 7, {Level=1} }
