#pragma once
// The framework's own button (the "MfcButton" class): its settings from the dialog's initialisation
// data, and how it draws itself.
#include <windows.h>

#include <optional>
#include <string_view>

// Settings of the framework's push button ("MfcButton"), read from the text its dialog initialisation
// data gives it: properties written as <Name>value</Name>, one after the other.
//
// "MFCButton_Style" 4 is the three-dimensional look, any other value a flat one; "MFCButton_Autosize"
// TRUE fits the button's width to its text. The button shows neither tooltips nor images and keeps its
// class's arrow cursor, so the properties for those ask for nothing it would do otherwise.
namespace fw {

struct MfcButtonSettings {
    bool threeD = true;
    bool autosize = false;
};

// The value between <name> and the next </name> in text; none when either tag is missing.
std::optional<std::string_view> FindTaggedValue(std::string_view text, std::string_view name);

// The settings text names; properties it leaves out keep their defaults.
MfcButtonSettings ParseMfcButtonSettings(std::string_view text);

} // namespace fw

// How the framework's push button looks in each of its states.
namespace fw {

void DrawMfcButton(const DRAWITEMSTRUCT& item, const MfcButtonSettings& settings);

// The size the button needs to show its text in its font with its frame around it.
SIZE MfcButtonSizeForText(HWND button);

} // namespace fw

// "MfcButton": the framework's push button. It is a button that draws itself: the system's button
// keeps the behaviour (clicks, keyboard, focus, BN_CLICKED) and the framework's dialogs hand it the
// drawing (WM_DRAWITEM reflected back to it). It writes its text in the font given with WM_SETFONT
// and greys when disabled; its settings come with the dialog initialisation message.
namespace fw {

constexpr wchar_t kMfcButtonClass[] = L"MfcButton";

// WM_DRAWITEM as the owner hands it back to the control that is to be drawn. The control answers
// TRUE when it drew itself.
constexpr UINT kReflectedDrawItem = 0x2000 + WM_DRAWITEM;

// Registers the class for the whole process; false if the platform refused.
bool RegisterMfcButtonClass();

} // namespace fw
