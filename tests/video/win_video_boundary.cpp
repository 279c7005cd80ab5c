// The video unit as the Win32 side uses it: a wineg++ program that writes and
// reads videos and bitmaps through the program's own headers, with the
// drive-letter paths that Win32 calls hand out.
#include <windows.h>

#include <cstring>
#include <string>

#include "app/video/AVIWriter.h"
#include "app/video/CamCapture.h"
#include "app/video/FrameImage.h"
#include "app/video/HostPath.h"
#include "tests/support/wincheck.h"

namespace {

// Builds "<temp>\zarn-video-<pid>\" with a trailing backslash, so callers append file names
// directly. The result of CreateDirectoryA is not checked, so a folder left by an earlier run with
// the same process id is simply reused.
std::string TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    char folder[MAX_PATH];
    wsprintfA(folder, "%szarn-video-%lu\\", base, GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);
    return folder;
}

// Any attributes count, so a folder at the path also counts as existing.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main() {
    const std::string folder = TempFolder();
    // A path such as "C:\...\" passes: it is longer than three characters and has a colon as its
    // second character.
    ZCHECK(folder.size() > 3 && folder[1] == ':', "the temporary folder is a drive-letter path");
    const std::string avi = folder + "clip_output.avi";
    const int width = 100, height = 60;  // rows of 300 bytes: a multiple of 4

    // Five frames, blue rising with the frame number.
    {
        CAVIWriter writer;
        ZCHECK(writer.m_pWriter == nullptr, "a new writer holds no file");
        ZCHECK(writer.Init(avi.c_str(), width, height), "the writer creates a file at a Win32 path");
        IplImage* frame = CreateFrameImage(width, height);
        FrameImageInfo info;
        ZCHECK(GetFrameImageInfo(frame, &info), "a frame image is made");
        // 100 pixels at 3 bytes each give 300 bytes per row, with no padding to check for.
        ZCHECK_EQ(300, info.widthStep, "rows of 100 pixels take 300 bytes");
        for (int i = 0; i < 5; ++i) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // Each pixel starts at row offset plus 3 bytes per column, so px[0] is the
                    // first byte written to the file. It takes 20, 60, 100, 140 and 180 over the
                    // five frames.
                    unsigned char* px = info.imageData + y * info.widthStep + 3 * x;
                    px[0] = static_cast<unsigned char>(40 * i + 20);
                    px[1] = 90;
                    px[2] = 160;
                }
            writer.WriteFrameAsIplImage(frame);
        }
        ReleaseFrameImage(&frame);
        ZCHECK(frame == nullptr, "a released frame image is nullptr");
        writer.Release();
        // The second Release must be harmless. The check below requires that it leaves m_pWriter
        // null.
        writer.Release();
        ZCHECK(writer.m_pWriter == nullptr, "a released writer holds no file");
    }
    ZCHECK(Exists(avi), "the AVI file is where the Win32 path says");

    // The file under other Win32 names: another case, and the Z: drive
    // (the host's root) through the prefix's C: folder, which Win32 itself
    // opens as the same file.
    std::string upper = avi;
    // Uppercases the string in place. &upper[0] is valid because the folder check above proved the
    // string is not empty.
    CharUpperA(&upper[0]);
    ZCHECK(IsSameHostFile(avi.c_str(), upper.c_str()), "the file in capitals is the file");
    char prefix[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
    // Runs only when WINEPREFIX was read whole: n is 0 when it is unset and at least the buffer
    // size when it would not fit. It also needs the file to be on drive C. With prefix "/p" and
    // avi "C:\t\clip_output.avi", zName becomes "Z:\p\drive_c\t\clip_output.avi" once slashes are
    // turned round.
    if (n > 0 && n < sizeof prefix && (avi[0] == 'C' || avi[0] == 'c')) {
        std::string zName = std::string("Z:") + prefix + "\\drive_c" + avi.substr(2);
        for (char& c : zName)
            if (c == '/') c = '\\';
        ZCHECK(Exists(zName), "Win32 finds the file on Z: too");
        ZCHECK(IsSameHostFile(zName.c_str(), avi.c_str()), "the file on Z: is the file on C:");
    }
    // A path with no file behind it must not compare equal to an existing file.
    ZCHECK(!IsSameHostFile(avi.c_str(), (folder + "clip_output2.avi").c_str()), "a file not made yet is another");

    // Read back: five frames, then nullptr; the blue byte comes first.
    CCamCapture reader;
    ZCHECK(reader.Init(avi.c_str()), "the reader opens the file at its Win32 path");
    ZCHECK_EQ(width, reader.GetFrameWidth(), "frame width");
    ZCHECK_EQ(height, reader.GetFrameHeight(), "frame height");
    ZCHECK_EQ(5, reader.GetFrameCount(), "frame count");
    int frames = 0;
    IplImage* last = nullptr;
    // Reads until the reader returns nullptr. The cap of 10 below stops a reader that never ends
    // from looping forever.
    while (void* frame = reader.GetFrameAsIplImage()) {
        IplImage* image = static_cast<IplImage*>(frame);
        FrameImageInfo info;
        GetFrameImageInfo(image, &info);
        // Samples row 30, column 50, near the centre of the 100 x 60 frame. The ±12 window allows
        // for lossy coding. For frame 2 it accepts blue values 89 to 111 around the 100 written.
        const unsigned char* px = info.imageData + 30 * info.widthStep + 3 * 50;
        ZCHECK(px[0] > 40 * frames + 20 - 12 && px[0] < 40 * frames + 20 + 12, "blue first, frame by frame");
        ZCHECK(px[2] > 160 - 12 && px[2] < 160 + 12, "red third");
        // last is created once, at the first frame's size. Every frame is copied into it, so after
        // the loop it holds the fifth frame.
        if (!last) last = CreateFrameImage(info.width, info.height);
        CopyFrameImage(image, last);
        ++frames;
        if (frames > 10) break;
    }
    ZCHECK_EQ(5, frames, "five frames, then nullptr");
    // Separates a clean end of file from a read error. Both stop the loop above the same way.
    ZCHECK(!reader.LastReadFailed(), "after the last frame: the end, not a failure");
    int declaredWidth = 0, declaredHeight = 0;
    ZCHECK(CCamCapture::GetDeclaredFrameSize(avi.c_str(), declaredWidth, declaredHeight),
           "the header's frame size at a Win32 path");
    ZCHECK(declaredWidth == width && declaredHeight == height, "is the size written");

    // The writer's left part and a bitmap of it.
    IplImage* left = CreateFrameImage(96, 60);
    // Fills the 96-pixel-wide image from the last frame, which is 100 pixels wide.
    CopyFrameImageLeft(last, left);
    const std::string bmp = folder + "clip_output00000.bmp";
    ZCHECK(SaveFrameImage(bmp.c_str(), left), "a bitmap is saved at a Win32 path");
    ZCHECK(Exists(bmp), "the bitmap is where the Win32 path says");
    ReleaseFrameImage(&left);
    ReleaseFrameImage(&last);

    int w = 0, h = 0, bpp = 0, size = 0;
    // Once the frames have run out, no bits are handed out either.
    ZCHECK(reader.GetFrameBits(w, h, bpp, size) == nullptr, "no bits after the end");
    reader.Release();
    reader.Release();
    ZCHECK(reader.m_pCapture == nullptr, "a released reader holds nothing");

    // A name outside ASCII, as the Win32 side spells it, is the same file
    // for both sides.
    const std::string accented = folder + "vid\xE9o.avi";
    {
        CAVIWriter writer;
        ZCHECK(writer.Init(accented.c_str(), 64, 48), "a writer at a name with an accent");
        IplImage* frame = CreateFrameImage(64, 48);
        // The writer is not released explicitly. Leaving the block destroys it, and the frame
        // count of 1 below shows the file was finished all the same.
        writer.WriteFrameAsIplImage(frame);
        ReleaseFrameImage(&frame);
    }
    ZCHECK(Exists(accented), "the Win32 side finds the file under its own spelling");
    CCamCapture accentedReader;
    ZCHECK(accentedReader.Init(accented.c_str()), "and the reader opens it");
    ZCHECK_EQ(1, accentedReader.GetFrameCount(), "with its one frame");
    accentedReader.Release();
    DeleteFileA(accented.c_str());

    CAVIWriter nowhere;
    // The same missing folder goes to both Init and Open: Init only answers yes or no, while Open
    // also gives the result code and the system's reason text.
    ZCHECK(!nowhere.Init((folder + "missing\\out.avi").c_str(), 64, 64), "no writer in a missing folder");
    std::string reason;
    ZCHECK_EQ(kAVIWriterPathRefused, nowhere.Open((folder + "missing\\out.avi").c_str(), 64, 64, &reason),
              "a missing folder refuses the file");
    ZCHECK(reason == "No such file or directory", "with the system's reason");

    const std::string unused = folder + "unused.avi";
    // The writer whose Init failed above can still Init again at a valid path.
    ZCHECK(nowhere.Init(unused.c_str(), 64, 48), "a writer that gets no frame");
    ZCHECK(nowhere.Discard() && !Exists(unused), "leaves no file once discarded");

    DeleteFileA(avi.c_str());
    DeleteFileA(bmp.c_str());
    // RemoveDirectoryA only removes an empty folder. The three files made here are deleted just
    // before it.
    RemoveDirectoryA(folder.c_str());
    // The summary becomes the process exit code.
    return zcheck_summary();
}
