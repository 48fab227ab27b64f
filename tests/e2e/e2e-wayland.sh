#!/usr/bin/env bash
# End-to-end run of the real program on Qt's Wayland platform under a
# headless Wayland compositor (weston): start, generate a pair, open the about
# window from the menu, come to the front at a second start and end through a
# third one with "-Exit"; nothing may be printed on the way. Wayland lets no
# client send input to another's windows, so the run drives the program
# through its accessibility interface (AT-SPI) on a private session bus.
# With TARVIN_E2E_SHOTS=<folder> it also saves screenshots there.
set -euo pipefail

PROGRAM="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"

WORK="$(mktemp -d)"
trap 'kill "${WESTON_PID:-}" "${TARVIN_PID:-}" "${ATSPI_PID:-}" "${DBUS_PID:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT

source "$(dirname "$0")/e2e-common.sh"

use_private_folders
# No version check; the splash shows, which must not try an opacity that
# Wayland has not. The about window has a place stored by an X11 session,
# off every screen: kept inside the work area, it would be stored anew.
printf '[Global Options]\nAutomaticallyCheckForUpdate=0\nShowSplashScreenWhenApplicationStarts=1\n' >"$INI"
printf '[fAbout]\nLeft=-5000\nTop=-5000\n' >>"$INI"
# Under AddressSanitizer: the leak suppressions of the Wayland platform's
# libraries need whole stacks (see tests/data/lsan.supp).
[ -z "${LSAN_OPTIONS:-}" ] || export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"
unset DISPLAY QT_QPA_PLATFORM
export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tarvin-e2e QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Pixman draws the windows, so that the screenshots show them; its
# screenshooter needs the debugging protocols.
SHOTS="${TARVIN_E2E_SHOTS:-}"
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --no-config --idle-time=0 \
    --socket="$WAYLAND_DISPLAY" ${SHOTS:+--debug} >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
wait_for 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || { cat "$WORK/weston.log" >&2; fail "weston did not start"; }

start_accessibility_bus
drive() { /usr/bin/python3 "$HERE/atspi-drive.py" "$@"; }
windows() { drive windows; }
has_window() { windows | grep -Eqx "$1"; }
# has_no_window CAPTION: the program is on the bus without such a window.
has_no_window() {
    local list
    list="$(windows)" && ! grep -Eqx "$1" <<<"$list"
}
shot() {
    [ -n "$SHOTS" ] || return 0
    mkdir -p "$SHOTS" && (cd "$WORK" && rm -f wayland-screenshot-*.png && weston-screenshooter >/dev/null 2>&1 \
        && mv wayland-screenshot-*.png "$SHOTS/$1.png") || echo "no screenshot $1" >&2
}

"$PROGRAM" >"$WORK/first.out" 2>&1 &
TARVIN_PID=$!
wait_for 30 has_window 'Question -> Answer' || fail "no window captioned 'Question -> Answer': $(windows)"
shot start
# A window on the bus may not show its controls there yet: each press is
# tried until the control takes it.
wait_for 10 drive press Generate || fail "no button Generate"
wait_for 10 has_window 'Question [0-9]+/[0-9]+ -> Answer [0-9]+/[0-9]+' \
    || fail "the caption did not change to the counting form: $(windows)"
# Past the splash window (the program's one window without a caption), which
# ends within 4 s. The compositor shows it a while after the program has let
# it go: screenshots are taken past its whole time.
[ -z "$SHOTS" ] || sleep 4
wait_for 10 has_no_window '' || fail "the splash window stayed: $(windows)"
shot generated
# The main window alone, for the software centre's screenshot: the box of the
# window's own grey.
[ -z "$SHOTS" ] || convert "$SHOTS/generated.png" -crop "$(convert "$SHOTS/generated.png" -fill black \
    +opaque '#EFEFEF' -fill white -opaque '#EFEFEF' -trim -format '%wx%h%O' info:)" +repage -strip \
    "$SHOTS/main-window.png"
wait_for 10 drive press 'About...' || fail "no menu item About..."
wait_for 10 has_window About || fail "\"About...\" opened no window \"About\": $(windows)"
wait_for 10 drive where OK || fail "the about window shows no OK"
shot about
wait_for 10 drive press OK || fail "the about window has no OK"
wait_for 10 has_no_window About || fail "OK left the about window open"

# A second start hands over its activation token; the window comes to the
# front, as far as the compositor lets it.
second_exit=0
XDG_ACTIVATION_TOKEN=e2e-token "$PROGRAM" >"$WORK/second.out" 2>&1 || second_exit=$?
[ "$second_exit" -eq 1 ] || fail "the second start ended with $second_exit, not 1"
kill -0 "$TARVIN_PID" || fail "the instance ended at the second start"
third_exit=0
"$PROGRAM" -Exit >"$WORK/third.out" 2>&1 || third_exit=$?
[ "$third_exit" -eq 1 ] || fail "the -Exit start ended with $third_exit, not 1"
await_end "-Exit"

tail -n 1 "$LOG" | grep -q $'\tI\tFinished' || fail "the log does not end with 'Finished'"
! grep -q $'\t[WEF]\t' "$LOG" || fail "the run logged a problem: $(grep $'\t[WEF]\t' "$LOG")"
# Sizes are kept; the place is the compositor's, and the stored one stays.
about="$(tr -d '\r' <"$INI" | sed -n '/^\[fAbout\]/,/^\[/p')"
grep -qx 'Left=-5000' <<<"$about" && grep -qx 'Top=-5000' <<<"$about" || fail "the about window's stored place changed: $about"
grep -q '^Width=[1-9]' <<<"$about" || fail "the about window's size was not stored: $about"
for output in first second third; do
    [ ! -s "$WORK/$output.out" ] || fail "the $output start printed messages"
done
echo "PASS"
