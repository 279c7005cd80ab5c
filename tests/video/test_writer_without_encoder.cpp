// The video writer where no MP42 encoder can be had: the video library's
// file back end is switched off before it is first used, as on a system
// whose library was built without it.
#include <opencv2/core/core_c.h>

#include "app/video/AVIWriter.h"
#include "tests/video/VideoFixtures.h"

using namespace videotest;

namespace {

// Runs before main, so before the library reads its back-end settings.
const bool kNoFileBackEnd = setenv("OPENCV_VIDEOIO_PRIORITY_FFMPEG", "0", 1) == 0;

}  // namespace

TEST(WriterWithoutEncoder, NoEncoderIsToldApartFromAPathThatRefuses) {
    ASSERT_TRUE(kNoFileBackEnd);
    TempDir dir;
    WriteBytes(dir.File("old.avi"), {'o', 'l', 'd'});
    const struct {
        std::string path;
        AVIWriterResult result;
        std::string reason;
    } cases[] = {
        {dir.File("new.avi"), kAVIWriterNoEncoder, ""},
        {dir.File("old.avi"), kAVIWriterNoEncoder, ""},
        {dir.File("missing/new.avi"), kAVIWriterPathRefused, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CAVIWriter writer;
        std::string reason = "left from before";
        EXPECT_EQ(c.result, writer.Open(c.path.c_str(), 64, 48, &reason));
        EXPECT_EQ(c.reason, reason);
        EXPECT_EQ(writer.m_pWriter, nullptr);
        EXPECT_FALSE(writer.Init(c.path.c_str(), 64, 48));
    }
    EXPECT_FALSE(fs::exists(dir.File("new.avi"))) << "no file is left where there was none";
    EXPECT_EQ(3u, fs::file_size(dir.File("old.avi"))) << "a file that was there is untouched";
}
