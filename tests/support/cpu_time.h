// The processor time a test or benchmark has used, for the checks that
// something waits without spinning.
#pragma once

namespace zovtest {

// CPU time this process has used, user and system, in seconds.
double CpuSeconds();

}  // namespace zovtest
