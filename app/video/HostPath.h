// Paths handed over by the Win32 side, made usable by the host's file
// functions and the video library. The header names plain C++ types only,
// so Win32 units may include it too.
#pragma once

#include <string>

// Maps a path to the host file system:
//  - a drive-letter path ("Z:\\dir\\a.avi", "c:/x.avi") goes through the Wine
//    prefix's drive links ($WINEPREFIX/dosdevices/z:/dir/a.avi; the prefix is
//    $HOME/.wine when WINEPREFIX is not set), backslashes becoming slashes
//    and names in the Windows code page (1252) becoming UTF-8; as on the
//    Win32 side, "." and ".." parts are resolved by the names alone
//    ("Z:\\x\\..\\a.avi" is "Z:\\a.avi") and a name matches an existing file
//    or folder whatever its case;
//  - "\\\\?\\" before such a path is dropped, and "\\\\?\\unix\\..." names a
//    host path directly;
//  - any other path is kept as it is.
// A relative result is made absolute from the current directory, so that
// the video library never reads a name as a protocol or device URL
// ("http:...", "concat:...").
// An empty string for a null or empty path.
std::string HostPathFromWin32(const char* path);

// True when both paths (in any form HostPathFromWin32 takes) name one
// existing file: the same device and inode once symbolic links are followed,
// so another drive letter, another case, "..", a symbolic link or a hard
// link to the file all count as the file itself. A path that names nothing
// (an output not made yet), or an empty or null path, is never the same
// file. Short (8.3) names are not resolved: pass long names.
bool IsSameHostFile(const char* pathA, const char* pathB);
