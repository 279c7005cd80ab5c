#include "app/video/HostPath.h"

#include <cctype>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <cstdlib>
#include <iconv.h>
#include <unistd.h>
#include <vector>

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

bool IsUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

// Win32 narrow paths are in the Windows code page (1252 in the locales the
// program runs in), host file names in UTF-8.
std::string FromWindowsCodePage(const std::string& s) {
    if (IsUtf8(s)) return s;
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) return s;
    std::string out(s.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(s.data());
    size_t inLeft = s.size();
    char* to = &out[0];
    size_t outLeft = out.size();
    size_t rc = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return s;
    out.resize(out.size() - outLeft);
    return out;
}

// The parts of a path below a drive's root (between its slashes), "." parts
// dropped and each ".." taking back the part before it, by the names alone,
// as Win32 does before it looks at the disk: "/dir/../a.avi" is the root's
// "a.avi" even where dir does not exist or links elsewhere. ".." at the root
// stays at the root.
std::vector<std::string> DriveParts(const std::string& rest) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < rest.size()) {
        size_t end = rest.find('/', pos);
        if (end == std::string::npos) end = rest.size();
        std::string part = rest.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    return parts;
}

// Win32 names are not case-sensitive: each part below the existing folder
// root that does not exist as written takes the spelling of the entry that
// matches it but for case. Parts from the first one that matches nothing (a
// file about to be made) stay as written.
std::string MatchCase(const std::string& root, const std::vector<std::string>& parts) {
    std::string done = root;
    bool matching = true;
    for (const std::string& part : parts) {
        std::string candidate = done + "/" + part;
        struct stat st;
        if (matching && stat(candidate.c_str(), &st) != 0) {
            std::string found;
            if (DIR* dir = opendir(done.c_str())) {
                while (dirent* entry = readdir(dir)) {
                    if (strcasecmp(entry->d_name, part.c_str()) == 0) {
                        found = entry->d_name;
                        break;
                    }
                }
                closedir(dir);
            }
            if (found.empty())
                matching = false;
            else
                candidate = done + "/" + found;
        }
        done = candidate;
    }
    return done;
}

}  // namespace

std::string HostPathFromWin32(const char* path) {
    if (!path || !*path) return std::string();
    std::string p = path;

    if (p.compare(0, 4, "\\\\?\\") == 0 || p.compare(0, 4, "//?/") == 0) {
        p.erase(0, 4);
        if (p.size() > 5 && (p.compare(0, 5, "unix\\") == 0 || p.compare(0, 5, "unix/") == 0)) p = Slashes(p.substr(4));
    }

    if (HasDrive(p)) {
        char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
        p = MatchCase(WinePrefix() + "/dosdevices/" + drive + ":",
                      DriveParts(FromWindowsCodePage(Slashes(p.substr(2)))));
    }

    if (p[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            p = std::string(cwd) + "/" + p;
        else
            p.insert(0, "./");
    }
    return p;
}

bool IsSameHostFile(const char* pathA, const char* pathB) {
    std::string a = HostPathFromWin32(pathA);
    std::string b = HostPathFromWin32(pathB);
    struct stat stA, stB;
    if (a.empty() || b.empty() || stat(a.c_str(), &stA) != 0 || stat(b.c_str(), &stB) != 0) return false;
    return stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
}
