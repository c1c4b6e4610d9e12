#pragma once
// A bet project writing to its own result stream in the test's program folder, and a progress
// sink that cancels at once.
#include "unt_AppPath.h"
#include "unt_Chip.h"
#include "unt_ChipStream.h"
#include "unt_ProgressSink.h"

#include <gtest/gtest.h>

struct ChipProjectFixture : ::testing::Test {
    QString path = dv::TAppPath::Resolve("~CurTZ.tmp");
    TChipStream stream{path};
    TChip chip;
    ChipProjectFixture() { chip.SetResultStream(&stream); }

    int64_t Run(const QString& compound, const QString& method, const QString& setting) {
        chip.ChipText = compound;
        chip.ChipMethod = method;
        chip.ChipSetting = setting;
        return chip.Execute();
    }
};

// Cancels at the first poll.
struct CancelAtOnce : dv::IProgressSink {
    void SetMax(int64_t) override {}
    void SetPosition(int64_t) override {}
    void SetInfo(const QString&) override {}
    bool Cancelled() override { return true; }
};
