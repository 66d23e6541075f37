-- The demo's achievement triggers: none yet. The game's counters (the quick-find streaks of
-- the play screen, the trophy counters) are kept without awarding anything.
AchievementTriggers = {
}
