#pragma once
// The draw-history database of the program: "data/dazezo.db" in the program folder, an
// SQLite file with the tables FL_Issue, FL_MediaCommend, FL_KJStat (and the win query's work
// table). Dates are stored as text "yyyy-MM-dd HH:mm:ss", so text comparisons order them.
#include "TdmAdoBase.h"

#include <QDateTime>

class TdmLottery : public TdmAdoBase {
public:
    TdmLottery();
    ~TdmLottery() override;

    // Query object of the data forms, on the shared connection.
    QSqlQuery& qryIssue() { return *qryIssue_; }

    // Opens the database file named by the connection string (a file path, or a text with
    // "Data Source=<path>;"). A missing file
    // is created with empty tables; the program's own default file is first copied from the
    // shipped history beside the executable. Missing tables are created. False on any error.
    bool OpenDatabase(const QString& connectionString);

    // "data/dazezo.db" in the program folder.
    static QString DefaultDatabasePath();
    // The history shipped beside the executable.
    static QString ShippedDatabasePath();
    // The statements that create every table and index the program needs.
    static QStringList SchemaStatements();
    // Date-times as stored in the tables, and back (an unreadable text gives an invalid value).
    static QString DateTimeText(const QDateTime& t);
    static QDateTime TextDateTime(const QString& text);

private:
    std::unique_ptr<QSqlQuery> qryIssue_;
};

// The program's module, created by the main window (tests create their own).
extern TdmLottery* dmLottery;
