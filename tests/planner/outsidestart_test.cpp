// When systemd-run has moved a program out of the caller's cgroup.
#include "planner/outsidestart.h"

#include <gtest/gtest.h>

namespace {

const char* const ServiceV2 = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                              "tempra-check.service\n";
const char* const HybridService = "1:name=systemd:/user.slice/user@1000.service/app.slice/"
                                  "tempra-check.service\n0::/user.slice/user@1000.service/"
                                  "app.slice/tempra-check.service\n";

TEST(InNewScope, OnlyAScopeTheCallerIsNotInCounts) {
    struct {
        const char* Own;
        const char* Now;
        bool Moved;
    } const Cases[] = {
        {ServiceV2, ServiceV2, false},
        {ServiceV2, "0::/user.slice/user-1000.slice/user@1000.service/app.slice/run-r1f2.scope\n",
         true},
        {HybridService,
         "1:name=systemd:/user.slice/user@1000.service/app.slice/run-u7.scope\n0::/user.slice/"
         "user@1000.service/app.slice/run-u7.scope\n",
         true},
        // A process on its way out: some hierarchies show their root.
        {"4:memory:/process_api/24e6\n0::/\n", "4:memory:/\n0::/\n", false},
        // Started from a scope (the notice), into a scope of its own.
        {"0::/app.slice/run-r1.scope\n", "0::/app.slice/run-r1.scope\n", false},
        {"0::/app.slice/run-r1.scope\n", "0::/app.slice/run-r2.scope\n", true},
        // Gone: nothing to read.
        {ServiceV2, "", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(InNewScope(C.Own, C.Now), C.Moved) << C.Own << " -> " << C.Now;
}

} // namespace
