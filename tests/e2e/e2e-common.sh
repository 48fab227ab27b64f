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
