#pragma once
// Shared set-up of the fuzz programs: an offscreen application, a program folder of its own,
// every message box answered with its default, and helpers to hand the input to file readers.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace dvfuzz {

// The program folder of this fuzz process (a fresh temporary folder).
QString Folder();
// Writes the input to a file of that name in the program folder; returns its path.
QString WriteInput(const uint8_t* data, size_t size, const QString& name);
// The input as text the way the program reads its files (GB18030).
QString Text(const uint8_t* data, size_t size);
// A copy of the shipped draw history opened as the program's database module; false without it.
bool OpenHistory();
// A broken promise of the code under test: prints what and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what, const QString& detail = QString());

} // namespace dvfuzz

// Every target defines this.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
