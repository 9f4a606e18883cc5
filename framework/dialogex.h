#pragma once
// CDialogEx: the dialog base of applications that use the framework's visual manager. It draws like
// CDialog.
#include "framework/dialog.h"

class CDialogEx : public CDialog {
public:
    using CDialog::CDialog;
};
