#include "app/video/HostPath.h"

#include <cctype>
#include <cstdlib>
#include <unistd.h>

namespace {

std::string Slashes(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string WinePrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix && *prefix) return prefix;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.wine";
}

bool HasDrive(const std::string& s) {
    return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

}  // namespace

std::string HostPathFromWin32(const char* path) {
    if (!path || !*path) return std::string();
    std::string p = path;

    if (p.compare(0, 4, "\\\\?\\") == 0 || p.compare(0, 4, "//?/") == 0) {
        p.erase(0, 4);
        if (p.size() > 5 && (p.compare(0, 5, "unix\\") == 0 || p.compare(0, 5, "unix/") == 0))
            p = Slashes(p.substr(4));
    }

    if (HasDrive(p)) {
        std::string rest = Slashes(p.substr(2));
        if (rest.empty() || rest[0] != '/') rest.insert(0, "/");
        char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
        p = WinePrefix() + "/dosdevices/" + drive + ":" + rest;
    }

    if (p[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) p = std::string(cwd) + "/" + p;
        else p.insert(0, "./");
    }
    return p;
}
