#pragma once

#include "support/engine/EngineTest.h"

#include <map>
#include <string>

namespace Testing {

/// Starts the kit in a running engine, as the boot does: folders, log files and the three update registers. What is
/// written to the log file, and what a register's callback throws, also shows in `run.log`.
void StartKit(TestRun& run);

/// A test with a started kit and an application package that is empty at first.
class KitTest : public EngineTest {
protected:
    KitTest() { RestartWithPackage({}); }

    /// Quits and starts again with the same data folder, and with `options` as they are now.
    void Restart();

    /// The same, with a package of these files, named by their paths below the asset root.
    void RestartWithPackage(const std::map<std::string, std::string>& files);

    /// All that has been written to a group's log file in this run.
    static std::string LogFileText(std::string_view group = {});
};

} // namespace Testing
