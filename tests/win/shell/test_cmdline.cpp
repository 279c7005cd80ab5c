// A video named on the command line opens as the empty document: the title
// takes its name, it heads the recent-file list, no run starts, and File >
// Save (Ctrl+S) leaves the file untouched.
#include "tests/win/shell/shell_helpers.h"

using namespace shelltest;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: %s VIDEO-PATH\n", argv[0]);
        return 2;
    }
    const std::string path = FullPath(argv[1]);
    const std::string name = BaseName(path);
    // Not a real video: the program must not read or write it at all here.
    const std::string content = std::string("RIFF\x24\0\0\0AVI LIST", 16) + "not a playable clip";
    if (!MakeFile(path, content)) {
        std::printf("cannot create %s\n", path.c_str());
        return 2;
    }
    WIN32_FILE_ATTRIBUTE_DATA before = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before);

    return RunWithMainWindow([&](HWND frame) {
        ZCHECK_EQ(name + " - Zarn", winui::Text(frame), "the title names the file from the command line");
        ZCHECK(IsZoomed(frame), "the frame is maximised");

        std::vector<winui::MenuItem> recent = RecentItems();
        ZCHECK_EQ(1u, recent.size(), "the recent-file list holds the opened file");
        if (!recent.empty()) {
            ZCHECK_EQ((UINT)ID_FILE_MRU_FILE1, recent[0].id, "it is the first entry");
            ZCHECK(recent[0].text.find(name) != std::string::npos, "the entry names the file: " + recent[0].text);
            ZCHECK(recent[0].enabled, "the entry can be chosen");
        }
        bool placeholder = false;
        for (const winui::MenuItem& m : winui::MenuItems(0)) placeholder |= m.text == "Recent File";
        ZCHECK(!placeholder, "the list takes the place of the greyed \"Recent File\" item");

        bool idle = winui::WaitFor([] {
            winui::Sync();
            return !winui::ToolbarButton(ID_PAUSE_RESUME).enabled && !winui::ToolbarButton(IDC_STOP).enabled &&
                   winui::ToolbarButton(ID_FILE_OPEN).enabled;
        });
        ZCHECK(idle, "no run starts: pause/resume and stop stay disabled");
        ZCHECK(winui::FindDialog() == nullptr, "opening the file asked nothing");

        // Ctrl+S on a document whose path is the video.
        for (int i = 0; i < 2; ++i) {
            winui::Key('S', true);
            winui::Sync();
            HWND dlg = winui::WaitDialog(nullptr, 500);
            ZCHECK(dlg == nullptr, "Ctrl+S asks nothing");
            if (dlg) {
                winui::PressButton(dlg, IDCANCEL);
                winui::WaitGone(dlg);
            }
        }
        ZCHECK(ReadFileBytes(path) == content, "Ctrl+S leaves the video's bytes as they were");
        WIN32_FILE_ATTRIBUTE_DATA after = {};
        GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &after);
        ZCHECK(CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime) == 0,
               "Ctrl+S does not touch the video file");
        ZCHECK_EQ(name + " - Zarn", winui::Text(frame), "the title stays");

        // Ctrl+N renews the document in the same windows: the title goes back
        // to the untitled one, the list keeps the file.
        HWND view = ViewWindow();
        winui::Key('N', true);
        winui::Sync();
        ZCHECK_EQ(std::string("Untitled - Zarn"), winui::Text(frame), "Ctrl+N gives the untitled document");
        ZCHECK(winui::MainWindow() == frame && ViewWindow() == view, "Ctrl+N keeps the frame and the view");
        recent = RecentItems();
        ZCHECK(recent.size() == 1 && recent[0].text.find(name) != std::string::npos,
               "the recent-file list keeps the file");
        ZCHECK(ReadFileBytes(path) == content, "the video is still as it was");

        ZCHECK(winui::CloseProgram(), "closing the frame ends the program");
        ZCHECK(ReadFileBytes(path) == content, "closing the program leaves the video as it was");
        bool stored = false;
        for (const std::string& s : ProfileStrings()) stored |= EndsWith(s, name);
        ZCHECK(stored, "the recent-file list is kept in the registry profile");
    });
}
