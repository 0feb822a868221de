#pragma once
// Starting a program that must outlive the daily timer's service: a window,
// or the notice that waits for the user's answer. Started from inside the
// service it would stay in the service's cgroup, keep the service
// "activating" while it runs, and be killed when the service stops. Qt-free.

#include <string>
#include <vector>

// Starts Argv (Argv[0] a path) with this process's environment and current
// folder, without waiting for it to end: in a scope of its own through
// systemd-run where a systemd user manager answers, plainly otherwise (or
// when systemd-run cannot start it). Returns once the program is out of this
// process's cgroup, so the caller may end at once; false when it could not
// be started at all.
bool StartOutsideService(const std::vector<std::string>& Argv);

// Whether Now (a /proc/PID/cgroup) shows the process in a scope that Own (the
// starter's) does not: systemd-run has moved it out.
bool InNewScope(const std::string& Own, const std::string& Now);
