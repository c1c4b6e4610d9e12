#pragma once
// A result stream of a test's own installed as the main window's current result (split and
// reload counted), and bet files written for the import buttons.
#include "unt_ChipStream.h"
#include "unt_FltDialogHooks.h"
#include "unt_ShareFunc.h"

#include "../catalogue_support.h"

#include <QStringList>
#include <QTemporaryDir>

namespace dvtest {

class TResultFixture {
public:
    explicit TResultFixture(const QStringList& bets = {}) : FStream(FDir.path() + "/cur.slf") {
        TChipWriter w(FStream);
        for (const QString& b : bets) w.AddMask(BetMask(b));
        w.Commit();
        dv::TFltDialogHooks::SetResultHost({[this] { return &FStream; },
                                            [this](dv::IProgressSink& p) {
                                                ++Splits;
                                                return FStream.UnCombineChips(p);
                                            },
                                            [this] { ++Reloads; }});
    }
    ~TResultFixture() { dv::TFltDialogHooks::SetResultHost({}); }
    TResultFixture(const TResultFixture&) = delete;
    TResultFixture& operator=(const TResultFixture&) = delete;
    TChipStream& Stream() { return FStream; }
    int Splits = 0;
    int Reloads = 0;

private:
    QTemporaryDir FDir;
    TChipStream FStream;
};

// A bet file of the lines (GBK, CR LF) in a folder of its own; its path.
class TBetFile {
public:
    TBetFile(const QStringList& lines, const QString& name = QStringLiteral("bets.txt")) {
        FPath = FDir.path() + u'/' + name;
        TShareFunc::SaveFileText(FPath, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    const QString& Path() const { return FPath; }
    QString Folder() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    QString FPath;
};

} // namespace dvtest
