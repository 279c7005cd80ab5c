// Whole runs as a user makes them: open a small video, confirm the settings,
// and find the enlarged video written, the last frames on screen and the
// progress dialog gone; x4 with speed first; no output file; the writer
// failing (a BMP series instead); and the videos and paths that must start
// no run.
#include "tests/win/view/view_helpers.h"

using namespace viewtest;

// Waits for the run that the last confirmed settings started, to its end.
static bool WaitWholeRun(CWinThread* before) {
    // The worker pointer captured before the video was opened tells the new run apart from the
    // previous one: the run counts as started once m_pWorker differs from it, within 20 seconds.
    bool started = winui::WaitFor(
        [before] { return OnView<CWinThread*>([](CQelView* v) { return v->m_pWorker; }) != before; }, 20000);
    // The && means a run that never started returns false at once, without also waiting for an
    // end.
    return started && WaitRunEnd();
}

// The mean difference of the enlarged frame, sampled at the centres of the
// input's pixels, from the input: small when the enlargement shows the
// input, large when colours or positions are mixed up.
static double MeanEnlargementError(int magnification) {
    // -1 marks "no result": either image could not be described, or the border left no pixel to
    // sample. Callers therefore require error >= 0 before comparing it with a bound.
    double error = -1.0;
    winui::OnUi([&] {
        FrameImageInfo in, out;
        // Both images are read on the window thread; if either cannot be described, the lambda
        // leaves and error stays -1.
        if (!GetFrameImageInfo(View()->m_pInputImage, &in) || !GetFrameImageInfo(View()->m_pOutputImage, &out)) return;
        double sum = 0.0;
        long n = 0;
        // A 2-pixel border is skipped on every side. For the 64 x 48 clip this samples x 2..61 and
        // y 2..45, so 60 * 44 * 3 = 7920 channel values.
        for (int y = 2; y < in.height - 2; ++y)
            for (int x = 2; x < in.width - 2; ++x)
                for (int c = 0; c < 3; ++c) {
                    int a = in.imageData[(size_t)y * in.widthStep + 3 * x + c];
                    // Each input pixel is compared with the centre of its enlarged block, with 3
                    // interleaved bytes per pixel. Input pixel (10, 5) at x2 is read at output
                    // (21, 11); at x4 it is read at (42, 22).
                    int b = out.imageData[(size_t)(y * magnification + magnification / 2) * out.widthStep +
                                          3 * (x * magnification + magnification / 2) + c];
                    sum += std::abs(a - b);
                    ++n;
                }
        // n stays 0 when either side of the input is at most 4 pixels, and the result is then -1.
        error = n ? sum / n : -1.0;
    });
    return error;
}

// The view's input image holds exactly the last frame of the video.
static bool ShowsLastFrame(const std::string& video) {
    // The video is read again with a reader of this test's own, apart from the view's reader, so
    // the expected last frame comes straight from the file.
    CCamCapture reader;
    if (!reader.Init(video.c_str())) return false;
    std::vector<unsigned char> last;
    FrameImageInfo info = {};
    // The loop ends when no further frame comes back. Only the last frame's rows are kept, and
    // each row is copied without its padding (3 * width bytes).
    while (IplImage* frame = (IplImage*)reader.GetFrameAsIplImage()) {
        GetFrameImageInfo(frame, &info);
        // Clearing on every frame leaves just the last one; info keeps that frame's size for the
        // comparison below.
        last.clear();
        for (int y = 0; y < info.height; ++y)
            last.insert(last.end(), info.imageData + (size_t)y * info.widthStep,
                        info.imageData + (size_t)y * info.widthStep + 3 * info.width);
    }
    reader.Release();
    bool same = false;
    winui::OnUi([&] {
        FrameImageInfo shown;
        // A size mismatch leaves same false. This also covers a video from which no frame was
        // read, because info is then zero-initialised.
        if (!GetFrameImageInfo(View()->m_pInputImage, &shown) || shown.width != info.width ||
            shown.height != info.height)
            return;
        same = true;
        // The rows are compared one at a time because the view's image and the copied frame may
        // have different row strides; only the 3 * width pixel bytes count.
        for (int y = 0; y < shown.height && same; ++y)
            same = std::memcmp(shown.imageData + (size_t)y * shown.widthStep, &last[(size_t)y * 3 * info.width],
                               3 * info.width) == 0;
    });
    return same;
}

// The view is expected to draw the input at (16, 16) and the enlarged frame 16 pixels to its
// right. For a 64-wide input, that puts the output's left edge at x = 96.
static void CheckScreen(int inputWidth, const char* when) {
    HWND view = ViewWindow();
    // The view is redrawn synchronously, with erase, on the window thread, so the capture shows
    // what the view paints now.
    winui::OnUi([view] { RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); });
    winui::Pixels p = winui::Capture(view);
    // The starting values of 1000 make both checks fail unless the comparisons actually run.
    int inputDiff = 1000, outputDiff = 1000;
    winui::OnUi([&] {
        inputDiff = MaxPixelDifference(p, 16, 16, View()->m_pInputImage);
        outputDiff = MaxPixelDifference(p, 16 + inputWidth + 16, 16, View()->m_pOutputImage);
    });
    std::string w = std::string(" (") + when + ")";
    ZCHECK_EQ(0, inputDiff, "the last input frame stays on screen at (16, 16)" + w);
    ZCHECK_EQ(0, outputDiff, "the last enlarged frame stays on screen 16 pixels to its right" + w);
}

// What every run that ended by itself leaves.
static void CheckEnded(const char* when) {
    std::string w = std::string(" (") + when + ")";
    // The window thread is synced before the progress state is read, and again before the toolbar
    // is read.
    winui::Sync();
    ZCHECK(!ProgressShown() && ProgressFlag() == 0, "the progress dialog is hidden at the end" + w);
    ZCHECK(!ProgressItem().checked, "View > Progress is unchecked at the end" + w);
    winui::Sync();
    ZCHECK(!winui::ToolbarButton(ID_PAUSE_RESUME).enabled && !winui::ToolbarButton(IDC_STOP).enabled,
           "pause/resume and stop are greyed at the end" + w);
    // The view's reader and writer are inspected on the view's own thread, where both pointers
    // must be null after a run.
    ZCHECK(OnView<bool>([](CQelView* v) {
               return v->m_camCapture.m_pCapture == nullptr && v->m_aviWriter.m_pWriter == nullptr;
           }),
           "the reader and the writer are released at the end" + w);
}

// The test video of every scenario, in a folder of its own.
struct Clip {
    // Every scenario reuses this folder, and many of them write extra files into it.
    std::string folder;  // ends with a backslash
    std::string video;   // a 5-frame 64 x 48 video in it
    HWND frame = nullptr;
};

// x2, normal, into the preset output file.
static void X2IntoPresetFile(const Clip& clip) {
    // The worker is captured before opening, as WaitWholeRun needs, so that this run is not
    // mistaken for an earlier one.
    CWinThread* before = LastWorker();
    HWND setting = OpenVideo(clip.video);
    ZCHECK(setting != nullptr, "File > Open shows the settings dialog after the open dialog");
    if (!setting) return;
    // For clip.avi the preset name is clip_output.avi, placed in the same folder.
    ZCHECK_EQ(clip.folder + "clip_output.avi", winui::ItemText(setting, IDC_EDIT_OUTPUT_FILE),
              "the output path is preset to the input's folder and name with \"_output\"");
    ZCHECK_EQ(clip.video, winui::Text(clip.frame), "the video's full path becomes the window title");
    ConfirmSettings(setting, RunSettings());
    ZCHECK(WaitWholeRun(before), "the run starts and ends by itself");
    ZCHECK_EQ(clip.video, winui::Text(clip.frame), "the title keeps the video's path");

    // At x2 the 64 x 48 clip is expected as 128 x 96, with all 5 frames and 30 frames per second.
    AviFacts avi = ReadAvi(clip.folder + "clip_output.avi");
    ZCHECK(avi.headers, "an AVI file is written");
    ZCHECK_EQ(5, avi.headerFrames, "its header counts 5 frames");
    ZCHECK_EQ(5, avi.readFrames, "5 frames can be read back");
    ZCHECK(avi.fps > 29.99 && avi.fps < 30.01, "at 30 frames per second");
    ZCHECK_EQ(std::string("MP42"), avi.codec, "coded as MP42");
    ZCHECK(avi.width == 128 && avi.height == 96 && avi.readWidth == 128 && avi.readHeight == 96, "of 128 x 96 pixels");

    ZCHECK_EQ(5, FramesDone(), "5 frames are counted");
    ZCHECK(ShowsLastFrame(clip.video), "the view keeps the video's last frame");
    // The bound of 25 applies to the mean absolute difference per channel, on the 0..255 scale.
    double error = MeanEnlargementError(2);
    ZCHECK(error >= 0.0 && error < 25.0, "the enlarged frame shows the input, colours in place");
    CheckScreen(64, "x2");
    CheckEnded("x2");
    ZCHECK_EQ(100, ProgressPos(), "the bar stands at 100 after the last frame");
    // The expected text uses the same format as the status pane; for example, a rate of 29.5 gives
    // "fps = 29.50".
    double fps = OnView<double>([](CQelView* v) { return (double)v->m_dFps; });
    char rate[64];
    std::snprintf(rate, sizeof(rate), "fps = %.2f", fps);
    ZCHECK(fps > 0.0, "the rate of the 5 frames is measured");
    HWND view = ViewWindow();
    // The view is redrawn before pane 0 of the status bar is read.
    winui::OnUi([view] { RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
    ZCHECK_EQ(std::string(rate), winui::StatusPaneText(0), "the status bar shows the measured rate");
}

// A video whose rows are padded (65 x 49): the AVI frames are cut to a
// width that is a multiple of 4, the images keep the whole width.
static void PaddedRows(const Clip& clip) {
    // The variable holds a host path with forward slashes. When it is absent or empty, the check
    // is recorded as missing and the scenario ends.
    const char* odd = std::getenv("ZARN_ODD_VIDEO");
    if (!odd || !*odd) {
        ZCHECK_MISSING("no 65 x 49 video: ffmpeg makes it at configure time; padded rows not checked");
        return;
    }
    // The host path is turned into a Win32 path by prefixing "Z:" and changing each '/' into '\';
    // for example, "/tmp/odd.avi" becomes "Z:\tmp\odd.avi".
    std::string host = odd, win32 = "Z:";
    for (char c : host) win32 += c == '/' ? '\\' : c;
    const std::string oddVideo = clip.folder + "odd.avi";
    ZCHECK(CopyFileA(win32.c_str(), oddVideo.c_str(), FALSE), "the 65 x 49 video is at hand");

    CWinThread* before = LastWorker();
    RunSettings s;
    s.output = clip.folder + "odd_x2.avi";
    ZCHECK(StartRun(oddVideo, s), "File > Open of the 65 x 49 video");
    ZCHECK(WaitWholeRun(before), "its run ends by itself");
    AviFacts avi = ReadAvi(clip.folder + "odd_x2.avi");
    ZCHECK_EQ(5, avi.readFrames, "5 frames of the 65 x 49 video are written");
    // 65 x 49 at x2 gives 130 x 98. The AVI width is 130 rounded down to a multiple of 4, which is
    // 128, while the height of 98 is kept.
    ZCHECK(avi.width == 128 && avi.height == 98, "cut to 128 x 98 (130 rounded down to a multiple of 4)");
    ZCHECK(OnView<bool>([](CQelView* v) { return v->m_nOutputWidth == 130 && v->m_nOutputHeight == 98; }),
           "the enlarged frame is 130 x 98");
    double error = MeanEnlargementError(2);
    ZCHECK(error >= 0.0 && error < 25.0, "the enlarged padded frame shows the input");
    ZCHECK(ShowsLastFrame(oddVideo), "the view keeps the last 65 x 49 frame");
    CheckScreen(65, "65 x 49");

    // A fresh worker is captured, because the run above has already replaced the earlier one.
    before = LastWorker();
    // A folder that does not exist makes the writer fail, so the run falls back to images.
    s.output = clip.folder + "no_such_folder\\odd.avi";
    HWND setting = OpenVideo(oddVideo);
    if (setting) {
        ConfirmSettings(setting, s);
        std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption);
        ZCHECK(TellsImagesInstead(text, s.output),
               "the failing writer is reported for the 65 x 49 video (" + text + ")");
        ZCHECK(WaitWholeRun(before), "the 65 x 49 run with images ends by itself");
        int w = 0, h = 0;
        // The last of the 5 frames is numbered 00004, and the name is built from the input's name
        // "odd" plus "_output".
        BmpSize(clip.folder + "odd_output00004.bmp", &w, &h);
        ZCHECK(w == 130 && h == 98, "its images keep the whole 130 x 98 frame");
    }
}

// A file that is no video: reported, no run.
static void NotAVideo(const Clip& clip) {
    const std::string bogus = clip.folder + "bogus.avi";
    // Plain text that no reader can open as a video.
    WriteBytes(bogus, "this is not a video");
    CWinThread* before = LastWorker();
    // The menu command is sent directly rather than through OpenVideo, because no settings dialog
    // is expected to follow.
    winui::Command(ID_FILE_OPEN);
    ZCHECK(winui::AnswerFileDialog(bogus, kOpenCaption), "the open dialog takes the bogus file");
    ZCHECK_EQ(std::string("Fail to load AVI file."), winui::AnswerMessageBox(IDOK, kMessageCaption),
              "a file that cannot be read as a video is reported");
    winui::Sync();
    ZCHECK(winui::FindDialog("Setting") == nullptr, "no settings dialog follows");
    ZCHECK(LastWorker() == before && !Running(), "no run starts");
}

// The settings dialog closed without OK: no run, nothing written.
static void SettingsCancelled(const Clip& clip) {
    CWinThread* before = LastWorker();
    HWND setting = OpenVideo(clip.video);
    ZCHECK(setting != nullptr, "File > Open shows the settings");
    if (setting) {
        // An output path is set before cancelling, so any file found there would show that
        // cancelling still wrote something.
        winui::SetItemText(setting, IDC_EDIT_OUTPUT_FILE, clip.folder + "cancelled.avi");
        winui::PressButton(setting, IDCANCEL);
        winui::WaitGone(setting);
    }
    // The check waits for the program to come to rest before testing that no worker appeared.
    WaitAtRest();
    ZCHECK(LastWorker() == before && !Running(), "no run starts without OK");
    ZCHECK(!FileExists(clip.folder + "cancelled.avi"), "and nothing is written");
    ZCHECK(!ProgressShown(), "the progress dialog stays hidden");
}

// x4 with speed first, into a file chosen by the user.
static void X4SpeedFirst(const Clip& clip) {
    CWinThread* before = LastWorker();
    RunSettings s;
    s.x4 = true;
    s.speedFirst = true;
    s.output = clip.folder + "x4.avi";
    ZCHECK(StartRun(clip.video, s), "a second File > Open shows the settings again");
    ZCHECK(WaitWholeRun(before), "the x4 run starts and ends by itself");
    ZCHECK(OnView<bool>([](CQelView* v) { return v->m_nMode == 2 && v->m_dMagnification == 4.0; }),
           "the view runs at x4 in speed-first mode");
    AviFacts avi = ReadAvi(clip.folder + "x4.avi");
    ZCHECK_EQ(5, avi.readFrames, "the x4 file holds 5 frames");
    // 64 x 48 enlarged x4 gives 256 x 192.
    ZCHECK(avi.width == 256 && avi.height == 192, "of 256 x 192 pixels");
    double error = MeanEnlargementError(4);
    ZCHECK(error >= 0.0 && error < 25.0, "the x4 frame shows the input");
    CheckScreen(64, "x4");
    CheckEnded("x4");
}

// The output-file check off: frames shown, nothing written.
static void NoOutputFile(const Clip& clip) {
    CWinThread* before = LastWorker();
    RunSettings s;
    // An output path is given even though saving is off, so its absence shows that the switch is
    // honoured, not that no path was set.
    s.saveOutput = false;
    s.output = clip.folder + "none.avi";
    ZCHECK(StartRun(clip.video, s), "File > Open for a run without output");
    ZCHECK(WaitWholeRun(before), "the run without output ends by itself");
    ZCHECK(!FileExists(clip.folder + "none.avi"), "no AVI file is written");
    // This is the first name the image fallback would use for clip.avi, as seen in WriterFails.
    ZCHECK(!FileExists(clip.folder + "clip_output00000.bmp"), "and no image either");
    ZCHECK_EQ(5, FramesDone(), "all 5 frames are enlarged and shown");
    CheckScreen(64, "no output");
}

// The writer cannot be created: a BMP series in the input's folder.
static void WriterFails(const Clip& clip) {
    CWinThread* before = LastWorker();
    RunSettings s;
    // The output lies in a folder that does not exist, so the writer cannot be created.
    s.output = clip.folder + "no_such_folder\\out.avi";
    HWND setting = OpenVideo(clip.video);
    ZCHECK(setting != nullptr, "File > Open for a run whose writer fails");
    if (!setting) return;
    ConfirmSettings(setting, s);
    std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption);
    ZCHECK(TellsImagesInstead(text, s.output),
           "the user is told where the AVI file cannot be made and that images are saved instead (" + text + ")");
    ZCHECK(text.find("does not exist") != std::string::npos, "and why (" + text + ")");
    ZCHECK(WaitWholeRun(before), "the run with images ends by itself");
    // Five images are expected, named clip_output00000.bmp through clip_output00004.bmp by the
    // %05d pattern.
    for (int i = 0; i < 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "clip_output%05d.bmp", i);
        int w = 0, h = 0;
        BmpSize(clip.folder + name, &w, &h);
        ZCHECK(w == 128 && h == 96, std::string(name) + " is a 128 x 96 image in the input's folder");
    }
    // A sixth image would mean more images than frames.
    ZCHECK(!FileExists(clip.folder + "clip_output00005.bmp"), "one image per frame, numbered from 00000");
    ZCHECK(!FileExists(clip.folder + "no_such_folder"), "nothing is made at the failed output path");
}

// The output path naming the input video itself starts no run.
static void OutputIsInput(const Clip& clip) {
    // The input's bytes are kept so that any write to it can be detected afterwards.
    std::string original = ReadBytes(clip.video);
    CWinThread* before = LastWorker();
    RunSettings s;
    // This path differs from clip.avi only in case. The expected refusal therefore needs a
    // comparison that ignores case, as Windows file names do.
    s.output = clip.folder + "CLIP.AVI";
    HWND setting = OpenVideo(clip.video);
    ZCHECK(setting != nullptr, "File > Open with the input as output");
    if (!setting) return;
    ConfirmSettings(setting, s);
    std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption);
    ZCHECK(text.find("input video itself") != std::string::npos,
           "the user is told that the output would be the input (" + text + ")");
    // The test waits for rest before checking that no worker was created.
    WaitAtRest();
    ZCHECK(LastWorker() == before && !Running(), "no run starts");
    ZCHECK(ReadBytes(clip.video) == original, "the input video is untouched");
}

// A video the engine refuses (8 x 8: too small to enlarge).
static void TooSmall(const Clip& clip) {
    const std::string tiny = clip.folder + "tiny.avi";
    // 3 frames of 8 x 8 pixels.
    ZCHECK(MakeVideo(tiny, 8, 8, 3), "an 8 x 8 video is made");
    // Opening and confirming succeed here; the refusal arrives afterwards as a message box, and
    // then the run ends with no frame.
    ZCHECK(StartRun(tiny, RunSettings()), "File > Open of the tiny video");
    std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption);
    ZCHECK(text.find("too small") != std::string::npos, "the user is told it is too small (" + text + ")");
    ZCHECK(WaitRunEnd(20000) && FramesDone() == 0, "the run ends without a frame");
    ZCHECK(!FileExists(clip.folder + "tiny_output.avi"), "and no output file is made");
    winui::Sync();
    ZCHECK(!ProgressShown(), "the progress dialog stays hidden");
}

// Image names: the longest name the run makes (five digits for a short
// video) must fit in 255 characters; one more is refused at the settings'
// OK, which then shows again for another output.
static void LongImageNames(const Clip& clip) {
    struct NameCase {
        size_t nameLength;  // of the longest image name
        bool runs;
    };
    // Names of exactly 255 characters must run; names one character longer must be refused.
    const NameCase cases[] = {{255, true}, {256, false}};
    // tail = 1 + 7 + 5 + 4 = 17 characters: "v", "_output", five digits and ".bmp".
    const size_t tail = std::strlen("v") + std::strlen("_output") + 5 + std::strlen(".bmp");
    for (const NameCase& c : cases) {
        // A folder of exactly the length that gives names of c.nameLength.
        std::string deep = clip.folder + "n" + std::to_string(c.nameLength);
        deep += std::string(c.nameLength - tail - deep.size() - 1, 'd') + "\\";
        // The result of CreateDirectoryA is not checked; the MakeVideo check that follows fails if
        // the folder is missing.
        CreateDirectoryA(deep.c_str(), nullptr);
        const std::string longVideo = deep + "v.avi";
        const std::string what = std::to_string(c.nameLength) + "-character image names";
        // Two frames give image numbers 00000 and 00001, so every name has the full five digits.
        ZCHECK(MakeVideo(longVideo, 64, 48, 2), "a video in a deep folder is made for " + what);
        RunSettings s;
        s.output = clip.folder + "no_such_folder\\out.avi";
        ZCHECK(StartRun(longVideo, s), "File > Open of the deep video");
        std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption);
        if (c.runs) {
            ZCHECK(TellsImagesInstead(text, s.output), "the user is told the AVI file cannot be made (" + text + ")");
            ZCHECK(WaitRunEnd(), "the run of " + what + " ends");
            // 00001 is the last image of the two-frame video.
            ZCHECK(FileExists(deep + "v_output00001.bmp"), "its images are written with " + what);
        } else {
            ZCHECK(text.find("longer than 255") != std::string::npos,
                   "the user is told the image names would be too long (" + text + ")");
            // After the refusal the settings dialog comes back. It is cancelled here so that the
            // next case starts at rest.
            HWND again = winui::WaitDialog("Setting");
            ZCHECK(again != nullptr, "the settings show again for another output with " + what);
            if (again) {
                winui::PressButton(again, IDCANCEL);
                winui::WaitGone(again);
            }
            WaitAtRest();
            ZCHECK(!Running(), "no run starts with " + what);
            ZCHECK(!FileExists(deep + "v_output00000.bmp"), "no image is written");
        }
    }
}

// A video whose frame list holds no frame: the run ends at once and says
// so; the view shows the placeholders again.
static void NoReadableFrame(const Clip& clip) {
    // The file is cut right after the "movi" tag: the headers and the frame list's tag stay, but
    // no frame data follows.
    std::string bytes = ReadBytes(clip.video);
    size_t movi = bytes.find("movi");
    ZCHECK(movi != std::string::npos, "the test video has a frame list");
    const std::string empty = clip.folder + "empty.avi";
    WriteBytes(empty, bytes.substr(0, movi + 4));
    CWinThread* before = LastWorker();
    RunSettings s;
    s.saveOutput = false;
    HWND setting = OpenVideo(empty);
    ZCHECK(setting != nullptr, "a video without frames opens");
    if (!setting) return;
    ConfirmSettings(setting, s);
    // A longer 60-second wait is used for this message.
    std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption, 60000);
    ZCHECK(text.find("No frame of the video") != std::string::npos,
           "the user is told no frame could be read (" + text + ")");
    ZCHECK(WaitWholeRun(before), "the run of a video without frames ends by itself");
    ZCHECK_EQ(0, FramesDone(), "no frame is counted");
    ZCHECK(OnView<bool>([](CQelView* v) { return v->m_pInputImage == nullptr; }), "the view holds no frame");
    CheckEnded("no frame");
    HWND view = ViewWindow();
    winui::Pixels p = winui::Capture(view);
    // The check expects more than 320 * 200 = 64000 black pixels in the 336 x 256 area that starts
    // at (16, 16).
    ZCHECK(p.count(RGB(0, 0, 0), 16, 16, 336, 256) > 320 * 200, "the placeholders show again after the run");
}

int main() {
    // All scenarios share one clip and one folder, in table order. That order matters:
    // NoOutputFile checks that clip_output00000.bmp is absent, and WriterFails, which runs later,
    // creates it.
    return viewtest::RunChecked(winui::AtMainWindow([](HWND frame) {
                                    Clip clip;
                                    clip.frame = frame;
                                    clip.folder = TempFolder("run");
                                    clip.video = clip.folder + "clip.avi";
                                    ZCHECK(MakeVideo(clip.video, 64, 48, 5),
                                           "a 5-frame 64 x 48 video is made for the test");

                                    // Each entry pairs the name passed to Scenario with the
                                    // function that runs the scenario.
                                    const struct {
                                        const char* name;
                                        void (*run)(const Clip&);
                                    } scenarios[] = {
                                        {"x2 into the preset output file", X2IntoPresetFile},
                                        {"padded rows (65 x 49)", PaddedRows},
                                        {"a file that is no video", NotAVideo},
                                        {"settings closed without OK", SettingsCancelled},
                                        {"x4 with speed first", X4SpeedFirst},
                                        {"no output file", NoOutputFile},
                                        {"the writer cannot be created", WriterFails},
                                        {"the output is the input", OutputIsInput},
                                        {"a video too small to enlarge", TooSmall},
                                        {"image names too long", LongImageNames},
                                        {"a video without a readable frame", NoReadableFrame},
                                    };
                                    // Each scenario runs under its own name, and the lambda
                                    // captures the shared clip by reference.
                                    for (const auto& sc : scenarios) Scenario(sc.name, [&] { sc.run(clip); });
                                }),
                                LongRun());
}
