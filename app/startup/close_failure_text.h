// The second copy's box when the running copy was not closed: the system's
// own line, then why (with the holder's process id and program file where
// they could be read) and what the player can do.
#pragma once

#include <string>

#include "platform/instance/instance_lock.h"

std::string CloseFailureText(const plat::InstanceCloseRequest& request);
