// Hooks of the game objects in the lower layers: one installer sets them all.
// The program's entry calls it before anything starts; the test world calls
// it for the tests.
#pragma once

void InstallObjectServices();
