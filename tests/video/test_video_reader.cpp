// The video reader: frames one after the other in the program's frame layout,
// the end of the video, properties, and damaged files.
#include <opencv2/core/core_c.h>

#include "app/video/CamCapture.h"
#include "app/video/PictureHeader.h"
#include "tests/support/fixtures.h"
#include "tests/video/VideoFixtures.h"

using namespace videotest;

namespace {

int CountFrames(CCamCapture& reader, int limit = 10000) {
    int n = 0;
    while (n < limit && reader.GetFrameAsIplImage()) ++n;
    return n;
}

}  // namespace

TEST(VideoReader, ReadsEveryFrameThenNull) {
    TempDir dir;
    const std::string path = dir.File("seven.avi");
    MakeVideo(path, 64, 48, 7);

    CCamCapture reader;
    ASSERT_TRUE(reader.Init(path.c_str()));
    EXPECT_NE(reader.m_pCapture, nullptr);
    EXPECT_EQ(64, reader.GetFrameWidth());
    EXPECT_EQ(48, reader.GetFrameHeight());
    EXPECT_EQ(7, reader.GetFrameCount());

    for (int i = 0; i < 7; ++i) EXPECT_NE(reader.GetFrameAsIplImage(), nullptr) << "frame " << i;
    EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr) << "no frame after the last";
    EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr) << "and none on asking again";
}

TEST(VideoReader, FramesAreBgrWithRowsPaddedToFour) {
    // 3 x 30 = 90 bytes of pixels a row: the rows must be padded to 92.
    TempDir dir;
    const std::string path = dir.File("narrow.avi");
    MakeVideo(path, 30, 24, 2, "FFV1");

    CCamCapture reader;
    ASSERT_TRUE(reader.Init(path.c_str()));
    IplImage* frame = static_cast<IplImage*>(reader.GetFrameAsIplImage());
    ASSERT_NE(frame, nullptr);

    FrameImageInfo info;
    ASSERT_TRUE(GetFrameImageInfo(frame, &info));
    EXPECT_EQ(30, info.width);
    EXPECT_EQ(24, info.height);
    EXPECT_EQ(3, info.nChannels);
    EXPECT_EQ(8, info.depth);
    EXPECT_EQ(0, info.origin);
    EXPECT_EQ(92, info.widthStep);
    EXPECT_EQ(92 * 24, info.imageSize);

    // The background of frame 0 is blue 20, green 100, red 200; a pixel in
    // the lower right corner, away from the white square, keeps that order.
    const unsigned char* px = info.imageData + 20 * info.widthStep + 25 * 3;
    EXPECT_NEAR(20, px[0], 12) << "blue first";
    EXPECT_NEAR(100, px[1], 12) << "green second";
    EXPECT_NEAR(200, px[2], 12) << "red third";
}

TEST(VideoReader, ReadsAviFilesOfSeveralCodecs) {
    // Widths whose rows need padding, with compressed and uncompressed
    // codecs; every frame comes in the program's layout.
    TempDir dir;
    const struct {
        const char* fourcc;
        int width, height, frames;
    } cases[] = {{"MJPG", 66, 40, 5}, {"FFV1", 98, 50, 4}, {"MP42", 96, 64, 6}, {"XVID", 130, 98, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fourcc);
        const std::string path = dir.File(std::string(c.fourcc) + ".avi");
        MakeVideo(path, c.width, c.height, c.frames, c.fourcc);
        CCamCapture reader;
        ASSERT_TRUE(reader.Init(path.c_str()));
        EXPECT_EQ(c.width, reader.GetFrameWidth());
        EXPECT_EQ(c.height, reader.GetFrameHeight());
        EXPECT_EQ(c.frames, reader.GetFrameCount());
        int n = 0;
        while (IplImage* frame = static_cast<IplImage*>(reader.GetFrameAsIplImage())) {
            ASSERT_EQ(c.width, frame->width);
            ASSERT_EQ(c.height, frame->height);
            ASSERT_EQ(3, frame->nChannels);
            ASSERT_EQ(0, frame->widthStep % 4);
            ASSERT_GE(frame->widthStep, 3 * c.width);
            ASSERT_LT(frame->widthStep, 3 * c.width + 4);
            ASSERT_LE(++n, c.frames);
        }
        EXPECT_EQ(c.frames, n);
    }

    // Uncompressed blue-green-red frames, stored bottom-up in the file, come
    // out top row first (made by ffmpeg).
    ZARN_NEED_FIXTURE(std::system("ffmpeg -version > /dev/null 2>&1") == 0, "ffmpeg makes the uncompressed video");
    const std::string raw = dir.File("raw.avi");
    const std::string cmd =
        "ffmpeg -loglevel error -y -f lavfi -i \"color=c=red:s=33x20:r=10:d=0.2,format=bgr24,"
        "drawbox=x=0:y=0:w=33:h=4:color=lime:t=fill\" -c:v rawvideo -pix_fmt bgr24 \"" +
        raw + "\"";
    ASSERT_EQ(0, std::system(cmd.c_str()));
    CCamCapture reader;
    ASSERT_TRUE(reader.Init(raw.c_str()));
    EXPECT_EQ(33, reader.GetFrameWidth());
    IplImage* frame = static_cast<IplImage*>(reader.GetFrameAsIplImage());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(100, frame->widthStep);
    const unsigned char* top = reinterpret_cast<unsigned char*>(frame->imageData) + 5 * 3;
    const unsigned char* bottom = reinterpret_cast<unsigned char*>(frame->imageData) + 19 * frame->widthStep + 5 * 3;
    EXPECT_EQ(0, top[0]);  // green band at the top
    EXPECT_EQ(255, top[1]);
    EXPECT_EQ(0, top[2]);
    EXPECT_EQ(0, bottom[0]);  // red below
    EXPECT_EQ(0, bottom[1]);
    EXPECT_EQ(255, bottom[2]);
    int n = 1;
    while (reader.GetFrameAsIplImage()) ++n;
    EXPECT_EQ(2, n);
}

TEST(VideoReader, FramesComeAtTheirOwnSizeWhenTheSizeChanges) {
    // Streams of pattern frames joined without decoding (by ffmpeg), so
    // that the size changes mid-stream while the file's header keeps the
    // first size. Every frame must come at its own size: the video library
    // alone repeats the last frame of the first size, or garbles the frame,
    // at the first size. Frames of the header's size are the library's own
    // pixels; the others are decoded from their JPEG picture (near what the
    // library makes of the stream of that size alone: frames next to each
    // other differ by 6 or more) or, where the reader has no decoder of its
    // own, black.
    ZARN_NEED_FIXTURE(std::system("ffmpeg -version > /dev/null 2>&1") == 0, "ffmpeg joins the test streams");
    TempDir dir;
    const int kSegment = 20;
    const char* codecs[] = {"MJPG", "XVID", "H264"};
    const struct {
        const char* what;
        std::vector<cv::Size> sizes;
    } changes[] = {
        {"larger", {{160, 120}, {320, 240}}},
        {"smaller", {{320, 240}, {160, 120}}},
        {"wider only", {{160, 120}, {320, 120}}},
        {"there and back", {{160, 120}, {320, 240}, {160, 120}}},
    };
    int n = 0;
    for (const char* codec : codecs) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(codec) + ", " + change.what);
            const std::string tag = std::to_string(n++);
            const std::string list = dir.File("list" + tag + ".txt");
            const std::string joined = dir.File("joined" + tag + ".avi");
            std::vector<std::string> segments;
            std::ofstream names(list);
            for (const cv::Size& size : change.sizes) {
                segments.push_back(dir.File("segment" + tag + "-" + std::to_string(segments.size()) + ".avi"));
                MakeVideo(segments.back(), size.width, size.height, kSegment, codec);
                names << "file '" << segments.back() << "'\n";
            }
            names.close();
            const std::string cmd =
                "ffmpeg -loglevel error -y -f concat -safe 0 -i \"" + list + "\" -c copy \"" + joined + "\"";
            ASSERT_EQ(0, std::system(cmd.c_str()));

            CCamCapture reader;
            ASSERT_TRUE(reader.Init(joined.c_str()));
            EXPECT_EQ(change.sizes[0].width, reader.GetFrameWidth()) << "the header's size";
            cv::VideoCapture library(joined, cv::CAP_FFMPEG);
            for (size_t k = 0; k < segments.size(); ++k) {
                cv::VideoCapture alone(segments[k], cv::CAP_FFMPEG);
                for (int i = 0; i < kSegment; ++i) {
                    SCOPED_TRACE("segment " + std::to_string(k) + " frame " + std::to_string(i));
                    cv::Mat fromLibrary, fromSegment;
                    ASSERT_TRUE(library.read(fromLibrary));
                    ASSERT_TRUE(alone.read(fromSegment));
                    IplImage* frame = static_cast<IplImage*>(reader.GetFrameAsIplImage());
                    ASSERT_NE(frame, nullptr);
                    ASSERT_EQ(change.sizes[k], cv::Size(frame->width, frame->height));
                    ASSERT_EQ(0, frame->widthStep % 4);
                    const cv::Mat got = cv::cvarrToMat(frame);
                    if (change.sizes[k] == change.sizes[0])
                        EXPECT_EQ(0.0, cv::norm(got, fromLibrary, cv::NORM_INF));
                    else if (codec == std::string("MJPG"))
                        EXPECT_LE(cv::norm(got, fromSegment, cv::NORM_L1) / got.total() / 3, 2.0);
                    else
                        EXPECT_EQ(0.0, cv::norm(got, cv::NORM_INF));
                }
            }
            EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr);
        }
    }
}

TEST(PictureHeader, SizeOfFirstPacketsAndOfEveryCutOfThem) {
    // The first packet of a video of each coding declares the frame size
    // (H.264 at 200 x 120 crops its last row of blocks); the same packet cut
    // short anywhere declares that size or none, never another.
    TempDir dir;
    const struct {
        const char* fourcc;
        PictureCoding coding;
    } cases[] = {{"MJPG", kJpegCoding}, {"XVID", kMpeg4Coding}, {"H264", kH264Coding}, {"MP42", kUnknownCoding}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fourcc);
        const std::string path = dir.File(std::string(c.fourcc) + ".avi");
        MakeVideo(path, 200, 120, 2, c.fourcc);
        cv::VideoCapture packets(path, cv::CAP_FFMPEG);
        ASSERT_TRUE(packets.set(cv::CAP_PROP_FORMAT, -1));
        cv::Mat packet;
        ASSERT_TRUE(packets.read(packet));
        const unsigned char* data = packet.ptr();
        const size_t size = packet.total() * packet.elemSize();
        EXPECT_EQ(c.coding, PictureCodingOf(data, size));
        int width = 0, height = 0;
        EXPECT_EQ(c.coding != kUnknownCoding, DeclaredPictureSize(c.coding, data, size, &width, &height));
        if (c.coding == kUnknownCoding) continue;
        EXPECT_EQ(200, width);
        EXPECT_EQ(120, height);
        for (size_t cut = 0; cut < size; ++cut) {
            int w = -1, h = -1;
            if (DeclaredPictureSize(c.coding, data, cut, &w, &h))
                ASSERT_EQ(cv::Size(200, 120), cv::Size(w, h)) << "cut at " << cut;
            else
                ASSERT_EQ(cv::Size(-1, -1), cv::Size(w, h)) << "outputs untouched";
        }
    }
    EXPECT_EQ(kUnknownCoding, PictureCodingOf(nullptr, 10));
}

TEST(VideoReader, EveryFrameHoldsItsOwnDecodedPixels) {
    // The frame image is reused from frame to frame: each frame, the first
    // and the later ones, must hold exactly what the decoder gives for it,
    // in rows padded to four bytes (and a change of the white square's place
    // shows a stale frame).
    TempDir dir;
    const struct {
        const char* fourcc;
        int width, height;
    } cases[] = {{"FFV1", 30, 24}, {"MJPG", 66, 40}, {"MP42", 96, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fourcc);
        const std::string path = dir.File(std::string(c.fourcc) + "-pixels.avi");
        const int frames = 5;
        MakeVideo(path, c.width, c.height, frames, c.fourcc);
        cv::VideoCapture expected(path, cv::CAP_FFMPEG);
        ASSERT_TRUE(expected.isOpened());
        CCamCapture reader;
        ASSERT_TRUE(reader.Init(path.c_str()));
        for (int i = 0; i < frames; ++i) {
            cv::Mat want;
            ASSERT_TRUE(expected.read(want)) << "frame " << i;
            IplImage* frame = static_cast<IplImage*>(reader.GetFrameAsIplImage());
            ASSERT_NE(frame, nullptr) << "frame " << i;
            ASSERT_EQ(0, frame->widthStep % 4);
            EXPECT_EQ(0.0, cv::norm(cv::cvarrToMat(frame), want, cv::NORM_INF)) << "frame " << i;
        }
        EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr);
    }
}

TEST(VideoReader, GetFrameBitsReportsTheFrame) {
    TempDir dir;
    const std::string path = dir.File("qvga.avi");
    MakeVideo(path, 320, 240, 2);

    CCamCapture reader;
    ASSERT_TRUE(reader.Init(path.c_str()));
    for (int i = 0; i < 2; ++i) {
        int width = -1, height = -1, bpp = -1, size = -1;
        unsigned char* bits = reader.GetFrameBits(width, height, bpp, size);
        ASSERT_NE(bits, nullptr);
        EXPECT_EQ(320, width);
        EXPECT_EQ(240, height);
        EXPECT_EQ(24, bpp);
        EXPECT_EQ(230400, size);
    }

    // At the end: nullptr, and the four outputs keep what the caller had.
    int width = 1, height = 2, bpp = 3, size = 4;
    EXPECT_EQ(reader.GetFrameBits(width, height, bpp, size), nullptr);
    EXPECT_EQ(1, width);
    EXPECT_EQ(2, height);
    EXPECT_EQ(3, bpp);
    EXPECT_EQ(4, size);
}

TEST(VideoReader, ClosedReaderAnswersNothingAndReleasesAnyNumberOfTimes) {
    CCamCapture never;
    EXPECT_EQ(never.m_pCapture, nullptr);
    never.Release();
    never.Release();
    EXPECT_EQ(never.GetFrameAsIplImage(), nullptr);
    EXPECT_EQ(0, never.GetFrameWidth());
    EXPECT_EQ(0, never.GetFrameHeight());
    EXPECT_EQ(0, never.GetFrameCount());

    TempDir dir;
    const std::string path = dir.File("three.avi");
    MakeVideo(path, 32, 32, 3);
    {
        CCamCapture reader;
        ASSERT_TRUE(reader.Init(path.c_str()));
        ASSERT_NE(reader.GetFrameAsIplImage(), nullptr);
        reader.Release();
        EXPECT_EQ(reader.m_pCapture, nullptr);
        EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr);
        reader.Release();
        EXPECT_EQ(reader.m_pCapture, nullptr);
    }  // the destructor after Release does nothing more

    // Released, it opens again from the first frame.
    CCamCapture reader;
    ASSERT_TRUE(reader.Init(path.c_str()));
    EXPECT_EQ(3, CountFrames(reader));
    reader.Release();
    ASSERT_TRUE(reader.Init(path.c_str()));
    EXPECT_EQ(3, CountFrames(reader));
}

TEST(VideoReader, InitOverAnOpenVideoStartsTheNewOne) {
    TempDir dir;
    MakeVideo(dir.File("a.avi"), 32, 32, 4);
    MakeVideo(dir.File("b.avi"), 48, 16, 6);

    CCamCapture reader;
    ASSERT_TRUE(reader.Init(dir.File("a.avi").c_str()));
    ASSERT_NE(reader.GetFrameAsIplImage(), nullptr);
    ASSERT_TRUE(reader.Init(dir.File("b.avi").c_str()));
    EXPECT_EQ(48, reader.GetFrameWidth());
    EXPECT_EQ(6, CountFrames(reader));
}

TEST(VideoReader, InitFailsOnWhatIsNotAVideo) {
    TempDir dir;
    WriteBytes(dir.File("text.avi"), std::vector<char>(4000, 'x'));
    WriteBytes(dir.File("empty.avi"), {});
    fs::create_directory(dir.File("folder.avi"));

    const std::string cases[] = {dir.File("missing.avi"), dir.File("text.avi"), dir.File("empty.avi"),
                                 dir.File("folder.avi"), ""};
    for (const std::string& path : cases) {
        CCamCapture reader;
        EXPECT_FALSE(reader.Init(path.c_str())) << path;
        EXPECT_EQ(reader.m_pCapture, nullptr) << path;
        EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr) << path;
    }
    CCamCapture reader;
    EXPECT_FALSE(reader.Init(nullptr));
}

TEST(VideoReader, NamesAreFilesNeverPatternsOrPipelines) {
    // Names that other readers of the video library would take as an
    // image-sequence pattern or a protocol are plain (missing) files here.
    TempDir dir;
    cv::imwrite(dir.File("img0.png"), PatternFrame(16, 16, 0));
    cv::imwrite(dir.File("img1.png"), PatternFrame(16, 16, 1));
    MakeVideo(dir.File("clip.avi"), 32, 32, 2);
    const std::string cases[] = {dir.File("img%d.png"), "videotestsrc ! appsink",
                                 "concat:" + dir.File("clip.avi") + "|" + dir.File("clip.avi"),
                                 "file:" + dir.File("clip.avi")};
    for (const std::string& name : cases) {
        CCamCapture reader;
        EXPECT_FALSE(reader.Init(name.c_str())) << name;
    }
}

TEST(VideoReader, TruncatedFileStopsAtItsLastGoodFrameWithAFailure) {
    TempDir dir;
    const std::string whole = dir.File("whole.avi");
    const int n = 60;
    MakeVideo(whole, 160, 120, n, "MP42");
    const std::vector<char> bytes = ReadBytes(whole);

    // Cut inside the frame data: the frames before the cut, then a frame
    // that cannot be read (not the end).
    for (double keep : {0.95, 0.7, 0.5}) {
        SCOPED_TRACE(keep);
        const std::string cut = dir.File("cut.avi");
        WriteBytes(cut, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * keep)));
        CCamCapture reader;
        ASSERT_TRUE(reader.Init(cut.c_str()));
        int frames = 0;
        while (frames < 1000) {
            IplImage* frame = static_cast<IplImage*>(reader.GetFrameAsIplImage());
            if (!frame) break;
            ++frames;
            ASSERT_EQ(160, frame->width);
            ASSERT_EQ(120, frame->height);
        }
        EXPECT_GT(frames, n * (keep - 0.2));
        EXPECT_LT(frames, n);
        EXPECT_TRUE(reader.LastReadFailed());
        EXPECT_EQ(frames + 1, reader.GetFailedFrame());
        EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr) << "the stop stays";
    }

    // Cut inside the headers or the first frame: no video, or no frame
    // and a failure.
    for (size_t keep : {size_t(12), size_t(300), bytes.size() / 50}) {
        SCOPED_TRACE(keep);
        const std::string cut = dir.File("stub.avi");
        WriteBytes(cut, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
        CCamCapture reader;
        if (reader.Init(cut.c_str())) {
            EXPECT_EQ(0, CountFrames(reader));
            EXPECT_TRUE(reader.LastReadFailed());
        }
        EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr);
    }
}

TEST(VideoReader, DamagedFileNeverCrashes) {
    TempDir dir;
    const std::string whole = dir.File("whole.avi");
    const int n = 60;
    MakeVideo(whole, 160, 120, n, "MP42");
    std::vector<char> bytes = ReadBytes(whole);

    // Noise over stretches of the frame data and over the index at the end:
    // every frame that comes has the video's size, and the frames stop; a
    // stop before the last frame is a failure, after it the end.
    std::srand(7);
    const double spans[][2] = {{0.40, 0.50}, {0.70, 0.71}, {0.20, 0.90}, {0.97, 1.0}};
    for (const auto& span : spans) {
        SCOPED_TRACE(span[0]);
        std::vector<char> damaged = bytes;
        for (size_t i = static_cast<size_t>(bytes.size() * span[0]); i < bytes.size() * span[1]; ++i)
            damaged[i] = static_cast<char>(std::rand());
        const std::string path = dir.File("damaged.avi");
        WriteBytes(path, damaged);
        CCamCapture reader;
        ASSERT_TRUE(reader.Init(path.c_str()));
        int frames = 0;
        while (IplImage* frame = static_cast<IplImage*>(reader.GetFrameAsIplImage())) {
            ASSERT_EQ(160, frame->width);
            ASSERT_EQ(120, frame->height);
            ASSERT_LE(++frames, n);
        }
        EXPECT_EQ(frames < n, reader.LastReadFailed()) << frames << " frames";
        EXPECT_EQ(reader.GetFrameAsIplImage(), nullptr);
    }
}

TEST(VideoReader, WithoutACameraInitFailsCleanly) {
    // This machine has no camera 0; the answer must be false with no handle
    // kept, and when a camera is there, a true answer gives a handle.
    CCamCapture reader;
    bool opened = reader.Init();
    EXPECT_EQ(opened, reader.m_pCapture != nullptr);
    reader.Release();
    EXPECT_EQ(reader.m_pCapture, nullptr);
}
