/*
 * Numbers each step and maps it by modulo to a slot file, so newer snapshots overwrite the oldest
 * in turn. SaveStep stores the stream under Pos before a change and advances, which also drops the
 * steps that could be redone. UnDo and ReDo move Pos and load that step's file into the stream.
 * The slot depends on the number of files, so a new depth deletes them and counts from zero again.
 */
#include "unt_UnDoList.h"

#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"

#include <QFile>

namespace {
QString undoName(int i) { return dv::TAppPath::Resolve(QStringLiteral("~undo%1.tmp").arg(i)); }
} // namespace

TUnDoList::TUnDoList(TChipStream* stream) : m_Stream(stream) {
    for (int i = 1; i <= Slots(); ++i) FileNames << undoName(i);
}

int TUnDoList::Slots() const { return std::max(m_MaxCount, 2); }

QString TUnDoList::SlotFile(int step) const { return FileNames.value(step % int(FileNames.size())); }

void TUnDoList::SetMaxCount(int n) {
    n = std::max(n, 1);
    if (n == m_MaxCount && !FileNames.isEmpty()) return;
    for (const QString& f : FileNames) QFile::remove(f);
    m_MaxCount = n;
    FileNames.clear();
    for (int i = 1; i <= Slots(); ++i) FileNames << undoName(i);
    Pos = Top = 0;
}

void TUnDoList::ApplySettings(TExtIniFile& ini) {
    Enabled = ini.ReadBool(QStringLiteral("SYSTEM"), QStringLiteral("chkReDo"), true);
    SetMaxCount(ini.ReadInteger(QStringLiteral("SYSTEM"), QStringLiteral("edtRedoTimes"), 5));
}

void TUnDoList::Snapshot(const QString& file) {
    // A byte copy; work files need no flush to disk.
    m_Stream->WriteHeader();
    m_Stream->CopyToFile(file, false);
}

bool TUnDoList::SaveStep() {
    if (!Enabled || !m_Stream) return false;
    Snapshot(SlotFile(Pos));
    Pos = Top = Pos + 1;
    return true;
}

// Steps Top - Slots() + 1 to Top fit in the ring. With five slots and Top = 7 these are 3 to 7, so
// undo stops at Pos = 3.
bool TUnDoList::CanUnDo() const {
    // The step before the current one must still be in the ring.
    return Enabled && Pos > 0 && Top - (Pos - 1) <= Slots() - 1;
}

void TUnDoList::Load(int step) {
    const QString f = SlotFile(step);
    if (QFile::exists(f)) m_Stream->LoadFromFile(f);
}

bool TUnDoList::UnDo() {
    if (!m_Stream || !CanUnDo()) return false;
    // Nothing undone yet: keep the current result so that redo can return to it.
    if (Pos == Top) Snapshot(SlotFile(Pos));
    --Pos;
    try {
        Load(Pos);
    } catch (...) {
        // A failed load puts Pos back, so the step number does not move without a loaded snapshot.
        ++Pos;
        throw;
    }
    return CanUnDo();
}

bool TUnDoList::ReDo() {
    if (!m_Stream || !CanReDo()) return false;
    ++Pos;
    try {
        Load(Pos);
    } catch (...) {
        --Pos;
        throw;
    }
    return CanReDo();
}
