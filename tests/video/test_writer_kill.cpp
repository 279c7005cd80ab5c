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
#include "app/video/AviPartSize.h"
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
    kBeforeName,    // the chunk is in the file, still as a JUNK chunk
    kBeforeCounts,  // the chunk is in the file, no size or count covers it yet
    kAfterCounts,   // the header counts it; the call has not returned
    // At the `frame`-th change of part of a file of parts:
    kInPartIndex,  // half of the closing part's index has gone to the file
    kAtPartHead,   // the closing part is whole, the next part's head not yet written
    // After `frame` frames, in Release:
    kInFinalIndex,  // half of the last part's index has gone to the file
};

const char* MomentName(Moment m) {
    switch (m) {
        case kNoStop:
            return "free-running";
        case kBeforeFrame:
            return "before the frame";
        case kInChunk:
            return "inside its chunk";
        case kBeforeName:
            return "before its name";
        case kBeforeCounts:
            return "before the counts";
        case kAfterCounts:
            return "after the counts";
        case kInPartIndex:
            return "inside the closing part's index";
        case kAtPartHead:
            return "before the next part's head";
        case kInFinalIndex:
            return "inside the index that Release writes";
    }
    return "?";
}

// The child's state, set before the fork.
bool g_inChild = false;
Moment g_stop = kNoStop;
int g_stopFrame = 0;
int g_report = -1;      // the pipe to the parent
int g_frameBodies = 0;  // frame chunks written (as JUNK)
int g_framesNamed = 0;  // ... and named
int g_partIndexes = 0;  // ix00 chunks written
int g_partHeads = 0;    // parts started
bool g_frameJustNamed = false;
bool g_releasing = false;
long long g_fileEnd = 0;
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
Killed WriteAndKill(const std::string& path, int stopFrame, Moment stop, long long partBytes = 0) {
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
        SetAviPartBytes(partBytes);
        CAVIWriter writer;
        if (!writer.Init(path.c_str(), kWidth, kHeight)) _exit(2);
        for (int i = 0; i < kCleanFrames; ++i) {
            IplImage* frame = Frame(i);
            const bool written = writer.WriteFrameAsIplImage(frame);
            ReleaseFrameImage(&frame);
            const char done = 'F';
            if (!written || write(g_report, &done, 1) != 1) _exit(4);
            if (stop == kInFinalIndex && i + 1 == stopFrame) {
                g_releasing = true;
                writer.Release();
            }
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
// place to stop at the chosen moment. The writer appends a chunk as a JUNK
// chunk and then writes its name over JUNK; what a chunk is shows in its
// data: an idx1 starts with a frame's entry ("00dc"), an ix00 with the
// entry size 2 and index type 1. A part starts with "RIFF"; the header is
// written at 0.
extern "C" ssize_t pwrite(int fd, const void* bytes, size_t n, off_t offset) {
    if (!g_inChild) return RealPwrite(fd, bytes, n, offset);
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    const bool appended = offset >= g_fileEnd;  // not a rewrite of what is there
    const bool body = appended && n > 12 && std::memcmp(b, "JUNK", 4) == 0;
    const bool idx1 = body && std::memcmp(b + 8, "00dc", 4) == 0;
    const bool ix00 = body && b[8] == 2 && b[9] == 0 && b[10] == 0 && b[11] == 1;
    const bool frameBody = body && !idx1 && !ix00;
    const bool frameNamed = !appended && n == 4 && std::memcmp(b, "00dc", 4) == 0;
    bool cutInHalf = false;
    if (frameBody) cutInHalf = ++g_frameBodies == g_stopFrame && g_stop == kInChunk;
    if (ix00 && !g_releasing) cutInHalf = ++g_partIndexes == g_stopFrame && g_stop == kInPartIndex;
    if ((idx1 || ix00) && g_releasing) cutInHalf = g_stop == kInFinalIndex;
    if (cutInHalf) {
        RealPwrite(fd, bytes, n / 2, offset);
        StopHere();
    }
    if (frameNamed && ++g_framesNamed == g_stopFrame && g_stop == kBeforeName) StopHere();
    if (g_frameJustNamed && g_stop == kBeforeCounts) StopHere();  // the first write after the name
    if (appended && offset != 0 && std::memcmp(b, "RIFF", 4) == 0 && ++g_partHeads == g_stopFrame &&
        g_stop == kAtPartHead)
        StopHere();
    const ssize_t done = RealPwrite(fd, bytes, n, offset);
    g_fileEnd = std::max<long long>(g_fileEnd, offset + static_cast<long long>(n));
    if (offset == 0 && g_frameJustNamed && g_stop == kAfterCounts) StopHere();
    if (frameNamed) g_frameJustNamed = g_framesNamed == g_stopFrame;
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
        ASSERT_GE(layout.frameLists.size(), 1u);
        for (const AviLayout::Range& list : layout.frameLists) EXPECT_TRUE(list.sized);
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

namespace {

// What a file plays and what its headers count after a kill at a moment of
// frame `frame`, or of a change of part when `reported` frames were written.
struct AfterKill {
    int frames, counted;
};
AfterKill Expected(Moment moment, int frame, int reported) {
    switch (moment) {
        case kBeforeFrame:
        case kInChunk:
        case kBeforeName:
            return {frame - 1, frame - 1};
        case kBeforeCounts:  // a chunk that is whole plays before it is counted: both readers find it
            return {frame, frame - 1};
        case kAfterCounts:
        case kInFinalIndex:
            return {frame, frame};
        default:
            return {reported, reported};
    }
}

const long long kSmallParts = 32 << 10;  // 5 to 7 frames a part

}  // namespace

TEST_F(WriterKill, AtEachMomentOfAFrameTheFileKeepsTheFramesBeforeIt) {
    ZARN_NEED_FIXTURE(HaveFfprobe(), "ffprobe checks the killed files");
    // frame: the frame being written when the kill comes (for a change of
    // part: which change); parts: the size of the file's parts (0: 1 GiB).
    const struct {
        long long parts;
        int frame;
        Moment moment;
    } cases[] = {
        {0, 1, kBeforeFrame},
        {0, 1, kInChunk},
        {0, 1, kBeforeName},
        {0, 1, kBeforeCounts},
        {0, 1, kAfterCounts},
        {0, 2, kBeforeFrame},
        {0, 2, kInChunk},
        {0, 2, kBeforeName},
        {0, 2, kBeforeCounts},
        {0, 2, kAfterCounts},
        {0, 7, kBeforeFrame},
        {0, 7, kInChunk},
        {0, 7, kBeforeName},
        {0, 7, kBeforeCounts},
        {0, 7, kAfterCounts},
        {0, 13, kInChunk},
        {0, 13, kBeforeCounts},  // the second key frame
        {0, 15, kBeforeFrame},
        {0, 15, kInChunk},
        {0, 15, kBeforeName},
        {0, 15, kBeforeCounts},
        {0, 15, kAfterCounts},
        // In a file of parts: a frame of its third part, and the changes of part.
        {kSmallParts, 15, kBeforeFrame},
        {kSmallParts, 15, kInChunk},
        {kSmallParts, 15, kBeforeName},
        {kSmallParts, 15, kBeforeCounts},
        {kSmallParts, 15, kAfterCounts},
        {kSmallParts, 1, kInPartIndex},
        {kSmallParts, 1, kAtPartHead},
        {kSmallParts, 2, kInPartIndex},
        {kSmallParts, 2, kAtPartHead},
        // Killed while Release writes the index: the frames all play.
        {0, 7, kInFinalIndex},
        {kSmallParts, 15, kInFinalIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parts ? "parts of 32 KiB, " : "") + "killed at frame " + std::to_string(c.frame) +
                     ", " + MomentName(c.moment));
        TempDir dir;
        const std::string path = dir.File("killed.avi");
        const Killed k = WriteAndKill(path, c.frame, c.moment, c.parts);
        ASSERT_TRUE(k.stopped) << "the child reached the moment";
        if (c.moment < kInPartIndex) {
            EXPECT_EQ(c.frame - 1, k.reported);
        }
        if (c.moment == kInFinalIndex) {
            EXPECT_EQ(c.frame, k.reported);
        }
        const AfterKill expected = Expected(c.moment, c.frame, k.reported);
        ExpectFrames(dir, path, expected.frames, expected.counted);
        AviLayout layout;
        ASSERT_TRUE(ReadAviLayout(path, &layout));
        if (c.parts) {
            // The parts started: those before the change that was cut.
            const size_t parts = c.moment == kInPartIndex || c.moment == kAtPartHead ? static_cast<size_t>(c.frame) : 2;
            EXPECT_LE(parts, layout.frameLists.size()) << "the file has parts";
        }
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
