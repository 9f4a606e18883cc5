#pragma once
// A file's or folder's owner and access list as the system reports them, SIDs as strings ("S-1-5-18").
#include <windows.h>

#include <string>
#include <vector>

struct AccessEntry {
    BYTE type;
    BYTE flags;
    DWORD mask;
    std::string sid;
};

struct AccessReading {
    bool read = false;
    std::string owner;
    bool protectedList = false;
    std::vector<AccessEntry> entries;
};

AccessReading ReadDescriptor(PSECURITY_DESCRIPTOR descriptor);
// Owner and access list of the file or folder at path (ANSI code page); `read` false when unreadable.
AccessReading ReadAccess(const char* path);

// The user this process runs as, and the owner its new files get.
std::string TokenUserSid();
std::string TokenOwnerSid();

constexpr char kSystemSid[] = "S-1-5-18";
constexpr char kAdministratorsSid[] = "S-1-5-32-544";

// The SIDs the list grants anything to other than this user, SYSTEM and the Administrators group.
std::vector<std::string> Outsiders(const AccessReading& reading);

// Empty when the folder at path is this process's own: owned by its user or its token's owner, full control
// for its user and nothing for anyone but SYSTEM and the Administrators; where the platform keeps access
// lists (not under Wine), also protected from its parent's. Else what is wrong.
std::string WhyNotPrivate(const char* path);
