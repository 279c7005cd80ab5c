// A control bar that hosts a modeless dialog (its panel) and keeps the panel
// filling its client area. It docks to any side of a frame window or floats
// in the library's floating frame, computes its own docked and floating
// sizes, keeps a resize edge on the side that faces the frame's client area,
// and answers hit-testing for three caption regions (hide, toggle docking,
// drag).
#pragma once

#include "classlib.h"

class CDockingDialogBar : public CControlBar {
public:
    CDockingDialogBar();
    ~CDockingDialogBar() override;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // Creates the bar window (child id 0) as a child of pParentWnd and the
    // panel from dialog template nID as a child of the bar. FALSE when the
    // bar window cannot be created.
    virtual BOOL Create(CWnd* pParentWnd, CDialog* pPanel, const CString& title, UINT nID, DWORD dwStyle);

    CSize m_sizeMinimum;    // lower bound of a dragged thickness and of floating lengths
    int m_nHorzThickness;   // height when docked at the top or bottom
    int m_nVertThickness;   // width when docked at the left or right
    CSize m_sizeFloating;   // size while floating
    CRect m_rectEdge;       // resize edge strip, window coordinates
    CRect m_rectDrag;       // drag rectangle of an edge drag, window coordinates
    UINT m_nDockSide;       // child id of the dock bar at the last position change
    CPoint m_ptDragStart;   // centre of the edge when the drag began
    BOOL m_bDragging;       // an edge drag is in progress
    BOOL m_bInFrameChange;  // inside the bar's own frame-change request
    int m_nEdgeWidth;       // width of the resize edge
    CRect m_rectToggle;     // caption region that toggles docking
    CRect m_rectHide;       // caption region that hides the bar
    CRect m_rectCaption;    // caption region that drags the bar
    int m_nLeadGap;         // reserve at the leading end
    int m_nSideGap;         // reserve on the outer side and at the trailing end
    CDialog* m_pPanel;      // the hosted panel, not owned
    CBrush m_brushFace;     // background brush of the bar's window class
    int m_nFloatTopGap;     // subtracted from the floating frame's drag top in a top-corner resize
    int m_cxMinTrack;       // smallest floating width in a corner resize
    int m_cyMinTrack;       // smallest floating height in a corner resize
    int m_cySmallCaption;   // height of the floating frame's small caption

protected:
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnNcPaint();
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void XorDragRect(const CRect& rect);
    void BeginEdgeDrag();
    void EndEdgeDrag(BOOL bApply);
    void DrawDecorations();
    BOOL IsHorzSide() const;
};
