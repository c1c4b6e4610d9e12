#include "TCodeEigenFilter.h"

#include "unt_LotFunc.h"

namespace dv {

TCodeEigenFilter::TCodeEigenFilter() { FltName = QStringLiteral("数字特征过滤"); }

bool TCodeEigenFilter::CompileLine(int index, const QString& line, QString& why) {
    TCodeEigenCond c;
    c.Caption = line;
    c.LineIndex = index;
    QString body = line;
    if (body.size() > 1 && body[1] == u'-') {
        c.Delete = body[0] == u'D' || body[0] == u'd';
        body = body.mid(2);
    }
    const int colon = int(body.indexOf(u':'));
    if (colon < 0) {
        why = QStringLiteral("缺少“:”和特征格式。");
        return false;
    }
    const QString name = body.left(colon);
    c.FeatureId = TLotFunc::GetIndexID(name);
    if (c.FeatureId < 0) {
        why = QStringLiteral("不认识的特征“%1”。").arg(name);
        return false;
    }
    const QString pattern = body.mid(colon + 1);
    // An empty pattern would match every bet: a delete line would remove them all.
    if (pattern.trimmed().isEmpty()) {
        why = QStringLiteral("缺少特征格式。");
        return false;
    }
    // An indicator that is not a feature reads, but never counts.
    if (c.FeatureId < 71 || c.FeatureId > 77) return true;
    c.Never = pattern.size() > 7;
    // A feature character belongs to the number alone, whatever its position.
    std::array<QChar, 36> feature{};
    for (int n = 0; n <= 35; ++n) {
        TBinChipD codes;
        codes.b.fill(uint8_t(n));
        feature[size_t(n)] = TLotFunc::GetFeatureStr(c.FeatureId, codes).at(0);
    }
    for (int i = 0; i < 7; ++i) {
        uint64_t allowed = 0;
        for (int n = 0; n <= 35; ++n)
            if (i >= pattern.size() || pattern[i] == u'*' || pattern[i] == feature[size_t(n)]) allowed |= uint64_t(1) << n;
        c.Allowed[size_t(i)] = allowed;
    }
    constexpr uint64_t kBackNumbers = (uint64_t(1) << 13) - 2;
    const bool back = !c.Never && ((c.Allowed[5] & kBackNumbers) != kBackNumbers || (c.Allowed[6] & kBackNumbers) != kBackNumbers);
    c.Depends = back ? kChipAllBits : kFrontMaskBits;
    Conds.push_back(c);
    return true;
}

} // namespace dv
