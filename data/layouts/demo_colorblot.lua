-- The colour blot's bands: type 1 red (top), 2 green, 3 blue, each a third of the picture.
Volumes = 
{ 
   { From = { 0.250000, 0.187500 }, To = { 0.750000, 0.354167 }, Type = 1 }, 
   { From = { 0.250000, 0.354167 }, To = { 0.750000, 0.520833 }, Type = 2 }, 
   { From = { 0.250000, 0.520833 }, To = { 0.750000, 0.687500 }, Type = 3 }, 
}
