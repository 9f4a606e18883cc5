#pragma once
// The launcher's failure log, "OFViewOpen\failure.log" in the local application data folder of the user
// the tests and the launcher share.
#include <map>
#include <optional>
#include <string>
#include <vector>

std::string FailureLogPath();

// Its "key: value" lines by key, or nothing when there is no log.
std::optional<std::map<std::string, std::string>> ReadFailureLog();

// Removes it, so that a case sees only what its own run wrote.
void ForgetFailureLog();

// Leaves a log of an earlier failed run, for a run that must remove or replace it.
void PlantFailureLog();
// True when the log PlantFailureLog wrote is there as it was: a run the user ended leaves it alone.
bool PlantedFailureLogKept();

// What a failed run's log must say.
struct LoggedReason {
    // The step line is one of these.
    std::vector<std::string> steps;
    // The entry line; "" for none; nothing: not checked.
    std::optional<std::string> entry = std::nullopt;
    // How the error line begins; "" for none; nothing: not checked.
    std::optional<std::string> error = std::nullopt;
    // The earlier entry whose name clashes with the entry's; "" for none; nothing: not checked.
    std::optional<std::string> sameNameAs = std::nullopt;
};

// Adds a test failure unless the log is there, dated, versioned, gives the reason and holds no password.
void ExpectLogged(const LoggedReason& reason);
