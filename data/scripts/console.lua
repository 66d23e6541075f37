-- Sizes of the developer console, in screen fractions from the top.
Console = {
   TextHeight = 0.35,
   PromptPos = 0.4,
   BackgroundHeight = 0.45,
}
