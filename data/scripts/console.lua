-- Sizes of the developer console, in screen fractions from the top.
Console = {
   TextHeight = 0.35,
   PromptPos = 0.4,
   BackgroundHeight = 0.45,
}

-- What the application calls through the console at start-up. The demo keeps no script
-- state of its own, so there is nothing to reload or set up yet.
function ReloadGame()
end

function OnStartUp()
end

function SetupLanguage(language)
end
