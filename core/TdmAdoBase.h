#pragma once
// The program's one connection to its local database, with one-call helpers that run a
// statement or fetch a single value and keep the last error message instead of throwing.
// All database work runs on the main thread.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <stdexcept>

// A database error that reaches the caller (QueryList, statistics rebuild).
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

class TdmAdoBase {
public:
    TdmAdoBase();
    virtual ~TdmAdoBase();
    TdmAdoBase(const TdmAdoBase&) = delete;
    TdmAdoBase& operator=(const TdmAdoBase&) = delete;

    // The one connection; forms build their own QSqlQuery objects on it.
    QSqlDatabase conShare() const;
    bool IsOpen() const;

    // Shared result sets. Each use re-prepares the member, so no two walks may share one.
    QSqlQuery& qryPrivate() { return *qryPrivate_; }
    QSqlQuery& dstPrivate() { return *dstPrivate_; }
    QSqlQuery& qryPublic() { return *qryPublic_; }
    QSqlQuery& dstPublic() { return *dstPublic_; }

    // The message of the last error a helper caught (empty when none since the start).
    const QString& LastError() const { return lastError_; }
    void SetLastError(const QString& message) { lastError_ = message; }

    // Runs one statement with positional "?" parameters; False and the message kept on error.
    bool ExecSQL(const QString& sql, const QVariantList& params = {});
    // Runs a script that came from outside (draw-data updates of the data server), one
    // statement a line, in one transaction that is committed whatever fails. Only inserts,
    // updates, deletes and replaces of rows of the program's own tables are run; any other
    // line is refused (see RefusedLines). Returns the number of lines that ran without error.
    int ExecScript(const QStringList& lines);
    // 0 when the file does not exist; else ExecScript over its lines (GBK text).
    int ExecScriptFile(const QString& fileName);
    // The lines the last ExecScript refused, each with the reason.
    const QStringList& RefusedLines() const { return refused_; }

    // First column of the first row; NULL stays NULL; the integer 0 on no row or an error.
    QVariant QueryValue(const QString& sql, const QVariantList& params = {}, QSqlQuery* qry = nullptr);
    // First column of the first row; the default on no row, NULL or an error.
    int QueryInt(const QString& sql, int def, const QVariantList& params = {}, QSqlQuery* qry = nullptr);
    QString QueryStr(const QString& sql, const QString& def, const QVariantList& params = {},
                     QSqlQuery* qry = nullptr);
    double QueryFloat(const QString& sql, double def, const QVariantList& params = {},
                      QSqlQuery* qry = nullptr);
    // The first column of every row joined by the separator, which goes only between
    // non-empty accumulated text and the next value. Errors throw EDatabaseError.
    QString QueryList(const QString& sql, const QString& separator, const QVariantList& params = {},
                      QSqlQuery* qry = nullptr, bool trim = false);
    // Deletes every row of one of the program's own tables.
    bool ClearTable(const QString& tableName);

    // Closes the connection when it is open.
    void DataModuleDestroy();

    // The tables the program owns; the only ones an outside script may change.
    static const QStringList& OwnTables();
    // Why a script line may not run; empty when it may. Public for the script tests.
    static QString CheckScriptStatement(const QString& line);

protected:
    // Opens the connection on an SQLite file (created when missing).
    bool OpenConnection(const QString& fileName);
    // Runs the prepared query with the parameters; False and the message kept on error.
    bool Run(QSqlQuery& q, const QString& sql, const QVariantList& params);

    QString connectionName_;
    QString lastError_;
    QStringList refused_;
    std::unique_ptr<QSqlQuery> qryPrivate_, dstPrivate_, qryPublic_, dstPublic_;

private:
    bool FirstValue(const QString& sql, const QVariantList& params, QSqlQuery* qry, QVariant& out);
    void MakeQueries();
};
