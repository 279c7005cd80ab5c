#include "app/shell/QelDoc.h"

IMPLEMENT_DYNCREATE(CQelDoc, CDocument)

BEGIN_MESSAGE_MAP(CQelDoc, CDocument)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
END_MESSAGE_MAP()

CQelDoc::CQelDoc() {}

CQelDoc::~CQelDoc() {}

BOOL CQelDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void CQelDoc::Serialize(CArchive& /*ar*/) {
    // Nothing to store and nothing to load.
}

void CQelDoc::OnFileSave() {}
