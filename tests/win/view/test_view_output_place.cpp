// Where a run's output goes is judged at the settings' OK, before the engine
// is set up: a place that cannot take the AVI file is told within a second
// with where the images go, and the user may choose again; an existing AVI
// file or image series is replaced only on Yes, a read-only one never; a
// disk that fills up says how many frames were kept; a video name whose
// characters the program cannot carry is told as such; a file chosen with
// "..." is written even when the output was off in the run before.
#include "tests/win/view/view_helpers.h"

#include <atomic>
#include <initializer_list>

#include "app/video/DiskRoom.h"

using namespace viewtest;

namespace {

// ---- A disk played through the writer's free-space query ---------------------

// Host paths with this in them are on the played disk.
const char kPlayedDisk[] = "played_disk";
// Queries that still find the disk roomy; then it holds only g_tightBytes.
std::atomic<int> g_roomyQueries{0};
std::atomic<long long> g_tightBytes{0};

long long PlayedQuery(const char* hostPath) {
    if (!hostPath || !std::strstr(hostPath, kPlayedDisk)) return FreeBytesAt(hostPath);
    if (g_roomyQueries.fetch_sub(1) > 0) return 1LL << 40;
    return g_tightBytes.load();
}

struct PlayedDisk {
    PlayedDisk(int roomyQueries, long long tightBytes) {
        g_roomyQueries = roomyQueries;
        g_tightBytes = tightBytes;
        SetFreeSpaceQuery(PlayedQuery);
    }
    ~PlayedDisk() { SetFreeSpaceQuery(nullptr); }
};

// ---- The settings' OK and the message it brings ------------------------------------

struct Judged {
    std::string text;
    HWND box = nullptr;
    DWORD ms = 0;              // from the press of OK to the message box
    bool beforeSetUp = false;  // no worker, no run and no progress while it is up
};

// Puts the output path into the settings dialog, presses OK and waits for
// the message box (left open).
Judged PressOkForMessage(HWND setting, const std::string& output, CWinThread* before) {
    Judged j;
    winui::SetCheck(setting, IDC_CHECK_OUTPUT_FILE, true);
    winui::SetItemText(setting, IDC_EDIT_OUTPUT_FILE, output);
    const DWORD start = GetTickCount();
    winui::PressButton(setting, IDOK);
    j.box = winui::WaitDialog(kMessageCaption, 30000);
    j.ms = GetTickCount() - start;
    if (!j.box) return j;
    j.text = winui::StaticTexts(j.box);
    j.beforeSetUp = LastWorker() == before && !Running() && !ProgressShown();
    return j;
}

bool Says(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The button of a message box drawn as its default (the one Enter takes).
int DefaultButton(HWND box) {
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
        HWND button = GetDlgItem(box, id);
        if (button && (GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return id;
    }
    return 0;
}

void Answer(HWND box, int button) {
    winui::PressButton(box, button);
    winui::WaitGone(box, 5000);
}

// The settings dialog is back after the message, holding the path; it is
// then closed without OK.
void BackToSettings(const std::string& output, const std::string& what) {
    HWND again = winui::WaitDialog("Setting");
    ZCHECK(again != nullptr, what + ": the settings dialog shows again");
    if (!again) return;
    ZCHECK_EQ(output, winui::ItemText(again, IDC_EDIT_OUTPUT_FILE), what + ": with the path chosen");
    winui::PressButton(again, IDCANCEL);
    winui::WaitGone(again);
}

// A fresh folder holding a 5-frame 64 x 48 video "clip.avi".
std::string ClipFolder(const std::string& base, const std::string& name) {
    const std::string folder = base + name + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    ZCHECK(MakeVideo(folder + "clip.avi", 64, 48, 5), "a 64 x 48 video is made in " + name);
    return folder;
}

// ---- Places that cannot take the AVI file -----------------------------------------

struct PlaceCase {
    const char* what;
    const char* output;  // below the case's folder
    const char* reason;  // the message says this of the place
    bool saveImages;     // OK: the images are saved; else Cancel: choose again
};

const PlaceCase kPlaces[] = {
    {"a folder that does not exist", "gone\\out.avi", "does not exist", true},
    {"a name ending in .xyz", "out.xyz", "only files whose name ends in \".avi\"", false},
    {"a bare \"out.\"", "out.", "only files whose name ends in \".avi\"", false},
    {"a file where the folder should be", "afile\\out.avi", "is a file, not a folder", false},
    // The first 128 x 96 frame with the file's header wants about 36 KB.
    {"a disk with 16 KB free", "played_disk\\out.avi", "only 16 KB are free", false},
};

void PlaceCannotTakeAvi(const std::string& base, const PlaceCase& c, int index) {
    const std::string what = c.what;
    const std::string folder = ClipFolder(base, "place" + std::to_string(index));
    WriteBytes(folder + "afile", "a file");
    CreateDirectoryA((folder + "played_disk").c_str(), nullptr);
    PlayedDisk disk(0, 16 * 1024);
    const std::string output = folder + c.output;

    CWinThread* before = LastWorker();
    HWND setting = OpenVideo(folder + "clip.avi");
    ZCHECK(setting != nullptr, what + ": File > Open shows the settings");
    if (!setting) return;
    Judged j = PressOkForMessage(setting, output, before);
    ZCHECK(j.box != nullptr, what + ": a message comes at OK");
    if (!j.box) return;
    ZCHECK(j.beforeSetUp, what + ": before any set-up (no worker, no progress)");
    ZCHECK(j.ms < 1000, what + ": within a second of OK (" + std::to_string(j.ms) + " ms)");
    std::printf("%s: the message came %u ms after OK\n", c.what, (unsigned)j.ms);
    ZCHECK(Says(j.text, "\"" + output + "\" cannot be made") && Says(j.text, c.reason),
           what + ": the message says what is wrong with the place (" + j.text + ")");
    ZCHECK(Says(j.text, "saved as images instead") && Says(j.text, folder.substr(0, folder.size() - 1)) &&
               Says(j.text, "clip_output00000.bmp"),
           what + ": and where the images go instead (" + j.text + ")");
    ZCHECK(!Says(j.text, "MPEG4"), what + ": and does not blame the codec");
    Answer(j.box, c.saveImages ? IDOK : IDCANCEL);

    if (c.saveImages) {
        ZCHECK(WaitRunEnd(), what + ": the run with images ends by itself");
        ZCHECK_EQ(5, FramesDone(), what + ": every frame is done");
        int w = 0, h = 0;
        BmpSize(folder + "clip_output00004.bmp", &w, &h);
        ZCHECK(w == 128 && h == 96, what + ": the images are in the video's folder");
    } else {
        BackToSettings(output, what);
        WaitAtRest();
        ZCHECK(LastWorker() == before && !Running(), what + ": no run starts");
        ZCHECK(!FileExists(folder + "clip_output00000.bmp"), what + ": no image is written");
    }
    ZCHECK(!FileExists(output), what + ": nothing is made at the output path");
}

// ---- Outputs that exist ------------------------------------------------------------

struct ExistingCase {
    const char* what;
    bool images;    // the image series exists (the AVI file cannot be made); else the AVI file
    bool readOnly;  // marked read-only: told, never replaced
    int answer;     // to the question: IDYES or IDNO
};

const ExistingCase kExisting[] = {
    {"an AVI file, No", false, false, IDNO},      {"an AVI file, Yes", false, false, IDYES},
    {"a read-only AVI file", false, true, 0},     {"an image series, No", true, false, IDNO},
    {"an image series, Yes", true, false, IDYES}, {"an image series with a read-only image", true, true, 0},
};

void OutputExists(const std::string& base, const ExistingCase& c, int index) {
    const std::string what = c.what;
    const std::string folder = ClipFolder(base, "exists" + std::to_string(index));
    const std::string old = c.images ? folder + "clip_output00002.bmp" : folder + "out.avi";
    const std::string output = c.images ? folder + "gone\\out.avi" : folder + "out.avi";
    const std::string oldBytes = "what an earlier run left";
    ZCHECK(WriteBytes(old, oldBytes), what + ": the earlier output is there");
    if (c.readOnly) SetFileAttributesA(old.c_str(), FILE_ATTRIBUTE_READONLY);

    CWinThread* before = LastWorker();
    HWND setting = OpenVideo(folder + "clip.avi");
    ZCHECK(setting != nullptr, what + ": File > Open shows the settings");
    if (!setting) return;
    Judged j = PressOkForMessage(setting, output, before);
    if (c.images) {
        // First the place: the images instead; then the question.
        ZCHECK(Says(j.text, "saved as images instead"), what + ": the images instead (" + j.text + ")");
        if (j.box) Answer(j.box, IDOK);
        j.box = winui::WaitDialog(kMessageCaption, 5000);
        j.text = j.box ? winui::StaticTexts(j.box) : std::string();
        j.beforeSetUp = LastWorker() == before && !Running() && !ProgressShown();
    } else {
        ZCHECK(j.ms < 1000, what + ": the message comes within a second of OK (" + std::to_string(j.ms) + " ms)");
    }
    ZCHECK(j.box != nullptr && j.beforeSetUp, what + ": the user is told before any set-up");
    if (!j.box) return;
    const std::string named = c.images ? "clip_output00000.bmp" : "\"" + output + "\"";
    if (c.readOnly) {
        const std::string readOnlyName = c.images ? old : output;
        ZCHECK(Says(j.text, readOnlyName) && Says(j.text, "read-only") && Says(j.text, "not replaced"),
               what + ": the message says it is read-only and is not replaced (" + j.text + ")");
        Answer(j.box, IDOK);
    } else {
        ZCHECK(Says(j.text, named) && Says(j.text, "Replace"), what + ": the user is asked (" + j.text + ")");
        ZCHECK_EQ(IDNO, DefaultButton(j.box), what + ": No is the default");
        Answer(j.box, c.answer);
    }

    if (c.answer == IDYES) {
        ZCHECK(WaitRunEnd(), what + ": the run goes to its end");
        if (c.images) {
            int w = 0, h = 0;
            BmpSize(old, &w, &h);
            ZCHECK(w == 128 && h == 96, what + ": the image is replaced");
        } else {
            ZCHECK_EQ(5, ReadAvi(output).readFrames, what + ": the AVI file is replaced");
        }
    } else {
        BackToSettings(output, what);
        WaitAtRest();
        ZCHECK(LastWorker() == before && !Running(), what + ": no run starts");
        ZCHECK(ReadBytes(old) == oldBytes, what + ": the earlier output is as it was");
        ZCHECK(!FileExists(folder + "clip_output00000.bmp"), what + ": no image is written");
    }
    SetFileAttributesA(old.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// ---- A disk that fills up during the run ------------------------------------------

struct FullCase {
    const char* what;
    int roomyQueries;  // the settings' OK asks once, then the writer once a frame
    const char* says;
    int kept;  // frames in the file; 0: no file is left
};

const FullCase kFull[] = {
    {"full at frame 1", 1, "frame 1 could not be written", 0},
    {"full at frame 3", 3, "frame 3 could not be written", 2},
};

void DiskFills(const std::string& base, const FullCase& c, int index) {
    const std::string what = c.what;
    const std::string folder = ClipFolder(base, "full" + std::to_string(index));
    CreateDirectoryA((folder + "played_disk").c_str(), nullptr);
    const std::string output = folder + "played_disk\\out.avi";
    PlayedDisk disk(c.roomyQueries, 0);
    RunSettings s;
    s.output = output;
    ZCHECK(StartRun(folder + "clip.avi", s), what + ": File > Open of the video");
    const std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption, 120000);
    ZCHECK(Says(text, c.says) && Says(text, "disk is full"), what + ": the message says where (" + text + ")");
    if (c.kept == 0)
        ZCHECK(Says(text, "No frame was written, and the file was removed."),
               what + ": and that no frame was kept (" + text + ")");
    else
        ZCHECK(Says(text, "The " + std::to_string(c.kept) + " frames written before it were kept."),
               what + ": and how many frames were kept (" + text + ")");
    ZCHECK(WaitRunEnd(), what + ": the run has ended");
    if (c.kept == 0) {
        ZCHECK(!FileExists(output), what + ": the empty file is removed");
    } else {
        AviFacts avi = ReadAvi(output);
        ZCHECK(avi.Finished() && avi.readFrames == c.kept, what + ": the file plays its frames");
    }
}

// ---- Names -------------------------------------------------------------------------

// A path as UTF-16, with its terminating zero, then the characters given.
// (Kept in a vector: WCHAR is 2 bytes here, and the run-time library's wide
// strings take 4.)
std::vector<WCHAR> Wide(const std::string& s, std::initializer_list<WCHAR> more = {}) {
    std::vector<WCHAR> w(s.size() + 1, 0);
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), (int)w.size());
    w.resize(n > 0 ? n - 1 : 0);
    w.insert(w.end(), more);
    w.push_back(0);
    return w;
}

// A name of characters outside the code page is told as the cause, for the
// video and for the output chosen with "..."; a name of é opens.
void NameOutsideCodePage(const std::string& base) {
    const std::string folder = ClipFolder(base, "names");
    // 视频测试.avi
    const std::vector<WCHAR> chinese = Wide(folder, {0x89c6, 0x9891, 0x6d4b, 0x8bd5, '.', 'a', 'v', 'i'});
    ZCHECK(CopyFileW(Wide(folder + "clip.avi").data(), chinese.data(), FALSE), "a video named in Chinese characters");

    CWinThread* before = LastWorker();
    winui::Command(ID_FILE_OPEN);
    HWND open = winui::WaitDialog(kOpenCaption);
    HWND box = open ? winui::FileNameBox(open) : nullptr;
    ZCHECK(box != nullptr, "the open dialog shows");
    if (!box) return;
    SendMessageW(box, WM_SETTEXT, 0, (LPARAM)chinese.data());
    winui::PressButton(open, IDOK);
    const std::string text = winui::AnswerMessageBox(IDOK, kMessageCaption);
    ZCHECK(Says(text, "holds characters that this program cannot take") && !Says(text, "Fail to load"),
           "the name is told as the cause, not the file (" + text + ")");
    WaitAtRest();
    ZCHECK(winui::FindDialog("Setting") == nullptr && LastWorker() == before, "no settings and no run follow");

    const std::string accented = folder + "vid\xe9o.avi";
    ZCHECK(CopyFileA((folder + "clip.avi").c_str(), accented.c_str(), FALSE), "a video named vidéo.avi");
    HWND setting = OpenVideo(accented);
    ZCHECK(setting != nullptr, "a name of é opens");
    if (!setting) return;
    const std::string preset = winui::ItemText(setting, IDC_EDIT_OUTPUT_FILE);
    winui::Click(setting, IDC_BUTTON_BROWSE);
    HWND save = winui::WaitOwnedDialog(setting);
    HWND saveBox = save ? winui::FileNameBox(save) : nullptr;
    ZCHECK(saveBox != nullptr, "\"...\" shows the save dialog");
    if (saveBox) {
        SendMessageW(saveBox, WM_SETTEXT, 0, (LPARAM)chinese.data());
        winui::PressButton(save, IDOK);
        winui::WaitGone(save);
        HWND message = winui::WaitOwnedDialog(setting);
        const std::string said = message ? winui::StaticTexts(message) : std::string();
        ZCHECK(Says(said, "The output file's name") && Says(said, "holds characters that this program cannot take"),
               "an output name of such characters is told as such (" + said + ")");
        if (message) Answer(message, IDOK);
        ZCHECK_EQ(preset, winui::ItemText(setting, IDC_EDIT_OUTPUT_FILE), "and the output path stays as it was");
    }
    winui::PressButton(setting, IDCANCEL);
    winui::WaitGone(setting);
}

// Output off in one run; "..." in the next ticks it, and that run writes.
void BrowseTicksOutput(const std::string& base) {
    const std::string folder = ClipFolder(base, "browse");
    RunSettings off;
    off.saveOutput = false;
    ZCHECK(StartRun(folder + "clip.avi", off), "a run without output");
    ZCHECK(WaitRunEnd(), "ends");

    // The save dialog takes only a file that exists.
    const std::string chosen = folder + "chosen.avi";
    WriteBytes(chosen, "old");
    HWND setting = OpenVideo(folder + "clip.avi");
    ZCHECK(setting != nullptr, "the next File > Open shows the settings");
    if (!setting) return;
    ZCHECK(!winui::IsChecked(setting, IDC_CHECK_OUTPUT_FILE), "with the output off, as confirmed last");
    winui::Click(setting, IDC_BUTTON_BROWSE);
    HWND save = winui::WaitOwnedDialog(setting);
    ZCHECK(save != nullptr && winui::FillFileDialog(save, chosen), "a file is chosen with \"...\"");
    ZCHECK(winui::WaitFor([&] { return winui::IsChecked(setting, IDC_CHECK_OUTPUT_FILE); }, 3000),
           "choosing it ticks \"Output file\"");
    winui::PressButton(setting, IDOK);
    const std::string text = winui::AnswerMessageBox(IDYES, kMessageCaption);
    ZCHECK(Says(text, "already exists"), "the file there is replaced only on Yes (" + text + ")");
    ZCHECK(WaitRunEnd(), "the run ends");
    ZCHECK_EQ(5, ReadAvi(chosen).readFrames, "and writes the chosen file");
}

}  // namespace

int main() {
    return RunChecked(winui::AtMainWindow([](HWND) {
                          const std::string base = TempFolder("output_place");
                          int index = 0;
                          for (const PlaceCase& c : kPlaces) {
                              ++index;
                              Scenario(std::string("the place: ") + c.what,
                                       [&] { PlaceCannotTakeAvi(base, c, index); });
                          }
                          for (const ExistingCase& c : kExisting) {
                              ++index;
                              Scenario(std::string("existing: ") + c.what, [&] { OutputExists(base, c, index); });
                          }
                          for (const FullCase& c : kFull) {
                              ++index;
                              Scenario(std::string("disk ") + c.what, [&] { DiskFills(base, c, index); });
                          }
                          Scenario("a name outside the code page", [&] { NameOutsideCodePage(base); });
                          Scenario("\"...\" ticks the output file", [&] { BrowseTicksOutput(base); });
                      }),
                      LongRun());
}
