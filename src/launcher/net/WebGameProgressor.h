#pragma once

#include "launcher/net/WebGamePost.h"

#include <source_location>

/// Reports how far an installation gets through start-up and login, as numbered beacons. A recorded code is posted only
/// when it is above the last one that the service accepted, so each step is reported once. Code 0 is a mere probe.
///
/// Any thread may post once the main thread has set it up, which its first use there does too.
namespace OrvenKit::WebGameProgressor {

/// Gathers the device's description, and takes the address from the working environment.
void Setup(std::source_location where = std::source_location::current());

/// Takes the address again, from a fresh read of the environment.
void Reload();

/// Never blocks. An empty `urlOverwrite` means the environment's address.
void Post(int32_t action, std::string_view urlOverwrite = {}, bool record = true, bool useEngineWebRequest = true);

/// Without the engine's request it posts on a worker, and waits for that for `timeout` seconds.
PostResult RPost(int32_t action, float timeout = 0, std::string_view urlOverwrite = {}, bool record = true,
                 bool useEngineWebRequest = false, PostCallback asyncCallback = {});

/// The address of the makers' own network.
std::string URLDefault();

/// Of the last login request.
void SetAccountType(int32_t accountType);

std::string GetDeviceUniqueIdentifier();

/// A beacon as indented JSON, signed with the setting "mix" of the section "beacons". Main thread only.
std::string GetTemplateJSON(int32_t action = 0);

} // namespace OrvenKit::WebGameProgressor
