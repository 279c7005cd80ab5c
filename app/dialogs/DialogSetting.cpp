#include "app/dialogs/DialogSetting.h"

IMPLEMENT_DYNAMIC(CDialogSetting, CDialog)

CDialogSetting::CDialogSetting(CWnd* pParent)
    : CDialog(CDialogSetting::IDD, pParent),
      m_nMagnification(0),
      m_strOutputFile(""),
      m_nSharpness(50),
      m_bSpeedFirst(FALSE),
      m_bSaveOutput(TRUE) {}

CDialogSetting::~CDialogSetting() {}

void CDialogSetting::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_RADIO_X2, m_nMagnification);
    DDX_Text(pDX, IDC_EDIT_OUTPUT_FILE, m_strOutputFile);
    DDX_Slider(pDX, IDC_SLIDER_SHARPNESS, m_nSharpness);
    DDV_MinMaxInt(pDX, m_nSharpness, 0, 100);
    DDX_Check(pDX, IDC_CHECK_SPEED_FIRST, m_bSpeedFirst);
    DDX_Check(pDX, IDC_CHECK_OUTPUT_FILE, m_bSaveOutput);
}

BEGIN_MESSAGE_MAP(CDialogSetting, CDialog)
ON_BN_CLICKED(IDC_BUTTON_BROWSE, OnBrowseOutputFile)
END_MESSAGE_MAP()

namespace {
const int kMaxOutputPath = MAX_PATH - 1;
const int kMaxOutputName = 255;
}  // namespace

BOOL CDialogSetting::IsUsableOutputPath(const CString& path) {
    if (path.GetLength() > kMaxOutputPath) return FALSE;
    int nName = 0;
    for (int i = 0; i < path.GetLength(); ++i) {
        char c = path[i];
        nName = (c == '\\' || c == '/') ? 0 : nName + 1;
        if (nName > kMaxOutputName) return FALSE;
    }
    return TRUE;
}

// "...": the controls are saved into the members first, so that a file
// chosen here comes back with the rest of the dialog as the user left it,
// and "Output file:" ticked: a file chosen is a file to write. A path the
// run could not write is refused with a message and the path stays as it
// was.
void CDialogSetting::OnBrowseOutputFile() {
    UpdateData(TRUE);

    CFileDialog dlg(FALSE, "avi", nullptr, OFN_FILEMUSTEXIST, "AVI files(*.avi)|*.avi|", this);
    if (dlg.DoModal() != IDOK) return;

    CString strPath = dlg.GetPathName();
    if (!IsUsableOutputPath(strPath)) {
        CString strMessage;
        strMessage.Format(
            "The output path is too long: a path can have at most %d characters, and each folder "
            "or file name in it at most %d. Choose another output file.",
            kMaxOutputPath, kMaxOutputName);
        AfxMessageBox(strMessage, MB_OK);
        return;
    }
    // The dialog hands names over in the Windows code page: a character
    // outside it comes as '?', which no file name holds.
    if (strPath.Find('?', strPath.Left(4) == "\\\\?\\" ? 4 : 0) >= 0) {
        CString strMessage;
        strMessage.Format(
            "The output file's name \"%s\" holds characters that this program cannot take in a file name "
            "(each '?' stands for one): only those of the Windows code page 1252 are taken. Choose another "
            "name.",
            (LPCSTR)strPath);
        AfxMessageBox(strMessage, MB_OK);
        return;
    }
    m_strOutputFile = strPath;
    m_bSaveOutput = TRUE;
    UpdateData(FALSE);
}
