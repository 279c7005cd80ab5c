// The video reader on files it cannot read to their end: a frame that
// cannot be read is told apart from the end of the video, and a frame size
// the library refuses is still told as the file declares it.
#include <opencv2/core/core_c.h>

#include "app/video/CamCapture.h"
#include "tests/video/VideoFixtures.h"

#include <cstdint>
#include <functional>

using namespace videotest;

namespace {

// ffmpeg makes the fixtures that OpenCV's writer cannot: it is installed
// wherever these tests run (scripts/setup-deps).
void Ffmpeg(const std::string& arguments) {
    const std::string cmd = "ffmpeg -nostdin -loglevel error -y " + arguments;
    ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
}

typedef std::vector<char> Bytes;

// The offset of a header chunk's body ("strh", "strf", "avih"), from the
// first occurrence of its name.
size_t BodyOf(const Bytes& bytes, const char* name) {
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find(name);
    EXPECT_NE(at, std::string::npos) << name;
    return at == std::string::npos ? 0 : at + 8;
}

void PutLe32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The offsets of the first n frame chunks ("00dc") in the frame list.
std::vector<size_t> FrameChunks(const Bytes& bytes, int n) {
    const std::string text(bytes.begin(), bytes.end());
    std::vector<size_t> chunks;
    for (size_t at = text.find("movi"); chunks.size() < static_cast<size_t>(n);) {
        at = text.find("00dc", at + 4);
        if (at == std::string::npos) break;
        chunks.push_back(at);
    }
    EXPECT_EQ(static_cast<size_t>(n), chunks.size());
    return chunks;
}

Bytes Head(const Bytes& bytes, size_t n) { return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)); }

// What the reader makes of a file: the frames that came, and how they
// stopped.
struct Outcome {
    bool opened = false;
    int frames = 0;
    bool failed = false;
    int failedFrame = -1;
};

Outcome ReadAll(const std::string& path) {
    Outcome o;
    CCamCapture reader;
    o.opened = reader.Init(path.c_str());
    if (!o.opened) return o;
    while (o.frames < 10000 && reader.GetFrameAsIplImage()) {
        EXPECT_FALSE(reader.LastReadFailed()) << "no failure while frames come";
        ++o.frames;
    }
    o.failed = reader.LastReadFailed();
    o.failedFrame = reader.GetFailedFrame();
    return o;
}

}  // namespace

TEST(ReaderFailures, FrameThatCannotBeReadIsNotTheEnd) {
    // Each input with the frames that must come before the video stops,
    // and whether it stops on a frame that cannot be read (then numbered
    // frames + 1) or at its end.
    TempDir dir;
    const int n = 8;
    const std::string mjpg = dir.File("mjpg.avi");
    MakeVideo(mjpg, 96, 64, n, "MJPG");
    const Bytes whole = ReadBytes(mjpg);
    const std::vector<size_t> chunks = FrameChunks(whole, n);
    const std::string text(whole.begin(), whole.end());
    const size_t movi = text.find("movi");
    const size_t index = text.find("idx1", chunks.back());
    ASSERT_NE(index, std::string::npos);

    auto patched = [&](const char* chunk, size_t offset, uint32_t value) {
        Bytes b = whole;
        PutLe32(b, BodyOf(b, chunk) + offset, value);
        return b;
    };
    Bytes relabelled = whole;  // JPEG pictures in a stream that says it is HEVC
    for (size_t at = text.find("MJPG"); at != std::string::npos; at = text.find("MJPG", at + 4))
        std::copy_n("H265", 4, relabelled.begin() + static_cast<long>(at));

    const struct {
        const char* what;
        Bytes bytes;
        int frames;
        bool failed;
    } cases[] = {
        {"the whole video", whole, n, false},
        {"cut after the frame list's name", Head(whole, movi + 4), 0, true},
        {"cut inside the first frame's header", Head(whole, chunks[0] + 5), 0, true},
        {"cut inside the first frame", Head(whole, (chunks[0] + chunks[1]) / 2), 0, true},
        {"cut inside frame 4", Head(whole, (chunks[3] + chunks[4]) / 2), 3, true},
        {"cut between frames 5 and 6", Head(whole, chunks[5]), 5, true},
        {"cut inside the last frame", Head(whole, chunks[n - 1] + 20), n - 1, true},
        {"cut inside the index after the last frame", Head(whole, index + 40), n, false},
        {"a length of 200 frames in the header", patched("strh", 32, 200), n, false},
        {"a length of 0 in the header", patched("strh", 32, 0), n, false},
        {"a coding the reader cannot decode", relabelled, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("case.avi");
        WriteBytes(path, c.bytes);
        const Outcome o = ReadAll(path);
        ASSERT_TRUE(o.opened);
        EXPECT_EQ(c.frames, o.frames);
        EXPECT_EQ(c.failed, o.failed);
        EXPECT_EQ(c.failed ? c.frames + 1 : 0, o.failedFrame);
    }

    // A header length shorter than the video: the library stops one frame
    // past it, and that is the end the header gives, not a failure.
    WriteBytes(dir.File("short.avi"), patched("strh", 32, 3));
    const Outcome shortLength = ReadAll(dir.File("short.avi"));
    EXPECT_GT(shortLength.frames, 3);
    EXPECT_FALSE(shortLength.failed);
}

TEST(ReaderFailures, VideosOfOtherWritersEndAtTheirEnd) {
    // Files whose headers count otherwise than their frames: gaps that the
    // writer fills with empty frames, a file written without sizes or index
    // (as to a pipe), B-frames that the decoder gives late, and other
    // containers. Each ends at its end with every frame read; a file of no
    // size cut short fails at its cut.
    TempDir dir;
    const std::string source = "-f lavfi -i testsrc=s=64x48:r=25:d=1";
    const struct {
        const char* what;
        std::string arguments;
        const char* file;
        int frames;
    } cases[] = {
        {"gaps", source + " -vf setpts=2*PTS -fps_mode passthrough -c:v mpeg4 -r 25", "gaps.avi", 25},
        {"no sizes, no index", source + " -c:v mpeg4 -f avi pipe:1 >", "piped.avi", 25},
        {"B-frames", source + " -c:v mpeg4 -vtag XVID -bf 2", "bframes.avi", 25},
        {"Matroska", source + " -c:v mjpeg", "clip.mkv", 25},
        {"MP4", source + " -c:v mpeg4", "clip.mp4", 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File(c.file);
        Ffmpeg(c.arguments + " \"" + path + "\"");
        const Outcome o = ReadAll(path);
        ASSERT_TRUE(o.opened);
        EXPECT_EQ(c.frames, o.frames);
        EXPECT_FALSE(o.failed);
    }

    const Bytes piped = ReadBytes(dir.File("piped.avi"));
    const std::vector<size_t> chunks = FrameChunks(piped, 25);
    WriteBytes(dir.File("piped-cut.avi"), Head(piped, chunks[10] + 12));
    const Outcome cut = ReadAll(dir.File("piped-cut.avi"));
    EXPECT_EQ(10, cut.frames);
    EXPECT_TRUE(cut.failed);
    EXPECT_EQ(11, cut.failedFrame);
}

TEST(ReaderFailures, UndecodableOrEmptyVideoGivesNoFrame) {
    // HEVC in an AVI (which has no code for it) and an AVI written without
    // a frame both give no frame; only the first is a failure.
    TempDir dir;
    const std::string hevc = dir.File("hevc.avi");
    Ffmpeg("-f lavfi -i testsrc=s=64x48:r=10:d=1 -c:v libx265 -x265-params log-level=none \"" + hevc + "\"");
    const std::string empty = dir.File("empty.avi");
    MakeVideo(empty, 64, 48, 0);

    const struct {
        std::string path;
        bool failed;
    } cases[] = {{hevc, true}, {empty, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Outcome o = ReadAll(c.path);
        ASSERT_TRUE(o.opened);
        EXPECT_EQ(0, o.frames);
        EXPECT_EQ(c.failed, o.failed);
        EXPECT_EQ(c.failed ? 1 : 0, o.failedFrame);
    }
}

TEST(ReaderFailures, FailureStaysUntilTheReaderOpensAgain) {
    // After a frame that cannot be read, reads (of either kind) give
    // nullptr and the answer stays; Release and Init clear it.
    TempDir dir;
    const std::string path = dir.File("clip.avi");
    MakeVideo(path, 64, 48, 6, "MJPG");
    const Bytes whole = ReadBytes(path);
    const std::string cut = dir.File("cut.avi");
    WriteBytes(cut, Head(whole, FrameChunks(whole, 6)[2] + 30));

    CCamCapture reader;
    EXPECT_FALSE(reader.LastReadFailed()) << "nothing open";
    EXPECT_EQ(0, reader.GetFailedFrame());
    ASSERT_TRUE(reader.Init(cut.c_str()));
    ASSERT_NE(reader.GetFrameAsIplImage(), nullptr);
    ASSERT_NE(reader.GetFrameAsIplImage(), nullptr);
    EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr);
    for (int i = 0; i < 3; ++i) {
        int width = 0, height = 0, bpp = 0, size = 0;
        EXPECT_EQ(i % 2 ? reader.GetFrameAsIplImage() : reader.GetFrameBits(width, height, bpp, size), nullptr);
        EXPECT_TRUE(reader.LastReadFailed());
        EXPECT_EQ(3, reader.GetFailedFrame());
    }
    reader.Release();
    EXPECT_FALSE(reader.LastReadFailed());
    EXPECT_EQ(0, reader.GetFailedFrame());

    ASSERT_TRUE(reader.Init(cut.c_str()));
    EXPECT_FALSE(reader.LastReadFailed()) << "a new open starts clear";
    ASSERT_TRUE(reader.Init(path.c_str()));
    int frames = 0;
    while (reader.GetFrameAsIplImage()) ++frames;
    EXPECT_EQ(6, frames);
    EXPECT_FALSE(reader.LastReadFailed());
    EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr);
    EXPECT_FALSE(reader.LastReadFailed()) << "the end stays the end";
}

TEST(ReaderFailures, DeclaredFrameSizeEvenWhereTheLibraryRefusesIt) {
    // A header of 60000 x 60000: the library opens such a file with frames
    // of 0 x 0 (uncompressed frames) or not at all (MP42); the declared
    // size is told either way. The stream's format comes before the main
    // header, and rows stored top first (a negative height) count as rows.
    TempDir dir;
    const std::string raw = dir.File("raw.avi");
    Ffmpeg("-f lavfi -i testsrc=s=64x48:r=10:d=0.5 -c:v rawvideo -pix_fmt bgr24 \"" + raw + "\"");
    const std::string mp42 = dir.File("mp42.avi");
    MakeVideo(mp42, 96, 64, 3, "MP42");

    auto patched = [&](const std::string& from, const char* what, std::function<void(Bytes&)> patch) -> std::string {
        Bytes b = ReadBytes(from);
        patch(b);
        const std::string path = dir.File(std::string(what) + ".avi");
        WriteBytes(path, b);
        return path;
    };
    auto huge = [](Bytes& b) {
        PutLe32(b, BodyOf(b, "strf") + 4, 60000);
        PutLe32(b, BodyOf(b, "strf") + 8, 60000);
        PutLe32(b, BodyOf(b, "avih") + 32, 60000);
        PutLe32(b, BodyOf(b, "avih") + 36, 60000);
    };
    const struct {
        std::string path;
        int width, height;
        bool opens;
    } cases[] = {
        {raw, 64, 48, true},
        {mp42, 96, 64, true},
        {patched(raw, "raw-huge", huge), 60000, 60000, true},
        {patched(mp42, "mp42-huge", huge), 60000, 60000, false},
        {patched(mp42, "main-only", [](Bytes& b) { PutLe32(b, BodyOf(b, "avih") + 32, 60000); }), 96, 64, true},
        {patched(mp42, "format-zero",
                 [](Bytes& b) {
                     PutLe32(b, BodyOf(b, "strf") + 4, 0);
                     PutLe32(b, BodyOf(b, "avih") + 32, 1234);
                     PutLe32(b, BodyOf(b, "avih") + 36, 567);
                 }),
         1234, 567, false},
        {patched(raw, "top-first", [](Bytes& b) { PutLe32(b, BodyOf(b, "strf") + 8, static_cast<uint32_t>(-48)); }), 64,
         48, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int width = -1, height = -1;
        ASSERT_TRUE(CCamCapture::GetDeclaredFrameSize(c.path.c_str(), width, height));
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
        CCamCapture reader;
        EXPECT_EQ(c.opens, reader.Init(c.path.c_str()));
    }

    // What the library makes of the uncompressed one: no size, no frame,
    // and the first read is a failure.
    CCamCapture reader;
    ASSERT_TRUE(reader.Init(dir.File("raw-huge.avi").c_str()));
    EXPECT_EQ(0, reader.GetFrameWidth());
    EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr);
    EXPECT_TRUE(reader.LastReadFailed());

    // Files that declare no size: the outputs are left as they were.
    WriteBytes(dir.File("text.avi"), Bytes(4000, 'x'));
    Ffmpeg("-f lavfi -i testsrc=s=64x48:r=10:d=0.5 -c:v mjpeg \"" + dir.File("clip.mkv") + "\"");
    for (const std::string& path : {dir.File("text.avi"), dir.File("clip.mkv"), dir.File("missing.avi")}) {
        int width = -1, height = -2;
        EXPECT_FALSE(CCamCapture::GetDeclaredFrameSize(path.c_str(), width, height)) << path;
        EXPECT_EQ(-1, width);
        EXPECT_EQ(-2, height);
    }
    int width = 0, height = 0;
    EXPECT_FALSE(CCamCapture::GetDeclaredFrameSize(nullptr, width, height));
}

TEST(ReaderFailures, StatedFormatAsTheHeaderStatesIt) {
    // What the header states, for telling why a video cannot be read: a
    // width of -96 stays -96 (the main header's unsigned field read as
    // signed), a top-first height counts as rows, and the pixel form of
    // uncompressed frames is their bits a pixel.
    TempDir dir;
    const std::string raw = dir.File("raw.avi");
    Ffmpeg("-f lavfi -i testsrc=s=64x48:r=10:d=0.3 -c:v rawvideo -pix_fmt bgr24 \"" + raw + "\"");
    const std::string rgb48 = dir.File("rgb48.avi");
    Ffmpeg("-f lavfi -i testsrc=s=64x48:r=10:d=0.3 -c:v rawvideo -pix_fmt rgb48le \"" + rgb48 + "\"");
    const std::string mp42 = dir.File("mp42.avi");
    MakeVideo(mp42, 96, 64, 3, "MP42");

    auto patched = [&](const std::string& from, const char* what, std::function<void(Bytes&)> patch) {
        Bytes b = ReadBytes(from);
        patch(b);
        const std::string path = dir.File(std::string(what) + ".avi");
        WriteBytes(path, b);
        return path;
    };
    const uint32_t minus96 = static_cast<uint32_t>(-96);
    const struct {
        std::string path;
        int width, height;
        unsigned compression;
        int bitCount;
        bool opens;
    } cases[] = {
        {raw, 64, 48, 0, 24, true},
        {rgb48, 64, 48, 0, 48, false},
        {mp42, 96, 64, 0x3234504D, 24, true},
        {patched(mp42, "minus96",
                 [&](Bytes& b) {
                     PutLe32(b, BodyOf(b, "strf") + 4, minus96);
                     PutLe32(b, BodyOf(b, "avih") + 32, minus96);
                 }),
         -96, 64, 0x3234504D, 24, false},
        {patched(mp42, "main-minus96",
                 [&](Bytes& b) {
                     PutLe32(b, BodyOf(b, "strf") + 4, 0);
                     PutLe32(b, BodyOf(b, "strf") + 8, 0);
                     PutLe32(b, BodyOf(b, "avih") + 32, minus96);
                 }),
         -96, 64, 0x3234504D, 24, false},
        {patched(raw, "top-first", [](Bytes& b) { PutLe32(b, BodyOf(b, "strf") + 8, static_cast<uint32_t>(-48)); }), 64,
         48, 0, 24, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CCamCapture::StatedFormat format;
        ASSERT_TRUE(CCamCapture::GetStatedFormat(c.path.c_str(), format));
        EXPECT_TRUE(format.isAvi);
        EXPECT_TRUE(format.statesSize);
        EXPECT_EQ(c.width, format.width);
        EXPECT_EQ(c.height, format.height);
        EXPECT_EQ(c.compression, format.compression);
        EXPECT_EQ(c.bitCount, format.bitCount);
        CCamCapture reader;
        EXPECT_EQ(c.opens, reader.Init(c.path.c_str()) && reader.GetFrameWidth() > 0);
    }

    WriteBytes(dir.File("text.avi"), Bytes(4000, 'x'));
    CCamCapture::StatedFormat untouched;
    untouched.width = 7;
    EXPECT_FALSE(CCamCapture::GetStatedFormat(dir.File("text.avi").c_str(), untouched));
    EXPECT_FALSE(CCamCapture::GetStatedFormat(nullptr, untouched));
    EXPECT_EQ(7, untouched.width);
}
