#pragma once
// The statistics settings (section "LotStat" of the settings file) and their dialog "统计参数设置".
#include "TfrmBase.h"

#include <QColor>

class QPushButton;
class QSpinBox;
class TExtIniFile;

namespace dv {

struct TStatSettings {
    int LineWide = 1;                 // pen width of every line series
    int GraphBgColor = 16777215;      // chart panel (white)
    int LineColor1 = 255;             // first series (red)
    int DefaultIssues = 30;           // draws of the default issue range
    bool ShowBgBmp = true;            // the chart's background picture
    int GuessRows = 1;                // kept for the dialog; no report reads it

    static QString Section() { return QStringLiteral("LotStat"); }
    // The settings file the statistics windows use (the program's, also before start-up).
    static TExtIniFile& Ini();
    static TStatSettings Load();
    // Writes the five keys of the dialog; false with a message shown when the file cannot be
    // written.
    bool SaveDialogKeys() const;
    // A key of the statistics windows; a failed write is shown, never thrown.
    static void WriteBool(const QString& section, const QString& key, bool value);
    static void WriteInteger(const QString& section, const QString& key, int value);
    static void WriteString(const QString& section, const QString& key, const QString& value);
};

class TfrmStatConfig : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmStatConfig(QWidget* parent = nullptr);

    // Opens the dialog modally; true when the user confirmed (the settings are then written).
    static bool ShowStatConfig(QWidget* parent = nullptr);

    void FormShow();
    void btnOKClick();
    // A click on a colour panel: the colour dialog preset to the panel's colour.
    void pnlGraphBgColorClick(QPushButton* panel);

    static QColor PanelColour(const QPushButton* panel);
    static void SetPanelColour(QPushButton* panel, const QColor& colour);

    QSpinBox* edtGraphLineWide = nullptr;
    QPushButton* pnlGraphBgColor = nullptr;
    QPushButton* pnlLineColor1 = nullptr;
    QSpinBox* edtDefaultIssues = nullptr;
    QSpinBox* edtGuessRows = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace dv
