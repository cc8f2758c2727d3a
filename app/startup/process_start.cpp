#include "app/startup/process_start.h"

#include "platform/core/closed_pipes.h"

void SetUpGameProcess() { plat::IgnoreClosedPipes(); }
