#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The singletons that live as long as the game scene: the connection, and a manager for each feature. One registry
/// makes them, resets them for each login and ends them, each step in an order of its own, since a manager may read
/// another as it starts, forgets or ends.
namespace TansyGame::FeatureManagers {

void CreateAll();
/// They stay destroyed for the rest of the run.
void DestroyAll();
/// Makes every manager forget the account that was logged in, so that nothing of it survives into the next: a login's
/// first step. One that has been destroyed stays so.
void ResetAll();

enum class Step : uint8_t { Create, Destroy, Reset };

/// One call of a step: the manager's name, and for a reset the method too ("UnlockManager.Clear"); the call; and
/// whether the manager that it calls is made.
struct Call {
    std::string name;
    void (*run)();
    bool (*made)();
};

/// What a step calls, in its order.
std::vector<Call> Calls(Step step);

} // namespace TansyGame::FeatureManagers
