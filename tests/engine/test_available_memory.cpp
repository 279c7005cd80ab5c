// The memory check of the frame driver's set-up: the limits of the process's
// control groups in either hierarchy, read from a made-up tree of files.
#include "engine/driver/AvailableMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const double GB = 1024.0 * 1024 * 1024;

// A folder of files that stands for /proc and the mounted hierarchies.
struct FakeSystem {
    fs::path top;
    MemorySources sources;

    FakeSystem() {
        char name[] = "/tmp/zarn-memory-XXXXXX";
        top = mkdtemp(name);
        sources.meminfo = (top / "meminfo").string();
        sources.ownGroups = (top / "cgroup").string();
        sources.mounts = (top / "mountinfo").string();
    }
    ~FakeSystem() { fs::remove_all(top); }

    // Writes text into a file below the folder; "@" in it stands for the folder.
    void Write(const std::string& relative, std::string text) const {
        for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, top.string());
        const fs::path path = top / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
};

// mountinfo lines of this machine's kind: the per-controller memory
// hierarchy at @/memory and the unified one at @/unified, both showing their
// root group.
const char kMounts[] =
    "32 23 0:29 / @ rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "33 32 0:30 / @/cpu rw,relatime shared:9 - cgroup cgroup rw,cpu\n"
    "36 32 0:33 / @/memory rw,relatime shared:12 - cgroup cgroup rw,memory\n"
    "42 32 0:39 / @/unified rw,relatime - cgroup2 cgroup2 rw\n";

}  // namespace

TEST(AvailableMemory, ControlGroupLimitsOfEitherHierarchy) {
    struct Case {
        const char* what;
        std::string groups, mounts;
        std::vector<std::pair<std::string, std::string>> files;
        double left;  // -1: no limit applies
    } cases[] = {
        {"per-controller limit of the own group",
         "4:memory:/jobs/run\n1:cpu:/\n0::/\n",
         kMounts,
         {{"memory/jobs/run/memory.limit_in_bytes", "6442450944\n"},
          {"memory/jobs/run/memory.usage_in_bytes", "1073741824\n"},
          {"memory/jobs/run/memory.stat", "cache 900\ntotal_inactive_file 536870912\n"},
          {"memory/jobs/memory.limit_in_bytes", "9223372036854771712\n"},
          {"memory/memory.limit_in_bytes", "9223372036854771712\n"}},
         5.5 * GB},
        {"memory among other controllers",
         "5:cpuacct,memory:/a\n",
         "36 32 0:33 / @/acct rw - cgroup cgroup rw,cpuacct,memory\n",
         {{"acct/a/memory.limit_in_bytes", "2147483648\n"}, {"acct/a/memory.usage_in_bytes", "0\n"}},
         2 * GB},
        {"tighter limit on a group above",
         "4:memory:/jobs/run\n",
         kMounts,
         {{"memory/jobs/run/memory.limit_in_bytes", "9223372036854771712\n"},
          {"memory/jobs/run/memory.usage_in_bytes", "1073741824\n"},
          {"memory/jobs/memory.limit_in_bytes", "3221225472\n"},
          {"memory/jobs/memory.usage_in_bytes", "2147483648\n"}},
         1 * GB},
        {"container: the mount shows the own group",
         "4:memory:/docker/abc\n",
         "36 32 0:33 /docker/abc @/memory ro - cgroup cgroup rw,memory\n",
         {{"memory/memory.limit_in_bytes", "1073741824\n"}, {"memory/memory.usage_in_bytes", "536870912\n"}},
         0.5 * GB},
        {"own group outside what the mount shows",
         "4:memory:/other\n",
         "36 32 0:33 /docker/abc @/memory ro - cgroup cgroup rw,memory\n",
         {{"memory/memory.limit_in_bytes", "1073741824\n"}},
         -1},
        {"unified limit, none above",
         "0::/user.slice/app\n",
         kMounts,
         {{"unified/user.slice/app/memory.max", "4294967296\n"},
          {"unified/user.slice/app/memory.current", "1073741824\n"},
          {"unified/user.slice/app/memory.stat", "anon 5\ninactive_file 1073741824\n"},
          {"unified/user.slice/memory.max", "max\n"}},
         4 * GB},
        {"both hierarchies: the tighter one counts",
         "4:memory:/j\n0::/u\n",
         kMounts,
         {{"memory/j/memory.limit_in_bytes", "3221225472\n"},
          {"memory/j/memory.usage_in_bytes", "0\n"},
          {"unified/u/memory.max", "2147483648\n"},
          {"unified/u/memory.current", "0\n"}},
         2 * GB},
        {"usage above the limit",
         "4:memory:/j\n",
         kMounts,
         {{"memory/j/memory.limit_in_bytes", "1073741824\n"}, {"memory/j/memory.usage_in_bytes", "2147483648\n"}},
         0},
        {"no memory controller", "1:cpu:/\n0::/\n", kMounts, {}, -1},
        {"hierarchy not mounted",
         "4:memory:/j\n",
         "33 32 0:30 / @/cpu rw - cgroup cgroup rw,cpu\n",
         {{"memory/j/memory.limit_in_bytes", "1073741824\n"}},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystem system;
        system.Write("cgroup", c.groups);
        system.Write("mountinfo", c.mounts);
        for (const auto& file : c.files) system.Write(file.first, file.second);
        EXPECT_EQ(ControlGroupMemoryLeft(system.sources), c.left);
    }
}

// The set-up check takes the smaller of what the system has available and
// what the groups leave; missing files leave the other figures standing.
TEST(AvailableMemory, SmallerOfSystemAndGroups) {
    FakeSystem system;
    system.Write("meminfo", "MemTotal: 16000000 kB\nMemAvailable: 8388608 kB\n");
    EXPECT_EQ(ControlGroupMemoryLeft(system.sources), -1);  // no group files
    EXPECT_EQ(AvailableMemory(system.sources), 8 * GB);

    system.Write("cgroup", "4:memory:/j\n");
    system.Write("mountinfo", kMounts);
    system.Write("memory/j/memory.limit_in_bytes", "9223372036854771712\n");
    EXPECT_EQ(AvailableMemory(system.sources), 8 * GB);  // no limit in effect

    system.Write("memory/j/memory.limit_in_bytes", "3221225472\n");
    EXPECT_EQ(AvailableMemory(system.sources), 3 * GB);
}
