#pragma once
// Setting dialog of the positional-digit filter: a pattern of tens and units digits per
// position ("*" any), keep or delete. Line: K-|D- and the pattern laid out like a bet text.
// Example: K-*3 ** ** ** *8 + ** **
#include "TfrmSupFltBase.h"

class QGroupBox;
class QRadioButton;

namespace dv {

class TfraLotDsChip2;

class TfrmFltFree : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltFree(QWidget* parent = nullptr);

    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    std::unique_ptr<TFilter> CreateFilter() override;

    // The pattern of a last-digit line: a string of digits, or a bet text whose numbers give
    // their last digits; false when a line with a blank is no single bet.
    static bool LastDigitPattern(const QString& line, QString& pattern);
    // Appends one line per line of a last-digit file; stops with the message at the first line
    // that is no bet (the lines before it stay).
    void ImportLastDigits(const QString& file);

    void btnAllStarClick();
    void btnHisConnClick();
    void btnGwImportClick();

    QGroupBox* grpbFilter = nullptr;
    TfraLotDsChip2* fraChip = nullptr;
    QRadioButton* rdbKeep = nullptr;
    QRadioButton* rdbDelete = nullptr;
    QPushButton* btnAllStar = nullptr;
    QPushButton* btnHisConn = nullptr;
    QPushButton* btnGwImport = nullptr;

    static QString ImportFailedText() { return QStringLiteral("导入文件失败，请检查文件格式是否正确！"); }
};

} // namespace dv
