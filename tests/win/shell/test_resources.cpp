// The program's resources as the linked module carries them: the string
// table, the keys, the menu, the toolbar strip and button pictures, the icons
// and the version record.
#include <windows.h>

#include <string>
#include <vector>

#include "cl_ids.h"
#include "resource.h"
#include "tests/support/wincheck.h"

// The resources are linked into the test's own executable, so the module handle of the running
// process finds them.
static HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// LoadStringA returns the copied length, or 0 when no string has that id. In that case text is set
// to "" and the result is false. Strings longer than the buffer are truncated.
static bool HasString(UINT id, std::string* text = nullptr) {
    char buf[1024];
    int n = LoadStringA(Module(), id, buf, sizeof(buf));
    if (text) *text = std::string(buf, n > 0 ? n : 0);
    return n > 0;
}

static void CheckStrings() {
    int count = 0;
    // Every 16-bit id is probed, so the count covers the whole string table, not just the ids
    // listed below.
    for (UINT id = 0; id < 65536; ++id) count += HasString(id) ? 1 : 0;
    ZCHECK_EQ(62, count, "the string table has 62 entries");

    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {IDR_MAINFRAME, "Zarn\n\nZarn\n\n\nZarn.Document\nZarn.Document"},
        {AFX_IDS_APP_TITLE, "Zarn"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_FILE_PRINT, "Print the active document\nPrint"},
        {ID_FILE_MRU_FILE1, "Open this document"},
        {ID_FILE_MRU_FILE16, "Open this document"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_INDICATOR_EXT, "EXT"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_INDICATOR_OVR, "OVR"},
        {ID_INDICATOR_REC, "REC"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    };
    for (const Case& c : cases) {
        std::string text;
        // The return value is ignored: a missing string leaves text empty and fails the
        // comparison.
        HasString(c.id, &text);
        ZCHECK_EQ(std::string(c.text), text, "string " + std::to_string(c.id));
    }
    std::string about;
    HasString(ID_APP_ABOUT, &about);
    // The size check keeps the compare offset valid. A 7-character string compares from offset 1.
    ZCHECK(about.size() > 6 && about.compare(about.size() - 6, 6, "\nAbout") == 0,
           "the About prompt ends with the tooltip \"About\"");
    // The program's own commands have no prompt and no tooltip, and the
    // failure box of the start-up shows no text.
    for (UINT id : {100u, 1017u, 32771u, 32774u}) ZCHECK(!HasString(id), "no string " + std::to_string(id));
}

static void CheckAccelerators() {
    HACCEL accel = LoadAcceleratorsA(Module(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ZCHECK(accel != nullptr, "the key table 128 loads");
    if (!accel) return;
    ACCEL keys[32];
    // At most 32 entries are copied, and n is the number actually copied, which is compared with
    // 14 next.
    int n = CopyAcceleratorTableA(accel, keys, 32);
    struct Case {
        BYTE mods;
        WORD key;
        WORD cmd;
    } expected[] = {
        {FCONTROL, 'N', ID_FILE_NEW},     {FCONTROL, 'O', ID_FILE_OPEN},       {FCONTROL, 'S', ID_FILE_SAVE},
        {FCONTROL, 'P', ID_FILE_PRINT},   {FCONTROL, 'Z', ID_EDIT_UNDO},       {FCONTROL, 'X', ID_EDIT_CUT},
        {FCONTROL, 'C', ID_EDIT_COPY},    {FCONTROL, 'V', ID_EDIT_PASTE},      {FALT, VK_BACK, ID_EDIT_UNDO},
        {FSHIFT, VK_DELETE, ID_EDIT_CUT}, {FCONTROL, VK_INSERT, ID_EDIT_COPY}, {FSHIFT, VK_INSERT, ID_EDIT_PASTE},
        {0, VK_F6, ID_NEXT_PANE},         {FSHIFT, VK_F6, ID_PREV_PANE},
    };
    const int count = sizeof(expected) / sizeof(expected[0]);
    ZCHECK_EQ(count, n, "the key table has 14 entries");
    // The loop stops at the shorter of the two tables, so neither array is read past its end.
    for (int i = 0; i < n && i < count; ++i) {
        std::string where = "key entry " + std::to_string(i);
        // The top bit of fVirt is masked off so that only FVIRTKEY and the modifier flags are
        // compared, in table order.
        ZCHECK_EQ((int)(FVIRTKEY | expected[i].mods), (int)(keys[i].fVirt & ~0x80),
                  where + ": virtual key and modifiers");
        ZCHECK_EQ(expected[i].key, keys[i].key, where + ": key");
        ZCHECK_EQ(expected[i].cmd, keys[i].cmd, where + ": command");
    }
    DestroyAcceleratorTable(accel);
}

static void CheckMenu() {
    HMENU menu = LoadMenuA(Module(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ZCHECK(menu != nullptr, "menu 128 loads");
    if (!menu) return;
    // Submenu 0 is File. Position 3 holds the greyed placeholder that MFC replaces with the
    // recent-file list.
    HMENU file = GetSubMenu(menu, 0);
    ZCHECK_EQ(6, GetMenuItemCount(file), "the File menu has six items");
    UINT state = GetMenuState(file, 3, MF_BYPOSITION);
    ZCHECK((state & MF_GRAYED) != 0, "the \"Recent File\" placeholder is greyed");
    ZCHECK_EQ((UINT)ID_FILE_MRU_FILE1, GetMenuItemID(file, 3), "the placeholder carries the first recent-file command");
    DestroyMenu(menu);
}

// The picture of a bitmap resource at its own depth.
struct Picture {
    // bits is the colour depth read from the DIB header.
    int width = 0, height = 0, bits = 0;
    std::vector<COLORREF> px;
    // Pixels are stored row by row. With width 64, (17, 2) is index 2 * 64 + 17 = 145.
    COLORREF at(int x, int y) const { return px[y * width + x]; }
};

static Picture LoadPicture(UINT id) {
    Picture p;
    HBITMAP bmp =
        static_cast<HBITMAP>(LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bmp) return p;
    DIBSECTION ds = {};
    GetObjectA(bmp, sizeof(ds), &ds);
    p.width = ds.dsBm.bmWidth;
    p.height = ds.dsBm.bmHeight;
    p.bits = ds.dsBmih.biBitCount;
    HDC dc = CreateCompatibleDC(nullptr);
    // GetPixel reads from a DC, so the bitmap is selected into a memory DC. It is deselected
    // before DeleteDC and DeleteObject.
    HGDIOBJ old = SelectObject(dc, bmp);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.px.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    return p;
}

// Black pixels of one 16 x 15 cell, row by row.
static int BlackRuns(const Picture& p, int cell, int y) {
    int runs = 0;
    bool inside = false;
    // Cell c covers columns c*16 to c*16+15. A run is counted at each grey-to-black step, so the
    // pattern grey, black, black, grey, black counts 2.
    for (int x = cell * 16; x < cell * 16 + 16; ++x) {
        bool black = p.at(x, y) == RGB(0, 0, 0);
        if (black && !inside) ++runs;
        inside = black;
    }
    return runs;
}

static void CheckPictures() {
    const COLORREF grey = RGB(192, 192, 192);
    Picture strip = LoadPicture(IDR_MAINFRAME);
    ZCHECK(strip.width == 64 && strip.height == 15 && strip.bits == 4, "the toolbar strip is 64 x 15 at 16 colours");
    if (strip.width == 64 && strip.height == 15) {
        // The top-left and bottom-right pixels of each cell must be the light-grey ground.
        for (int cell = 0; cell < 4; ++cell)
            ZCHECK(strip.at(cell * 16, 0) == grey && strip.at(cell * 16 + 15, 14) == grey,
                   "button image " + std::to_string(cell) + " stands on light grey");
        ZCHECK_EQ(1, BlackRuns(strip, 2, 7), "the third image is a solid triangle");
        ZCHECK(BlackRuns(strip, 2, 2) == 1 && BlackRuns(strip, 2, 7) == 1, "the triangle points right");
        int tip = 0, base = 0;
        // Columns 32 to 47 are the third cell. Each comparison adds 1 when the pixel is black.
        for (int x = 32; x < 48; ++x) {
            tip += strip.at(x, 2) == RGB(0, 0, 0);
            base += strip.at(x, 7) == RGB(0, 0, 0);
        }
        ZCHECK(tip < base, "the triangle is wider in the middle than at its top");
        int square = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 48; x < 64; ++x) square += strip.at(x, y) == RGB(0, 0, 0);
        ZCHECK(square >= 64, "the fourth image is a filled black square");
    }
    Picture pause = LoadPicture(IDB_PAUSE);
    Picture play = LoadPicture(IDB_PLAY);
    ZCHECK(pause.width == 16 && pause.height == 15 && pause.bits == 4, "the pause picture is 16 x 15 at 16 colours");
    ZCHECK(play.width == 16 && play.height == 15 && play.bits == 4, "the play picture is 16 x 15 at 16 colours");
    if (pause.width == 16 && play.width == 16) {
        // In the middle row, two separate black runs mean two bars.
        ZCHECK_EQ(2, BlackRuns(pause, 0, 7), "the pause picture shows two bars");
        ZCHECK_EQ(1, BlackRuns(play, 0, 7), "the play picture shows one shape");
        ZCHECK(pause.at(0, 0) == grey && play.at(0, 0) == grey, "both stand on light grey");
    }
}

#pragma pack(push, 2)
// Packing to 2 bytes makes this match the 14-byte entry of a group icon resource, where the last
// field is the icon's resource id.
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// The 6-byte header comes before the entries, and count gives how many follow.
struct GroupHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

static std::vector<std::pair<int, int>> IconImages(UINT id) {
    std::vector<std::pair<int, int>> out;
    HRSRC res = FindResourceA(Module(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14));  // group icon
    if (!res) return out;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(Module(), res)));
    const GroupHeader* h = reinterpret_cast<const GroupHeader*>(data);
    // The entries start right after the header.
    const GroupEntry* e = reinterpret_cast<const GroupEntry*>(data + sizeof(GroupHeader));
    // A stored width of 0 means 256 pixels.
    for (int i = 0; i < h->count; ++i) out.push_back({e[i].width ? e[i].width : 256, e[i].bitCount});
    return out;
}

static void CheckIcons() {
    std::vector<std::pair<int, int>> app = IconImages(IDR_MAINFRAME);
    ZCHECK_EQ(9u, app.size(), "the application icon has nine images");
    // Each of the nine size and depth pairs, 3 sizes by 3 depths, must appear among the images.
    for (int size : {48, 32, 16})
        for (int bits : {4, 8, 24}) {
            bool found = false;
            for (auto& e : app) found |= e.first == size && e.second == bits;
            ZCHECK(found,
                   "the application icon has " + std::to_string(size) + " px at " + std::to_string(bits) + " bits");
        }
    std::vector<std::pair<int, int>> doc = IconImages(IDR_QELTYPE);
    // The size is checked first, so indexing [0] and [1] happens only when both exist.
    ZCHECK(doc.size() == 2 && doc[0].second == 4 && doc[1].second == 4, "the document icon has two 16-colour images");
    ZCHECK(LoadIconA(Module(), MAKEINTRESOURCEA(IDR_MAINFRAME)) != nullptr, "the application icon loads");
}

static void CheckVersion() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof(path));
    DWORD handle = 0;
    // A size of 0 means the file has no version record, and the rest is skipped.
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    ZCHECK(size > 0, "the module has a version record");
    if (!size) return;
    std::vector<char> info(size);
    GetFileVersionInfoA(path, 0, size, info.data());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    // The path "\\" returns the fixed-size VS_FIXEDFILEINFO part of the record.
    if (VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len) && fixed) {
        // Each DWORD packs two 16-bit parts with the high word first, so 0x00010000 reads as 1,
        // then 0.
        ZCHECK_EQ(0x00010000u, (unsigned)fixed->dwFileVersionMS, "file version 1.0.");
        ZCHECK_EQ(0x00000001u, (unsigned)fixed->dwFileVersionLS, "file version .0.1");
        ZCHECK_EQ(0x00010000u, (unsigned)fixed->dwProductVersionMS, "product version 1.0.");
        ZCHECK_EQ(0x00000001u, (unsigned)fixed->dwProductVersionLS, "product version .0.1");
    } else {
        ZCHECK(false, "the version record has its fixed part");
    }
    for (const char* field : {"InternalName", "OriginalFilename"}) {
        char* value = nullptr;
        std::string key = std::string("\\StringFileInfo\\040904b0\\") + field;
        bool ok = VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &len) && value;
        // When the lookup fails, the empty string is compared, so the check reports the failure.
        ZCHECK_EQ(std::string("Zarn.exe"), ok ? std::string(value) : std::string(),
                  std::string(field) + " gives Zarn.exe");
    }
}

int main() {
    // The scenarios run in this order, and zcheck_summary's result becomes the exit code.
    zcheck::Scenario("strings", CheckStrings);
    zcheck::Scenario("accelerators", CheckAccelerators);
    zcheck::Scenario("menu", CheckMenu);
    zcheck::Scenario("pictures", CheckPictures);
    zcheck::Scenario("icons", CheckIcons);
    zcheck::Scenario("version", CheckVersion);
    return zcheck_summary();
}
