#pragma once
// What works in the run's folder at a moment (the viewer's family), lent by whoever started it for as long
// as it works there, so that the session's end can wait for it or end it.

template <typename Activity> class ActivitySlot {
public:
    // The lent activity; null while nothing is lent.
    const Activity* Get() const { return m_activity; }

private:
    template <typename> friend class ActivityLease;
    const Activity* m_activity = nullptr;
};

// Lends activity to slot (none: lends nothing) until the lease goes, before the activity does.
template <typename Activity> class ActivityLease {
public:
    ActivityLease(ActivitySlot<Activity>* slot, const Activity& activity)
        : m_slot(slot)
    {
        if (m_slot)
            m_slot->m_activity = &activity;
    }
    ~ActivityLease()
    {
        if (m_slot)
            m_slot->m_activity = nullptr;
    }
    ActivityLease(const ActivityLease&) = delete;
    ActivityLease& operator=(const ActivityLease&) = delete;

private:
    ActivitySlot<Activity>* m_slot;
};
