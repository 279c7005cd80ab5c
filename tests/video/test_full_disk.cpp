// Writers on a disk that fills up or cannot be written: small tmpfs disks
// mounted in a mount namespace of this test's own, so nothing outside sees
// them. Mounting needs root; elsewhere these tests are skipped, except under
// CI, which runs as root: there a disk that cannot be mounted fails them.
#include <opencv2/core/core_c.h>

#include "app/video/AVIWriter.h"
#include "app/video/AviLayout.h"
#include "app/video/AviPartSize.h"
#include "app/video/CamCapture.h"
#include "app/video/DiskRoom.h"
#include "app/video/FrameImage.h"
#include "tests/support/fixtures.h"
#include "tests/video/VideoFixtures.h"

#include <sched.h>
#include <sys/mount.h>

using namespace videotest;

namespace {

// A tmpfs of the given size at `at` while the object lives.
class SmallDisk {
public:
    SmallDisk(const fs::path& at, long long bytes, bool readOnly = false) : at_(at) {
        fs::create_directories(at);
        static const bool privateMounts =
            unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = privateMounts && mount("tmpfs", at.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }

    // Fills the disk with a file until `left` bytes stay free.
    void LeaveFree(long long left) const {
        long long fill = FreeBytesAt(at_.c_str()) - left;
        ASSERT_GT(fill, 0);
        std::ofstream out(at_ / "filler", std::ios::binary);
        std::vector<char> block(1 << 16, 'f');
        for (long long done = 0; done < fill; done += static_cast<long long>(block.size()))
            out.write(block.data(), static_cast<std::streamsize>(std::min<long long>(block.size(), fill - done)));
        out.close();
        ASSERT_TRUE(out.good());
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

#define NEED_DISK(disk) ZARN_NEED_FIXTURE((disk).Mounted(), "no tmpfs can be mounted here (needs root)")

// A frame of noise, which the encoder cannot make small.
IplImage* NoiseFrame(int width, int height, int seed) {
    IplImage* image = CreateFrameImage(width, height);
    cv::Mat pixels = cv::cvarrToMat(image);
    cv::RNG rng(seed);
    rng.fill(pixels, cv::RNG::UNIFORM, 0, 256);
    return image;
}

unsigned RiffSize(const std::vector<char>& bytes) {
    unsigned size = 0;
    for (int i = 7; i >= 4; --i) size = size << 8 | static_cast<unsigned char>(bytes[i]);
    return size;
}

}  // namespace

TEST(FullDisk, WriterRefusesFramesInTimeToFinishAPlayableFile) {
    TempDir dir;
    SmallDisk disk(dir.Path() / "disk", 4 << 20);
    NEED_DISK(disk);
    const int width = 320, height = 240;
    disk.LeaveFree(RoomForNextFrame(width, height, 0) + (600 << 10));

    const std::string path = (dir.Path() / "disk" / "out.avi").string();
    CAVIWriter writer;
    ASSERT_TRUE(writer.Init(path.c_str(), width, height));
    int written = 0;
    IplImage* frame = nullptr;
    for (int i = 0; i < 400; ++i) {
        ReleaseFrameImage(&frame);
        frame = NoiseFrame(width, height, i);
        if (!writer.WriteFrameAsIplImage(frame)) break;
        ++written;
    }
    EXPECT_GE(written, 5);
    ASSERT_LT(written, 400) << "a full disk must stop the frames";
    EXPECT_FALSE(writer.WriteFrameAsIplImage(frame)) << "and keep them stopped";
    ReleaseFrameImage(&frame);
    writer.Release();

    // A finished file: the RIFF size is filled in, the index is there, and
    // every frame written decodes.
    std::vector<char> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(bytes.size() - 8, RiffSize(bytes));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("idx1"), std::string::npos);
    Playback p = PlayBack(path);
    EXPECT_EQ(written, p.frames);
    EXPECT_EQ(width, p.width);
    // ffprobe decodes every frame and reports any error.
    ZARN_NEED_FIXTURE(std::system("ffprobe -version > /dev/null 2>&1") == 0, "ffprobe checks the decoding");
    const std::string log = dir.File("probe.txt");
    const std::string cmd =
        "ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames "
        "-of csv=p=0 \"" +
        path + "\" > \"" + log + "\" 2>&1";
    ASSERT_EQ(0, std::system(cmd.c_str()));
    std::vector<char> out = ReadBytes(log);
    EXPECT_EQ(std::to_string(written) + "\n", std::string(out.begin(), out.end())) << "no decoding errors";
}

namespace {
// Room as the disk counts it: in whole blocks.
long long WholeBlocks(long long bytes) { return (bytes + 4095) / 4096 * 4096; }
}  // namespace

TEST(FullDisk, ADiskWithRoomForOneFrameTakesIt) {
    // The room asked is what the frames and the index truly take: a disk
    // with just the room to start a file takes its first frame and is
    // finished with its index; a small disk takes frames until it is full.
    TempDir dir;
    const struct {
        const char* name;
        long long disk;  // bytes of the tmpfs
        int width, height;
        long long leave;  // bytes left free before the file is made; -1: all
        int atLeast;      // frames it must take
    } cases[] = {
        {"just the room to start", 1 << 20, 320, 240, WholeBlocks(RoomToStartFile(320, 240)), 1},
        {"an empty 200 KB disk", 200 << 10, 320, 240, -1, 1},
        {"an empty 200 KB disk, small frames", 200 << 10, 160, 120, -1, 4},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = dir.Path() / ("disk" + std::to_string(i++));
        SmallDisk disk(at, c.disk);
        NEED_DISK(disk);
        if (c.leave >= 0) disk.LeaveFree(c.leave);
        const std::string path = (at / "out.avi").string();
        CAVIWriter writer;
        ASSERT_TRUE(writer.Init(path.c_str(), c.width, c.height));
        int written = 0;
        IplImage* frame = nullptr;
        for (int n = 0; n < 400; ++n) {
            ReleaseFrameImage(&frame);
            frame = NoiseFrame(c.width, c.height, n);
            if (!writer.WriteFrameAsIplImage(frame)) break;
            ++written;
        }
        ReleaseFrameImage(&frame);
        EXPECT_GE(written, c.atLeast);
        EXPECT_LT(written, 400);
        writer.Release();
        const std::vector<char> bytes = ReadBytes(path);
        ASSERT_GT(bytes.size(), 12u);
        EXPECT_EQ(bytes.size() - 8, RiffSize(bytes));
        EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("idx1"), std::string::npos) << "the index is there";
        EXPECT_EQ(written, PlayBack(path).frames);
    }
}

namespace {
long long UnknownRoom(const char*) { return -1; }
}  // namespace

TEST(FullDisk, AWriteTheDiskRefusesLeavesAWholeFile) {
    // A disk that cannot be asked for its room fills up under the writer:
    // wherever the system refuses a write (a frame, a part's index, the
    // next part's head, the index Release writes) the file is left whole,
    // every frame it counts playing. Parts of 24 KiB and disks of several
    // sizes put the refusal at different places: on disks of 148, 200 and
    // 336 KiB the last part's index, which Release writes, is refused.
    TempDir dir;
    const FreeSpaceQuery previousQuery = SetFreeSpaceQuery(UnknownRoom);
    const long long previousParts = SetAviPartBytes(24 << 10);
    int i = 0;
    for (long long size : {100 << 10, 148 << 10, 200 << 10, 260 << 10, 336 << 10}) {
        SCOPED_TRACE("a disk of " + std::to_string(size >> 10) + " KiB");
        const fs::path at = dir.Path() / ("disk" + std::to_string(i++));
        SmallDisk disk(at, size);
        if (!disk.Mounted()) break;
        const std::string path = (at / "out.avi").string();
        CAVIWriter writer;
        ASSERT_TRUE(writer.Init(path.c_str(), 96, 72));
        int written = 0;
        for (int n = 0; n < 1000; ++n) {
            IplImage* frame = NoiseFrame(96, 72, n);
            const bool ok = writer.WriteFrameAsIplImage(frame);
            ReleaseFrameImage(&frame);
            if (!ok) break;
            ++written;
        }
        ASSERT_LT(written, 1000) << "the disk fills up";
        writer.Release();

        AviLayout layout;
        ASSERT_TRUE(ReadAviLayout(path, &layout));
        EXPECT_FALSE(layout.cut);
        EXPECT_FALSE(layout.damaged);
        EXPECT_EQ(written, layout.declaredFrames);
        EXPECT_EQ(written, CountWholeAviFrames(path, layout));
        CCamCapture reader;
        ASSERT_TRUE(reader.Init(path.c_str()));
        int read = 0;
        while (reader.GetFrameAsIplImage()) ++read;
        EXPECT_EQ(written, read);
        EXPECT_FALSE(reader.LastReadFailed());
        if (std::system("ffprobe -version > /dev/null 2>&1") != 0) continue;
        const std::string log = dir.File("probe.txt");
        const std::string cmd =
            "ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_frames,nb_read_frames "
            "-of csv=p=0 \"" +
            path + "\" > \"" + log + "\" 2>&1";
        ASSERT_EQ(0, std::system(cmd.c_str()));
        const std::vector<char> out = ReadBytes(log);
        EXPECT_EQ(std::to_string(written) + "," + std::to_string(written) + "\n", std::string(out.begin(), out.end()))
            << "ffprobe counts and decodes them all, without errors";
    }
    SetAviPartBytes(previousParts);
    SetFreeSpaceQuery(previousQuery);
    SmallDisk probe(dir.Path() / "probe", 1 << 20);
    NEED_DISK(probe);
}

TEST(FullDisk, BitmapsThatCannotBeWrittenWholeAreReportedAndRemoved) {
    TempDir dir;
    SmallDisk full(dir.Path() / "full", 1 << 20);
    SmallDisk readOnly(dir.Path() / "readonly", 1 << 20, true);
    NEED_DISK(full);
    NEED_DISK(readOnly);
    IplImage* frame = NoiseFrame(640, 480, 1);  // 921,654 bytes as a bitmap

    const std::string first = (dir.Path() / "full" / "a_output00000.bmp").string();
    const std::string second = (dir.Path() / "full" / "a_output00001.bmp").string();
    EXPECT_TRUE(SaveFrameImage(first.c_str(), frame));
    EXPECT_EQ(921654u, fs::file_size(first));
    EXPECT_FALSE(SaveFrameImage(second.c_str(), frame)) << "the disk is full";
    EXPECT_FALSE(fs::exists(second)) << "no cut bitmap is left";

    const std::string locked = (dir.Path() / "readonly" / "a_output00000.bmp").string();
    EXPECT_FALSE(SaveFrameImage(locked.c_str(), frame)) << "a read-only disk";
    EXPECT_FALSE(fs::exists(locked));
    ReleaseFrameImage(&frame);
}
