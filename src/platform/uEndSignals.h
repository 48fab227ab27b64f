#pragma once
// The signals by which the session or a user asks a process to end (logout,
// kill, Ctrl+C, a closed terminal), turned into a call on the GUI thread.

#include <functional>

// From now on SIGTERM, SIGINT and SIGHUP no longer kill the process: each
// calls Handler from the GUI thread's event loop (any loop, modal ones too).
// The signal handler itself only writes one byte into a pipe. Installing
// again replaces the handler; it stays for the rest of the process.
void HandleEndSignals(std::function<void()> Handler);
