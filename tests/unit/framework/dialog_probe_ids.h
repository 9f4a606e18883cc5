#pragma once
// Numbers of the probe dialog that the dialog-layer tests build on.
#define IDD_PROBE 200
#define IDC_BASE_BUTTON 100
#define IDC_DERIVED_BUTTON 101
#define IDC_PROBE_PROGRESS 102
#define IDC_FRAMEWORK_BUTTON 103
#define IDC_SIZED_BUTTON 104
#define IDC_MISSING_CONTROL 999
