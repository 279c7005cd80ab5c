// The view before any run: the two placeholders on the background, the
// rate in the status bar, greyed run commands, View > Progress, the drawing
// of frames with the progress bar's percentages, and a second initial
// update that keeps the engine and the progress dialog.
#include "tests/win/view/view_helpers.h"

using namespace viewtest;

static const COLORREF kBackground = RGB(236, 233, 216);
static const COLORREF kBlack = RGB(0, 0, 0);
static const COLORREF kWhite = RGB(255, 255, 255);

// Repaints the view at once, background included.
static void Repaint() {
    HWND view = ViewWindow();
    winui::OnUi([view] { RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); });
}

// Fills an image with bytes that differ from pixel to pixel, so that a
// shifted or flipped drawing cannot match.
static void FillNoise(IplImage* image, unsigned seed) {
    FrameImageInfo info;
    GetFrameImageInfo(image, &info);
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width * 3; ++x) {
            seed = seed * 1103515245u + 12345u;
            info.imageData[(size_t)y * info.widthStep + x] = (unsigned char)(seed >> 16);
        }
}

static void CheckPlaceholders(const char* when) {
    Repaint();
    winui::Pixels p = winui::Capture(ViewWindow());
    std::string w = std::string(" (") + when + ")";
    ZCHECK(p.width >= 700 && p.height >= 280, "the view is large enough to show both placeholders" + w);
    // Each rectangle is black apart from its white text, and ends where it should.
    int black1 = p.count(kBlack, 16, 16, 336, 256), white1 = p.count(kWhite, 16, 16, 336, 256);
    int black2 = p.count(kBlack, 352, 16, 672, 256), white2 = p.count(kWhite, 352, 16, 672, 256);
    ZCHECK_EQ(320 * 240, CountNeutral(p, 16, 16, 336, 256),
              "the input placeholder is 320 x 240 of black and white at (16, 16)" + w);
    ZCHECK_EQ(320 * 240, CountNeutral(p, 352, 16, 672, 256),
              "the output placeholder is 320 x 240 of black and white at (352, 16)" + w);
    ZCHECK(black1 > 320 * 200 && black2 > 320 * 200, "both placeholders are black" + w);
    ZCHECK(p.at(15, 100) == kBackground && p.at(336, 100) == kBackground && p.at(100, 15) == kBackground &&
               p.at(100, 256) == kBackground && p.at(351, 100) == kBackground && p.at(672, 100) == kBackground,
           "the placeholders end at their edges" + w);
    ZCHECK(white1 > 50 && white2 > 50, "both placeholders carry white text" + w);
    ZCHECK_EQ(0, p.count(kWhite, 16, 16, 336, 130), "the input text starts at y = 136" + w);
    ZCHECK_EQ(0, p.count(kWhite, 16, 16, 110, 256), "the input text starts at x = 112" + w);
    ZCHECK_EQ(0, p.count(kWhite, 352, 16, 422, 256), "the output text starts at x = 424" + w);
    ZCHECK(p.count(kWhite, 112, 136, 240, 156) > 20, "\"Input video unvailable\" is written at (112, 136)" + w);
    ZCHECK(p.count(kWhite, 424, 136, 560, 156) > 20, "\"Upsampled video unvailable\" is written at (424, 136)" + w);
    ZCHECK(p.at(8, 8) == kBackground && p.at(344, 100) == kBackground && p.at(680, 100) == kBackground &&
               p.at(100, 262) == kBackground,
           "around the placeholders the view shows its background colour" + w);
}

static std::string RateText() {
    Repaint();
    winui::Sync();
    return winui::StatusPaneText(0);
}

// What the view was given at its first initial update.
struct FirstUpdate {
    SRVideoEngineHandle engine = nullptr;
    HWND progress = nullptr;
};

static FirstUpdate ReadFirstUpdate() {
    FirstUpdate first;
    winui::OnUi([&] {
        first.engine = View()->m_pEngine;
        first.progress = View()->m_dlgProc.m_hWnd;
    });
    return first;
}

// The view shows frames: a 320 x 240 input and its 640 x 480 enlargement,
// of noise (made once; later calls keep them).
static void ShowNoiseFrames() {
    winui::OnUi([] {
        CQelView* v = View();
        v->m_csFrame.Lock();
        if (!v->m_pInputImage) {
            v->m_pInputImage = CreateFrameImage(320, 240);
            v->m_pOutputImage = CreateFrameImage(640, 480);
            v->m_pWriterImage = CreateFrameImage(640, 480);
            FillNoise(v->m_pInputImage, 1);
            FillNoise(v->m_pOutputImage, 2);
        }
        v->m_csFrame.Unlock();
    });
}

static void BeforeAnyRun() {
    CheckPlaceholders("before any run");
    ZCHECK_EQ(std::string("fps = 0.00"), RateText(), "the status bar shows the rate 0 before any run");
}

// The run commands are greyed while no run is active.
static void RunCommandsGreyed() {
    winui::Sync();
    ZCHECK(!winui::ToolbarButton(ID_PAUSE_RESUME).enabled, "pause/resume is greyed without a run");
    ZCHECK(!winui::ToolbarButton(IDC_STOP).enabled, "stop is greyed without a run");
}

// View > Progress: nothing without a run; hides a shown dialog, also
// without a run; the menu's check follows the dialog.
static void ProgressWithoutRun() {
    ZCHECK(!ProgressItem().checked, "View > Progress is not checked at first");
    winui::Command(ID_VIEW_PROGRESS);
    winui::Sync();
    ZCHECK(!ProgressShown() && ProgressFlag() == 0, "View > Progress without a run shows nothing");
    winui::OnUi([] {
        View()->m_dlgProc.ShowWindow(SW_SHOW);
        View()->m_dlgProc.m_bShown = 1;
    });
    ZCHECK(ProgressItem().checked, "View > Progress is checked while the dialog is shown");
    winui::Command(ID_VIEW_PROGRESS);
    winui::Sync();
    ZCHECK(!ProgressShown() && ProgressFlag() == 0, "View > Progress hides the shown dialog without a run");
    ZCHECK(!ProgressItem().checked, "and its check goes off");
}

// A run that is active before its first frame: the background alone.
static void ActiveRunWithoutFrame() {
    winui::OnUi([] { View()->m_bRunning = 1; });
    Repaint();
    {
        winui::Pixels p = winui::Capture(ViewWindow());
        ZCHECK_EQ(p.width * 300, p.count(kBackground, 0, 0, p.width, 300),
                  "an active run without a frame shows only the background");
    }
    winui::OnUi([] { View()->m_bRunning = 0; });
}

static void FirstUpdateMade(const FirstUpdate& first) {
    ZCHECK(first.engine != nullptr, "the first initial update created the engine");
    ZCHECK(first.progress != nullptr && !IsWindowVisible(first.progress), "and the progress dialog, hidden");
}

// Frames: a 320 x 240 input and its 640 x 480 enlargement.
static void FramesDrawn() {
    ShowNoiseFrames();
    Repaint();
    {
        winui::Pixels p = winui::Capture(ViewWindow());
        int inputDiff = 0, outputDiff = 0;
        winui::OnUi([&] {
            inputDiff = MaxPixelDifference(p, 16, 16, View()->m_pInputImage);
            outputDiff = MaxPixelDifference(p, 352, 16, View()->m_pOutputImage);
        });
        ZCHECK_EQ(0, inputDiff, "the input frame is drawn upright at (16, 16)");
        ZCHECK_EQ(0, outputDiff, "the enlarged frame is drawn upright 16 pixels to its right, at (352, 16)");
        ZCHECK(p.at(8, 8) == kBackground && p.at(344, 100) == kBackground && p.at(1000, 100) == kBackground,
               "the background shows around and between the frames");
        CSize total = OnView<CSize>([](CQelView* v) { return v->GetTotalSize(); });
        ZCHECK(total.cx == 1008 && total.cy == 512, "the scroll size becomes 1008 x 512");
    }
}

// The progress bar: frames done over frame count, in percent, cut
// toward zero; 0 without a frame count.
static void ProgressBar() {
    ShowNoiseFrames();
    struct Case {
        int done, count, pos;
    };
    const Case cases[] = {{1, 3, 33}, {2, 3, 66}, {7, 7, 100}, {0, 5, 0},
                          {4, 0, 0},  {0, 0, 0},  {1, 200, 0}, {199, 200, 99}};
    for (const Case& c : cases) {
        winui::OnUi([&] {
            View()->m_nFramesDone = c.done;
            View()->m_nFrameCount = c.count;
        });
        Repaint();
        char rule[96];
        std::snprintf(rule, sizeof(rule), "%d of %d frames put the bar at %d", c.done, c.count, c.pos);
        ZCHECK_EQ(c.pos, ProgressPos(), rule);
    }
}

// The rate as painting shows it.
static void RateShown() {
    winui::OnUi([] { View()->m_dFps = 2.5; });
    ZCHECK_EQ(std::string("fps = 2.50"), RateText(), "the status bar shows the measured rate with two decimals");
}

// Back to no frame: the placeholders return.
static void BackToNoFrame() {
    winui::OnUi([] {
        CQelView* v = View();
        v->m_csFrame.Lock();
        v->ReleaseFrameImages();
        v->m_csFrame.Unlock();
        v->m_dFps = 0.0;
    });
    CheckPlaceholders("after the frames are gone");
}

// A second initial update (Ctrl+N) keeps the engine and the dialog
// and resets the scroll size.
static void SecondInitialUpdate(const FirstUpdate& first) {
    winui::Key('N', true);
    winui::Sync();
    winui::Sync();
    SRVideoEngineHandle engine2 = OnView<SRVideoEngineHandle>([](CQelView* v) { return v->m_pEngine; });
    HWND progress2 = OnView<HWND>([](CQelView* v) { return v->m_dlgProc.m_hWnd; });
    CSize total = OnView<CSize>([](CQelView* v) { return v->GetTotalSize(); });
    ZCHECK(engine2 == first.engine, "Ctrl+N keeps the engine");
    ZCHECK(progress2 == first.progress && IsWindow(progress2), "Ctrl+N keeps the progress dialog");
    ZCHECK(total.cx == 100 && total.cy == 100, "Ctrl+N resets the scroll size to 100 x 100");
    CheckPlaceholders("after Ctrl+N");
}

// Ctrl+P reaches the view's printing, which asks for a printer; the
// dialogs that come up are cancelled and the program goes on.
static void Printing() {
    winui::Key('P', true);
    int dialogs = 0;
    for (HWND dlg; dialogs < 4 && (dlg = winui::WaitDialog(nullptr, dialogs ? 2000 : 8000)) != nullptr; ++dialogs) {
        std::printf("note: Ctrl+P shows \"%s\"\n", winui::Text(dlg).c_str());
        winui::PressButton(dlg, GetDlgItem(dlg, IDCANCEL) ? IDCANCEL : IDOK);
        winui::WaitGone(dlg, 5000);
    }
    ZCHECK(dialogs >= 1, "Ctrl+P shows the print dialog (or the system's word that there is no printer)");
    CheckPlaceholders("after Ctrl+P");
}

int main() {
    return viewtest::RunChecked(winui::AtMainWindow([](HWND) {
        const FirstUpdate first = ReadFirstUpdate();
        Scenario("before any run", BeforeAnyRun);
        Scenario("run commands greyed without a run", RunCommandsGreyed);
        Scenario("View > Progress without a run", ProgressWithoutRun);
        Scenario("an active run before its first frame", ActiveRunWithoutFrame);
        Scenario("the first initial update", [&] { FirstUpdateMade(first); });
        Scenario("frames drawn", FramesDrawn);
        Scenario("the progress bar's percentages", ProgressBar);
        Scenario("the rate", RateShown);
        Scenario("back to no frame", BackToNoFrame);
        Scenario("a second initial update (Ctrl+N)", [&] { SecondInitialUpdate(first); });
        Scenario("printing (Ctrl+P)", Printing);
    }));
}
