#include "TCodeCountFilter.h"

#include "unt_LotFunc.h"

namespace dv {

int64_t TCodeEigenSet::Value(const TBet& bet) const {
    const TBinChipD& c = bet.Codes();
    // The pattern text is three digits; a count of the seven numbers never reaches 10.
    return 100 * TLotFunc::CountByKind(c, nkOdd, WithBack) + 10 * TLotFunc::CountByKind(c, nkBig, WithBack) +
           TLotFunc::CountByKind(c, nkPrime, WithBack);
}

TCodeCountFilter::TCodeCountFilter() { FltName = QStringLiteral("号码组合过滤"); }

bool TCodeCountFilter::CompileLine(int index, const QString& line, QString& why) {
    if (line.indexOf(u'-') != 1) {
        why = QStringLiteral("第二个字符必须是“-”。");
        return false;
    }
    TCodeEigenSet c;
    c.Caption = line;
    c.LineIndex = index;
    c.Delete = line[0] == u'D' || line[0] == u'd';
    c.WithBack = line.size() > 2 && line[2] == u'/';
    const QString pattern = line.mid(3);
    // An empty pattern would match every bet: a delete line would remove them all.
    if (pattern.trimmed().isEmpty()) {
        why = QStringLiteral("缺少号码组合。");
        return false;
    }
    c.Never = pattern.size() > 3;
    c.Allowed.fill(0x3FF);
    for (int i = 0; i < 3 && i < pattern.size(); ++i) {
        const QChar p = pattern[i];
        if (p == u'*') continue;
        c.Allowed[size_t(i)] = (p >= u'0' && p <= u'9') ? uint16_t(1u << (p.unicode() - u'0')) : 0;
    }
    c.Depends = c.WithBack && !c.Never ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
