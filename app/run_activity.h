#pragma once
// What works in the run's folder at a moment (the extraction's worker, the viewer), lent by whoever
// started it for as long as it works there, so that the session's end can wait for it or end it.
#include <windows.h>

class ActivitySlot {
public:
    // The lent handle; null while nothing is lent.
    HANDLE Get() const { return m_handle; }

private:
    friend class ActivityLease;
    HANDLE m_handle = nullptr;
};

// Lends handle to slot (none: lends nothing) until the lease goes, before the handle is closed.
class ActivityLease {
public:
    ActivityLease(ActivitySlot* slot, HANDLE handle)
        : m_slot(slot)
    {
        if (m_slot)
            m_slot->m_handle = handle;
    }
    ~ActivityLease()
    {
        if (m_slot)
            m_slot->m_handle = nullptr;
    }
    ActivityLease(const ActivityLease&) = delete;
    ActivityLease& operator=(const ActivityLease&) = delete;

private:
    ActivitySlot* m_slot;
};
