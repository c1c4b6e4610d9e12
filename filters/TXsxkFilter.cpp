/*
 * Cuts a condition line at fixed character places into A, a relation and B, and pushes a condition
 * once all three parse; a failure fills why and pushes nothing.
 */
#include "TXsxkFilter.h"

namespace dv {

TXsxkFilter::TXsxkFilter() { FltName = QStringLiteral("号码生克过滤"); }

bool TXsxkFilter::CompileLine(int index, const QString& line, QString& why) {
    TXSXKCond c;
    c.Caption = line;
    c.LineIndex = index;
    // 07生01 12 33 gives A from 07, the relation from index 2 and B from index 3 on. A blank in the
    // first two characters is refused.
    if (!NumberList(line.left(2), 1, 35, c.A, why) || c.A == 0 || line.left(2).contains(u' ')) {
        why = QStringLiteral("号码A“%1”不是 01-35 之间的两位数。").arg(line.left(2));
        return false;
    }
    const QChar relation = line.size() > 2 ? line[2] : QChar();
    if (relation == QChar(u'生')) c.Kind = 1;
    else if (relation == QChar(u'克')) c.Kind = 2;
    else {
        why = QStringLiteral("第三个字符必须是“生”或“克”。");
        return false;
    }
    if (!NumberList(line.mid(3), 1, 35, c.B, why)) {
        why = QStringLiteral("号码B：") + why;
        return false;
    }
    c.Depends = kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
