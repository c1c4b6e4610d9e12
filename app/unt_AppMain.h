#pragma once
// The program body: guard, splash, main window, message loop.

namespace dv {

// Runs the program inside an existing QApplication; returns the exit code.
int RunProgram();

// Exit codes of a second start: the running instance answered, or did not in time.
constexpr int kExitWokeRunning = 0;
constexpr int kExitNoAnswer = 3;

} // namespace dv
