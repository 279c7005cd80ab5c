// A writer killed with SIGKILL leaves a file that plays to the frames it
// had written: in ffprobe and in the program's own reader, frame for frame
// the first frames of a run that was not killed.
//
// The writer runs in a forked child that tells the parent through a pipe
// of each frame it has written. To kill it at an exact moment, this program
// brings its own pwrite (the linker prefers it to the C library's) and free
// room question: at the chosen frame the child stops there, says so, and
// waits for the kill.
#include <opencv2/core/core_c.h>

#include "app/video/AVIWriter.h"
#include "app/video/AviLayout.h"
#include "app/video/CamCapture.h"
#include "app/video/DiskRoom.h"
#include "tests/support/fixtures.h"
#include "tests/video/VideoFixtures.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

using namespace videotest;

namespace {

const int kWidth = 160, kHeight = 120;
const int kCleanFrames = 40;

// Where the child stops in the writing of frame `frame` (from 1).
enum Moment {
    kNoStop,        // it writes on until killed
    kBeforeFrame,   // asking for room before the frame: the frames before it are done
    kInChunk,       // half of the frame's chunk has gone to the file
    kBeforeCounts,  // the chunk is in the file, the header does not count it yet
    kAfterCounts,   // the header counts it; the call has not returned
};

const char* MomentName(Moment m) {
    switch (m) {
        case kNoStop:
            return "free-running";
        case kBeforeFrame:
            return "before the frame";
        case kInChunk:
            return "inside its chunk";
        case kBeforeCounts:
            return "before the counts";
        case kAfterCounts:
            return "after the counts";
    }
    return "?";
}

// The child's state, set before the fork.
bool g_inChild = false;
Moment g_stop = kNoStop;
int g_stopFrame = 0;
int g_report = -1;      // the pipe to the parent
int g_chunkWrites = 0;  // writes past the header: frame chunks
int g_roomAsked = 0;

const char kStopped = 'S';

[[noreturn]] void StopHere() {
    if (write(g_report, &kStopped, 1) != 1) _exit(3);
    for (;;) pause();
}

ssize_t RealPwrite(int fd, const void* bytes, size_t n, off_t offset) {
    return static_cast<ssize_t>(syscall(SYS_pwrite64, fd, bytes, n, offset));
}

long long RoomAsked(const char*) {
    ++g_roomAsked;
    if (g_inChild && g_stop == kBeforeFrame && g_roomAsked == g_stopFrame) StopHere();
    return -1;
}

// Frame i of the test: the moving pattern over a little noise, so that the
// chunks are large enough to be cut and the coded frames differ.
IplImage* Frame(int i) {
    IplImage* image = CreateFrameImage(kWidth, kHeight);
    cv::Mat target = cv::cvarrToMat(image);
    cv::Mat noise(kHeight, kWidth, CV_8UC3);
    cv::RNG rng(i);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 40);
    cv::add(PatternFrame(kWidth, kHeight, i), noise, target);
    return image;
}

// Every frame the program's reader gives.
std::vector<cv::Mat> ReadAll(const std::string& path, bool* failed) {
    std::vector<cv::Mat> frames;
    CCamCapture reader;
    if (!reader.Init(path.c_str())) return frames;
    while (IplImage* frame = static_cast<IplImage*>(reader.GetFrameAsIplImage()))
        frames.push_back(cv::cvarrToMat(frame).clone());
    if (failed) *failed = reader.LastReadFailed();
    return frames;
}

bool HaveFfprobe() { return std::system("ffprobe -version > /dev/null 2>&1") == 0; }

// The frames ffprobe decodes (and in `declared` those the header counts),
// and what it says on its error stream.
int FfprobeFrames(const TempDir& dir, const std::string& path, std::string* errors, int* declared) {
    const std::string out = dir.File("probe.out"), err = dir.File("probe.err");
    const std::string cmd =
        "ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_frames,nb_read_frames "
        "-of csv=p=0 \"" +
        path + "\" > \"" + out + "\" 2> \"" + err + "\"";
    if (std::system(cmd.c_str()) != 0) return -1;
    std::vector<char> text = ReadBytes(out), said = ReadBytes(err);
    *errors = std::string(said.begin(), said.end());
    const std::string line(text.begin(), text.end());  // "nb_frames,nb_read_frames"
    const size_t comma = line.find(',');
    if (comma == std::string::npos) return -1;
    *declared = std::atoi(line.c_str());
    return std::atoi(line.c_str() + comma + 1);
}

struct Killed {
    int reported = 0;  // frames the child said it had written
    bool stopped = false;
};

// Runs the writer in a child until `stopFrame` and `stop` (or, free-running,
// until it has reported `stopFrame` frames), kills it, and tells what it had
// reported.
Killed WriteAndKill(const std::string& path, int stopFrame, Moment stop) {
    Killed result;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        g_inChild = true;
        g_stop = stop;
        g_stopFrame = stopFrame;
        g_report = fds[1];
        SetFreeSpaceQuery(RoomAsked);
        CAVIWriter writer;
        if (!writer.Init(path.c_str(), kWidth, kHeight)) _exit(2);
        for (int i = 0; i < kCleanFrames; ++i) {
            IplImage* frame = Frame(i);
            const bool written = writer.WriteFrameAsIplImage(frame);
            ReleaseFrameImage(&frame);
            const char done = 'F';
            if (!written || write(g_report, &done, 1) != 1) _exit(4);
        }
        for (;;) pause();  // the kill ends it; it never finishes the file
    }
    close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool waiting = true;
    while (waiting && std::chrono::steady_clock::now() < deadline) {
        pollfd p = {fds[0], POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) continue;
        char c = 0;
        if (read(fds[0], &c, 1) != 1) break;  // the child ended
        if (c == 'F') ++result.reported;
        if (c == kStopped) result.stopped = true;
        waiting = stop == kNoStop ? result.reported < stopFrame : !result.stopped;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was killed, status " << status;
    // What it reported before the kill reached it.
    char c;
    while (read(fds[0], &c, 1) == 1)
        if (c == 'F') ++result.reported;
    close(fds[0]);
    return result;
}

}  // namespace

// The writer's own writes, passed on to the system; in the child, the
// place to stop at the chosen moment.
extern "C" ssize_t pwrite(int fd, const void* bytes, size_t n, off_t offset) {
    if (!g_inChild) return RealPwrite(fd, bytes, n, offset);
    if (offset != 0) {  // a frame chunk: the header alone is written at 0
        const int frame = ++g_chunkWrites;
        if (frame == g_stopFrame && g_stop == kInChunk) {
            RealPwrite(fd, bytes, n / 2, offset);
            StopHere();
        }
        return RealPwrite(fd, bytes, n, offset);
    }
    if (g_chunkWrites == g_stopFrame && g_chunkWrites > 0 && g_stop == kBeforeCounts) StopHere();
    const ssize_t done = RealPwrite(fd, bytes, n, offset);
    if (g_chunkWrites == g_stopFrame && g_chunkWrites > 0 && g_stop == kAfterCounts) StopHere();
    return done;
}

class WriterKill : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        clean_ = new TempDir;
        const std::string path = clean_->File("clean.avi");
        CAVIWriter writer;
        ASSERT_TRUE(writer.Init(path.c_str(), kWidth, kHeight));
        for (int i = 0; i < kCleanFrames; ++i) {
            IplImage* frame = Frame(i);
            ASSERT_TRUE(writer.WriteFrameAsIplImage(frame));
            ReleaseFrameImage(&frame);
        }
        writer.Release();
        reference_ = new std::vector<cv::Mat>(ReadAll(path, nullptr));
    }
    static void TearDownTestSuite() {
        delete reference_;
        delete clean_;
    }

    // The killed file plays exactly `frames` frames, those of the clean run,
    // and its header counts `counted` of them: the frame list's size, the
    // main header's total and the stream's length.
    void ExpectFrames(const TempDir& dir, const std::string& path, int frames, int counted) {
        ASSERT_EQ(static_cast<size_t>(kCleanFrames), reference_->size()) << "the clean run reads whole";
        const std::vector<cv::Mat> read = ReadAll(path, nullptr);
        EXPECT_EQ(static_cast<size_t>(frames), read.size()) << "the program's reader";
        for (size_t i = 0; i < read.size() && i < reference_->size(); ++i)
            EXPECT_EQ(0.0, cv::norm(read[i], (*reference_)[i], cv::NORM_INF)) << "frame " << i + 1;

        AviLayout layout;
        ASSERT_TRUE(ReadAviLayout(path, &layout));
        EXPECT_EQ(counted, layout.declaredFrames);
        EXPECT_FALSE(layout.cut) << "the sizes cover only what is in the file";
        ASSERT_EQ(1u, layout.frameLists.size());
        EXPECT_TRUE(layout.frameLists[0].sized);
        EXPECT_EQ(counted, WalkAviFrames(path, layout).whole) << "the frame list holds the counted chunks";

        std::string errors;
        int declared = -1;
        EXPECT_EQ(frames, FfprobeFrames(dir, path, &errors, &declared)) << "ffprobe";
        EXPECT_EQ(counted, declared) << "ffprobe's count from the header";
        EXPECT_EQ("", errors) << "ffprobe decodes without errors";
    }

    static TempDir* clean_;
    static std::vector<cv::Mat>* reference_;
};
TempDir* WriterKill::clean_ = nullptr;
std::vector<cv::Mat>* WriterKill::reference_ = nullptr;

TEST_F(WriterKill, AtEachMomentOfAFrameTheFileKeepsTheFramesBeforeIt) {
    ZARN_NEED_FIXTURE(HaveFfprobe(), "ffprobe checks the killed files");
    // frame: the frame being written when the kill comes; frames: what the
    // file then plays. A chunk that is whole in the file plays even before
    // the header counts it: both readers find it past the counted frames.
    const struct {
        int frame;
        Moment moment;
        int frames;
    } cases[] = {
        {1, kBeforeFrame, 0},   {1, kInChunk, 0},        {1, kBeforeCounts, 1},   {1, kAfterCounts, 1},
        {2, kBeforeFrame, 1},   {2, kInChunk, 1},        {2, kBeforeCounts, 2},   {2, kAfterCounts, 2},
        {7, kBeforeFrame, 6},   {7, kInChunk, 6},        {7, kBeforeCounts, 7},   {7, kAfterCounts, 7},
        {13, kInChunk, 12},     {13, kBeforeCounts, 13},  // the second key frame
        {15, kBeforeFrame, 14}, {15, kInChunk, 14},      {15, kBeforeCounts, 15}, {15, kAfterCounts, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("killed at frame " + std::to_string(c.frame) + ", " + MomentName(c.moment));
        TempDir dir;
        const std::string path = dir.File("killed.avi");
        const Killed k = WriteAndKill(path, c.frame, c.moment);
        ASSERT_TRUE(k.stopped) << "the child reached the moment";
        EXPECT_EQ(c.frame - 1, k.reported);
        ExpectFrames(dir, path, c.frames, c.moment == kAfterCounts ? c.frame : c.frame - 1);
    }
}

TEST_F(WriterKill, AKillAtAnyMomentKeepsEveryFrameWritten) {
    // Killed as soon as it reports frame n, wherever it then is: the file
    // plays every frame reported, and at most the one in hand besides.
    ZARN_NEED_FIXTURE(HaveFfprobe(), "ffprobe checks the killed files");
    for (int n : {1, 2, 7, 15}) {
        SCOPED_TRACE("killed after frame " + std::to_string(n) + " was reported");
        TempDir dir;
        const std::string path = dir.File("killed.avi");
        const Killed k = WriteAndKill(path, n, kNoStop);
        ASSERT_GE(k.reported, n);
        const int read = static_cast<int>(ReadAll(path, nullptr).size());
        EXPECT_GE(read, k.reported);
        EXPECT_LE(read, k.reported + 1);
        AviLayout layout;
        ASSERT_TRUE(ReadAviLayout(path, &layout));
        EXPECT_GE(layout.declaredFrames, k.reported);
        EXPECT_LE(layout.declaredFrames, read);
        ExpectFrames(dir, path, read, static_cast<int>(layout.declaredFrames));
    }
}
