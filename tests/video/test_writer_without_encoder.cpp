// The video writer where no MP42 encoder can be had: this program's own
// encoder look-up, which the linker prefers to the codec library's, finds
// none, as on a system whose codec library was built without it.
extern "C" {
#include <libavcodec/avcodec.h>
}

#include "app/video/AVIWriter.h"
#include "tests/video/VideoFixtures.h"

using namespace videotest;

namespace {
int g_lookups = 0;
}  // namespace

extern "C" const AVCodec* avcodec_find_encoder(enum AVCodecID) {
    ++g_lookups;
    return nullptr;
}

TEST(WriterWithoutEncoder, NoEncoderIsToldApartFromAPathThatRefuses) {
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
    EXPECT_GT(g_lookups, 0) << "the writer looked for its encoder here";
    EXPECT_FALSE(fs::exists(dir.File("new.avi"))) << "no file is left where there was none";
    EXPECT_EQ(3u, fs::file_size(dir.File("old.avi"))) << "a file that was there is untouched";
}
