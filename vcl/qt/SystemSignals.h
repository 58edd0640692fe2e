#pragma once
// SIGTERM, SIGHUP and SIGINT (log-off, shutdown, a terminal's hang-up or
// Ctrl+C) turned into a call on the GUI thread, so that the main loop ends
// the ordinary way and the exit sequence runs.
#include <functional>

namespace vcl {

// Installs the signal handlers (again, when something replaced them). Safe to
// call before the GUI exists: a signal that arrives early waits in the pipe
// until OnTerminationSignal is called.
void InstallTerminationSignals();

// `handler` runs on the GUI thread for each signal received. Needs the
// application's event loop object to exist.
void OnTerminationSignal(std::function<void()> handler);

} // namespace vcl
