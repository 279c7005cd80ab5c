#include "engine/driver/AvailableMemory.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// A number from the first line of a file, or -1 (also for "max", the
// unified hierarchy's word for no limit).
double ReadNumber(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    double v = -1;
    if (std::fscanf(f, "%lf", &v) != 1) v = -1;
    std::fclose(f);
    return v;
}

// The value of the "name value" line of a memory.stat file, or 0.
double ReadStat(const std::string& path, const char* name) {
    std::ifstream in(path);
    std::string key;
    double value;
    while (in >> key >> value)
        if (key == name) return value;
    return 0;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// The files of one hierarchy's memory controller.
struct Hierarchy {
    bool unified;          // the unified hierarchy (cgroup2), else the per-controller one
    const char* limit;     // limit of a group
    const char* usage;     // what the group uses now
    const char* inactive;  // memory.stat line of the file pages dropped first
};
const Hierarchy kUnified = {true, "memory.max", "memory.current", "inactive_file"};
const Hierarchy kPerController = {false, "memory.limit_in_bytes", "memory.usage_in_bytes", "total_inactive_file"};

// The process's group in the hierarchy, from lines "id:controllers:path"
// (the unified one is "0::path"); false when it has none there.
bool OwnGroup(const MemorySources& sources, const Hierarchy& h, std::string& path) {
    std::ifstream in(sources.ownGroups);
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string id = line.substr(0, first);
        const std::string controllers = line.substr(first + 1, second - first - 1);
        bool match = false;
        if (h.unified)
            match = id == "0" && controllers.empty();
        else
            for (const std::string& c : Split(controllers, ',')) match = match || c == "memory";
        if (match) {
            path = line.substr(second + 1);
            return true;
        }
    }
    return false;
}

// Where the hierarchy is mounted: the mount point and the group the mount
// shows at it. mountinfo lines read "id parent dev root mountpoint options
// [optional fields] - type source super-options".
bool Mount(const MemorySources& sources, const Hierarchy& h, std::string& point, std::string& root) {
    std::ifstream in(sources.mounts);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Split(line, ' ');
        size_t dash = 6;
        while (dash < f.size() && f[dash] != "-") ++dash;
        if (dash + 1 >= f.size()) continue;  // no type: not a mount line
        const std::string& type = f[dash + 1];
        bool match = h.unified && type == "cgroup2";
        if (!h.unified && type == "cgroup" && dash + 3 < f.size())
            for (const std::string& option : Split(f[dash + 3], ',')) match = match || option == "memory";
        if (match) {
            root = f[3];
            point = f[4];
            return true;
        }
    }
    return false;
}

// Bytes left under the tightest limit from the process's group up to the
// group at the mount point, or -1.
double HierarchyMemoryLeft(const MemorySources& sources, const Hierarchy& h) {
    std::string own, point, root;
    if (!OwnGroup(sources, h, own) || !Mount(sources, h, point, root)) return -1;
    // The group's folder below the mount point; a group outside what the
    // mount shows is passed over.
    std::string below;
    if (root == "/")
        below = own == "/" ? "" : own;
    else if (own.compare(0, root.size(), root) == 0 && (own.size() == root.size() || own[root.size()] == '/'))
        below = own.substr(root.size());
    else
        return -1;
    double left = -1;
    for (std::string dir = point + below;;) {
        const double limit = ReadNumber(dir + "/" + h.limit);
        if (limit > 0) {
            double used = ReadNumber(dir + "/" + h.usage);
            if (used > 0) used -= ReadStat(dir + "/memory.stat", h.inactive);
            double groupLeft = limit - (used > 0 ? used : 0);
            if (groupLeft < 0) groupLeft = 0;
            if (left < 0 || groupLeft < left) left = groupLeft;
        }
        if (dir.size() <= point.size()) break;
        dir.erase(dir.rfind('/'));
    }
    return left;
}

}  // namespace

double ControlGroupMemoryLeft(const MemorySources& sources) {
    double left = -1;
    for (const Hierarchy* h : {&kUnified, &kPerController}) {
        const double v = HierarchyMemoryLeft(sources, *h);
        if (v >= 0 && (left < 0 || v < left)) left = v;
    }
    return left;
}

double AvailableMemory(const MemorySources& sources) {
    double avail = -1;
    if (FILE* f = std::fopen(sources.meminfo.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            double kb;
            if (std::sscanf(line, "MemAvailable: %lf kB", &kb) == 1) {
                avail = kb * 1024.0;
                break;
            }
        }
        std::fclose(f);
    }
    if (avail < 0) {
        long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        if (pages > 0 && size > 0) avail = (double)pages * (double)size;
    }
    const double groups = ControlGroupMemoryLeft(sources);
    if (groups >= 0 && (avail < 0 || groups < avail)) avail = groups;
    struct rlimit rl;
    for (int res : {RLIMIT_AS, RLIMIT_DATA})
        if (getrlimit(res, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
            if (avail < 0 || (double)rl.rlim_cur < avail) avail = (double)rl.rlim_cur;
    return avail;  // -1: unknown
}
