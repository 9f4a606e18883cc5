// The one application object; the framework's entry point finds it and runs it.
#include "app/ofviewopen_app.h"

COFViewOpenApp theApp;
