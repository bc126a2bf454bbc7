#pragma once

#include <sys/resource.h>

namespace Velmora::Linux {

// The limit on open files is raised for the process lists, which keep two
// files open per process; the programs we start must not inherit that: a
// program that waits on its files with select() breaks past 1,024 of them.
// Whoever raises the limit does so here, so that every child gets back the
// limit Velmora was started with (ChildStart calls restoreInChild()).
class OpenFilesLimit
{
public:
    // Raises the soft limit towards `wanted`, never past the hard limit;
    // the limit in force afterwards.
    static rlimit raiseTowards(rlim_t wanted);
    // Puts back the limit of before the first raise, if there was one. Only
    // for a child between fork and exec: it does nothing that could lock.
    static void restoreInChild() noexcept;
};

} // namespace Velmora::Linux
