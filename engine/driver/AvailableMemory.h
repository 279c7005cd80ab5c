// How much memory this process can still take, for the frame driver's
// set-up check: what the system reports as available, narrowed by the memory
// limits of the process's control groups (both hierarchies: the unified one,
// memory.max, and the older per-controller one, memory.limit_in_bytes) and by
// its address-space and data limits. A limit the check does not see lets the
// kernel end the process in the middle of a video instead of the set-up
// saying that there is not enough memory.
#pragma once

#include <string>

// Where the check reads the system's figures; tests point them at files of
// their own.
struct MemorySources {
    std::string meminfo = "/proc/meminfo";
    std::string ownGroups = "/proc/self/cgroup";  // the process's control groups
    std::string mounts = "/proc/self/mountinfo";  // where their hierarchies are mounted
};

// Bytes left under the tightest memory limit of the process's control groups
// and of the groups above them: the limit less what the group uses, not
// counting file pages the kernel can drop first. -1 when no limit applies.
double ControlGroupMemoryLeft(const MemorySources& sources);

// Bytes this process can still take, or -1 when nothing tells.
double AvailableMemory(const MemorySources& sources = MemorySources());
