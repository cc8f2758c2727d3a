// Registers the front end with the shell: the factories of its scene kinds and
// its side of the stage's link.
#pragma once

void InstallFrontEndServices();
