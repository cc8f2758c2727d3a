// The program writes only inside its project folder: each write refused there
// (through a link, or into a linked folder that lies outside) gets a report line.
#pragma once

// Limits writes to the current folder from now on; false when it cannot be read.
bool ConfineWritesToProjectFolder();
