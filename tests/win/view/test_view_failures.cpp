// What a run does when it must not go on: an output path that names the
// input video through another spelling starts no run and leaves the input
// as it was; an image of the BMP series that cannot be written, and a frame
// whose size differs from the video's, end the run with a message that
// says why, keeping what was written before.
#include "tests/win/view/view_helpers.h"

using namespace viewtest;

namespace {

const char kSameFileText[] = "The output file is the input video itself. Choose another output file.";

// The same file as a path through drive Z: (the host's root) instead of C:.
std::string ThroughDriveZ(const std::string& cPath) {
    char prefix[MAX_PATH] = "";
    if (cPath.size() < 3 || !GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof(prefix))) return std::string();
    std::string z = std::string("Z:") + prefix + "\\drive_c" + cPath.substr(2);
    for (char& c : z)
        if (c == '/') c = '\\';
    return z;
}

std::string Upper(std::string s) {
    for (char& c : s) c = (char)toupper((unsigned char)c);
    return s;
}

// Every spelling of the input's own path is refused before anything is
// written; another file is not.
void OutputNamingTheInput() {
    const std::string folder = TempFolder("failures_same");
    const std::string video = folder + "clip.avi";
    ZCHECK(MakeVideo(video, 64, 48, 3), "a 64 x 48 video is made");
    CreateDirectoryA((folder + "sub").c_str(), nullptr);
    const std::string original = ReadBytes(video);

    struct Case {
        const char* what;
        std::string output;
        bool refused;
    };
    const Case cases[] = {
        {"the same spelling", video, true},
        {"other case", Upper(video), true},
        {"another drive letter", ThroughDriveZ(video), true},
        {"'..' segments", folder + "sub\\..\\clip.avi", true},
        {"'.' segments", folder + ".\\clip.avi", true},
        {"another file", folder + "other.avi", false},
    };
    for (const Case& c : cases) {
        ZCHECK(!c.output.empty(), std::string("a path for ") + c.what);
        RunSettings s;
        s.output = c.output;
        CWinThread* before = LastWorker();
        ZCHECK(StartRun(video, s), std::string("File > Open with the output as ") + c.what);
        if (c.refused) {
            std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption);
            ZCHECK_EQ(std::string(kSameFileText), text, std::string("the output as ") + c.what + " is refused");
            WaitAtRest();
            ZCHECK(LastWorker() == before && !Running(), std::string("no run starts for ") + c.what);
        } else {
            ZCHECK(WaitRunEnd(), std::string("the run with ") + c.what + " goes to its end");
            ZCHECK_EQ(3, ReadAvi(c.output).readFrames, "it writes its frames there");
        }
        ZCHECK(ReadBytes(video) == original, std::string("the input is unchanged after ") + c.what);
    }
}

// A run that writes a BMP series (no AVI file can be made) and meets an
// image it cannot write ends there, with a message naming the image.
void BmpImageNotWritten() {
    const std::string folder = TempFolder("failures_bmp");
    const std::string video = folder + "clip.avi";
    ZCHECK(MakeVideo(video, 64, 48, 5), "a 64 x 48 video is made");
    // A folder where the third image would go: that image cannot be written.
    CreateDirectoryA((folder + "clip_output00002.bmp").c_str(), nullptr);
    RunSettings s;
    s.output = folder + "no_such_folder\\out.avi";
    ZCHECK(StartRun(video, s), "File > Open with an output the AVI writer cannot make");
    winui::AnswerMessageBox(IDOK, kMessageCaption);  // the BMP series instead
    std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption, 60000);
    ZCHECK(text.find("clip_output00002.bmp") != std::string::npos &&
               text.find("could not be written") != std::string::npos,
           "the user is told which image could not be written (" + text + ")");
    ZCHECK(text.find("The 2 images written before it were kept.") != std::string::npos,
           "and how many were kept (" + text + ")");
    ZCHECK(WaitRunEnd(), "the run has ended");
    ZCHECK_EQ(2, FramesDone(), "after the two images before it");
    ZCHECK(FileExists(folder + "clip_output00000.bmp") && FileExists(folder + "clip_output00001.bmp"),
           "the images before it are kept");
    ZCHECK(!FileExists(folder + "clip_output00003.bmp"), "no image after it is written");
    ZCHECK(!ProgressShown(), "the progress dialog is hidden");
}

// A video whose frames change size mid-stream (5 frames of 64 x 48, then 5
// of 96 x 72) ends its run at the first frame of the new size.
void FrameSizeChanges() {
    char joined[MAX_PATH] = "";
    if (!GetEnvironmentVariableA("ZARN_SIZE_CHANGE_VIDEO", joined, sizeof(joined))) {
        ZCHECK_MISSING("no video whose frame size changes: ffmpeg makes it at configure time");
        return;
    }
    const std::string folder = TempFolder("failures_size");
    const std::string video = folder + "joined.avi";
    ZCHECK(CopyFileA((std::string("\\\\?\\unix") + joined).c_str(), video.c_str(), FALSE) ||
               CopyFileA((std::string("Z:") + joined).c_str(), video.c_str(), FALSE),
           "the video is copied into the test's folder");
    RunSettings s;
    s.output = folder + "out.avi";
    ZCHECK(StartRun(video, s), "File > Open of the video");
    std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption, 60000);
    ZCHECK(text.find("frame 6") != std::string::npos && text.find("64 x 48") != std::string::npos &&
               text.find("96 x 72") != std::string::npos,
           "the user is told where and how the frame size changes (" + text + ")");
    ZCHECK(WaitRunEnd(), "the run has ended");
    AviFacts avi = ReadAvi(s.output);
    ZCHECK_EQ(5, avi.readFrames, "the output holds the frames before the change and plays");
    ZCHECK_EQ(avi.headerFrames, avi.readFrames, "its header counts them");
}

}  // namespace

int main() {
    return RunChecked(winui::AtMainWindow([](HWND) {
                          Scenario("the output names the input", OutputNamingTheInput);
                          Scenario("an image that cannot be written", BmpImageNotWritten);
                          Scenario("the frame size changes", FrameSizeChanges);
                      }),
                      LongRun());
}
