// Helpers of the view tests: the view object, small videos made for the
// test, runs started as a user starts them, and readers of the files a run
// leaves behind (AVI headers, BMP headers).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/MainFrm.h"
#include "app/video/AVIWriter.h"
#include "app/video/CamCapture.h"
#include "app/video/FrameImage.h"
#include "app/view/QelView.h"
#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

namespace viewtest {

// Runs the program with the script and ends the process with the checks'
// verdict as its exit code.
inline int RunChecked(const std::function<void()>& script, const winui::Options& options = winui::Options()) {
    int rc = winui::RunProgram(script, options);
    std::fflush(stdout);
    ExitProcess((UINT)rc);
    return rc;
}

// Options for a script of many runs through the real dialogs.
inline winui::Options LongRun() {
    winui::Options o;
    o.timeoutMs = 540000;
    return o;
}

// Pixels of a region whose red, green and blue are equal (black, white and
// the greys of smoothed text).
inline int CountNeutral(const winui::Pixels& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            COLORREF c = p.at(x, y);
            if (c != 0xFFFFFFFF && GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) ++n;
        }
    return n;
}

// ---- The program's objects (use them on the window thread) -----------------

inline CMainFrame* Frame() { return static_cast<CMainFrame*>(AfxGetApp()->m_pMainWnd); }
inline CQelView* View() { return static_cast<CQelView*>(Frame()->GetActiveView()); }
inline HWND ViewWindow() { return winui::Descendant(winui::MainWindow(), AFX_IDW_PANE_FIRST); }

// Reads something of the view on the window thread.
template <class T>
T OnView(const std::function<T(CQelView*)>& read) {
    T value{};
    winui::OnUi([&] { value = read(View()); });
    return value;
}

inline bool Running() {
    return OnView<bool>([](CQelView* v) { return v->m_bRunning != 0; });
}
inline int FramesDone() {
    return OnView<int>([](CQelView* v) { return (int)v->m_nFramesDone; });
}
inline bool ProgressShown() {
    return OnView<bool>([](CQelView* v) { return v->m_dlgProc.m_hWnd && IsWindowVisible(v->m_dlgProc.m_hWnd); });
}
inline int ProgressFlag() {
    return OnView<int>([](CQelView* v) { return (int)v->m_dlgProc.m_bShown; });
}
inline int ProgressPos() {
    HWND bar = OnView<HWND>([](CQelView* v) { return v->m_dlgProc.m_ctrlProgress.m_hWnd; });
    return bar ? (int)SendMessageA(bar, PBM_GETPOS, 0, 0) : -1;
}
inline int RunState() {
    return OnView<int>([](CQelView*) { return Frame()->m_nRunState; });
}

// The worker of the last run has returned (or there never was one).
inline bool WorkerDone() {
    return OnView<bool>(
        [](CQelView* v) { return !v->m_pWorker || WaitForSingleObject(v->m_pWorker->m_hThread, 0) == WAIT_OBJECT_0; });
}

// Waits until a run has started (its worker set the running flag) and until
// it has ended by itself.
inline bool WaitRunning(int timeoutMs = 20000) {
    return winui::WaitFor([] { return Running(); }, timeoutMs);
}
inline bool WaitRunEnd(int timeoutMs = 120000) {
    return winui::WaitFor([] { return !Running() && WorkerDone(); }, timeoutMs);
}

// The last run's worker (nullptr before the first run): a run started
// since it was read shows as another worker.
inline CWinThread* LastWorker() {
    return OnView<CWinThread*>([](CQelView* v) { return v->m_pWorker; });
}

// The program is at rest after a command: the window thread has handled
// everything posted to it so far (what a closed dialog's command went on to
// do), and no run goes on, nor a worker. Whatever the command started has
// shown by then; a check of what it must not have started can follow.
inline bool WaitAtRest(int timeoutMs = 60000) {
    winui::Sync();
    return winui::WaitFor([] { return !Running() && WorkerDone(); }, timeoutMs);
}

// Waits until every worker of the view (the run's, and those ended from
// the window thread) does no work: each has returned, or waits
// (winui::WaitThreadAtRest). False when one still works after the timeout.
inline bool WaitWorkersAtRest(int timeoutMs = 120000) {
    std::vector<HANDLE> threads;
    winui::OnUi([&] {
        std::vector<CWinThread*> workers = View()->m_vecEndedWorkers;
        if (View()->m_pWorker) workers.push_back(View()->m_pWorker);
        for (CWinThread* t : workers) {
            HANDLE h = nullptr;
            if (DuplicateHandle(GetCurrentProcess(), t->m_hThread, GetCurrentProcess(), &h, 0, FALSE,
                                DUPLICATE_SAME_ACCESS))
                threads.push_back(h);
        }
    });
    bool atRest = true;
    for (HANDLE h : threads) {
        atRest = winui::WaitThreadAtRest(h, 600, timeoutMs) && atRest;
        CloseHandle(h);
    }
    return atRest;
}

// One scenario of a view test (winui::Scenario). When it fails, the run it
// may have left going is stopped as well, so that the next scenario starts
// from a program at rest.
inline bool Scenario(const std::string& name, const std::function<void()>& body) {
    if (winui::Scenario(name, body)) return true;
    if (Running()) winui::Command(IDC_STOP);
    WaitRunEnd(30000);
    return false;
}

// The View > Progress menu item.
inline winui::MenuItem ProgressItem() {
    for (const winui::MenuItem& m : winui::MenuItems(1))
        if (m.id == ID_VIEW_PROGRESS) return m;
    return winui::MenuItem();
}

// ---- Files ----------------------------------------------------------------------

// Removes a folder with everything in it.
inline void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(folder + name + "\\");
            else
                DeleteFileA((folder + name).c_str());
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

// A fresh, empty folder for this test under the temporary folder, ending
// with a backslash (what an earlier run left there is removed first).
inline std::string TempFolder(const char* name) {
    char base[MAX_PATH] = "";
    GetTempPathA(sizeof(base), base);
    std::string folder = std::string(base) + "zarn_view_" + name + "\\";
    RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

inline bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string ReadBytes(const std::string& path, size_t limit = (size_t)-1) {
    HANDLE h =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string out;
    char buf[65536];
    DWORD got = 0;
    while (out.size() < limit && ReadFile(h, buf, sizeof(buf), &got, nullptr) && got) out.append(buf, got);
    CloseHandle(h);
    if (out.size() > limit) out.resize(limit);
    return out;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(h);
    return written == bytes.size();
}

// Writes an MP42 AVI of frames x (width x height) whose frames differ from
// each other (a gradient that moves, over a checkerboard).
inline bool MakeVideo(const std::string& path, int width, int height, int frames) {
    CAVIWriter writer;
    if (!writer.Init(path.c_str(), width, height)) return false;
    IplImage* image = CreateFrameImage(width, height);
    if (!image) return false;
    FrameImageInfo info;
    GetFrameImageInfo(image, &info);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < height; ++y) {
            unsigned char* row = info.imageData + (size_t)y * info.widthStep;
            for (int x = 0; x < width; ++x) {
                bool dark = ((x / 8) + (y / 8) + f) % 2 != 0;
                row[3 * x + 0] = (unsigned char)((x * 255) / (width > 1 ? width - 1 : 1));
                row[3 * x + 1] = (unsigned char)((y * 255) / (height > 1 ? height - 1 : 1));
                row[3 * x + 2] = (unsigned char)(dark ? 40 + 10 * (f % 10) : 210);
            }
        }
        writer.WriteFrameAsIplImage(image);
    }
    ReleaseFrameImage(&image);
    writer.Release();
    return FileExists(path);
}

// What the headers of an AVI file say, and what a reader gets out of it.
struct AviFacts {
    bool headers = false;
    int headerFrames = -1;        // total frames of the main header
    double fps = 0.0;             // rate / scale of the video stream header
    std::string codec;            // the stream's compression code
    int width = -1, height = -1;  // of the main header
    int readFrames = -1;          // frames a reader decodes
    int readWidth = -1, readHeight = -1;
    // The file ends with an index (idx1) of one entry a frame counted: the
    // writer was released. A file whose writer was not (a killed run) plays
    // too, but has no index.
    bool indexed = false;

    // A finished file: it plays, its header counts the frames it holds, and
    // its index lists them.
    bool Finished() const { return readFrames >= 1 && headerFrames == readFrames && indexed; }
};

inline uint32_t U32(const std::string& s, size_t at) {
    if (at + 4 > s.size()) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}

inline AviFacts ReadAvi(const std::string& path) {
    AviFacts facts;
    std::string head = ReadBytes(path, 1 << 16);
    size_t avih = head.find("avih");
    size_t strh = head.find("strh");
    size_t strf = head.find("strf");
    if (head.compare(0, 4, "RIFF") == 0 && avih != std::string::npos && strh != std::string::npos &&
        strf != std::string::npos) {
        facts.headers = true;
        size_t a = avih + 8;
        facts.headerFrames = (int)U32(head, a + 16);
        facts.width = (int)U32(head, a + 32);
        facts.height = (int)U32(head, a + 36);
        size_t s = strh + 8;
        uint32_t scale = U32(head, s + 20), rate = U32(head, s + 24);
        facts.fps = scale ? (double)rate / scale : 0.0;
        size_t f = strf + 8;
        facts.codec = head.substr(f + 16, 4);
    }
    const std::string whole = ReadBytes(path);
    const size_t idx1 = whole.rfind("idx1");
    facts.indexed = idx1 != std::string::npos && facts.headerFrames >= 0 &&
                    U32(whole, idx1 + 4) == 16u * (uint32_t)facts.headerFrames &&
                    idx1 + 8 + U32(whole, idx1 + 4) == whole.size();
    CCamCapture reader;
    if (reader.Init(path.c_str())) {
        facts.readWidth = reader.GetFrameWidth();
        facts.readHeight = reader.GetFrameHeight();
        facts.readFrames = 0;
        while (reader.GetFrameAsIplImage()) ++facts.readFrames;
        reader.Release();
    }
    return facts;
}

// Width and height of a BMP file, or -1.
inline void BmpSize(const std::string& path, int* width, int* height) {
    std::string head = ReadBytes(path, 54);
    *width = *height = -1;
    if (head.size() < 26 || head.compare(0, 2, "BM") != 0) return;
    *width = (int)U32(head, 18);
    *height = (int)U32(head, 22);
    if (*height < 0) *height = -*height;
}

// ---- Runs as a user starts them -----------------------------------------------------

// Captions of the open dialog and of the program's message boxes (the
// progress dialog is a dialog box too, so waits name what they wait for).
const char kOpenCaption[] = "Open";
const char kMessageCaption[] = "Zarn";

struct RunSettings {
    bool x4 = false;
    bool speedFirst = false;
    bool saveOutput = true;
    std::string output;  // empty: keep the path the view preset
};

// File > Open through the menu command, the open dialog answered with the
// video's path; the settings dialog is returned, or nullptr.
inline HWND OpenVideo(const std::string& video) {
    winui::Command(ID_FILE_OPEN);
    if (!winui::AnswerFileDialog(video, kOpenCaption)) return nullptr;
    return winui::WaitDialog("Setting");
}

// Sets the settings dialog's controls as a user would and confirms it.
inline void ConfirmSettings(HWND setting, const RunSettings& s) {
    winui::SetCheck(setting, IDC_RADIO_X2, !s.x4);
    winui::SetCheck(setting, IDC_RADIO_X4, s.x4);
    winui::SetCheck(setting, IDC_CHECK_SPEED_FIRST, s.speedFirst);
    winui::SetCheck(setting, IDC_CHECK_OUTPUT_FILE, s.saveOutput);
    if (!s.output.empty()) winui::SetItemText(setting, IDC_EDIT_OUTPUT_FILE, s.output);
    winui::PressButton(setting, IDOK);
    winui::WaitGone(setting);
}

// Opens the video, confirms the settings; true when the settings dialog
// came up.
inline bool StartRun(const std::string& video, const RunSettings& s) {
    HWND setting = OpenVideo(video);
    if (!setting) return false;
    ConfirmSettings(setting, s);
    return true;
}

// The message of an AVI file that cannot be made at its path: it names the
// path and tells that the frames go to images instead.
inline bool TellsImagesInstead(const std::string& text, const std::string& output) {
    return text.find("\"" + output + "\" cannot be made") != std::string::npos &&
           text.find("saved as images instead") != std::string::npos;
}

// ---- Pixels ---------------------------------------------------------------------------

// The largest difference of one channel between the view's pixels at
// (x0, y0) and the image's pixels.
inline int MaxPixelDifference(const winui::Pixels& shot, int x0, int y0, IplImage* image) {
    FrameImageInfo info;
    if (!GetFrameImageInfo(image, &info)) return 1000;
    int worst = 0;
    for (int y = 0; y < info.height; ++y) {
        const unsigned char* row = info.imageData + (size_t)y * info.widthStep;
        for (int x = 0; x < info.width; ++x) {
            COLORREF c = shot.at(x0 + x, y0 + y);
            if (c == 0xFFFFFFFF) return 1000;
            int d[3] = {std::abs((int)GetBValue(c) - row[3 * x]), std::abs((int)GetGValue(c) - row[3 * x + 1]),
                        std::abs((int)GetRValue(c) - row[3 * x + 2])};
            for (int k = 0; k < 3; ++k)
                if (d[k] > worst) worst = d[k];
        }
    }
    return worst;
}

}  // namespace viewtest
