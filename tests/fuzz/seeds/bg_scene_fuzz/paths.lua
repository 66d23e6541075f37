BGScene = {
   Paths = {
      { ID = 4, Nodes = { { 0.1, 0.2 }, { 0.3, 0.4 }, "x", { 1e30, -1e30 } } },
      { ID = -1, Nodes = {} }, { Nodes = { { 0, 0 } } }, { ID = 2 },
   },
}
