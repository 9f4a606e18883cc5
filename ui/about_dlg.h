#pragma once
// CAboutDlg: the modal About box (the launcher's icon, name and version). It closes on OK.
#include "framework/compatibility.h"

class CAboutDlg : public CDialogEx {
public:
    CAboutDlg();
    ~CAboutDlg() override;

protected:
    const fw::MessageMap* GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
};
