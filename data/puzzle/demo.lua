-- The demo puzzle: turn the wheel upside down, drop the gem into the tray, slide the knob to
-- the right end of its rail and swap the two tiles. Images come from tools/make_demo_puzzle.py.
Volumes = 
{ 
   { 
      ID = 0,
      Volumes = 
      { 
         { 
            Min = { 0.400000, 0.650000 },
            Max = { 0.600000, 0.950000 },
         }, 
      }, 
   }, 
   { 
      ID = 1,
      Volumes = 
      { 
         { 
            Min = { 0.050000, 0.450000 },
            Max = { 0.250000, 0.650000 },
         }, 
      }, 
   }, 
   { 
      ID = 2,
      Volumes = 
      { 
         { 
            Min = { 0.300000, 0.450000 },
            Max = { 0.500000, 0.650000 },
         }, 
      }, 
   }, 
   { 
      ID = 3,
      Volumes = 
      { 
         { 
            Min = { 0.820000, 0.200000 },
            Max = { 0.980000, 0.400000 },
         }, 
      }, 
   }, 
}

Paths = 
{ 
   { 
      ID = 0,
      Spline = 
      { 
         { 
            Pos = { 0.550000, 0.300000 },
         }, 
         { 
            Pos = { 0.725000, 0.280000 },
         }, 
         { 
            Pos = { 0.900000, 0.300000 },
         }, 
      }, 
   }, 
}

Objects = 
{ 
   { 
      Type = "pivot",
      ID = 0,
      Pos = { 0.250000, 0.300000 },
      Size = { 0.090000, 0.120000 },
      Pivot = { 0.250000, 0.300000 },
      Rotation = 90.000000,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "puzzle/wheel.png",
      idle = "puzzle/wheel.png",
      start = "puzzle/wheel.png",
      moving = "puzzle/wheel.png",
      correct = "puzzle/wheel.png",
      action = "puzzle/wheel.png",
      InitialRotation = 90.000000,
      TargetRotation = 180.000000,
      SnapAngle = 90.000000,
   }, 
   { 
      Type = "pickup",
      ID = 1,
      Pos = { 0.120000, 0.800000 },
      Size = { 0.050000, 0.060000 },
      Pivot = { 0.500000, 0.200000 },
      Rotation = 0.000000,
      SnapDistance = 0.080000,
      Vis = "item",
      idle = "puzzle/gem.png",
      idle = "puzzle/gem.png",
      start = "puzzle/gem.png",
      moving = "puzzle/gem.png",
      correct = "puzzle/gem.png",
      action = "puzzle/gem.png",
      Volumes = 
      { 
         { 
            ID = 0,
            Correct = 1,
         }, 
      }, 
   }, 
   { 
      Type = "slider",
      ID = 2,
      Pos = { 0.550000, 0.300000 },
      Size = { 0.040000, 0.050000 },
      Pivot = { 0.500000, 0.200000 },
      Rotation = 0.000000,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "puzzle/knob.png",
      idle = "puzzle/knob.png",
      start = "puzzle/knob.png",
      moving = "puzzle/knob.png",
      correct = "puzzle/knob.png",
      action = "puzzle/knob.png",
      Path = 
      { 
         ID = 0,
      }, 
      Volumes = 
      { 
         { 
            ID = 3,
            Correct = 1,
         }, 
      }, 
   }, 
   { 
      Type = "swap",
      ID = 3,
      Pos = { 0.150000, 0.550000 },
      Size = { 0.060000, 0.080000 },
      Pivot = { 0.500000, 0.200000 },
      Rotation = 0.000000,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "puzzle/tile_a.png",
      idle = "puzzle/tile_a.png",
      start = "puzzle/tile_a.png",
      moving = "puzzle/tile_a.png",
      correct = "puzzle/tile_a.png",
      action = "puzzle/tile_a.png",
      Volumes = 
      { 
         { 
            ID = 1,
            Correct = 0,
         }, 
         { 
            ID = 2,
            Correct = 1,
         }, 
      }, 
   }, 
   { 
      Type = "swap",
      ID = 4,
      Pos = { 0.400000, 0.550000 },
      Size = { 0.060000, 0.080000 },
      Pivot = { 0.500000, 0.200000 },
      Rotation = 0.000000,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "puzzle/tile_b.png",
      idle = "puzzle/tile_b.png",
      start = "puzzle/tile_b.png",
      moving = "puzzle/tile_b.png",
      correct = "puzzle/tile_b.png",
      action = "puzzle/tile_b.png",
      Volumes = 
      { 
         { 
            ID = 1,
            Correct = 1,
         }, 
         { 
            ID = 2,
            Correct = 0,
         }, 
      }, 
   }, 
}

