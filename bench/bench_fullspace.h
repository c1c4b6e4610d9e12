#pragma once
// Shared by the filter benchmarks: the full space of single bets as one bet stream (written
// once, reused by later runs), and the memory a run adds at its peak.
#include "unt_ChipStream_Base.h"

#include <QDir>
#include <QFile>
#include <malloc.h>

#include <cstring>
#include <vector>

namespace dvbench {

inline QString Folder() { return QDir::tempPath() + "/dv_bench_filter"; }
inline QString InputPath() { return Folder() + "/full.slf"; }

// All 21425712 single bets of 01-35 + 01-12, front combinations outside, back pairs inside, as the
// split writes them.
inline void WriteFullSpace() {
    QDir().mkpath(Folder());
    if (QFile(InputPath()).size() == 32 + 21425712LL * 7) return;
    QFile f(InputPath());
    f.open(QIODevice::WriteOnly);
    TChipFileHead head;
    head.TotalBets = head.RecordCount = 21425712;
    f.write(reinterpret_cast<const char*>(&head), sizeof head);
    std::vector<TBinChipF> buf;
    buf.reserve(66 * 4096);
    int a[5];
    for (a[0] = 0; a[0] < 35; ++a[0])
        for (a[1] = a[0] + 1; a[1] < 35; ++a[1])
            for (a[2] = a[1] + 1; a[2] < 35; ++a[2])
                for (a[3] = a[2] + 1; a[3] < 35; ++a[3])
                    for (a[4] = a[3] + 1; a[4] < 35; ++a[4]) {
                        uint64_t front = 0;
                        for (int x : a) front |= uint64_t(1) << x;
                        for (int b1 = 0; b1 < 12; ++b1)
                            for (int b2 = b1 + 1; b2 < 12; ++b2)
                                buf.push_back(MaskChip(front | uint64_t(1) << (40 + b1) | uint64_t(1) << (40 + b2)));
                        if (buf.size() >= 66 * 4096) {
                            f.write(reinterpret_cast<const char*>(buf.data()), qint64(buf.size() * 7));
                            buf.clear();
                        }
                    }
    f.write(reinterpret_cast<const char*>(buf.data()), qint64(buf.size() * 7));
}

// Resident memory in MB from /proc/self/status ("VmRSS:" now, "VmHWM:" the peak).
inline double StatusMB(const char* key) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
// The memory a run adds at its peak: freed heap is handed back first, then the kernel's
// high-water mark is reset to what the process holds before the run.
inline double g_rssBefore = 0;
inline void ResetPeakMemory() {
    malloc_trim(0);
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
    g_rssBefore = StatusMB("VmRSS:");
}
inline double PeakMemoryMB() { return StatusMB("VmHWM:") - g_rssBefore; }

} // namespace dvbench
