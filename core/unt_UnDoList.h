#pragma once
// Undo and redo of the current result: byte copies of the stream in a ring of work files
// "~undo1.tmp" ... in the program folder.
#include <QString>
#include <QStringList>

class TChipStream;
class TExtIniFile;

class TUnDoList {
public:
    explicit TUnDoList(TChipStream* stream = nullptr);

    // When false, SaveStep, UnDo and ReDo do nothing and return false.
    bool Enabled = true;
    // One path per step of the depth: program folder + "~undo" + 1..N + ".tmp".
    QStringList FileNames;
    int Pos = 0; // number of the current step
    int Top = 0; // number of the newest saved step

    void SetStream(TChipStream* stream) { m_Stream = stream; }
    TChipStream* Stream() const { return m_Stream; }

    int MaxCount() const { return m_MaxCount; }
    // A new depth (1 or more) starts a new ring: earlier snapshots are dropped.
    void SetMaxCount(int n);
    // "chkReDo" and "edtRedoTimes" of section "SYSTEM".
    void ApplySettings(TExtIniFile& ini);

    // Snapshot of the stream before an operation replaces it.
    bool SaveStep();
    // Steps back; returns whether a further undo is possible.
    bool UnDo();
    // Steps forward; returns whether a further redo is possible.
    bool ReDo();
    bool CanUnDo() const;
    bool CanReDo() const { return Enabled && Pos < Top; }

private:
    // Slots of the ring: the depth, but never fewer than two, so that the state an undo leaves
    // never overwrites the snapshot it goes back to.
    int Slots() const;
    QString SlotFile(int step) const;
    void Load(int step);
    void Snapshot(const QString& file);

    TChipStream* m_Stream = nullptr;
    int m_MaxCount = 5;
};
