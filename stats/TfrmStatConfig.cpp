/*
 * Keeps the statistics settings in the ini file and lets the user edit them in a modal dialog.
 * TStatSettings is a value object: Load fills a fresh copy from the file, and the save functions
 * write back through Guarded, which turns a file error into a message box. The dialog loads the
 * settings into its controls at the end of construction, and OK loads them again, lays the
 * controls' values over them and saves. Both sides reach the file through Ini, so they share its
 * contents and no settings object. Colours travel as integers in the file and as QColor in the
 * dialog.
 */
#include "TfrmStatConfig.h"

#include "unt_ExtIniFile.h"
#include "unt_HelpContext.h"
#include "unt_LotteryVar.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_StatChart.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dv {

// The global file wins when there is one. Otherwise each call assigns the static pointer anew, and
// that pointer keeps the object behind the returned reference alive, so fetch the reference again
// rather than hold it across another call.
TExtIniFile& TStatSettings::Ini() {
    if (::IniFile) return *::IniFile;
    static std::shared_ptr<TExtIniFile> own;
    own = TExtIniFile::AppSettings();
    return *own;
}

// The defaults are the member initialisers of a fresh object, passed as each key's fallback. Line
// width and issue count are forced into range, so a stored width of 25 loads as 10 and 0 as 1.
// GuessRows is passed on as stored; the dialog limits it for its own control.
TStatSettings TStatSettings::Load() {
    TExtIniFile& ini = Ini();
    const QString s = Section();
    TStatSettings v;
    v.LineWide = std::clamp(ini.ReadInteger(s, QStringLiteral("LineWide"), v.LineWide), 1, 10);
    v.GraphBgColor = ini.ReadInteger(s, QStringLiteral("GraphBgColor"), v.GraphBgColor);
    v.LineColor1 = ini.ReadInteger(s, QStringLiteral("LineColor1"), v.LineColor1);
    v.DefaultIssues = std::clamp(ini.ReadInteger(s, QStringLiteral("DefaultIssues"), v.DefaultIssues), 1, 9999);
    v.ShowBgBmp = ini.ReadBool(s, QStringLiteral("ShowBgBmp"), v.ShowBgBmp);
    v.GuessRows = ini.ReadInteger(s, QStringLiteral("GuessRows"), v.GuessRows);
    return v;
}

namespace {
// Runs the write and reports whether it went through. Only EFileError is caught; any other
// exception passes on to the caller.
template <class F>
bool Guarded(F&& write) {
    try {
        write();
        return true;
    } catch (const EFileError& e) {
        TShareFunc::ShowErrorBox(QStringLiteral("无法保存统计参数：") + e.Message());
        return false;
    }
}
} // namespace

// ShowBgBmp is not among the keys written here, so a change to it needs its own write, such as
// WriteBool.
bool TStatSettings::SaveDialogKeys() const {
    return Guarded([this] {
        TExtIniFile& ini = Ini();
        // The batch spans all five writes; if one throws, Commit is not reached and the function
        // returns false.
        TExtIniFile::TBatch batch(ini);
        const QString s = Section();
        ini.WriteInteger(s, QStringLiteral("LineWide"), LineWide);
        ini.WriteInteger(s, QStringLiteral("GraphBgColor"), GraphBgColor);
        ini.WriteInteger(s, QStringLiteral("LineColor1"), LineColor1);
        ini.WriteInteger(s, QStringLiteral("DefaultIssues"), DefaultIssues);
        ini.WriteInteger(s, QStringLiteral("GuessRows"), GuessRows);
        batch.Commit();
    });
}

// The single-key writers drop Guarded's result: the user sees the message, but the caller cannot
// tell that the write failed.
void TStatSettings::WriteBool(const QString& section, const QString& key, bool value) {
    Guarded([&] { Ini().WriteBool(section, key, value); });
}

void TStatSettings::WriteInteger(const QString& section, const QString& key, int value) {
    Guarded([&] { Ini().WriteInteger(section, key, value); });
}

void TStatSettings::WriteString(const QString& section, const QString& key, const QString& value) {
    Guarded([&] { Ini().WriteString(section, key, value); });
}

// ---------------------------------------------------------------------------------------------

TfrmStatConfig::TfrmStatConfig(QWidget* parent) : TfrmBase(parent) {
    setObjectName(QStringLiteral("frmStatConfig"));
    setWindowTitle(QStringLiteral("统计参数设置"));
    setProperty("HelpContext", help::StatConfig);  // F1: the dialog has no help button
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowMaximizeButtonHint
                   & ~Qt::WindowContextHelpButtonHint);
    auto* lay = new QVBoxLayout(this);

    auto* grpTrend = new QGroupBox(QStringLiteral("走势图(&Z)"), this);
    grpTrend->setObjectName(QStringLiteral("grpTrend"));
    auto* ft = new QFormLayout(grpTrend);
    edtGraphLineWide = new QSpinBox(grpTrend);
    edtGraphLineWide->setObjectName(QStringLiteral("edtGraphLineWide"));
    edtGraphLineWide->setRange(1, 10);
    ft->addRow(QStringLiteral("线条宽度："), edtGraphLineWide);
    // Both colour buttons share one click handler. The button pointer is captured by value because
    // the local variable is gone by the time of a click.
    auto panel = [this](QWidget* parentWidget, const char* name) {
        auto* b = new QPushButton(parentWidget);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(90, 22);
        b->setToolTip(QStringLiteral("单击选择颜色"));
        connect(b, &QPushButton::clicked, this, [this, b] { pnlGraphBgColorClick(b); });
        return b;
    };
    pnlGraphBgColor = panel(grpTrend, "pnlGraphBgColor");
    ft->addRow(QStringLiteral("图案底色："), pnlGraphBgColor);
    pnlLineColor1 = panel(grpTrend, "pnlLineColor1");
    ft->addRow(QStringLiteral("线条颜色："), pnlLineColor1);
    lay->addWidget(grpTrend);

    auto* grpDist = new QGroupBox(QStringLiteral("分布图(&S)"), this);
    grpDist->setObjectName(QStringLiteral("grpDist"));
    auto* fd = new QFormLayout(grpDist);
    edtDefaultIssues = new QSpinBox(grpDist);
    edtDefaultIssues->setObjectName(QStringLiteral("edtDefaultIssues"));
    // The range must be set before FormShow fills the box: with QSpinBox's default maximum of 99,
    // a stored 300 would show as 99.
    edtDefaultIssues->setRange(1, 9999);
    fd->addRow(QStringLiteral("彩票默认统计期数："), edtDefaultIssues);
    edtGuessRows = new QSpinBox(grpDist);
    edtGuessRows->setObjectName(QStringLiteral("edtGuessRows"));
    edtGuessRows->setRange(1, 100);
    fd->addRow(QStringLiteral("模拟选号行数："), edtGuessRows);
    lay->addWidget(grpDist);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确 定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取 消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    lay->addLayout(row);
    // OK goes through btnOKClick instead of straight to accept, because a failed save must keep
    // the dialog open.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Must stay last, as it writes into the controls created above.
    FormShow();
}

QColor TfrmStatConfig::PanelColour(const QPushButton* panel) { return panel->property("colour").value<QColor>(); }

// The property holds the value that PanelColour reads back, the style sheet only displays it;
// change both together or the dialog saves a colour other than the one shown.
void TfrmStatConfig::SetPanelColour(QPushButton* panel, const QColor& colour) {
    panel->setProperty("colour", colour);
    panel->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }")
                             .arg(colour.name()));
}

void TfrmStatConfig::FormShow() {
    const TStatSettings s = TStatSettings::Load();
    edtGraphLineWide->setValue(s.LineWide);
    SetPanelColour(pnlGraphBgColor, ColorFromSetting(s.GraphBgColor));
    SetPanelColour(pnlLineColor1, ColorFromSetting(s.LineColor1));
    edtDefaultIssues->setValue(s.DefaultIssues);
    // A stored 250 shows as 100, and pressing OK then writes 100 back.
    edtGuessRows->setValue(std::clamp(s.GuessRows, edtGuessRows->minimum(), edtGuessRows->maximum()));
}

void TfrmStatConfig::pnlGraphBgColorClick(QPushButton* panel) {
    QColorDialog dlg(PanelColour(panel), this);
    dlg.setObjectName(QStringLiteral("dlgColor"));
    if (TModalSeam::Exec(&dlg) != QDialog::Accepted) return;
    // selectedColor is valid only after the colour dialog has recorded a choice on acceptance;
    // otherwise the current colour is taken.
    const QColor chosen = dlg.selectedColor().isValid() ? dlg.selectedColor() : dlg.currentColor();
    if (chosen.isValid()) SetPanelColour(panel, chosen);
}

void TfrmStatConfig::btnOKClick() {
    // Starting from the stored settings keeps the fields that have no control here at their loaded
    // values.
    TStatSettings s = TStatSettings::Load();
    s.LineWide = edtGraphLineWide->value();
    s.GraphBgColor = ColorToSetting(PanelColour(pnlGraphBgColor));
    s.LineColor1 = ColorToSetting(PanelColour(pnlLineColor1));
    s.DefaultIssues = edtDefaultIssues->value();
    s.GuessRows = edtGuessRows->value();
    if (!s.SaveDialogKeys()) return;  // the dialog stays, nothing was taken
    accept();
}

// True means the new settings were written, so a caller holding an earlier copy has to load again.
bool TfrmStatConfig::ShowStatConfig(QWidget* parent) {
    TfrmStatConfig dlg(parent);
    return TModalSeam::Exec(&dlg) == QDialog::Accepted;
}

} // namespace dv
