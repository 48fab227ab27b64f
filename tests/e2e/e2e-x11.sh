#!/usr/bin/env bash
# End-to-end run of the real program on a real X server: start, generate a
# pair with a mouse click, end it through a second start with "-Exit", and
# check what the run left behind; then raise the logging level and end the
# program through its menu, also while its sound device blocks; open the
# about window from the menu; and the keyboard alone: Alt+F, the German
# options window walked with Tab, Enter on a focused button.
set -euo pipefail

PROGRAM="$1"
VERSION="${2:?usage: e2e-x11.sh PROGRAM VERSION}" # the version the program was built with
WORK="$(mktemp -d)"
trap 'kill "${XVFB_PID:-}" "${TARVIN_PID:-}" "${WM_PID:-}" "${ATSPI_PID:-}" "${DBUS_PID:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT

source "$(dirname "$0")/e2e-common.sh"

use_private_folders
# The program's web address is not for a test to reach: no version check.
# The splash window, on top of the main window, would take the clicks; it
# has its own runs at the end.
printf '[Global Options]\nAutomaticallyCheckForUpdate=0\nShowSplashScreenWhenApplicationStarts=0\n' >"$INI"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Xvfb picks a free display itself and tells its number. By default it resets
# whenever its last client leaves, and a program starting in that moment finds
# no display: between two runs here nothing else is connected.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.out" 2>&1 &
XVFB_PID=$!
wait_for 20 test -s "$WORK/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$WORK/display")"
wait_for 20 xdpyinfo || fail "Xvfb does not answer on $DISPLAY"
# Controls are found by their names, as a screen reader finds them: a private
# session bus with the accessibility bus and its registry, which every start
# of the program joins.
start_accessibility_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
ATSPI_DRIVE="$(dirname "$0")/atspi-drive.py"

# click_named NAME: clicks the middle of the program's showing control NAME.
click_named() {
    local x y
    wait_for 10 "$ATSPI_DRIVE" where "$1" || fail "no control \"$1\" on the accessibility bus"
    read -r x y < <("$ATSPI_DRIVE" where "$1")
    xdotool mousemove "$x" "$y" click 1
}

# end_run: ends the running instance through a second start with "-Exit".
end_run() {
    local second_exit=0
    "$PROGRAM" -Exit >"$WORK/second.out" 2>&1 || second_exit=$?
    [ "$second_exit" -eq 1 ] || fail "the second start ended with $second_exit, not 1"
    await_end "-Exit"
}

# run_and_generate QUESTION ANSWER GENERATE: starts the program, clicks its
# button GENERATE and expects the caption to count in those words; then ends
# it through a second start with "-Exit".
run_and_generate() {
    "$PROGRAM" >"$WORK/first.out" 2>&1 &
    TARVIN_PID=$!
    wait_for 30 xdotool search --name '^Question -> Answer$' || fail "no window captioned 'Question -> Answer'"
    local window
    window="$(xdotool search --name '^Question -> Answer$' | head -1)"

    click_named "$3"
    local counting="^$1 [0-9]+/[0-9]+ -> $2 [0-9]+/[0-9]+\$"
    wait_for 10 bash -c "[[ \"\$(xdotool getwindowname $window)\" =~ $counting ]]" \
        || fail "the caption did not change to the counting form: $(xdotool getwindowname "$window")"
    end_run
}

run_and_generate Question Answer Generate

[ -f "$INI" ] || fail "no configuration file at $INI"
[ -f "$LOG" ] || fail "no log at $LOG"
grep -q '^\[Statistics\]' "$INI" || fail "the configuration has no statistics"
grep -q '^RunCount=1' "$INI" || fail "RunCount is not 1"
head -c 3 "$LOG" | od -An -tx1 | grep -q 'ef bb bf' || fail "the log does not start with a byte order mark"
grep -qF "Started Version $VERSION" "$LOG" || fail "the log has no start line for version $VERSION"
tail -n 1 "$LOG" | grep -q $'\tI\tFinished' || fail "the log does not end with 'Finished'"
# With no stored language a Czech user gets the Czech dictionary.
sed -i '/^Language=/d' "$INI"
LC_ALL=cs_CZ.UTF-8 run_and_generate 'Otázka' 'Odpověď' Generovat
grep -q '^RunCount=2' "$INI" || fail "RunCount is not 2 after the second run"
# The Czech run left its language stored; the names below are English.
sed -i 's/^Language=.*/Language=English/' "$INI"

# has_focus WINDOW: the window has the keyboard focus.
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
export -f has_focus
# open_menu TITLE: clicks the menu bar's title TITLE and waits for its menu,
# which the arrow keys then walk.
open_menu() {
    click_named "$1"
    wait_for 10 "$ATSPI_DRIVE" opened "$1" || fail "a click on \"$1\" opened no menu"
}
# menu_key KEY TITLE: presses the shortcut KEY and waits for the menu TITLE.
menu_key() {
    xdotool key "$1"
    wait_for 10 "$ATSPI_DRIVE" opened "$2" || fail "$1 opened no menu \"$2\""
}
# keys KEY...: presses each key, which moves the focus or a menu's highlight,
# or checks or unchecks the focused box, and waits for that before the next.
# Keys that change none of these (Enter, Escape, typing) go straight to
# xdotool, and the run waits for what they do.
focused() { "$ATSPI_DRIVE" focused; }
export ATSPI_DRIVE && export -f focused
keys() {
    local key before
    for key in "$@"; do
        before="$(focused)"
        xdotool key "$key"
        wait_for 10 bash -c '[ "$(focused)" != "$1" ]' _ "$before" \
            || fail "$key changed nothing that has the focus (held by: $before)"
    done
}

# "Options" → "Log" → "Logging Level" → "Debug": the debug lines of the final
# save reach the log; "File" → "Exit" ends the program normally.
"$PROGRAM" >"$WORK/menu.out" 2>&1 &
TARVIN_PID=$!
wait_for 30 xdotool search --name '^Question -> Answer$' || fail "no window for the menu run"
window="$(xdotool search --name '^Question -> Answer$' | head -1)"
debug_before="$(grep -c $'\tD\t' "$LOG" || true)"
open_menu Options
# Up from the top takes the last item, "Log", and then "Logging Level".
keys Up Right Up Right Down
xdotool key Return
open_menu File
keys Up
xdotool key Return
await_end "\"Exit\""
debug_after="$(grep -c $'\tD\t' "$LOG" || true)"
[ "$debug_after" -gt "$debug_before" ] || fail "no debug lines in the log after choosing \"Debug\""
tail -n 1 "$LOG" | grep -q $'\tI\tFinished' || fail "the menu run did not finish its log"

# A sound device whose open never returns (ALSA's file plugin writing into a
# pipe nobody reads, as a card that another program holds) holds neither the
# window nor the end: with the button's clicks on, "&Generate" clicks into
# it, "File" → "Exit" still ends the program, and the log names the device.
mkfifo "$WORK/blocking.raw"
printf 'pcm.!default { type file slave.pcm { type null } file "%s" format "raw" }\n' "$WORK/blocking.raw" >"$WORK/asound.conf"
if grep -q '^\[Sounds\]' "$INI"; then
    sed -i '/^\[Sounds\]/a BDown Enabled=1\nBUp Enabled=1' "$INI"
else
    printf '[Sounds]\nBDown Enabled=1\nBUp Enabled=1\n' >>"$INI"
fi
ALSA_CONFIG_PATH="$WORK/asound.conf" "$PROGRAM" >"$WORK/blocking.out" 2>&1 &
TARVIN_PID=$!
wait_for 30 xdotool search --name '^Question -> Answer$' || fail "no window for the blocking sound run"
window="$(xdotool search --name '^Question -> Answer$' | head -1)"
click_named Generate
wait_for 10 bash -c "[[ \"\$(xdotool getwindowname $window)\" =~ [0-9]+/[0-9]+\ -\> ]]" \
    || fail "the click into a blocking sound device did not generate: $(xdotool getwindowname "$window")"
open_menu File
keys Up
xdotool key Return
await_end "\"Exit\" while its sound device blocked"
grep -q 'Sound output failed: the device does not answer' "$LOG" || fail "the log does not say that the sound device does not answer"

# The splash window: a start with its option on shows it, and it is gone
# within 4 s after the main window appears; a start with "-Minimized" shows
# none. It is the program's one window of the splash type.
splash_windows() {
    local window
    for window in $(xdotool search --onlyvisible --class Tarvin 2>/dev/null); do
        xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_SPLASH && echo "$window"
    done
    return 0
}
export -f splash_windows
sed -i 's/^ShowSplashScreenWhenApplicationStarts=0/ShowSplashScreenWhenApplicationStarts=1/' "$INI"
grep -q '^ShowSplashScreenWhenApplicationStarts=1' "$INI" || fail "the splash option was not switched on"

"$PROGRAM" >"$WORK/splash.out" 2>&1 &
TARVIN_PID=$!
wait_for 30 bash -c '[ -n "$(splash_windows)" ]' || fail "no splash window at a start with the option on"
wait_for 30 xdotool search --name '^Question -> Answer$' || fail "no main window after the splash"
wait_for 4 bash -c '[ -z "$(splash_windows)" ]' || fail "the splash window is still there 4 s after the main window"
end_run

"$PROGRAM" -Minimized >"$WORK/minimized.out" 2>&1 &
TARVIN_PID=$!
wait_for 30 xdotool search --name '^Question -> Answer$' || fail "no main window at a start with -Minimized"
[ -z "$(splash_windows)" ] || fail "a start with -Minimized shows the splash window"
end_run

# "Options" → "Global Options...": checking "Desktop Icon" makes the desktop
# launcher; unchecking it again deletes it, and a colour number typed in and
# applied repaints the main window before the options window closes. The rows
# are walked with Tab: each option's control, then its "<<" while that shows
# (the value is not its default).
LAUNCHER="$HOME/Desktop/Tarvin.desktop"
open_global_options() {
    open_menu Options
    keys Down Down
    xdotool key Return
    wait_for 10 xdotool search --name '^Global Options$' || fail "\"Global Options...\" opened no window"
}
# background WINDOW: the colour of a pixel of the window's own background.
background() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window "$1" -crop "1x1+4+$((HEIGHT - 8))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'
}
"$PROGRAM" >"$WORK/options.out" 2>&1 &
TARVIN_PID=$!
wait_for 30 xdotool search --onlyvisible --name '^Question -> Answer$' || fail "no window for the options run"
window="$(xdotool search --onlyvisible --name '^Question -> Answer$' | head -1)"
# The splash (switched on above) would take the clicks.
wait_for 10 bash -c '[ -z "$(splash_windows)" ]' || fail "the splash window stayed"
# "Help" → "About..." (its last item) opens the about window; Escape closes it.
open_menu Help
keys Up
xdotool key Return
wait_for 10 xdotool search --onlyvisible --name '^About$' || fail "\"About...\" opened no window \"About\""
# Its table is named by what it shows, and the button of that view is pressed.
wait_for 10 "$(dirname "$0")/atspi-names.py" Tarvin About || fail "the about window is not on the accessibility bus"
"$(dirname "$0")/atspi-names.py" Tarvin About >"$WORK/atspi-about.txt" 2>&1
grep -qE '^table	Version Info	' "$WORK/atspi-about.txt" \
    || { cat "$WORK/atspi-about.txt" >&2; fail "the about table has no name for a screen reader"; }
grep -qE '^push button	Version Info	.*pressed' "$WORK/atspi-about.txt" \
    || { cat "$WORK/atspi-about.txt" >&2; fail "\"Version Info\" is not pressed for a screen reader"; }
xdotool key Escape
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^About\$'" || fail "Escape left the about window open"
open_global_options "$window"
# The options window as a screen reader reads it: each check box named by its
# option, none blank.
wait_for 10 "$(dirname "$0")/atspi-names.py" Tarvin "Global Options" \
    || fail "the options window is not on the accessibility bus"
"$(dirname "$0")/atspi-names.py" Tarvin "Global Options" >"$WORK/atspi-names.txt" 2>&1
for option in "Start Menu Icon" "Desktop Icon" "Quick Launch Icon" "Window Background Texture"; do
    grep -qF "check box	$option	" "$WORK/atspi-names.txt" \
        || { cat "$WORK/atspi-names.txt" >&2; fail "no check box \"$option\" for a screen reader"; }
done
! grep -qE '^check box	\s*	' "$WORK/atspi-names.txt" || fail "a check box without a name for a screen reader"
grep -qE '^push button	OK	.*default' "$WORK/atspi-names.txt" || fail "OK is not the default button for a screen reader"
# Start Menu Icon, its "<<", Desktop Icon.
keys Tab Tab space
xdotool key Return
wait_for 10 test -f "$LAUNCHER" || fail "checking \"Desktop Icon\" made no desktop launcher"
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Global Options\$'" || fail "Enter left the options window open"
before="$(background "$window")"
open_global_options "$window"
# From Start Menu Icon: its "<<", Desktop Icon (at its default, so without a
# "<<" until it is unchecked); then Desktop's new "<<", Quick Launch Icon and
# its "<<", Run After Start Up, the splash, the texture and the colour.
keys Tab Tab space Tab Tab Tab Tab Tab Tab Tab
xdotool key ctrl+a
xdotool type 255
xdotool key alt+a
background_changed() { [ "$(background "$window")" != "$before" ]; }
wait_for 10 background_changed || fail "the applied colour did not repaint the main window"
xdotool search --name '^Global Options$' >/dev/null || fail "the options window closed on Apply"
xdotool key Return
wait_for 10 test ! -e "$LAUNCHER" || fail "unchecking \"Desktop Icon\" left the desktop launcher"
"$PROGRAM" -Exit >"$WORK/exit.out" 2>&1 || true
await_end "-Exit in the options run"
grep -q '^DesktopIcon=0' "$INI" || fail "the configuration does not hold DesktopIcon=0"
grep -q '^WindowBackgroundColor=255' "$INI" || fail "the configuration does not hold the typed colour"
grep -q '^\[fAbout\]' "$INI" || fail "the configuration does not hold the about window's place"

# Under a window manager a window opens where it was, whether it was left
# open at the end or closed before: the about window, moved, is left open at
# the end of one run and closed before the end of the next.
command -v openbox >/dev/null || fail "no openbox (scripts/setup installs it)"
openbox >"$WORK/openbox.out" 2>&1 &
WM_PID=$!
wait_for 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
sed -i 's/^ShowSplashScreenWhenApplicationStarts=1/ShowSplashScreenWhenApplicationStarts=0/' "$INI"
# about_place: the screen position of the about window's client area.
about_place() {
    local about
    about="$(xdotool search --onlyvisible --name '^About$' | head -1)"
    [ -n "$about" ] && xwininfo -id "$about" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}'
}
export -f about_place
open_about() {
    "$PROGRAM" >"$WORK/place.out" 2>&1 &
    TARVIN_PID=$!
    wait_for 30 xdotool search --onlyvisible --name '^Question -> Answer$' || fail "no window for the place run"
    window="$(xdotool search --onlyvisible --name '^Question -> Answer$' | head -1)"
    wait_for 10 bash -c '[ "$(xdotool getactivewindow)" = '"$window"' ]' || fail "the main window did not get the focus"
    open_menu Help
    keys Up
    xdotool key Return
    wait_for 10 xdotool search --onlyvisible --name '^About$' || fail "\"About...\" opened no window under openbox"
}
open_about
first="$(about_place)"
xdotool windowmove "$(xdotool search --onlyvisible --name '^About$' | head -1)" 300 200
wait_for 10 bash -c '[ "$(about_place)" != '"$first"' ]' || fail "the about window did not move from $first"
moved="$(about_place)"
end_run
open_about
wait_for 10 bash -c '[ "$(about_place)" = '"$moved"' ]' || fail "the about window left open opened at $(about_place), not $moved"
xdotool key Escape
wait_for 10 bash -c '[ -z "$(about_place)" ]' || fail "Escape left the about window open"
end_run
open_about
wait_for 10 bash -c '[ "$(about_place)" = '"$moved"' ]' || fail "the about window closed before the end opened at $(about_place), not $moved"
end_run
# The keyboard alone. In English Alt+F opens "File" and Up, Enter choose its
# last item, "Exit".
start_focused() {
    "$PROGRAM" >"$WORK/keys.out" 2>&1 &
    TARVIN_PID=$!
    wait_for 30 xdotool search --onlyvisible --name '^Question -> Answer$' || fail "no window for the keyboard run"
    window="$(xdotool search --onlyvisible --name '^Question -> Answer$' | head -1)"
    xdotool windowfocus --sync "$window"
    wait_for 10 has_focus "$window" || fail "the main window did not take the keyboard focus"
}
start_focused
menu_key alt+f File
# The keyboard opens the menu on its first item, from which Up goes round to
# the last (or stays, while "Exit" is the only one): the open menu takes both
# keys in order.
xdotool key Up Return
await_end "Alt+F, Up, Enter"

# In German the options window opens with Alt+O and "A" ("&Allgemeine
# Optionen..."). Its last option, the days between update checks, lay
# outside the window before the window grew for the German texts: Shift+Tab
# from the first option goes back over the template box, "Abbrechen", "OK"
# and the "..." to it; Enter there presses the default "OK".
sed -i 's/^Language=.*/Language=German/' "$INI"
grep -q '^Language=German' "$INI" || fail "the language was not set to German"
start_focused
open_options_by_keys() {
    menu_key alt+o Optionen
    xdotool key a
    wait_for 10 xdotool search --onlyvisible --name '^Allgemeine Optionen$' || fail "Alt+O, A opened no \"Allgemeine Optionen\""
    wait_for 10 bash -c 'has_focus "$(xdotool search --onlyvisible --name "^Allgemeine Optionen\$" | head -1)"' \
        || fail "\"Allgemeine Optionen\" did not take the keyboard focus"
}
open_options_by_keys
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
xdotool key ctrl+a
xdotool type 30
xdotool key Return
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Allgemeine Optionen\$'" || fail "Enter in the days field did not press \"OK\""
# Enter on a focused button presses that button, not the default one: the
# first option ("Start Menu Icon") checked, then Shift+Tab back over the
# template box and "Übernehmen" (enabled by the change) to "Abbrechen", and
# Enter closes the window without applying it.
open_options_by_keys
keys space shift+Tab shift+Tab shift+Tab
xdotool key Return
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Allgemeine Optionen\$'" || fail "Enter on \"Abbrechen\" did not close the window"
end_run
grep -q '^CheckForUpdateDaysPeriod=30' "$INI" || fail "the days typed by keyboard were not applied"
[ ! -e "$XDG_DATA_HOME/applications/Tarvin.desktop" ] || fail "Enter on \"Abbrechen\" applied the checked option"
echo "PASS"
