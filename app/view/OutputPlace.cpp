#include "app/view/OutputPlace.h"

#include <cstdio>
#include <string>

#include "app/video/DiskRoom.h"
#include "app/video/HostPath.h"

namespace {

// Frame numbers of image names have at least this many digits.
const int kMinFrameDigits = 5;

// A BMP file's headers before its pixel rows.
const long long kBmpHeaderBytes = 54;

BOOL IsSeparator(char c) { return c == '\\' || c == '/'; }

// The folder part of a path, with its last separator ("" for a bare name).
CString FolderOf(const CString& strPath) {
    for (int i = strPath.GetLength() - 1; i >= 0; --i)
        if (IsSeparator(strPath[i]) || (i == 1 && strPath[i] == ':')) return strPath.Left(i + 1);
    return CString();
}

// The folder as the file functions take it: without its last separator,
// except at a drive's root; "." for none.
CString FolderForCalls(const CString& strFolder) {
    if (strFolder.IsEmpty()) return CString(".");
    CString folder = strFolder;
    while (folder.GetLength() > 1 && IsSeparator(folder[folder.GetLength() - 1]) &&
           !(folder.GetLength() == 3 && folder[1] == ':'))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// Bytes free for a file made in the folder, as the AVI writer asks before
// each frame (a test may have replaced that query: the judgement here and
// the writer's must agree); -1 when the disk cannot be asked.
long long FreeBytesInFolder(const CString& strFolder) {
    const std::string host = HostPathFromWin32(FolderForCalls(strFolder));
    return FreeBytesAsWriterSees(host.c_str());
}

// "812 bytes", "200 KB", "35 MB": sizes as the user reads them.
CString Bytes(long long n) {
    char text[64];
    if (n < 10 * 1024)
        std::snprintf(text, sizeof(text), "%lld bytes", n);
    else if (n < 10LL * 1024 * 1024)
        std::snprintf(text, sizeof(text), "%lld KB", n / 1024);
    else
        std::snprintf(text, sizeof(text), "%lld MB", n / (1024 * 1024));
    return CString(text);
}

// "only 200 KB are free on its disk, and one frame needs 1 MB"; empty when
// there is room (or the disk cannot be asked).
CString TooLittleRoom(const CString& strFolder, long long needed, const char* pszWhat) {
    long long free = FreeBytesInFolder(strFolder);
    if (free < 0 || free >= needed) return CString();
    CString text;
    text.Format("only %s %s free on its disk, and %s needs %s", (LPCSTR)Bytes(free), free == 1 ? "is" : "are", pszWhat,
                (LPCSTR)Bytes(needed));
    return text;
}

BOOL IsReadOnlyFile(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The images of the series that exist already: how many, and the first
// one marked read-only (empty when none is). Only names the run writes
// count: the stem, a number of at least five digits below the frame count
// (any number when the count is not known), ".bmp".
struct ExistingImages {
    int nCount = 0;
    CString strReadOnly;
};

ExistingImages FindExistingImages(const OutputRequest& r) {
    ExistingImages found;
    const CString stemName = r.strImageStem.Mid(FolderOf(r.strImageStem).GetLength());
    WIN32_FIND_DATAA entry;
    HANDLE h = ::FindFirstFileA(r.strImageStem + "*.bmp", &entry);
    if (h == INVALID_HANDLE_VALUE) return found;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const CString name(entry.cFileName);
        const int digits = name.GetLength() - stemName.GetLength() - 4;
        if (digits < kMinFrameDigits || digits > 10 || lstrcmpiA(name.Left(stemName.GetLength()), stemName) != 0 ||
            lstrcmpiA(name.Right(4), ".bmp") != 0)
            continue;
        long long number = 0;
        BOOL allDigits = TRUE;
        for (int i = 0; i < digits; ++i) {
            char c = name[stemName.GetLength() + i];
            if (c < '0' || c > '9') allDigits = FALSE;
            number = number * 10 + (c - '0');
        }
        // Numbers of fewer digits than written are not the run's ("0005" is
        // no name it makes); numbers above five digits have no leading zero.
        if (!allDigits || (digits > kMinFrameDigits && name[stemName.GetLength()] == '0')) continue;
        if (r.nFrameCount > 0 && number >= r.nFrameCount) continue;
        ++found.nCount;
        if (found.strReadOnly.IsEmpty() && (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
            found.strReadOnly = FolderOf(r.strImageStem) + name;
    } while (::FindNextFileA(h, &entry));
    ::FindClose(h);
    return found;
}

const char kChooseAgain[] = "Choose another output file.";

}  // namespace

CString SeriesImageName(const CString& strStem, int nFrame) {
    CString name;
    name.Format("%s%0*d%s", (LPCSTR)strStem, kMinFrameDigits, nFrame, ".bmp");
    return name;
}

BOOL CanWriteInFolder(const CString& strFolder) {
    char probe[MAX_PATH];
    if (!::GetTempFileNameA(FolderForCalls(strFolder), "zrn", 0, probe)) return FALSE;
    ::DeleteFileA(probe);
    return TRUE;
}

BOOL NameLostCharacters(const CString& strPath) {
    // "\\?\" is the one place a path holds a '?'.
    const int start = strPath.Left(4) == "\\\\?\\" ? 4 : 0;
    return strPath.Mid(start).Find('?') >= 0;
}

CString WhyNoAviFile(const OutputRequest& r) {
    CString text;
    const CString folder = FolderOf(r.strAviPath);
    const CString name = r.strAviPath.Mid(folder.GetLength());
    if (name.IsEmpty()) {
        text = "the path names a folder, not a file";
        return text;
    }
    const int dot = name.ReverseFind('.');
    if (dot < 0 || lstrcmpiA(name.Mid(dot), ".avi") != 0) {
        text = "only files whose name ends in \".avi\" can be made";
        return text;
    }
    const CString callFolder = FolderForCalls(folder);
    const DWORD folderAttributes = ::GetFileAttributesA(callFolder);
    if (folderAttributes == INVALID_FILE_ATTRIBUTES) {
        text.Format("the folder \"%s\" does not exist", (LPCSTR)callFolder);
        return text;
    }
    if (!(folderAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        text.Format("\"%s\" is a file, not a folder", (LPCSTR)callFolder);
        return text;
    }
    const DWORD attributes = ::GetFileAttributesA(r.strAviPath);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        text = "a folder of that name is there";
        return text;
    }
    if (!CanWriteInFolder(folder)) {
        text.Format("the folder \"%s\" cannot be written", (LPCSTR)callFolder);
        return text;
    }
    CString what;
    what.Format("the first frame of %d x %d pixels", r.nAviWidth, r.nAviHeight);
    return TooLittleRoom(folder, RoomToStartFile(r.nAviWidth, r.nAviHeight), what);
}

CString WhyNoImages(const OutputRequest& r) {
    CString text;
    const CString longest = SeriesImageName(r.strImageStem, r.nFrameCount > 0 ? r.nFrameCount - 1 : 0);
    if (longest.GetLength() > kMaxImageNameChars) {
        text.Format("the names of its images would be longer than %d characters", kMaxImageNameChars);
        return text;
    }
    if (!CanWriteInFolder(r.strImageFolder)) {
        text.Format("the video's folder \"%s\" cannot be written", (LPCSTR)FolderForCalls(r.strImageFolder));
        return text;
    }
    const long long rowBytes = ((long long)r.nImageWidth * 3 + 3) / 4 * 4;
    CString what;
    what.Format("one image of %d x %d pixels", r.nImageWidth, r.nImageHeight);
    text = TooLittleRoom(r.strImageFolder, kBmpHeaderBytes + rowBytes * r.nImageHeight, what);
    if (!text.IsEmpty()) text = "in the video's folder " + text;
    return text;
}

int DecideOutputPlace(const OutputRequest& r) {
    CString text;
    const CString whyNoAvi = WhyNoAviFile(r);
    if (whyNoAvi.IsEmpty()) {
        const DWORD attributes = ::GetFileAttributesA(r.strAviPath);
        if (attributes == INVALID_FILE_ATTRIBUTES) return kOutputAviFile;
        if (IsReadOnlyFile(attributes)) {
            text.Format("The output file \"%s\" is marked read-only and is not replaced. %s", (LPCSTR)r.strAviPath,
                        kChooseAgain);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return kOutputChooseAgain;
        }
        text.Format("The output file \"%s\" already exists. Replace it?", (LPCSTR)r.strAviPath);
        return AfxMessageBox(text, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES ? kOutputAviFile
                                                                                        : kOutputChooseAgain;
    }

    CString place;
    place.Format("The AVI file \"%s\" cannot be made: %s.", (LPCSTR)r.strAviPath, (LPCSTR)whyNoAvi);
    const CString whyNoImages = WhyNoImages(r);
    if (!whyNoImages.IsEmpty()) {
        text.Format("%s The image sequence cannot be saved instead either: %s. %s", (LPCSTR)place, (LPCSTR)whyNoImages,
                    kChooseAgain);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return kOutputChooseAgain;
    }
    const CString folder = FolderForCalls(r.strImageFolder);
    const CString first = SeriesImageName(r.strImageStem, 0).Mid(r.strImageFolder.GetLength());
    text.Format(
        "%s The enlarged frames will be saved as images instead, in the video's folder \"%s\": %s and on. "
        "Press OK to save the images, or Cancel to choose another output file.",
        (LPCSTR)place, (LPCSTR)folder, (LPCSTR)first);
    if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return kOutputChooseAgain;
    return AskReplaceImages(r) ? kOutputImages : kOutputChooseAgain;
}

BOOL AskReplaceImages(const OutputRequest& r) {
    CString text;
    const ExistingImages existing = FindExistingImages(r);
    if (!existing.strReadOnly.IsEmpty()) {
        text.Format("The image \"%s\" is there already and is marked read-only: it is not replaced. %s",
                    (LPCSTR)existing.strReadOnly, kChooseAgain);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (existing.nCount == 0) return TRUE;
    const CString folder = FolderForCalls(r.strImageFolder);
    const CString first = SeriesImageName(r.strImageStem, 0).Mid(r.strImageFolder.GetLength());
    if (existing.nCount == 1)
        text.Format("An image of the sequence %s and on is there already in \"%s\". Replace it?", (LPCSTR)first,
                    (LPCSTR)folder);
    else
        text.Format("%d images of the sequence %s and on are there already in \"%s\". Replace them?", existing.nCount,
                    (LPCSTR)first, (LPCSTR)folder);
    return AfxMessageBox(text, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}
