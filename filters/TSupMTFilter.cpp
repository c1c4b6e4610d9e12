#include "TSupMTFilter.h"

#include "unt_CatalogueLines.h"
#include "unt_MediaFiles.h"

namespace dv {

namespace {
// "min-max" with max in the up to 2 characters after "-".
bool DashRange(const QString& text, int32_t& min, int32_t& max) {
    const int dash = int(text.indexOf(u'-'));
    return dash >= 0 && ParseInt32(text.left(dash), min) && ParseInt32(text.mid(dash + 1, 2), max);
}
} // namespace

TSupMTFilter::TSupMTFilter() { FltName = QStringLiteral("超级媒体过滤"); }

QString TSupMTFilter::MediaFileOf(const QString& conditionText) {
    if (conditionText.size() < 500 && conditionText.indexOf(QLatin1String(".slm"), 1, Qt::CaseInsensitive) >= 1)
        return conditionText.trimmed();
    return QString();
}

bool TSupMTFilter::ParseToleranceLines() {
    const QString file = MediaFileOf(FltText);
    if (file.isEmpty()) return TLineFilter::ParseToleranceLines();
    // The file's text stands for the condition text during this preparation; the filter keeps
    // the file name, so the next preparation reads the file again.
    QString text;
    TMediaFiles::LoadSlm(file, text);
    const QString name = FltText;
    FltText = text;
    const bool ok = TLineFilter::ParseToleranceLines();
    FltText = name;
    if (text.trimmed().isEmpty()) {
        SetPrepareError(QStringLiteral("超级媒体文件“%1”不存在或为空。").arg(file));
        return false;
    }
    return ok;
}

bool TSupMTFilter::CompileLine(int index, const QString& line, QString& why) {
    // Inactive lines stay in the text for the dialog only.
    if (!line.startsWith(u'Y', Qt::CaseInsensitive)) return true;
    const QStringList f = line.mid(2, 200).split(u'|');
    if (f.size() < 5) {
        why = QStringLiteral("媒体条件必须有 选择|媒体名称|推荐投注|匹配范围|容错范围|操作 六项。");
        return false;
    }
    TSupMTCond c;
    c.Caption = line;
    c.LineIndex = index;
    if (!TCatalogueLines::BetMask(f[1], c.Compound, why)) return false;
    if (!DashRange(f[2], c.HitMin, c.HitMax)) {
        why = QStringLiteral("匹配范围“%1”必须写成 下限-上限。").arg(f[2]);
        return false;
    }
    if (!DashRange(f[3], c.TolMin, c.TolMax)) {
        why = QStringLiteral("容错范围“%1”必须写成 下限-上限。").arg(f[3]);
        return false;
    }
    c.Delete = f[4].trimmed() == QStringLiteral("删除");
    c.Depends = (c.Compound & kBackMaskBits) ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
