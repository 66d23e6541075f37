SFXGrid = { { Progress = -1, Lines = { { From = { 1e300, -1e300 }, To = { 0/0, 1 } } } } }
