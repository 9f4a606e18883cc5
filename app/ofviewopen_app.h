#pragma once
// COFViewOpenApp: the launcher's application object. Its initialisation runs the whole launch and
// returns FALSE, so the process ends as soon as the launch is over.
#include "framework/compatibility.h"

class COFViewOpenApp : public CWinAppEx {
public:
    COFViewOpenApp();

    BOOL InitInstance() override;
};
