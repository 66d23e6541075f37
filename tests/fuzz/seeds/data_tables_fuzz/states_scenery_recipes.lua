ItemStates = { { Name = "lever", Keywords = "on:up,bad,a:b:c", Children = " a , b ",
  CanDragRotate = "Min[0],Max[90]" }, { Image = "x" } }
ScrollLayers = { { Name = "clouds", Speed = { 1, 2 }, Actions = { { Time = 2 }, 3, { Time = 1 } } } }
Zoom = { { Name = "z", ScaleX = 2 } }
Snow = { { Name = "s", Sprites = "a:b,c|", WindDirectionX = 0.5 } }
Recipe = { { Name = "r", Item1 = "a,b;c", Item2 = "d" }, { Name = "R", Item1 = "e" } }
Goals = { { GroupName = "B", Name = "1", Difficulty = "HARD" }, { GroupName = "A", Name = "2" } }
Chapters = { { Name = "c", GainItems = "a[3]|b", Keywords = "k[x]" }, { Name = "C" } }
