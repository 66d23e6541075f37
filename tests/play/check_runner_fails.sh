#!/usr/bin/env bash
# The runner's own checks fail when what they claim is not on screen: each scenario below
# reaches the main menu, takes a shot as it fades in and one once it stands and then makes one check that cannot hold; the runner
# must fail it, for the reason that check gives.
#
#   check_runner_fails.sh <play_runner> <data folder> <output folder> <tests/play folder>
set -u
runner=$1
data=$2
out=$3
play=$4
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/crops"
# The reference crop of the crop check: a magenta square where the menu has none.
cp "$play/checks/crops/runner_magenta.png" "$play/checks/crops/runner_corner_blot.png" "$out/crops/"
failures=0
# run_must_fail NAME "expected reason": runs $out/NAME.play, which must fail for that reason.
run_must_fail() {
  local name=$1 reason=$2
  "$runner" --data "$data" --shots "$out/$name" "$out/$name.play" > "$out/$name.log" 2>&1
  local code=$?
  if [ "$code" -eq 77 ]; then echo "no display: skipped"; exit 77; fi
  if [ "$code" -ne 1 ]; then
    echo "$name: the runner exited with $code, not 1"
    failures=$((failures + 1))
  elif ! grep -Eq "^play: .*$reason" "$out/$name.log"; then
    echo "$name: the runner failed, but not for \"$reason\":"
    grep "FAILED" "$out/$name.log"
    failures=$((failures + 1))
  else
    echo "$name: failed as it must ($reason)"
  fi
}
# The checks that need only the main menu share one start of the program: with --keep-going
# the runner reports each failed step and goes on. must_fail NAME "reason" STEP... adds a case;
# each case's steps must make exactly one step fail, for its reason, on a line of its own.
{
  # The start-up's loading bar never reaches 99 of 14: the shot of it is never taken, and
  # so no check looks at it either.
  echo "loading_shot loading_never 99 14"
  echo "wait_state 300 MainMenu"
  echo "shot start"
  echo "wait 200"
  echo "shot menu"
} > "$out/menu.play"
cases=(loading_shot loading_shot_unlooked)
reasons=("loading_shot loading_never: the start-up's loading screen drew no frame at 99/14 \\(it drew [0-9]"
         "no check step looks at loading_never")
must_fail() {
  cases+=("$1")
  reasons+=("$2")
  shift 2
  printf '%s\n' "$@" >> "$out/menu.play"
}
# The main menu's top-left corner is neither magenta nor the magenta crop.
must_fail colour "difference .*check_colour menu" "check_colour menu 0 0 16 16 FF00FF 10"
must_fail crop "difference .*check_crop menu" "check_crop menu 0 0 16 16 runner_magenta 10"
# The menu's corner with one magenta block in it: the whole crop's mean passes, its worst
# block does not.
must_fail crop_blocks "difference .*check_crop_blocks menu" \
  "check_crop menu 0 0 64 64 runner_corner_blot 12" \
  "check_crop_blocks menu 0 0 64 64 runner_corner_blot 12"
must_fail crop_missing "no file .*no_such_crop" "check_crop menu 0 0 16 16 no_such_crop 10"
# A shot does not differ from itself; the menu that stands is not the one fading in.
must_fail differs "difference .*check_differs menu menu" "check_differs menu menu 0 0 1024 768 1"
must_fail same "difference .*check_same menu start" "check_same menu start 0 0 1024 768 1"
must_fail no_shot "no shot later was taken" "check_same menu later 0 0 16 16 1" "shot later"
# No widget of that name says anything; the main menu's title says something else; the menu
# stays shown.
must_fail text_missing "wait_text 5 no_such_widget.*no such widget shown" 'wait_text 5 no_such_widget "text"'
must_fail text_differs "it says \"Curio Caravan\"" 'wait_text 5 Title "Curio Carav"'
must_fail hidden "wait_hidden 5 main_menu" "wait_hidden 5 main_menu"
# The tips panel's tips hold their texts while hidden: a player reads none of them, so no text
# check matches one (the step for a hidden widget's text does).
must_fail tip_hidden "wait_match 5 tip_name Click and type.*no such widget shown" \
  "wait_match_hidden 5 tip_name Click and type" "wait_match 5 tip_name Click and type"
must_fail tip_text_hidden "wait_text 5 tip_name.*no such widget shown" \
  'wait_text 5 tip_name "Click and type the caravan'"'"'s name"'
# A corner of the menu's sky holds no text (its gentle gradient is no contrast); two rectangles
# of one colour have none at all.
must_fail contrast_text "contrast 1\.0[0-9]:1: check_contrast menu 0 0 16 16 4\.5" "check_contrast menu 0 0 16 16 4.5"
must_fail contrast_regions "contrast 1.00:1: check_contrast menu" \
  "check_contrast menu 0 0 16 16 0 0 16 16 1.5"
# The name box's Cancel caption in a rectangle reaching far left of its button stands off its
# middle; a corner of the sky holds no ink of the caption's colour at all.
must_fail centred "ink margins left [0-9]+, right [0-9]+: check_centred menu 430 420 700 458" \
  "check_centred menu 430 420 700 458 FFE5B2 10 2"
must_fail centred_no_ink "no ink of the colour: check_centred menu 0 0 16 16" \
  "check_centred menu 0 0 16 16 FFE5B2 10 2"
# A shot no check step names proves nothing.
must_fail unlooked "no check step looks at unlooked" "shot unlooked"
# The menu's music is heard, not silence; a sound is not louder than itself; a level needs
# its listen first.
must_fail level "level -[0-9.]+ dB: check_level heard -120 -90" "listen heard 64" \
  "check_level heard -120 -90"
must_fail louder "\+0\.0 dB: check_louder heard heard 1" "check_louder heard heard 1"
must_fail no_listen "no listen never_heard came before" "check_level never_heard -120 0"
# The menu plays no wrong pick's buzz, however loud its music: a sample is heard by its name.
must_fail plays "check_plays buzz 1 1: the sample started 0 times" "listen buzz 64 wrong_pick" \
  "check_plays buzz 1 1"
# The main menu is no room: a room tour waiting for one fails.
must_fail wait_room "not met within 5 frames: wait_room 5 demo_room" "wait_room 5 demo_room"
# An allowance no line of the run needs; a text allowance no drawn text needs.
must_fail unused "expect_log_error never met: play runner check" \
  "expect_log_error play runner check: never logged"
must_fail unused_text "allow_text never used: play runner text" "allow_text play runner text"
# A line the run must not write, though only a comment: the main menu's entry.
must_fail rejected "rejected log line: .*Entering game state MainMenu" \
  "reject_log Entering game state MainMenu"
echo "close" >> "$out/menu.play"
"$runner" --keep-going --data "$data" --shots "$out/menu" "$out/menu.play" > "$out/menu.log" 2>&1
code=$?
if [ "$code" -eq 77 ]; then echo "no display: skipped"; exit 77; fi
if [ "$code" -ne 1 ]; then
  echo "menu: the runner exited with $code, not 1"
  failures=$((failures + 1))
fi
steps_failed=$(grep -c "^play: step FAILED: " "$out/menu.log")
if [ "$steps_failed" -ne "${#cases[@]}" ]; then
  echo "menu: $steps_failed steps failed, not ${#cases[@]}:"
  grep "^play: step FAILED: " "$out/menu.log"
  failures=$((failures + 1))
fi
for i in "${!cases[@]}"; do
  if grep -Eq "^play: step FAILED: .*${reasons[$i]}" "$out/menu.log"; then
    echo "${cases[$i]}: failed as it must (${reasons[$i]})"
  else
    echo "${cases[$i]}: did not fail for \"${reasons[$i]}\""
    failures=$((failures + 1))
  fi
done

# A text under a popup drawn after it: the About box covers the demo screen's About button.
{
  sed -n '1,/^shot about_box$/p' "$play/escape_and_button.play" | grep -v '^check_\|^shot ledger$'
  echo 'wait_match 5 about_button ^About$'
  echo "close"
} > "$out/covered.play"
run_must_fail covered "wait_match 5 about_button.*it says \"About\" \(its text lies under an opaque picture\)"
# A text step looks at the frame: in the first frame of the main menu's fade from black (a
# player already made, so no name box covers the menu) the Options button's text is there
# and shown, no opaque picture lies over it, but the frame is still black around it.
printf 'profile "Ada"\nwait_state 300 MainMenu\nwait_match 1 SETTINGS ^Options$\nclose\n' > "$out/fade.play"
run_must_fail fade "wait_match 1 SETTINGS.*it says \"Options\" \(the frame holds 0 pixels of its colour FFE5B2 .*the background there is 020[12]01"
# A console line that fails as Lua: the game has no ":room" command, so the line runs as Lua
# and logs a syntax error at the script level, no ERROR line.
{
  printf 'developer\nprofile "Ada"\nwait_state 300 MainMenu\nwait 30\n'
  printf 'key_down 0x7A\nkey_up 0x7A\ntype ":room demo_room2"\nkey_down VK_RETURN\nkey_up VK_RETURN\n'
  printf 'key_down 0x7A\nkey_up 0x7A\nwait 10\nclose\n'
} > "$out/script_error.play"
run_must_fail script_error "unexpected log line: Lua error: .*:room demo_room2"
# A scenario's own frame limit holds when the command line gives none.
printf 'max_frames 40\nwait_state 300 MainMenu\nclose\n' > "$out/own_limit.play"
run_must_fail own_limit "still running after 40 frames"
# A key, or a path, drawn where a text belongs: copies of the data whose main menu names its
# Options button by a key the string table lacks, and its Quit button by a picture's path.
cp -r "$data" "$out/data_key"
sed -i 's/Text = "Options"/Text = "MENU_OPTIONS_TXT"/' "$out/data_key/ui/main_menu.ui"
printf 'wait_state 300 MainMenu\nwait 60\nclose\n' > "$out/raw_key.play"
"$runner" --data "$out/data_key" --shots "$out/raw_key" "$out/raw_key.play" > "$out/raw_key.log" 2>&1
if [ $? -eq 1 ] && grep -q 'draws "MENU_OPTIONS_TXT", the ' "$out/raw_key.log"; then
  echo "raw_key: failed as it must"
else
  echo "raw_key: the key on the main menu did not fail the run"
  failures=$((failures + 1))
fi
sed -i 's/Text = "MENU_OPTIONS_TXT"/Text = "Options"/; s|Text = "Quit"|Text = "ui_img/quit.png"|' "$out/data_key/ui/main_menu.ui"
"$runner" --data "$out/data_key" --shots "$out/raw_path" "$out/raw_key.play" > "$out/raw_path.log" 2>&1
if [ $? -eq 1 ] && grep -q 'draws "ui_img/quit.png", the path ui_img/quit.png' "$out/raw_path.log"; then
  echo "raw_path: failed as it must"
else
  echo "raw_path: the path on the main menu did not fail the run"
  failures=$((failures + 1))
fi
rm -rf "$out/data_key"
# A content error (BADDATA) no step declares: a copy of the data whose lever names a keyword
# without the state it leads to.
cp -r "$data" "$out/data_bad"
sed -i 's/Keywords = "LEVER_PULLED:lever_down"/Keywords = "LEVER_PULLED"/' "$out/data_bad/infos/itemstates.lua"
printf 'wait_state 300 MainMenu\nclose\n' > "$out/content_error.play"
"$runner" --data "$out/data_bad" --shots "$out/content_error" "$out/content_error.play" > "$out/content_error.log" 2>&1
if [ $? -eq 1 ] && grep -q "^play: unexpected log line: .*Invalid keyword-state set 'LEVER_PULLED'" "$out/content_error.log"; then
  echo "content_error: failed as it must"
else
  echo "content_error: the content error did not fail the run"
  failures=$((failures + 1))
fi
# Declared, it passes.
printf 'expect_log_error Invalid keyword-state set\nwait_state 300 MainMenu\nclose\n' > "$out/content_error_declared.play"
if "$runner" --data "$out/data_bad" --shots "$out/content_error_declared" "$out/content_error_declared.play" > "$out/content_error_declared.log" 2>&1; then
  echo "content_error_declared: passed as it must"
else
  echo "content_error_declared: the declared content error failed the run"
  grep "^play: " "$out/content_error_declared.log"
  failures=$((failures + 1))
fi
rm -rf "$out/data_bad"
# An ERROR line no allowance names: a copy of the data whose main menu file is empty.
cp -r "$data" "$out/data"
: > "$out/data/ui/main_menu.ui"
data="$out/data"
printf 'wait_state 300 MainMenu\nclose\n' > "$out/unexpected_error.play"
run_must_fail unexpected_error "unexpected log line: .*Unable to load empty UI file"
[ "$failures" -eq 0 ] || { echo "$failures of the runner's checks did not fail as they must"; exit 1; }
echo "every check failed as it must"
