#!/usr/bin/env bash
# End-to-end run of the real program on a real X server: start, generate a
# pair with a mouse click, end it through a second start with "-Exit", and
# check what the run left behind.
set -euo pipefail

PROGRAM="$1"
WORK="$(mktemp -d)"
trap 'kill "${XVFB_PID:-}" "${TARVIN_PID:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    for output in "$WORK"/*.out; do
        [ -s "$output" ] && { echo "--- $(basename "$output"):" >&2; cat "$output" >&2; }
    done
    exit 1
}

# wait_for SECONDS COMMAND...: retries the command until it succeeds.
wait_for() {
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" TMPDIR="$WORK/tmp"
mkdir -p "$HOME/Desktop" "$XDG_RUNTIME_DIR" "$TMPDIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A launcher from an earlier installation, which the first run's options remove.
DESKTOP_LAUNCHER="$HOME/Desktop/Tarvin.desktop"
printf '[Desktop Entry]\nType=Application\nName=Tarvin\nExec=true\n' >"$DESKTOP_LAUNCHER"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Xvfb picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.out" 2>&1 &
XVFB_PID=$!
wait_for 20 test -s "$WORK/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$WORK/display")"
wait_for 20 xdpyinfo || fail "Xvfb does not answer on $DISPLAY"

# The first run opens the common options once: "Desktop Icon" is unchecked
# there and OK takes the desktop launcher away at once.
uncheck_desktop_icon_on_first_run() {
    wait_for 30 xdotool search --name '^Global Options$' || fail "the first run did not open 'Global Options'"
    # Focus starts on the first option, "Start Menu Icon"; the next is "Desktop Icon".
    xdotool key Tab space Return
    wait_for 10 bash -c "! xdotool search --name '^Global Options\$'" || fail "OK did not close 'Global Options'"
    [ ! -e "$DESKTOP_LAUNCHER" ] || fail "unchecking 'Desktop Icon' left the desktop launcher"
}

# run_and_generate QUESTION ANSWER [FIRST]: starts the program (FIRST: on a
# fresh configuration), presses "&Generate" and expects the caption to count
# in those words; then ends it through a second start with "-Exit".
run_and_generate() {
    "$PROGRAM" >"$WORK/first.out" 2>&1 &
    TARVIN_PID=$!
    [ "${3:-}" = first ] && uncheck_desktop_icon_on_first_run
    wait_for 30 xdotool search --name '^Question -> Answer$' || fail "no window captioned 'Question -> Answer'"
    local window
    window="$(xdotool search --name '^Question -> Answer$' | head -1)"

    # "&Generate" sits 8 pixels from the right edge, at the bottom of the window.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH - 8 - 44)) $((HEIGHT - 104 + 70 + 12)) click 1
    local counting="^$1 [0-9]+/[0-9]+ -> $2 [0-9]+/[0-9]+\$"
    wait_for 10 bash -c "[[ \"\$(xdotool getwindowname $window)\" =~ $counting ]]" \
        || fail "the caption did not change to the counting form: $(xdotool getwindowname "$window")"

    local second_exit=0
    "$PROGRAM" -Exit >"$WORK/second.out" 2>&1 || second_exit=$?
    [ "$second_exit" -eq 1 ] || fail "the second start ended with $second_exit, not 1"
    wait_for 30 bash -c "! kill -0 $TARVIN_PID" || fail "the first instance did not end after -Exit"
    wait "$TARVIN_PID" || fail "the first instance ended with an error"
    TARVIN_PID=
}

run_and_generate Question Answer first

INI="$XDG_CONFIG_HOME/Velkor/Tarvin/Tarvin.ini"
LOG="$XDG_CONFIG_HOME/Velkor/Tarvin/Log/Tarvin.log"
[ -f "$INI" ] || fail "no configuration file at $INI"
[ -f "$LOG" ] || fail "no log at $LOG"
grep -q '^\[Statistics\]' "$INI" || fail "the configuration has no statistics"
grep -q '^RunCount=1' "$INI" || fail "RunCount is not 1"
grep -q '^DesktopIcon=0' "$INI" || fail "the configuration does not hold DesktopIcon=0"
head -c 3 "$LOG" | od -An -tx1 | grep -q 'ef bb bf' || fail "the log does not start with a byte order mark"
grep -q 'Started Version 1.0.47.32' "$LOG" || fail "the log has no start line"
tail -n 1 "$LOG" | grep -q $'\tI\tFinished' || fail "the log does not end with 'Finished'"
# With no stored language a Czech user gets the Czech dictionary.
sed -i '/^Language=/d' "$INI"
LC_ALL=cs_CZ.UTF-8 run_and_generate 'Otázka' 'Odpověď'
grep -q '^RunCount=2' "$INI" || fail "RunCount is not 2 after the second run"
echo "PASS"
