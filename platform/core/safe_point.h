// Safe points: places where a thread may be parked (suspension) or unwound
// (termination) on behalf of another thread. Every layer call that waits,
// sleeps, sends, presents, polls or reads a file passes one.
#pragma once

namespace plat {

void SafePoint();

}  // namespace plat
