#pragma once

#include <chrono>

// Runs the application's event loop as the program's own until something ends it; its exit
// code. A guard ends it with 99 after the limit, so that a program that would go on fails its
// test instead of hanging it; the guard stops with the call and cannot end a later test's loop.
int runTheProgramLoop(std::chrono::milliseconds limit);
