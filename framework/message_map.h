#pragma once
// Message maps, and CCmdTarget, the object that receives window messages through its class's map.
#include <windows.h>

#include <cstddef>
#include <optional>

// Message maps: a static table per class of (message, notification code, control id, member handler).
// A class's map links to its base class's map, which is searched after it. A class writes its table
// inside its GetMessageMap override:
//
//     static const fw::MessageMapEntry entries[] = {
//         fw::OnMessage<&CMyDlg::OnPaint>(WM_PAINT),
//         fw::OnCommand<&CMyDlg::OnBnClickedStop>(BN_CLICKED, IDC_STOP),
//     };
//     static const fw::MessageMap map(CDialogEx::GetMessageMap(), entries);
//     return &map;
class CCmdTarget;

namespace fw {

// Calls one member handler of the object with the message's parameters and gives back its answer; none
// for a handler that returns nothing, whose message then answers what its default handling gave, if run.
using MessageHandler = std::optional<LRESULT> (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

// code and id narrow a WM_COMMAND or WM_NOTIFY row to one notification from one control; other rows
// take the message whatever its parameters.
struct MessageMapEntry {
    UINT message;
    UINT code;
    UINT id;
    MessageHandler handler;
};

struct MessageMap {
    template <std::size_t N>
    MessageMap(const MessageMap* baseMap, const MessageMapEntry (&rows)[N])
        : base(baseMap)
        , entries(rows)
        , count(N)
    {
    }

    const MessageMap* base;
    const MessageMapEntry* entries;
    std::size_t count;
};

// The handler of the first row, in map and then in its bases, that takes the message; null if none.
MessageHandler FindHandler(const MessageMap* map, UINT message, WPARAM wParam, LPARAM lParam);

namespace detail {

template <typename Member> struct MemberClass;
template <typename Class, typename Result, typename... Args> struct MemberClass<Result (Class::*)(Args...)> {
    using Type = Class;
};

// The handler shapes the framework's messages use.
template <typename Class> std::optional<LRESULT> Call(Class& target, void (Class::*handler)(), WPARAM, LPARAM)
{
    (target.*handler)();
    return std::nullopt;
}

template <typename Class>
std::optional<LRESULT> Call(Class& target, void (Class::*handler)(UINT, LPARAM), WPARAM wParam, LPARAM lParam)
{
    (target.*handler)(static_cast<UINT>(wParam), lParam);
    return std::nullopt;
}

// Handlers that answer with a handle (an icon, a brush).
template <typename Class, typename Handle>
std::optional<LRESULT> Call(Class& target, Handle* (Class::*handler)(), WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>((target.*handler)());
}

// Notification handlers (WM_NOTIFY) answer through *pResult.
template <typename Class>
std::optional<LRESULT> Call(Class& target, void (Class::*handler)(NMHDR*, LRESULT*), WPARAM, LPARAM lParam)
{
    LRESULT result = 0;
    (target.*handler)(reinterpret_cast<NMHDR*>(lParam), &result);
    return result;
}

template <typename Class>
std::optional<LRESULT> Call(
    Class& target, void (Class::*handler)(int, LPDRAWITEMSTRUCT), WPARAM wParam, LPARAM lParam)
{
    (target.*handler)(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

// Control-colour handlers learn which of the messages came from the row.
template <auto Handler, UINT CtlColor>
std::optional<LRESULT> InvokeCtlColor(CCmdTarget& target, WPARAM wParam, LPARAM lParam)
{
    using Class = typename MemberClass<decltype(Handler)>::Type;
    return reinterpret_cast<LRESULT>((static_cast<Class&>(target).*Handler)(
        reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), CtlColor));
}

template <auto Handler> std::optional<LRESULT> Invoke(CCmdTarget& target, WPARAM wParam, LPARAM lParam)
{
    using Class = typename MemberClass<decltype(Handler)>::Type;
    return Call(static_cast<Class&>(target), Handler, wParam, lParam);
}

} // namespace detail

// A row for a window message (WM_PAINT, WM_SYSCOMMAND, ...).
template <auto Handler> MessageMapEntry OnMessage(UINT message)
{
    return { message, 0, 0, &detail::Invoke<Handler> };
}

// A row for one notification (BN_CLICKED, ...) of WM_COMMAND from control id.
template <auto Handler> MessageMapEntry OnCommand(UINT code, UINT id)
{
    return { WM_COMMAND, code, id, &detail::Invoke<Handler> };
}

// A row for one notification (NM_CUSTOMDRAW, ...) of WM_NOTIFY from control id.
template <auto Handler> MessageMapEntry OnNotify(UINT code, UINT id)
{
    return { WM_NOTIFY, code, id, &detail::Invoke<Handler> };
}

// A row for one control-colour message, WM_CTLCOLORMSGBOX + CtlColor (CTLCOLOR_MSGBOX to CTLCOLOR_STATIC);
// the handler's third argument is CtlColor.
template <auto Handler, UINT CtlColor> MessageMapEntry OnCtlColor()
{
    return { WM_CTLCOLORMSGBOX + CtlColor, 0, 0, &detail::InvokeCtlColor<Handler, CtlColor> };
}

} // namespace fw

// The root of the framework's class tree: every object can be destroyed through a base pointer.
class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;
};

// CCmdTarget: an object that receives window messages through its class's message map.
class CCmdTarget : public CObject {
public:
    // The class's message map, chained to its base class's map; null when neither has one.
    virtual const fw::MessageMap* GetMessageMap() const { return nullptr; }
};
