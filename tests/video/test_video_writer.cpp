// The video writer: MP42 AVI files at 30 frames per second, finished by
// Release, with frames that do not fit the file left out.
#include <opencv2/core/core_c.h>

#include "app/video/AVIWriter.h"
#include "app/video/AviPartSize.h"
#include "app/video/CamCapture.h"
#include "app/video/DiskRoom.h"
#include "tests/support/fixtures.h"
#include "tests/video/VideoFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace videotest;

namespace {

// A frame image of the program's kind filled with pattern frame i.
IplImage* Frame(int width, int height, int i) {
    IplImage* image = CreateFrameImage(width, height);
    cv::Mat target = cv::cvarrToMat(image);
    PatternFrame(width, height, i).copyTo(target);
    return image;
}

void WriteFrames(CAVIWriter& writer, int width, int height, int n) {
    for (int i = 0; i < n; ++i) {
        IplImage* image = Frame(width, height, i);
        EXPECT_TRUE(writer.WriteFrameAsIplImage(image)) << "frame " << i;
        ReleaseFrameImage(&image);
    }
}

// A disk whose free bytes the test sets; the writer asks it before each
// frame while the object lives.
class PlayedDisk {
public:
    PlayedDisk() { previous_ = SetFreeSpaceQuery(Query); }
    ~PlayedDisk() { SetFreeSpaceQuery(previous_); }
    static long long room;
    static std::string asked;  // the path of the last question

private:
    static long long Query(const char* hostPath) {
        asked = hostPath;
        return room;
    }
    FreeSpaceQuery previous_;
};
long long PlayedDisk::room = -1;
std::string PlayedDisk::asked;

}  // namespace

TEST(VideoWriter, FiveFramesPlayBackAsFiveAt30FpsMP42) {
    TempDir dir;
    const std::string path = dir.File("out.avi");
    CAVIWriter writer;
    ASSERT_TRUE(writer.Init(path.c_str(), 640, 480));
    EXPECT_NE(writer.m_pWriter, nullptr);
    WriteFrames(writer, 640, 480, 5);
    writer.Release();
    EXPECT_EQ(writer.m_pWriter, nullptr);

    Playback p = PlayBack(path);
    EXPECT_EQ(5, p.frames);
    EXPECT_EQ(640, p.width);
    EXPECT_EQ(480, p.height);
    EXPECT_DOUBLE_EQ(30.0, p.fps);
    EXPECT_EQ(0x3234504D, p.fourcc) << "MP42";

    // An AVI (RIFF ... "AVI ") that names its codec MP42 in the stream header.
    std::vector<char> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ("RIFF", std::string(bytes.data(), 4));
    EXPECT_EQ("AVI ", std::string(bytes.data() + 8, 4));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("MP42"), std::string::npos);

    // And the program's own reader agrees.
    CCamCapture reader;
    ASSERT_TRUE(reader.Init(path.c_str()));
    EXPECT_EQ(640, reader.GetFrameWidth());
    EXPECT_EQ(480, reader.GetFrameHeight());
    int frames = 0;
    while (reader.GetFrameAsIplImage()) ++frames;
    EXPECT_EQ(5, frames);
}

TEST(VideoWriter, RateIs30WhateverTheInputRate) {
    TempDir dir;
    const std::string input = dir.File("in.avi");
    MakeVideo(input, 64, 48, 4, "MJPG", 12.5);
    CCamCapture reader;
    ASSERT_TRUE(reader.Init(input.c_str()));

    const std::string output = dir.File("out.avi");
    CAVIWriter writer;
    ASSERT_TRUE(writer.Init(output.c_str(), 64, 48));
    while (void* frame = reader.GetFrameAsIplImage()) writer.WriteFrameAsIplImage(frame);
    writer.Release();

    Playback p = PlayBack(output);
    EXPECT_EQ(4, p.frames);
    EXPECT_DOUBLE_EQ(30.0, p.fps);
}

TEST(VideoWriter, DestructorFinishesTheFile) {
    TempDir dir;
    const std::string path = dir.File("scoped.avi");
    {
        CAVIWriter writer;
        ASSERT_TRUE(writer.Init(path.c_str(), 128, 96));
        WriteFrames(writer, 128, 96, 3);
    }
    EXPECT_EQ(3, PlayBack(path).frames);
}

TEST(VideoWriter, FramesThatDoNotFitAreLeftOut) {
    TempDir dir;
    const std::string path = dir.File("mixed.avi");
    CAVIWriter writer;
    ASSERT_TRUE(writer.Init(path.c_str(), 160, 120));

    WriteFrames(writer, 160, 120, 2);
    IplImage* wider = Frame(164, 120, 0);
    IplImage* taller = Frame(160, 124, 0);
    IplImage* smaller = Frame(80, 60, 0);
    IplImage* gray = cvCreateImage(cvSize(160, 120), IPL_DEPTH_8U, 1);
    IplImage* deep = cvCreateImage(cvSize(160, 120), IPL_DEPTH_16U, 3);
    for (IplImage* misfit : {wider, taller, smaller, gray, deep}) EXPECT_FALSE(writer.WriteFrameAsIplImage(misfit));
    EXPECT_FALSE(writer.WriteFrameAsIplImage(nullptr));
    WriteFrames(writer, 160, 120, 3);
    writer.Release();
    for (IplImage* misfit : {wider, taller, smaller, gray, deep}) cvReleaseImage(&misfit);

    Playback p = PlayBack(path);
    EXPECT_EQ(5, p.frames);
    EXPECT_EQ(160, p.width);
    EXPECT_EQ(120, p.height);
}

TEST(VideoWriter, InitFailsWhereNoFileCanBeMade) {
    TempDir dir;
    WriteBytes(dir.File("plain"), {'x'});
    const struct {
        std::string path;
        int width, height;
    } cases[] = {
        {dir.File("no/such/folder/out.avi"), 64, 64},
        {dir.File("plain/out.avi"), 64, 64},  // a file where a folder should be
        {dir.Path().string(), 64, 64},        // a folder
        {"", 64, 64},
        {dir.File("zero.avi"), 0, 64},
        {dir.File("negative.avi"), 64, -4},
    };
    for (const auto& c : cases) {
        CAVIWriter writer;
        EXPECT_FALSE(writer.Init(c.path.c_str(), c.width, c.height)) << c.path << " " << c.width << "x" << c.height;
        EXPECT_EQ(writer.m_pWriter, nullptr);
        // Writing and releasing a writer that never opened do nothing.
        IplImage* frame = Frame(64, 64, 0);
        EXPECT_FALSE(writer.WriteFrameAsIplImage(frame));
        ReleaseFrameImage(&frame);
        writer.Release();
    }
    CAVIWriter writer;
    EXPECT_FALSE(writer.Init(nullptr, 64, 64));
}

TEST(VideoWriter, ReleaseAnyNumberOfTimesAndInitAgain) {
    TempDir dir;
    CAVIWriter writer;
    writer.Release();
    writer.Release();

    ASSERT_TRUE(writer.Init(dir.File("first.avi").c_str(), 64, 48));
    WriteFrames(writer, 64, 48, 2);
    writer.Release();
    writer.Release();
    EXPECT_EQ(writer.m_pWriter, nullptr);

    ASSERT_TRUE(writer.Init(dir.File("second.avi").c_str(), 96, 64));
    WriteFrames(writer, 96, 64, 4);
    writer.Release();

    EXPECT_EQ(2, PlayBack(dir.File("first.avi")).frames);
    Playback second = PlayBack(dir.File("second.avi"));
    EXPECT_EQ(4, second.frames);
    EXPECT_EQ(96, second.width);
}

TEST(VideoWriter, InitOverAnOpenFileFinishesIt) {
    TempDir dir;
    CAVIWriter writer;
    ASSERT_TRUE(writer.Init(dir.File("first.avi").c_str(), 64, 48));
    WriteFrames(writer, 64, 48, 3);
    ASSERT_TRUE(writer.Init(dir.File("second.avi").c_str(), 64, 48));
    EXPECT_EQ(3, PlayBack(dir.File("first.avi")).frames);
    writer.Release();
}

TEST(VideoWriter, RefusesAFrameTheDiskCannotTakeWithTheIndex) {
    // Before each frame the writer asks for the room of that frame, the
    // index entries of all frames so far and the finishing margin; a disk
    // that cannot be asked does not stop it.
    TempDir dir;
    const std::string path = dir.File("room.avi");
    PlayedDisk disk;
    CAVIWriter writer;
    ASSERT_TRUE(writer.Init(path.c_str(), 64, 48));
    IplImage* frame = Frame(64, 48, 0);
    const struct {
        long long room;
        bool written;
    } steps[] = {
        {RoomForNextFrame(64, 48, 0), true},  // frame 1, just enough
        {RoomForNextFrame(64, 48, 1) - 1, false},
        {0, false},
        {RoomForNextFrame(64, 48, 1), true},   // frame 2: the first one's index entry counts
        {RoomForNextFrame(64, 48, 1), false},  // frame 3 needs one entry more
        {-1, true},                            // statvfs failed: frame 3
        {1LL << 40, true},                     // frame 4
    };
    int i = 0;
    for (const auto& step : steps) {
        PlayedDisk::room = step.room;
        EXPECT_EQ(step.written, writer.WriteFrameAsIplImage(frame)) << "step " << i++ << ", room " << step.room;
    }
    EXPECT_EQ(path, PlayedDisk::asked) << "the output's own file system is asked";
    ReleaseFrameImage(&frame);
    writer.Release();
    EXPECT_EQ(4, PlayBack(path).frames);
}

namespace {

// A file or folder made unwritable while the object lives: by its mode
// where that binds (not for root), else by the immutable attribute (root).
// Writable() says whether a new file, or the file itself, still opens for
// writing; Refusal() is the system's reason when it does not.
class Unwritable {
public:
    explicit Unwritable(const std::string& path, bool folder) : path_(path), folder_(folder) {
        chmod(path.c_str(), folder ? 0555 : 0444);
        if (Refusal().empty()) immutable_ = std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0;
    }
    ~Unwritable() {
        if (immutable_ && std::system(("chattr -i '" + path_ + "'").c_str()) != 0) ADD_FAILURE() << "chattr -i";
        chmod(path_.c_str(), folder_ ? 0755 : 0644);
    }
    std::string Refusal() const {
        const std::string target = folder_ ? path_ + "/probe.avi" : path_;
        const int fd = open(target.c_str(), O_WRONLY | O_CREAT, 0666);
        if (fd < 0) return std::strerror(errno);
        close(fd);
        if (folder_) unlink(target.c_str());
        return "";
    }

private:
    std::string path_;
    bool folder_;
    bool immutable_ = false;
};

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(VideoWriter, OpenTellsWhyNoFileWasMade) {
    // Each request with its result and the reason given: the system's words
    // where the path refuses a file, nothing otherwise. A refusal leaves the
    // folder as it was.
    TempDir dir;
    WriteBytes(dir.File("plain"), {'x'});
    fs::create_directory(dir.File("locked"));
    WriteBytes(dir.File("kept.avi"), {'k', 'e', 'e', 'p'});
    Unwritable lockedFolder(dir.File("locked"), true);
    Unwritable keptFile(dir.File("kept.avi"), false);
    ASSERT_NE("", lockedFolder.Refusal()) << "a folder can be made unwritable here";
    ASSERT_NE("", keptFile.Refusal()) << "a file can be made unwritable here";
    const struct {
        std::string path;
        int width, height;
        AVIWriterResult result;
        std::string reason;
    } cases[] = {
        {dir.File("out.avi"), 64, 48, kAVIWriterOpened, ""},
        {dir.File("no/such/folder/out.avi"), 64, 48, kAVIWriterPathRefused, "No such file or directory"},
        {dir.File("plain/out.avi"), 64, 48, kAVIWriterPathRefused, "Not a directory"},
        {dir.File("locked"), 64, 48, kAVIWriterPathRefused, "Is a directory"},
        {dir.File("locked/out.avi"), 64, 48, kAVIWriterPathRefused, lockedFolder.Refusal()},
        {dir.File("kept.avi"), 64, 48, kAVIWriterPathRefused, keptFile.Refusal()},
        {dir.File("tiny.avi"), 1, 1, kAVIWriterNoEncoder, ""},  // below the encoder's smallest frame
        {"", 64, 48, kAVIWriterBadRequest, ""},
        {dir.File("flat.avi"), 64, 0, kAVIWriterBadRequest, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<std::string> before = Listing(dir.Path());
        CAVIWriter writer;
        std::string reason = "left from before";
        EXPECT_EQ(c.result, writer.Open(c.path.c_str(), c.width, c.height, &reason));
        EXPECT_EQ(c.reason, reason);
        EXPECT_EQ(c.result == kAVIWriterOpened, writer.m_pWriter != nullptr);
        if (c.result != kAVIWriterOpened) {
            EXPECT_EQ(before, Listing(dir.Path())) << "nothing is left behind";
        }
        EXPECT_EQ(c.result == kAVIWriterOpened, writer.Init(c.path.c_str(), c.width, c.height)) << "Init agrees";
    }
    EXPECT_EQ(4u, fs::file_size(dir.File("kept.avi"))) << "the file that cannot be replaced is untouched";
    CAVIWriter writer;
    EXPECT_EQ(kAVIWriterBadRequest, writer.Open(nullptr, 64, 48, nullptr));
    EXPECT_EQ(kAVIWriterPathRefused, writer.Open(dir.File("plain/out.avi").c_str(), 64, 48, nullptr))
        << "the reason is optional";
}

TEST(VideoWriter, DiscardRemovesOnlyAFileWithoutFrames) {
    TempDir dir;
    const std::string path = dir.File("out.avi");
    CAVIWriter writer;
    EXPECT_FALSE(writer.Discard()) << "nothing open";

    // No frame, or only frames that were refused: the file goes.
    for (bool misfit : {false, true}) {
        SCOPED_TRACE(misfit ? "a refused frame" : "no frame");
        WriteBytes(path, {'o', 'l', 'd'});  // a file the run replaces goes too
        ASSERT_TRUE(writer.Init(path.c_str(), 64, 48));
        if (misfit) {
            IplImage* wrong = Frame(32, 48, 0);
            EXPECT_FALSE(writer.WriteFrameAsIplImage(wrong));
            ReleaseFrameImage(&wrong);
        }
        EXPECT_TRUE(writer.Discard());
        EXPECT_EQ(writer.m_pWriter, nullptr);
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(writer.Discard());
        writer.Release();
    }

    // A file with frames stays open; Release finishes it.
    ASSERT_TRUE(writer.Init(path.c_str(), 64, 48));
    WriteFrames(writer, 64, 48, 2);
    EXPECT_FALSE(writer.Discard());
    EXPECT_NE(writer.m_pWriter, nullptr);
    WriteFrames(writer, 64, 48, 1);
    writer.Release();
    EXPECT_EQ(3, PlayBack(path).frames);

    // Frames count from the latest Init only.
    ASSERT_TRUE(writer.Init(path.c_str(), 64, 48));
    EXPECT_TRUE(writer.Discard());
    EXPECT_FALSE(fs::exists(path));
}

namespace {

uint32_t Le32At(const std::vector<char>& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Frame i with a little noise over the pattern, so that the encoder's rate
// control has work to do.
cv::Mat NoisyFrame(int width, int height, int i) {
    cv::Mat noise(height, width, CV_8UC3);
    cv::RNG rng(i);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 50);
    cv::Mat frame;
    cv::add(PatternFrame(width, height, i), noise, frame);
    return frame;
}

// The coded frames of a file, undecoded.
std::vector<std::string> Packets(const std::string& path) {
    std::vector<std::string> packets;
    cv::VideoCapture capture(path, cv::CAP_FFMPEG);
    if (!capture.isOpened() || !capture.set(cv::CAP_PROP_FORMAT, -1)) return packets;
    cv::Mat packet;
    while (capture.read(packet) && !packet.empty())
        packets.emplace_back(reinterpret_cast<const char*>(packet.data), packet.total() * packet.elemSize());
    return packets;
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

}  // namespace

TEST(VideoWriter, FinishedFileIsAnIndexedAviThatFfmpegPlays) {
    // 15 frames: the first a key frame, and one at least every 12.
    TempDir dir;
    const std::string path = dir.File("indexed.avi");
    CAVIWriter writer;
    ASSERT_TRUE(writer.Init(path.c_str(), 160, 120));
    for (int i = 0; i < 15; ++i) {
        IplImage* image = CreateFrameImage(160, 120);
        cv::Mat target = cv::cvarrToMat(image);
        NoisyFrame(160, 120, i).copyTo(target);
        EXPECT_TRUE(writer.WriteFrameAsIplImage(image));
        ReleaseFrameImage(&image);
    }
    writer.Release();

    const std::vector<char> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 256u);
    EXPECT_EQ(bytes.size() - 8, Le32At(bytes, 4)) << "the RIFF size covers the file";
    const std::string text(bytes.begin(), bytes.end());
    const size_t avih = text.find("avih"), strh = text.find("strh"), movi = text.find("movi");
    ASSERT_NE(std::string::npos, avih);
    ASSERT_NE(std::string::npos, strh);
    ASSERT_NE(std::string::npos, movi);
    EXPECT_EQ(33333u, Le32At(bytes, avih + 8)) << "microseconds a frame";
    EXPECT_EQ(0x10u, Le32At(bytes, avih + 20) & 0x10) << "the main header says the file has an index";
    EXPECT_EQ(15u, Le32At(bytes, avih + 24)) << "total frames";
    EXPECT_EQ("vidsMP42", text.substr(strh + 8, 8));
    EXPECT_EQ(1u, Le32At(bytes, strh + 28)) << "scale";
    EXPECT_EQ(30u, Le32At(bytes, strh + 32)) << "rate";
    EXPECT_EQ(15u, Le32At(bytes, strh + 40)) << "length";

    // The index follows the frame list, an entry a frame that points at its
    // chunk, key frames flagged (only they, and nothing else, set a flag).
    const size_t moviEnd = movi + Le32At(bytes, movi - 4);
    ASSERT_EQ("idx1", text.substr(moviEnd, 4));
    ASSERT_EQ(15u * 16, Le32At(bytes, moviEnd + 4));
    ASSERT_EQ(bytes.size(), moviEnd + 8 + 15 * 16) << "the index ends the file";
    int sinceKey = 0;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const size_t entry = moviEnd + 8 + 16 * i;
        EXPECT_EQ("00dc", text.substr(entry, 4));
        const uint32_t flags = Le32At(bytes, entry + 4);
        EXPECT_TRUE(flags == 0 || flags == 0x10) << flags;
        sinceKey = flags == 0x10 ? 0 : sinceKey + 1;
        EXPECT_LT(sinceKey, 12) << "a key frame at least every 12";
        if (i == 0) {
            EXPECT_EQ(0x10u, flags) << "the first frame is a key frame";
        }
        const size_t chunk = movi + Le32At(bytes, entry + 8);
        ASSERT_LT(chunk + 8, bytes.size());
        EXPECT_EQ("00dc", text.substr(chunk, 4));
        EXPECT_EQ(Le32At(bytes, entry + 12), Le32At(bytes, chunk + 4)) << "the entry's size is the chunk's";
    }

    ZARN_NEED_FIXTURE(std::system("ffprobe -version > /dev/null 2>&1") == 0, "ffprobe reads the file");
    EXPECT_EQ("msmpeg4v2,MP42,160,120,30/1,30/1,15,15\n",
              Output("ffprobe -v error -count_frames -select_streams v -show_entries "
                     "stream=codec_name,codec_tag_string,width,height,r_frame_rate,avg_frame_rate,nb_frames,"
                     "nb_read_frames -of csv=p=0 \"" +
                     path + "\" 2>&1"));
    EXPECT_EQ("", Output("ffmpeg -v error -i \"" + path + "\" -f null - 2>&1")) << "ffmpeg decodes it without errors";
}

TEST(VideoWriter, FramesCodeToTheSameBytesAsOpenCVsWriter) {
    // The encoder is set as the program's earlier writer (OpenCV's, over the
    // same codec library) set it: the same frames code to the same bytes,
    // through its rate control and key frames.
    for (const cv::Size size : {cv::Size(160, 120), cv::Size(640, 480), cv::Size(324, 242)}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        TempDir dir;
        const std::string ours = dir.File("ours.avi"), theirs = dir.File("theirs.avi");
        CAVIWriter writer;
        ASSERT_TRUE(writer.Init(ours.c_str(), size.width, size.height));
        cv::VideoWriter opencv(theirs, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'P', '4', '2'), 30.0, size, true);
        ASSERT_TRUE(opencv.isOpened());
        for (int i = 0; i < 30; ++i) {
            const cv::Mat frame = NoisyFrame(size.width, size.height, i);
            IplImage* image = CreateFrameImage(size.width, size.height);
            cv::Mat target = cv::cvarrToMat(image);
            frame.copyTo(target);
            EXPECT_TRUE(writer.WriteFrameAsIplImage(image));
            ReleaseFrameImage(&image);
            opencv.write(frame);
        }
        writer.Release();
        opencv.release();
        const std::vector<std::string> a = Packets(ours), b = Packets(theirs);
        ASSERT_EQ(30u, a.size());
        ASSERT_EQ(30u, b.size());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << "frame " << i + 1;
    }
}

TEST(VideoWriter, SmallAndOddSizesPlayAtTheirSize) {
    const struct { int width, height; } sizes[] = {{2, 2}, {15, 9}, {33, 2}, {2, 31}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        TempDir dir;
        const std::string path = dir.File("small.avi");
        CAVIWriter writer;
        ASSERT_TRUE(writer.Init(path.c_str(), s.width, s.height));
        WriteFrames(writer, s.width, s.height, 3);
        writer.Release();
        Playback p = PlayBack(path);
        EXPECT_EQ(3, p.frames);
        EXPECT_EQ(s.width, p.width);
        EXPECT_EQ(s.height, p.height);
    }
}

namespace {

uint64_t Le64At(const std::vector<char>& bytes, size_t at) {
    return static_cast<uint64_t>(Le32At(bytes, at)) | static_cast<uint64_t>(Le32At(bytes, at + 4)) << 32;
}

// Writes n noisy frames of width x height.
void WriteNoisyFile(const std::string& path, int width, int height, int n) {
    CAVIWriter writer;
    ASSERT_TRUE(writer.Init(path.c_str(), width, height));
    for (int i = 0; i < n; ++i) {
        IplImage* image = CreateFrameImage(width, height);
        cv::Mat target = cv::cvarrToMat(image);
        NoisyFrame(width, height, i).copyTo(target);
        EXPECT_TRUE(writer.WriteFrameAsIplImage(image)) << "frame " << i + 1;
        ReleaseFrameImage(&image);
    }
    writer.Release();
}

// Parts of a small size while the object lives.
class SmallParts {
public:
    explicit SmallParts(long long bytes) : previous_(SetAviPartBytes(bytes)) {}
    ~SmallParts() { SetAviPartBytes(previous_); }

private:
    long long previous_;
};

}  // namespace

TEST(VideoWriter, ALargeFileGoesOnInPartsThatPlayersIndex) {
    // Parts of 32 KiB stand in for those of 1 GiB: 40 frames of 160 x 120
    // take several, each a RIFF chunk with its frame list closed by its
    // ix00, listed in indx; idx1 indexes the first part.
    TempDir dir;
    const std::string path = dir.File("parts.avi"), whole = dir.File("whole.avi");
    const int n = 40;
    WriteNoisyFile(whole, 160, 120, n);
    {
        SmallParts parts(32 << 10);
        WriteNoisyFile(path, 160, 120, n);
    }
    const std::vector<char> bytes = ReadBytes(path);
    const std::string text(bytes.begin(), bytes.end());

    // The RIFF parts follow one another to the end of the file.
    std::vector<size_t> parts;
    for (size_t at = 0; at + 12 <= bytes.size(); at += 8 + Le32At(bytes, at + 4)) {
        ASSERT_EQ("RIFF", text.substr(at, 4));
        EXPECT_EQ(parts.empty() ? "AVI " : "AVIX", text.substr(at + 8, 4));
        parts.push_back(at);
    }
    ASSERT_LE(3u, parts.size());
    EXPECT_EQ(bytes.size(), parts.back() + 8 + Le32At(bytes, parts.back() + 4)) << "the last part ends the file";

    // indx lists one ix00 a part; each entry of an ix00 points at the data
    // of a frame chunk of its part, key frames unflagged: those that the
    // file of one part flags in its idx1.
    const std::vector<char> wholeBytes = ReadBytes(whole);
    const size_t wholeIdx1 = std::string(wholeBytes.begin(), wholeBytes.end()).find("idx1");
    ASSERT_NE(std::string::npos, wholeIdx1);
    const auto key = [&](long long frame) { return Le32At(wholeBytes, wholeIdx1 + 12 + 16 * frame) == 0x10; };
    const size_t indx = text.find("indx");
    ASSERT_NE(std::string::npos, indx);
    ASSERT_EQ(parts.size(), Le32At(bytes, indx + 12)) << "entries in use";
    long long frames = 0, firstPartFrames = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
        SCOPED_TRACE("part " + std::to_string(p + 1));
        const size_t entry = indx + 32 + 16 * p;
        const size_t ix = static_cast<size_t>(Le64At(bytes, entry));
        ASSERT_LT(ix + 32, bytes.size());
        EXPECT_EQ("ix00", text.substr(ix, 4));
        EXPECT_EQ(Le32At(bytes, entry + 8), 8 + Le32At(bytes, ix + 4)) << "the entry's size is the chunk's";
        const uint32_t count = Le32At(bytes, ix + 12);
        EXPECT_EQ(Le32At(bytes, entry + 12), count) << "duration";
        EXPECT_GT(ix, parts[p]);
        EXPECT_TRUE(p + 1 == parts.size() || ix < parts[p + 1]) << "in its own part";
        const uint64_t base = Le64At(bytes, ix + 20);
        for (uint32_t i = 0; i < count; ++i, ++frames) {
            const uint32_t offset = Le32At(bytes, ix + 32 + 8 * i), size = Le32At(bytes, ix + 36 + 8 * i);
            const size_t chunk = static_cast<size_t>(base + offset - 8);
            ASSERT_LT(chunk + 8, bytes.size());
            EXPECT_EQ("00dc", text.substr(chunk, 4)) << "frame " << frames + 1;
            EXPECT_EQ(size & 0x7FFFFFFF, Le32At(bytes, chunk + 4));
            EXPECT_EQ(key(frames), (size & 0x80000000) == 0) << "key frame flag of frame " << frames + 1;
        }
        if (p == 0) firstPartFrames = count;
    }
    EXPECT_EQ(n, frames);
    const size_t idx1 = text.find("idx1");
    ASSERT_NE(std::string::npos, idx1);
    EXPECT_LT(idx1, parts[1]) << "idx1 closes the first part";
    EXPECT_EQ(firstPartFrames * 16, Le32At(bytes, idx1 + 4));
    EXPECT_EQ(firstPartFrames, Le32At(bytes, text.find("avih") + 24)) << "the main header counts the first part";
    EXPECT_EQ(static_cast<uint32_t>(n), Le32At(bytes, text.find("strh") + 40)) << "the stream's length: all";
    EXPECT_EQ(static_cast<uint32_t>(n), Le32At(bytes, text.find("dmlh") + 8)) << "the OpenDML total: all";

    // Both readers play every frame, as those of a file of one part.
    Playback p = PlayBack(path);
    EXPECT_EQ(n, p.frames);
    CCamCapture a, b;
    ASSERT_TRUE(a.Init(path.c_str()));
    ASSERT_TRUE(b.Init(whole.c_str()));
    EXPECT_EQ(n, a.GetFrameCount());
    for (int i = 0; i < n; ++i) {
        IplImage* x = static_cast<IplImage*>(a.GetFrameAsIplImage());
        IplImage* y = static_cast<IplImage*>(b.GetFrameAsIplImage());
        ASSERT_TRUE(x && y) << "frame " << i + 1;
        EXPECT_EQ(0.0, cv::norm(cv::cvarrToMat(x), cv::cvarrToMat(y), cv::NORM_INF)) << "frame " << i + 1;
    }
    EXPECT_EQ(nullptr, a.GetFrameAsIplImage());
    EXPECT_FALSE(a.LastReadFailed());

    ZARN_NEED_FIXTURE(std::system("ffprobe -version > /dev/null 2>&1") == 0, "ffprobe reads the file");
    EXPECT_EQ("40,40\n", Output("ffprobe -v error -count_frames -select_streams v -show_entries "
                                "stream=nb_frames,nb_read_frames -of csv=p=0 \"" +
                                path + "\" 2>&1"));
    // A seek into the last part, which ffmpeg finds through the indexes,
    // lands on the frame it lands on in the file of one part.
    const auto frameAt = [](const std::string& file) {
        return Output("ffmpeg -v error -ss 1.2 -i \"" + file + "\" -frames:v 1 -f rawvideo -pix_fmt bgr24 - 2>&1");
    };
    const std::string seeked = frameAt(path);
    EXPECT_EQ(160u * 120 * 3, seeked.size()) << seeked.substr(0, 200);
    EXPECT_TRUE(seeked == frameAt(whole));
}
