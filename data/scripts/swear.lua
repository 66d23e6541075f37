-- Words that typed names and texts may not hold. From is one word or a list of words
-- ("?" matches any one character); To replaces them and is "-" when left out.
Swear = {
   { From = "blorf", To = "****" },
   { From = { "snargle", "snorgle", "zib?it" } },
   { From = "frunk", To = "fudge" },
}
