#pragma once
// Settings of the framework's push button ("MfcButton"), read from the text its dialog initialisation
// data gives it: properties written as <Name>value</Name>, one after the other.
//
// "MFCButton_Style" 4 is the three-dimensional look, any other value a flat one; "MFCButton_Autosize"
// TRUE fits the button's width to its text. The button shows neither tooltips nor images and keeps its
// class's arrow cursor, so the properties for those ask for nothing it would do otherwise.
#include <optional>
#include <string_view>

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
