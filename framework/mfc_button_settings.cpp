/*
 * Reads button settings out of tagged text by plain substring search, without a general parser.
 */
#include "framework/mfc_button_settings.h"

#include <string>

namespace fw {

std::optional<std::string_view> FindTaggedValue(std::string_view text, std::string_view name)
{
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    // For "<MFCButton_Style>4</MFCButton_Style>" the value starts at 17 and ends at 18. The result
    // is a view into text, so it lives no longer than text does.
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t valueStart = start + open.size();
    const std::size_t end = text.find(close, valueStart);
    if (end == std::string_view::npos)
        return std::nullopt;
    return text.substr(valueStart, end - valueStart);
}

MfcButtonSettings ParseMfcButtonSettings(std::string_view text)
{
    MfcButtonSettings settings;
    if (const auto style = FindTaggedValue(text, "MFCButton_Style"))
        settings.threeD = *style == "4";
    // The match is exact: "true" or a padded "TRUE" turns autosize off.
    if (const auto autosize = FindTaggedValue(text, "MFCButton_Autosize"))
        settings.autosize = *autosize == "TRUE";
    return settings;
}

} // namespace fw
