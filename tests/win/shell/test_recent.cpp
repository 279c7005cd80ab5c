// The recent-file list: it holds at most four entries, newest first, and
// choosing an entry opens that file as the empty document in the same frame,
// view and document, moving it to the top; no run starts.
#include "tests/win/shell/shell_helpers.h"

using namespace shelltest;

int main() {
    std::vector<std::string> files;
    for (int i = 1; i <= 5; ++i) {
        std::string path = FullPath("recent_clip" + std::to_string(i) + ".avi");
        MakeFile(path, "clip " + std::to_string(i));
        files.push_back(path);
    }

    return RunWithMainWindow([&](HWND frame) {
        ZCHECK(RecentItems().size() == 1 && !RecentItems()[0].enabled, "a fresh profile has no recent files");

        CWnd* view = nullptr;
        CDocument* doc = nullptr;
        winui::OnUi([&] {
            view = Frame()->GetActiveView();
            doc = Frame()->GetActiveDocument();
        });

        // Open the five files the way the framework opens a named file.
        for (const std::string& f : files) {
            std::string copy = f;
            winui::OnUi([copy] { AfxGetApp()->OpenDocumentFile(copy.c_str()); });
            winui::Sync();
            ZCHECK_EQ(BaseName(f) + " - Zarn", winui::Text(frame), "the title follows the opened file");
        }
        auto names = [] {
            std::vector<std::string> out;
            for (const winui::MenuItem& m : RecentItems()) out.push_back(m.text);
            return out;
        };
        std::vector<std::string> shown = names();
        ZCHECK_EQ(4u, shown.size(), "the list keeps four entries");
        const int expectOrder[] = {5, 4, 3, 2};
        for (size_t i = 0; i < shown.size() && i < 4; ++i)
            ZCHECK(shown[i].find("recent_clip" + std::to_string(expectOrder[i]) + ".avi") != std::string::npos,
                   "entry " + std::to_string(i + 1) + " is the file opened " + std::to_string(i + 1) +
                       ". most recently: " + shown[i]);

        // Choose the third entry from the File menu.
        winui::Command(ID_FILE_MRU_FILE3);
        winui::Sync();
        ZCHECK(winui::FindDialog() == nullptr, "choosing an entry asks nothing");
        ZCHECK_EQ(std::string("recent_clip3.avi - Zarn"), winui::Text(frame), "the chosen file becomes the document");
        shown = names();
        ZCHECK(!shown.empty() && shown[0].find("recent_clip3.avi") != std::string::npos,
               "the chosen entry moves to the top");
        ZCHECK_EQ(4u, shown.size(), "the list still holds four entries");
        CWnd* viewAfter = nullptr;
        CDocument* docAfter = nullptr;
        winui::OnUi([&] {
            viewAfter = Frame()->GetActiveView();
            docAfter = Frame()->GetActiveDocument();
        });
        ZCHECK(viewAfter == view && docAfter == doc && winui::MainWindow() == frame,
               "the frame, the view and the document are reused");
        ZCHECK(winui::WaitFor([] {
                   winui::Sync();
                   return !winui::ToolbarButton(ID_PAUSE_RESUME).enabled && !winui::ToolbarButton(IDC_STOP).enabled;
               }),
               "no run starts");
        for (int i = 0; i < 5; ++i)
            ZCHECK_EQ("clip " + std::to_string(i + 1), ReadFileBytes(files[i]), "the files are not written");

        // File > Exit ends the program and the list is kept for the next start.
        winui::Command(ID_APP_EXIT);
        ZCHECK(winui::WaitFor([] { return winui::ProgramEnded(); }, 20000), "File > Exit ends the program");
        std::vector<std::string> stored = ProfileStrings();
        int kept = 0;
        for (int i : {3, 5, 4, 2})
            for (const std::string& v : stored) kept += EndsWith(v, "recent_clip" + std::to_string(i) + ".avi") ? 1 : 0;
        ZCHECK_EQ(4, kept, "the four entries are stored in the profile");
    });
}
