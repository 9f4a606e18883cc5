#pragma once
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
#include <windows.h>

#include <cstddef>

class CCmdTarget;

namespace fw {

// Calls one member handler of the object with the message's parameters and gives back its result.
using MessageHandler = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

// code and id narrow a WM_COMMAND row to one notification from one control; other rows take the
// message whatever its parameters.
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
MessageHandler FindHandler(const MessageMap* map, UINT message, WPARAM wParam);

namespace detail {

template <typename Member> struct MemberClass;
template <typename Class, typename Result, typename... Args> struct MemberClass<Result (Class::*)(Args...)> {
    using Type = Class;
};

// The handler shapes the framework's messages use.
template <typename Class> LRESULT Call(Class& target, void (Class::*handler)(), WPARAM, LPARAM)
{
    (target.*handler)();
    return 0;
}

template <typename Class>
LRESULT Call(Class& target, void (Class::*handler)(UINT, LPARAM), WPARAM wParam, LPARAM lParam)
{
    (target.*handler)(static_cast<UINT>(wParam), lParam);
    return 0;
}

// Handlers that answer with a handle (an icon, a brush).
template <typename Class, typename Handle>
LRESULT Call(Class& target, Handle* (Class::*handler)(), WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>((target.*handler)());
}

template <auto Handler> LRESULT Invoke(CCmdTarget& target, WPARAM wParam, LPARAM lParam)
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

} // namespace fw
