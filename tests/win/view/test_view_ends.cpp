// Runs that cannot go on say why, and leave nothing empty behind: a table of
// inputs and outputs made to fail (no frame, a file cut short, a header
// that declares a size no reader takes or one that is no size, frames of a
// pixel form that cannot be decoded, an output folder that is gone), the
// message each must show (and must not), and the files left.
#include "tests/win/view/view_helpers.h"

using namespace viewtest;

namespace {

struct Fixture {
    std::string folder;    // ends with a backslash
    std::string original;  // the bytes of a 10-frame 64 x 48 MP42 video
};

// Little-endian 32-bit value written into the bytes at an offset.
void PutU32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = (char)((v >> (8 * i)) & 0xFF);
}

// The offset of a chunk's data (after its name and size), or npos.
size_t ChunkData(const std::string& bytes, const char* name) {
    size_t at = bytes.find(name);
    return at == std::string::npos ? at : at + 8;
}

// Offset of the first video frame chunk's data in the frame list.
size_t FirstFrame(const std::string& bytes) {
    size_t movi = bytes.find("movi");
    if (movi == std::string::npos) return movi;
    size_t at = bytes.find("00dc", movi);
    return at == std::string::npos ? at : at + 8;
}

struct Case {
    const char* name;
    // The input's bytes made from the original; empty: the case cannot be made.
    std::string (*input)(const Fixture&);
    bool outputInMissingFolder;
    const char* mustSay;     // the message holds this
    const char* alsoSay;     // and this (or nullptr)
    const char* mustNotSay;  // and not this (or nullptr)
    bool outputLeft;         // the output AVI file is left (finished)
    bool imagesLeft;         // BMP images are left beside the input
};

std::string NoFrame(const Fixture& f) { return f.original.substr(0, f.original.find("movi") + 4); }

std::string CutInFirstFrame(const Fixture& f) {
    size_t first = FirstFrame(f.original);
    return first == std::string::npos ? std::string() : f.original.substr(0, first + 10);
}

std::string CutInMiddle(const Fixture& f) {
    size_t first = FirstFrame(f.original);
    size_t idx = f.original.find("idx1");
    if (first == std::string::npos || idx == std::string::npos) return std::string();
    return f.original.substr(0, first + (idx - first) * 6 / 10);
}

std::string HugeHeader(const Fixture& f) {
    std::string bytes = f.original;
    size_t avih = ChunkData(bytes, "avih"), strf = ChunkData(bytes, "strf");
    if (avih == std::string::npos || strf == std::string::npos) return std::string();
    PutU32(bytes, avih + 32, 60000);
    PutU32(bytes, avih + 36, 60000);
    PutU32(bytes, strf + 4, 60000);
    PutU32(bytes, strf + 8, 60000);
    return bytes;
}

// A header that declares a width of -96, in the stream's format and in the
// main header (whose field is unsigned: 4294967200).
std::string NegativeWidth(const Fixture& f) {
    std::string bytes = f.original;
    size_t avih = ChunkData(bytes, "avih"), strf = ChunkData(bytes, "strf");
    if (avih == std::string::npos || strf == std::string::npos) return std::string();
    PutU32(bytes, avih + 32, (uint32_t)-96);
    PutU32(bytes, strf + 4, (uint32_t)-96);
    return bytes;
}

// Uncompressed frames of 16 bits a channel (made by ffmpeg), which the
// video library has no pixel form for.
std::string Rgb48(const Fixture&) {
    const char* path = std::getenv("ZARN_RGB48_VIDEO");
    return path ? ReadBytes(path) : std::string();
}

// An HEVC video in an AVI file (made by ffmpeg): the reader opens it and
// decodes no frame.
std::string Hevc(const Fixture&) {
    const char* path = std::getenv("ZARN_HEVC_VIDEO");
    return path ? ReadBytes(path) : std::string();
}

// MPEG-4 pictures in a stream that says it is HEVC: the reader refuses it.
std::string Relabelled(const Fixture& f) {
    std::string bytes = f.original;
    const size_t movi = bytes.find("movi");
    size_t count = 0;
    for (size_t at = bytes.find("MP42"); at != std::string::npos && at < movi; at = bytes.find("MP42", at + 4)) {
        bytes.replace(at, 4, "H265");
        ++count;
    }
    return count ? bytes : std::string();
}

std::string Whole(const Fixture& f) { return f.original; }

const Case kCases[] = {
    {"an AVI with no frame", NoFrame, false, "No frame of the video", "could be read", nullptr, false, false},
    {"an AVI cut inside its first frame", CutInFirstFrame, false, "No frame of the video", "could be read", nullptr,
     false, false},
    {"an HEVC video in an AVI file", Hevc, false, "No frame of the video", "could be read", nullptr, false, false},
    {"an AVI whose stream says HEVC", Relabelled, false, "Fail to load AVI file.", nullptr, nullptr, false, false},
    {"an AVI cut in the middle", CutInMiddle, false, "The run was stopped at frame", "could not be read", "No frame",
     true, false},
    {"a header that declares 60000 x 60000 frames", HugeHeader, false, "60000 x 60000", "cannot be read", "too small",
     false, false},
    {"a header that declares a width of -96", NegativeWidth, false, "declares frames of -96 x 48 pixels",
     "not a valid size", "2147483647", false, false},
    {"uncompressed frames of 48 bits", Rgb48, false, "Fail to load AVI file.", "uncompressed pixels of 48 bits",
     nullptr, false, false},
    {"an output folder that is gone", Whole, true, "cannot be made", "no_such_folder", "MPEG4 codec", false, true},
};

void RunCase(const Fixture& fixture, const Case& c, int index) {
    const std::string folder = fixture.folder + "case" + std::to_string(index) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string input = c.input(fixture);
    if (input.empty()) {
        // Only the HEVC and 48-bit videos come from outside (ffmpeg, at
        // configure time).
        if (c.input == Hevc)
            ZCHECK_MISSING("no HEVC video: ffmpeg makes it at configure time");
        else if (c.input == Rgb48)
            ZCHECK_MISSING("no 48-bit video: ffmpeg makes it at configure time");
        else
            ZCHECK(false, "the input is made");
        return;
    }
    const std::string video = folder + "in.avi";
    ZCHECK(WriteBytes(video, input), "the input is written");

    RunSettings s;
    const std::string output = c.outputInMissingFolder ? folder + "no_such_folder\\out.avi" : folder + "out.avi";
    s.output = output;
    HWND setting = OpenVideo(video);
    std::string text;
    if (setting) {
        ConfirmSettings(setting, s);
        text = winui::AnswerMessageBox(IDOK, kMessageCaption, 60000);
    } else {
        // The reader refused the file at once.
        text = winui::AnswerMessageBox(IDOK, kMessageCaption, 10000);
    }
    ZCHECK(text.find(c.mustSay) != std::string::npos,
           std::string("the message says \"") + c.mustSay + "\" (" + text + ")");
    if (c.alsoSay)
        ZCHECK(text.find(c.alsoSay) != std::string::npos,
               std::string("the message says \"") + c.alsoSay + "\" (" + text + ")");
    if (c.mustNotSay)
        ZCHECK(text.find(c.mustNotSay) == std::string::npos,
               std::string("the message does not say \"") + c.mustNotSay + "\" (" + text + ")");

    ZCHECK(WaitRunEnd(120000), "the run has ended");
    // A message that comes after the run's end would be a second one.
    winui::Sync();
    ZCHECK(winui::FindDialog(kMessageCaption) == nullptr, "one message only");
    AviFacts avi = ReadAvi(output);
    if (c.outputLeft) {
        ZCHECK(avi.Finished(), "the output keeps the frames before it");
        ZCHECK_EQ(FramesDone(), avi.readFrames, "as many as were counted");
    } else {
        ZCHECK(!FileExists(output), "no output file is left");
    }
    ZCHECK_EQ(c.imagesLeft, FileExists(folder + "in_output00000.bmp"),
              c.imagesLeft ? "the images are written beside the input" : "no image is written");
}

}  // namespace

int main() {
    return RunChecked(winui::AtMainWindow([](HWND) {
                          Fixture fixture;
                          fixture.folder = TempFolder("ends");
                          ZCHECK(MakeVideo(fixture.folder + "source.avi", 64, 48, 10), "a 10-frame video is made");
                          fixture.original = ReadBytes(fixture.folder + "source.avi");
                          int index = 0;
                          for (const Case& c : kCases) {
                              ++index;
                              Scenario(c.name, [&] { RunCase(fixture, c, index); });
                          }
                      }),
                      LongRun());
}
