/*
 * Keeps one shared editor for each of the two template kinds, builds and checks range values in
 * their notation, and opens the template dialog on a file. Bounds and defaults set through
 * SetShotBound stay in the shared object for later dialogs. ModeFileEdit and SelectMod both go
 * through run, which first makes sure that the file exists.
 */
#include "unt_IniEditor.h"

#include "TfrmIniEditor.h"
#include "unt_ModalSeam.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace dv {

// ---- editors --------------------------------------------------------------------------------

TIniEditor::TIniEditor(QChar sep, QString title, QString keyCaption)
    : sep_(sep), title_(std::move(title)), keyCaption_(std::move(keyCaption)) {}

TIniEditor& TIniEditor::MediaFilter() {
    static TIniEditor e('-', QStringLiteral("媒体过滤模板"), QStringLiteral("媒体名称"));
    return e;
}

TIniEditor& TIniEditor::MediaCompare() {
    static TIniEditor e('~', QStringLiteral("媒体对比模板"), QStringLiteral("对比媒体（A|B）"));
    return e;
}

void TIniEditor::SetShotBound(int lo, int hi, int shotMin, int shotMax, int errMin, int errMax) {
    // std::clamp needs a lower bound that is not above the upper one, so reversed limits are
    // swapped first.
    if (lo > hi) std::swap(lo, hi);
    lo_ = lo;
    hi_ = hi;
    shotMin_ = std::clamp(shotMin, lo, hi);
    // Clamping against shotMin_ instead of lo keeps the range ordered: with bounds 0 to 7, a
    // minimum of 5 and a maximum of 3 become 5 to 5.
    shotMax_ = std::clamp(shotMax, shotMin_, hi);
    errMin_ = std::clamp(errMin, lo, hi);
    errMax_ = std::clamp(errMax, errMin_, hi);
}

QString TIniEditor::DefaultValue() const {
    return QString::number(shotMin_) + sep_ + QString::number(shotMax_) + "@_@" + QString::number(errMin_) + sep_
         + QString::number(errMax_);
}

bool TIniEditor::IsValidValue(const QString& value) const {
    const QStringList parts = value.split("@_@");
    if (parts.size() != 2) return false;
    // "-" as separator allows no sign; "~" allows negative numbers on either side.
    const QString num = sep_ == '-' ? QStringLiteral("(\\d+)") : QStringLiteral("(-?\\d+)");
    const QRegularExpression re("^\\s*" + num + "\\s*" + QRegularExpression::escape(QString(sep_)) + "\\s*" + num
                                + "\\s*$");
    for (const QString& p : parts) {
        const auto m = re.match(p);
        if (!m.hasMatch()) return false;
        bool ok1 = false, ok2 = false;
        // A number too long for an int still matches the pattern, so toInt has to succeed as well.
        // With bounds 0 to 7, "2-5@_@1-6" passes and "2-5@_@1-9" fails because 9 > 7.
        const int a = m.captured(1).toInt(&ok1), b = m.captured(2).toInt(&ok2);
        if (!ok1 || !ok2 || a > b || a < lo_ || b > hi_) return false;
    }
    return true;
}

bool TIniEditor::ensureFile(const QString& path) {
    if (QFileInfo::exists(path)) return true;
    QString error;
    if (TTextFile::WriteBytes(path, QByteArray(), &error)) return true;
    TShareFunc::ShowErrorBox(QStringLiteral("模板文件创建失败！\r\n") + path + "\r\n" + error);
    return false;
}

int TIniEditor::run(const QString& path, QWidget* owner, bool selecting, QString* chosen) {
    // A failed creation returns 0, the same as a rejected dialog, and leaves chosen unwritten, so
    // SelectMod returns its still empty name.
    if (!ensureFile(path)) return 0;
    TfrmIniEditor dlg(*this, path, selecting, owner);
    const int rc = TModalSeam::Exec(&dlg);
    if (chosen) *chosen = rc == QDialog::Accepted ? dlg.ChosenName() : QString();
    return rc;
}

void TIniEditor::ModeFileEdit(const QString& templateFile, QWidget* owner) {
    run(templateFile, owner, false, nullptr);
}

QString TIniEditor::SelectMod(const QString& templateFile, QWidget* owner) {
    QString name;
    run(templateFile, owner, true, &name);
    return name;
}

} // namespace dv
