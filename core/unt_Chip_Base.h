#pragma once
// The bet project: the compound bet, the bet method with its setting, the issue and the
// selection mode chosen on the bet page, and the section "投注" of project files. The concrete
// project is TChip (unt_Chip.h).
#include "unt_CurLotDef.h"
#include "unt_ProgressSink.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TChipStream;

class TChipBase {
public:
    TChipBase();
    virtual ~TChipBase();
    TChipBase(const TChipBase&) = delete;
    TChipBase& operator=(const TChipBase&) = delete;

    QString LastError;
    QString FrontText;
    QString BackText;
    QStringList FrontList;
    QStringList BackList;
    QString Issue;
    int32_t SelectMode = 0; // 0 normal, 1 position selection
    QString ChipText;
    QString ChipMethod;
    QString ChipSetting;
    QString KeepFlags;
    QString PosSelect;
    QString ResultFile;

    // Where long work (splits, making a wheel file) reports progress and polls cancel.
    dv::IProgressSink* Progress = &dv::NullProgress();
    // Runs once Execute has bets to write, just before it replaces the result (the main window
    // takes its undo snapshot here, so a refused bet leaves no step behind).
    std::function<void()> BeforeResultChange;

    // The result stream the bets go to. The main window hands in its own; without one the
    // project opens a stream on ResultFile when it first needs it.
    void SetResultStream(TChipStream* stream);
    TChipStream& ResultStream();

    virtual bool CanExecute() { return true; }
    virtual bool SetCompound(const QString& text);
    virtual int64_t DanTuo() { return 0; }
    virtual int64_t Shrink() { return 0; }
    virtual int64_t FullCombine() { return 0; }
    virtual int64_t DanFullCombine() { return 0; }
    virtual int64_t FullConvert() { return 0; }
    virtual int64_t Immit() { return 0; }
    virtual int64_t Overlay() { return 0; }
    virtual int64_t GetResultCount();
    virtual bool CheckBackCodes();
    virtual int64_t Execute();
    virtual bool CheckSetting();
    virtual void Reset();
    virtual int64_t ShrinkResult(int mode, const QString& extra) { return 0; }
    virtual void RandomCodes(const QString& spec, QString& text);

    // Section "投注" of a project file; reading parses everything before any field changes.
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path);
    // Whether the file holds a bet section as SaveToFile writes it (an empty file, random bytes
    // or a filter set do not).
    static bool HasBetSection(const QString& path);
    QString GetLastError() const { return LastError; }

protected:
    // The bets a method made; Execute writes them to the stream in one go. A method that
    // fails without calling this leaves the previous result untouched.
    void SetOutput(TArrBinChipF records, int64_t total);
    bool HasOutput() const { return m_HasOutput; }
    TArrBinChipF m_Out;
    int64_t m_OutTotal = 0;

private:
    bool m_HasOutput = false;
    TChipStream* m_Stream = nullptr;
    std::unique_ptr<TChipStream> m_OwnStream;
};
