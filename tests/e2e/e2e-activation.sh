#!/usr/bin/env bash
# The hand-over on a Wayland compositor that has the activation protocol
# (sway, headless): another window has the focus; a second start without a
# token leaves it there, a second start with a launcher's token brings the
# running window to the front.
set -euo pipefail

PROGRAM="$1"
TOKEN_TOOL="$2"
WORK="$(mktemp -d)"
# Sway refuses to run as root: it runs as nobody, in a folder of its own.
SWAY_HOME="$(mktemp -d)"
trap 'kill "${SWAY_PID:-}" "${OTHER_PID:-}" "${TARVIN_PID:-}" 2>/dev/null || true; rm -rf "$WORK" "$SWAY_HOME"' EXIT

source "$(dirname "$0")/e2e-common.sh"

as_sway_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody: "$SWAY_HOME"
    as_sway_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$SWAY_HOME"
printf 'xwayland disable\nfocus_on_window_activation focus\n' >"$SWAY_HOME/config"
env -i PATH=/usr/bin:/bin HOME="$SWAY_HOME" XDG_RUNTIME_DIR="$SWAY_HOME" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as_sway_user[@]}" sway -c "$SWAY_HOME/config" \
    >"$WORK/sway.out" 2>&1 &
SWAY_PID=$!
wait_for 20 bash -c "ls '$SWAY_HOME'/wayland-* '$SWAY_HOME'/sway-ipc.*.sock" || fail "sway did not start"
SWAY_SOCKET="$(ls "$SWAY_HOME"/sway-ipc.*.sock)"
export WAYLAND_DISPLAY="$(ls "$SWAY_HOME"/wayland-? | head -1)"

use_private_folders
export QT_QPA_PLATFORM=wayland
printf '[Global Options]\nAutomaticallyCheckForUpdate=0\nShowSplashScreenWhenApplicationStarts=0\n' >"$INI"
# Under AddressSanitizer: the leak suppressions of the Wayland platform's
# libraries need whole stacks (see tests/data/lsan.supp).
[ -z "${LSAN_OPTIONS:-}" ] || export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"
unset DISPLAY XDG_ACTIVATION_TOKEN

# The application id of the focused window.
focused() {
    swaymsg -s "$SWAY_SOCKET" -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("focused"):
        print(node.get("app_id"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
focus_is() { [ "$(focused)" = "$1" ]; }

"$PROGRAM" >"$WORK/first.out" 2>&1 &
TARVIN_PID=$!
wait_for 30 focus_is tarvin || fail "the program's window did not come up: $(focused)"
weston-flower >"$WORK/other.out" 2>&1 &
OTHER_PID=$!
wait_for 30 focus_is org.freedesktop.weston.flower || fail "the other window did not take the focus: $(focused)"

start_second() {
    local status=0
    "$PROGRAM" >"$WORK/second.out" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "the second start ended with $status, not 1"
}
# Without a token the compositor keeps the focus where the user has it.
start_second
sleep 1
focus_is org.freedesktop.weston.flower || fail "a start without a token took the focus: $(focused)"
# A launcher's token, handed over by the second start, brings the window up.
TOKEN="$("$TOKEN_TOOL")" || fail "sway gave no activation token"
XDG_ACTIVATION_TOKEN="$TOKEN" start_second
wait_for 10 focus_is tarvin || fail "the token did not bring the window to the front: $(focused)"

status=0
"$PROGRAM" -Exit >"$WORK/exit.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the -Exit start ended with $status, not 1"
await_end "-Exit"
for output in first second exit; do
    [ ! -s "$WORK/$output.out" ] || fail "the $output start printed messages"
done
echo "PASS"
