n = 0
for i = 1, 10 do
  if i % 2 == 0 then continue end
  for j = 1, 3 do if j == 2 then break end n = n + j end
end
local continue = 4
repeat n = n + 1 if n < 20 then continue end until n > 30
Items = { { Name = "n" .. n, Int = n, Sub = { N = continue } } }
print("n=", n)
