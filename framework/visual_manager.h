#pragma once
// The visual manager decides how the framework's own controls (the "MfcButton" class) are drawn. The
// application chooses one before it creates a window.
#include <string_view>

class CMFCVisualManager {
public:
    // Makes Manager (a class with a static kName) the look of the framework's controls.
    template <typename Manager>
    static void SetDefaultManager()
    {
        s_defaultManager = Manager::kName;
    }

    // The name of the chosen look, empty while none was chosen.
    static std::string_view GetDefaultManager() { return s_defaultManager; }

private:
    static inline std::string_view s_defaultManager;
};

// The look of the system's own controls.
class CMFCVisualManagerWindows {
public:
    static constexpr std::string_view kName = "CMFCVisualManagerWindows";
};
