// Frame-image helpers of the Win32 side and the mapping of Win32 paths.
#include <opencv2/core/core_c.h>

#include "app/video/AVIWriter.h"
#include "app/video/CamCapture.h"
#include "app/video/FrameImage.h"
#include "app/video/HostPath.h"
#include "tests/video/VideoFixtures.h"

#include <unistd.h>

using namespace videotest;

namespace {

// Writes a gradient, byte = seed + 3x + 7y cut to 8 bits, over the width*3 bytes of each row;
// padding bytes past that are left alone. For example, seed 1 at x=2, y=1 gives 1+6+7 = 14. An
// ASSERT failure returns from Fill only, and the calling test goes on.
void Fill(IplImage* image, int seed) {
    FrameImageInfo info;
    ASSERT_TRUE(GetFrameImageInfo(image, &info));
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width * 3; ++x)
            info.imageData[y * info.widthStep + x] = static_cast<unsigned char>(seed + 3 * x + 7 * y);
}

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    // Records whether the variable existed and its old value, so the destructor can put back
    // exactly that state.
    EnvVar(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // Restores the old value, or removes the variable if it had none before.
    ~EnvVar() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Borrowed pointer, kept until destruction, so the name passed in must outlive the object;
    // string literals do.
    const char* name_;
    bool had_;
    std::string old_;
};

}  // namespace

TEST(FrameImage, CreateGivesPaddedThreeChannelImages) {
    // Each expected step is width*3 rounded up to a multiple of 4: 320 → 960, 1 → 3 → 4, 2 → 6 →
    // 8, 5 → 15 → 16, 7 → 21 → 24.
    const struct { int width, height, step; } cases[] = {{320, 240, 960}, {1, 1, 4}, {2, 3, 8}, {5, 2, 16}, {7, 7, 24}};
    for (const auto& c : cases) {
        IplImage* image = CreateFrameImage(c.width, c.height);
        ASSERT_NE(image, nullptr);
        FrameImageInfo info;
        ASSERT_TRUE(GetFrameImageInfo(image, &info));
        EXPECT_EQ(c.width, info.width);
        EXPECT_EQ(c.height, info.height);
        EXPECT_EQ(3, info.nChannels);
        EXPECT_EQ(8, info.depth);
        EXPECT_EQ(0, info.origin);
        EXPECT_EQ(c.step, info.widthStep) << c.width;
        // The buffer holds exactly step*height bytes, with no extra tail.
        EXPECT_EQ(c.step * c.height, info.imageSize);
        EXPECT_NE(info.imageData, nullptr);
        ReleaseFrameImage(&image);
        // Release must null the caller's pointer as well as free the image.
        EXPECT_EQ(image, nullptr);
    }
    // Zero or negative sides must give null, as must 100000x100000, whose 3*10^10 bytes exceed
    // what an int holds.
    for (auto size : {std::pair<int, int>{0, 10}, {10, 0}, {-1, 5}, {5, -1}, {100000, 100000}})
        EXPECT_EQ(CreateFrameImage(size.first, size.second), nullptr) << size.first << "x" << size.second;
}

TEST(FrameImage, InfoAndReleaseOfNothing) {
    FrameImageInfo info;
    info.width = 77;
    // A null image gives false, and the sentinel 77 shows that info is not written.
    EXPECT_FALSE(GetFrameImageInfo(nullptr, &info));
    EXPECT_EQ(77, info.width) << "left untouched";
    IplImage* none = nullptr;
    // Release must accept both a pointer to null and a null pointer-to-pointer.
    ReleaseFrameImage(&none);
    ReleaseFrameImage(nullptr);
}

TEST(FrameImage, CopiesWholeAndLeftPart) {
    IplImage* src = CreateFrameImage(10, 6);
    Fill(src, 1);
    IplImage* same = CreateFrameImage(10, 6);
    CopyFrameImage(src, same);
    FrameImageInfo a, b;
    GetFrameImageInfo(src, &a);
    GetFrameImageInfo(same, &b);
    // Compares all imageSize bytes, padding included, not just the pixels.
    EXPECT_EQ(0, std::memcmp(a.imageData, b.imageData, a.imageSize));

    // The left 8 of 10 columns (the writer's width, a multiple of 4).
    IplImage* left = CreateFrameImage(8, 6);
    // Rows have different steps here (10*3 = 30 → 32, 8*3 = 24), so the check below compares the
    // first 24 bytes of each row separately.
    CopyFrameImageLeft(src, left);
    GetFrameImageInfo(left, &b);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(0, std::memcmp(a.imageData + y * a.widthStep, b.imageData + y * b.widthStep, 8 * 3)) << "row " << y;
    // Copying the left part must not leave a region of interest set on the source.
    EXPECT_EQ(nullptr, src->roi) << "the source keeps no region";

    // Sizes that do not fit leave the target as it was.
    IplImage* other = CreateFrameImage(12, 6);
    Fill(other, 9);
    // Snapshot of the target, used to prove that the mismatched copies below change nothing.
    std::vector<unsigned char> before(other->imageData, other->imageData + other->imageSize);
    CopyFrameImage(src, other);      // another size
    // The target is 12 columns wide against a 10-column source, so the left part cannot be taken.
    CopyFrameImageLeft(src, other);  // wider than the source
    EXPECT_TRUE(std::equal(before.begin(), before.end(), reinterpret_cast<unsigned char*>(other->imageData)));
    CopyFrameImage(nullptr, other);
    CopyFrameImageLeft(src, nullptr);

    // Release nulls only the loop variable; the named pointers are not used after this.
    for (IplImage* image : {src, same, left, other}) ReleaseFrameImage(&image);
}

// A width of 13 gives 39-byte rows and so padded rows, which the bitmap must round-trip; a
// NORM_INF of 0 means every byte matches.
TEST(FrameImage, SavesBitmapsThatReadBackExactly) {
    TempDir dir;
    IplImage* image = CreateFrameImage(13, 5);
    Fill(image, 40);
    const std::string path = dir.File("frame_output00000.bmp");
    ASSERT_TRUE(SaveFrameImage(path.c_str(), image));
    std::vector<char> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ('B', bytes[0]);
    EXPECT_EQ('M', bytes[1]);
    cv::Mat back = cv::imread(path, cv::IMREAD_UNCHANGED);
    ASSERT_EQ(CV_8UC3, back.type());
    EXPECT_EQ(0, cv::norm(back, cv::cvarrToMat(image), cv::NORM_INF));

    // A missing folder, a null image and a null path must each give false.
    EXPECT_FALSE(SaveFrameImage(dir.File("no/such/folder/a.bmp").c_str(), image));
    EXPECT_FALSE(SaveFrameImage(path.c_str(), nullptr));
    EXPECT_FALSE(SaveFrameImage(nullptr, image));
    ReleaseFrameImage(&image);
}

TEST(HostPath, MapsWin32PathsToHostPaths) {
    EnvVar prefix("WINEPREFIX", "/pfx");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string here = cwd;
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"Z:\\tmp\\clip.avi", "/pfx/dosdevices/z:/tmp/clip.avi"},
        {"c:/Users/me/clip_output.avi", "/pfx/dosdevices/c:/Users/me/clip_output.avi"},
        {"D:clip.avi", "/pfx/dosdevices/d:/clip.avi"},
        {"\\\\?\\Z:\\tmp\\a b.avi", "/pfx/dosdevices/z:/tmp/a b.avi"},
        {"\\\\?\\unix\\home\\me\\a.avi", "/home/me/a.avi"},
        {"Z:\\tmp\\vid\xE9o.avi", "/pfx/dosdevices/z:/tmp/vid\xC3\xA9o.avi"},      // code page 1252
        {"Z:\\tmp\\vid\xC3\xA9o.avi", "/pfx/dosdevices/z:/tmp/vid\xC3\xA9o.avi"},  // already UTF-8
        {"/tmp/host.avi", "/tmp/host.avi"},
        {"clip.avi", here + "/clip.avi"},
        {"concat:a.avi|b.avi", here + "/concat:a.avi|b.avi"},
        {"http://example.invalid/a.avi", here + "/http://example.invalid/a.avi"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, HostPathFromWin32(c.in)) << c.in;
    EXPECT_EQ("", HostPathFromWin32(nullptr));
}

// Without WINEPREFIX, the prefix is $HOME/.wine.
TEST(HostPath, WithoutWinePrefixTheHomePrefixIsUsed) {
    EnvVar home("HOME", "/home/someone");
    // WINEPREFIX is saved and restored by hand because EnvVar can only set a value, not remove
    // one.
    const char* old = std::getenv("WINEPREFIX");
    std::string saved = old ? old : "";
    unsetenv("WINEPREFIX");
    EXPECT_EQ("/home/someone/.wine/dosdevices/z:/a.avi", HostPathFromWin32("Z:\\a.avi"));
    if (old) setenv("WINEPREFIX", saved.c_str(), 1);
}

TEST(HostPath, ReaderWriterAndBitmapsTakeDrivePaths) {
    // A prefix whose drive Q: is the test folder: the Win32 side's paths
    // reach the same files as the host's.
    TempDir dir;
    fs::create_directories(dir.Path() / "prefix" / "dosdevices");
    // Makes drive q: of the prefix point at the test folder itself.
    fs::create_directory_symlink(dir.Path(), dir.Path() / "prefix" / "dosdevices" / "q:");
    EnvVar prefix("WINEPREFIX", (dir.Path() / "prefix").string());

    fs::create_directory(dir.Path() / "Clips");
    MakeVideo(dir.File("Clips/Walk.avi"), 32, 32, 2);
    {
        // Win32 names match whatever their case, down to the last folder
        // that exists; a new file keeps the name as written.
        CCamCapture reader;
        // The drive letter, folder and file name are all matched ignoring case against the
        // existing Clips/Walk.avi.
        EXPECT_TRUE(reader.Init("q:\\CLIPS\\walk.AVI"));
        CAVIWriter writer;
        ASSERT_TRUE(writer.Init("Q:\\clips\\New Name.avi", 32, 32));
        writer.Release();
        EXPECT_TRUE(fs::exists(dir.File("Clips/New Name.avi")));
        // A folder that does not exist cannot be matched, so opening fails.
        EXPECT_FALSE(reader.Init("Q:\\clips\\nothing\\walk.avi"));
    }

    MakeVideo(dir.File("in put.avi"), 64, 48, 3);
    CCamCapture reader;
    ASSERT_TRUE(reader.Init("Q:\\in put.avi"));
    EXPECT_EQ(64, reader.GetFrameWidth());

    CAVIWriter writer;
    ASSERT_TRUE(writer.Init("Q:\\in put_output.avi", 64, 48));
    int frames = 0;
    // GetFrameAsIplImage returns null at the end of the input, which stops the loop. Each frame
    // goes both to the writer and to a bitmap.
    while (void* frame = reader.GetFrameAsIplImage()) {
        writer.WriteFrameAsIplImage(frame);
        // The name is "0000" plus the frame count, so frame 2 becomes "in put_output00002.bmp",
        // checked below.
        ASSERT_TRUE(SaveFrameImage(("q:\\in put_output0000" + std::to_string(frames) + ".bmp").c_str(),
                                   static_cast<IplImage*>(frame)));
        ++frames;
    }
    writer.Release();
    EXPECT_EQ(3, frames);
    EXPECT_EQ(3, PlayBack(dir.File("in put_output.avi")).frames);
    EXPECT_TRUE(fs::exists(dir.File("in put_output00002.bmp")));
}

TEST(HostPath, SameFileWhateverTheSpelling) {
    // A prefix with C: on its drive_c folder and Z: on the host's root, as
    // Wine makes them: one file is reachable by many names.
    TempDir dir;
    // The test builds a dosdevices folder like Wine's, with drive links next to a drive_c folder.
    const fs::path prefix = dir.Path() / "prefix";
    fs::create_directories(prefix / "dosdevices");
    fs::create_directories(prefix / "drive_c" / "Clips");
    // The relative target resolves from dosdevices, giving prefix/drive_c.
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    // Z: is the host root, so "Z:" plus the host path of a file reaches that same file.
    fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
    EnvVar wineprefix("WINEPREFIX", prefix.string());

    const fs::path input = prefix / "drive_c" / "Clips" / "Walk.avi";
    WriteBytes(input.string(), {'R', 'I', 'F', 'F'});
    WriteBytes((prefix / "drive_c" / "Clips" / "Copy.avi").string(), {'R', 'I', 'F', 'F'});
    fs::create_symlink(input, prefix / "drive_c" / "Link.avi");
    fs::create_hard_link(input, prefix / "drive_c" / "Hard.avi");
    fs::create_symlink(prefix / "drive_c" / "Gone.avi", prefix / "drive_c" / "Dangling.avi");
    // For example, /tmp/d/prefix/drive_c/Clips/Walk.avi becomes
    // Z:\tmp\d\prefix\drive_c\Clips\Walk.avi.
    std::string zPath = "Z:" + input.string();
    for (char& c : zPath)
        if (c == '/') c = '\\';

    const struct {
        const char* what;
        std::string other;
        bool same;
    } cases[] = {
        {"same spelling", "C:\\Clips\\Walk.avi", true},
        {"other case", "c:\\CLIPS\\walk.AVI", true},
        {"other drive letter", zPath, true},
        {"host path", input.string(), true},
        {"forward slashes", "C:/Clips/Walk.avi", true},
        {"symbolic link", "C:\\Link.avi", true},
        {"hard link", "C:\\Hard.avi", true},
        {"'..' segments", "C:\\Clips\\..\\Clips\\.\\Walk.avi", true},
        {"'..' through a folder that does not exist", "C:\\Missing\\..\\Clips\\Walk.avi", true},
        {"'..' above the drive's root", "C:\\..\\..\\Clips\\Walk.avi", true},
        {"a copy", "C:\\Clips\\Copy.avi", false},
        {"the folder", "C:\\Clips", false},
        {"an output not made yet", "C:\\Clips\\Walk_output.avi", false},
        {"a link to nothing", "C:\\Dangling.avi", false},
        {"an empty path", "", false},
    };
    // Every case is checked in both argument orders, so the relation must be symmetric.
    for (const auto& c : cases) {
        EXPECT_EQ(c.same, IsSameHostFile("C:\\Clips\\Walk.avi", c.other.c_str())) << c.what << ": " << c.other;
        EXPECT_EQ(c.same, IsSameHostFile(c.other.c_str(), "C:\\Clips\\Walk.avi")) << c.what << " (swapped)";
    }
    // The same spelling of a missing file still gives false: the file has to exist, so equal
    // strings are not enough.
    EXPECT_FALSE(IsSameHostFile("C:\\Clips\\New.avi", "C:\\Clips\\New.avi")) << "a missing file is not the input";
    EXPECT_FALSE(IsSameHostFile(nullptr, "C:\\Clips\\Walk.avi"));
    EXPECT_FALSE(IsSameHostFile("C:\\Clips\\Walk.avi", nullptr));
}
