// The video writer: MP42 AVI files at 30 frames per second, finished by
// Release, with frames that do not fit the file left out.
#include <opencv2/core/core_c.h>

#include "app/video/AVIWriter.h"
#include "app/video/CamCapture.h"
#include "app/video/DiskRoom.h"
#include "tests/video/VideoFixtures.h"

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
