// The document of Zarn. It holds no data: the view owns everything a run
// uses, so the document neither stores nor loads anything.
#pragma once

#include "classlib.h"

class CQelDoc : public CDocument {
protected:
    CQelDoc();
    DECLARE_DYNCREATE(CQelDoc)

public:
    ~CQelDoc() override;
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;

protected:
    // File > Save (Ctrl+S) would write this empty document over the file it
    // was opened from, which is a video; the command does nothing instead.
    afx_msg void OnFileSave();

    DECLARE_MESSAGE_MAP()
};
