# Shared by the end-to-end runs, sourced after WORK is set: fail shows the
# outputs that the run collected in WORK/*.out.

fail() {
    echo "FAIL: $*" >&2
    for output in "$WORK"/*.out; do
        [ -s "$output" ] && { echo "--- $(basename "$output"):" >&2; cat "$output" >&2; }
    done
    exit 1
}

# Milliseconds of the wall clock; the fraction's separator follows the locale.
now_ms() {
    local now="${EPOCHREALTIME//[.,]/}"
    echo $((now / 1000))
}

# wait_for SECONDS COMMAND...: retries the command until it succeeds, for the
# whole time given (whole seconds of $SECONDS may be almost one short).
wait_for() {
    local deadline=$(($(now_ms) + $1 * 1000)); shift
    until "$@" >/dev/null 2>&1; do
        [ "$(now_ms)" -lt $deadline ] || return 1
        sleep 0.1
    done
}

# await_end WHAT: the instance started as TARVIN_PID ends within 30 s of
# WHAT, and ends well.
await_end() {
    wait_for 30 bash -c "! kill -0 $TARVIN_PID" || fail "the program did not end after $1"
    wait "$TARVIN_PID" || fail "the program ended with an error after $1"
    TARVIN_PID=
}

# use_private_folders: points every folder the program reads or writes into
# WORK, and INI and LOG at the settings and the log it keeps there.
use_private_folders() {
    export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" TMPDIR="$WORK/tmp"
    export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data"
    mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
    INI="$XDG_CONFIG_HOME/Velkor/Tarvin/Tarvin.ini"
    LOG="$XDG_CONFIG_HOME/Velkor/Tarvin/Log/Tarvin.log"
    mkdir -p "$(dirname "$INI")"
}

# start_accessibility_bus: a private session bus with the accessibility bus
# and its registry, as a screen reader has, in this run's environment; the
# caller's trap ends DBUS_PID and ATSPI_PID.
start_accessibility_bus() {
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$WORK/dbus.address" 4>"$WORK/dbus.pid" \
        || fail "no private session bus"
    DBUS_PID="$(cat "$WORK/dbus.pid")"
    DBUS_SESSION_BUS_ADDRESS="$(cat "$WORK/dbus.address")"
    export DBUS_SESSION_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi.out" 2>&1 &
    ATSPI_PID=$!
    wait_for 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        || fail "the accessibility bus did not start"
}
