// Registers the stage with the shell: the factory of scene kind 6 and the
// hooks the lower layers call into the stage through.
#pragma once

void InstallStageServices();
