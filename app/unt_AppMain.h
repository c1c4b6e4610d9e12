#pragma once
// The program body: guard, splash, main window, message loop.

namespace dv {

// Runs the program inside an existing QApplication; returns the exit code.
int RunProgram();

// Qt's own texts (standard buttons, file dialogs) in Chinese, from the system's Qt translations;
// false when they are not installed (the texts then stay in English).
bool InstallQtTranslations();
// Takes them out again (tests).
void RemoveQtTranslations();

// Exit codes of a second start: the running instance answered, or did not in time.
constexpr int kExitWokeRunning = 0;
constexpr int kExitNoAnswer = 3;

} // namespace dv
