// An X server of a test's own, to be killed under a program as a session that ends.
#pragma once

#include <sys/types.h>

namespace testing_support {

// Starts an Xvfb on a free display number of a range of its own (w x h); returns the number,
// or -1. The server's process is *server.
int StartOwnXServer(pid_t* server, int width = 640, int height = 480);

// The display named by number, for the process and its children (DISPLAY set; Wayland and a
// forced SDL video driver unset).
void UseOwnXServer(int number);

// At the end of the process that started them: kills every server StartOwnXServer started
// that still runs, and removes their sockets and locks. Else each number stays taken for
// twenty minutes, and a test repeated a hundred times in that while finds no free number.
void ReleaseOwnXServers();

}  // namespace testing_support
