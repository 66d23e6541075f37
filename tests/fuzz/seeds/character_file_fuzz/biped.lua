Character = { IsBiped = true, Idle = { "stand" }, Animations = { "stand", "walk" }, Pos = { 10, 20 } }
stand = { BasePos = { 100, 300 }, BipedAnim = "man_stand", NextAnim = "walk" }
walk = { BipedAnim = { "man_walk", 5, "man_walk2" }, OnClickAnim = "stand", OnClick = "X[y]" }
