/*
 * Turns a compound of front and back numbers and a method setting into bet records and a bet
 * total. The pick methods prepare a TCombination and hand it to ExpandBets, some of them through
 * DanChips; the shrink methods fetch wheel lines with ReadWheel and map them to real numbers in
 * WheelOutput. On success both paths end in SetOutput, with front number v held as bit v - 1 of a
 * mask. A return of 0 means no result and -1 a cancel, and LastError holds the message where one
 * is set. GetResultCount works on the stored output, so a bet method has to run before it.
 */
#include "unt_Chip.h"

#include "unt_AChipFunc.h"
#include "unt_ChipStream.h"
#include "unt_Combination.h"
#include "unt_LtcFunc_Base.h"
#include "unt_ShrinkUnit.h"
#include "unt_TextFile.h"
#include "unt_WheelMatrix.h"

#include <QDir>
#include <QCursor>
#include <QGuiApplication>
#include <bit>

namespace {

// Counts two-digit numbers parted by single blanks from the text length alone: "01 02 03" has 8
// characters, (8 + 1) / 3 = 3, and an empty text gives 0. Double blanks would falsify the count.
int ListCount(const QString& text) { return int((text.trimmed().size() + 1) / 3); }

int64_t Choose(int n, int k) { return int64_t(dv::TWheelMatrix::Binomial(n, k)); }

// Bit 0 prints as "01". Each round clears the lowest set bit, so the numbers come out ascending
// whatever order they were collected in.
QString NumText(uint64_t mask) {
    QStringList nums;
    for (; mask; mask &= mask - 1) nums << QString::asprintf("%02d", std::countr_zero(mask) + 1);
    return nums.join(u' ');
}

QString ItemsText(const QStringList& items) { return QStringLiteral("\r\n") + items.join(QStringLiteral("\r\n")); }

// Hourglass for the length of a call, when there is a GUI.
struct TBusyCursor {
    // Fixed once at construction, so the destructor restores exactly when the constructor has set
    // a cursor. A console program or a missing application object gives false.
    bool on = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    TBusyCursor() {
        if (on) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TBusyCursor() {
        if (on) QGuiApplication::restoreOverrideCursor();
    }
};

const QString kBankerTooMany = QStringLiteral("对不起，[加胆缩水]最多支持两个胆！");
const QString kBankerInCompound = QStringLiteral("对不起，胆不能被包含在投注复式中！");
const QString kBankerBad = QStringLiteral("对不起，胆必须是 01-%1 之间互不相同的两位号码！");
const QString kNoWheel = QStringLiteral("对不起，该组合无法进行缩水或缩水库文件丢失！");

} // namespace

// The back text is put behind a plus sign so that the parser reads its numbers into the back zone;
// the mask then drops anything outside it. A text shorter than one two-digit number counts as no
// back numbers.
uint64_t TChip::BackBits() const {
    if (BackText.trimmed().size() < 2) return 0;
    TBinChipF chip;
    TAChipFunc::StrToBinChip(QStringLiteral("+ ") + BackText, chip);
    return ChipMask(chip) & kBackMaskBits;
}

// With a BackCount of 2, four back numbers give C(4,2) = 6 bets for each front combination. Fewer
// than two back numbers give 1, so that totals multiplied by this factor do not drop to 0.
int64_t TChip::BackFactor() const {
    const int b = int(BackList.size());
    return b >= 2 ? Choose(b, LotteryInfo.BackCount) : 1;
}

TBinChipF TChip::CompoundTemplate() const {
    TBinChipF tmpl;
    TAChipFunc::StrToBinChip(FrontText + QStringLiteral("+") + BackText, tmpl);
    return tmpl;
}

// Each record stands for one front combination with all the back numbers, hence the total of
// records times BackFactor: 21 records with four back numbers make 126 bets. On failure total is
// left untouched, so callers set it to 0 first.
bool TChip::ExpandBets(TCombination& comb, int mode, int64_t& total) {
    if (!comb.Execute(mode)) {
        LastError = QStringLiteral("对不起，投注结果太多，无法展开！");
        return false;
    }
    TArrBinChipF records;
    comb.GetBinChips(records);
    total = int64_t(records.size()) * BackFactor();
    SetOutput(std::move(records), total);
    return true;
}

// Shared by DanTuo and Immit. The template is built first, so a conversion error leaves the old
// output in place, while bankers that SetDanText refuses empty it.
int64_t TChip::DanChips(const QString& numbers, const QString& bankers, int min, int max) {
    const TBinChipF tmpl = CompoundTemplate();
    const QStringList items = numbers.split(u' ', Qt::SkipEmptyParts);
    TCombination comb(int(items.size()), ListCount(bankers), LotteryInfo.FrontCount);
    comb.SetItems(ItemsText(items));
    if (!comb.SetDanText(bankers.trimmed())) {
        SetOutput({}, 0);
        return 0;
    }
    comb.SetDanRange(min, max);
    // The template carries the compound's back numbers, so it is set only when there are some.
    if (!BackText.isEmpty()) comb.SetTemplate(tmpl);
    int64_t total = 0;
    // The result needs no check here: when the expansion fails, total is still 0 and that is what
    // the caller gets.
    ExpandBets(comb, 2, total);
    return total;
}

// Passing the banker count as both minimum and maximum makes every bet hold all the bankers.
int64_t TChip::DanTuo() {
    const int d = ListCount(ChipSetting);
    const int64_t r = DanChips(FrontText, ChipSetting, d, d);
    if (r == 0)
        LastError = QStringLiteral("对不起，投注条件设置错误！\r\n\r\n[原因分析]\r\n1、选择的胆必须被包含在原投注复式中。\r\n"
                                   "2、胆的个数太大。");
    return r;
}

// Traced with FrontMax 35 and a full front list: "37:1-2" tries 03, 13, 23, 33 and 07, 17, 27, 37,
// drops 37 because the list lacks it, and gives "03 07 13 17 23 27 33:1-2;". Groups without a
// colon pass unchanged.
QString TChip::LastDigitGroups(const QString& setting, const QStringList& frontList) {
    QString out;
    const int tens = LotteryInfo.FrontMax / 10;
    for (const QString& line : setting.split(u';', Qt::SkipEmptyParts)) {
        const int colon = line.indexOf(u':');
        if (colon < 0) {
            out += line + u';';
            continue;
        }
        // Collecting the numbers in a mask makes a digit typed twice harmless and sorts the group.
        uint64_t mask = 0;
        for (const QChar d : line.left(colon)) {
            if (!d.isDigit()) continue;
            for (int t = 0; t <= tens; ++t) {
                const QString num = QString::number(t) + d;
                if (frontList.contains(num)) mask |= uint64_t(1) << (num.toInt() - 1);
            }
        }
        out += NumText(mask) + line.mid(colon) + u';';
    }
    return out;
}

// Expands the front list under the group conditions of the setting, using mode 3 of TCombination.
int64_t TChip::Overlay() {
    const TBinChipF tmpl = CompoundTemplate();
    TCombination comb(int(FrontList.size()), 0, LotteryInfo.FrontCount);
    comb.SetItems(ItemsText(FrontList));
    // The stored setting keeps the user's digits; only this run sees the number groups.
    const QString setting = ChipMethod == u"尾号叠加" ? LastDigitGroups(ChipSetting, FrontList) : ChipSetting;
    int64_t total = 0;
    if (comb.SetGroups(setting)) {
        comb.SetTemplate(tmpl);
        // Leaves at once so that the message about too many results is not replaced by the one
        // about wrong settings below.
        if (!ExpandBets(comb, 3, total)) return 0;
    } else {
        SetOutput({}, 0);
    }
    if (total == 0)
        LastError = QStringLiteral("对不起，投注条件设置错误！\r\n\r\n[原因分析]\r\n1、叠加设置中的号码必须被包含在原投注复式中。\r\n"
                                   "2、叠加设置中的“猜中范围”可能设置错误。");
    return total;
}

// Both variants are banker expansions that differ in who plays the banker: the compound's own
// numbers for 标准注水, the cold numbers otherwise.
int64_t TChip::Immit() {
    int64_t r = 0;
    // Reads "1-3" as 1 to 3 and a single "2" as 2 to 2. Text that is not a number throws before
    // any output is changed.
    auto range = [](const QString& text, int& min, int& max) {
        const int dash = text.indexOf(u'-');
        bool ok1 = false, ok2 = false;
        min = text.left(dash < 0 ? text.size() : dash).trimmed().toInt(&ok1);
        max = dash < 0 ? min : text.mid(dash + 1).trimmed().toInt(&ok2);
        if (!ok1 || (dash >= 0 && !ok2))
            throw EConvertError(QStringLiteral("“%1”不是有效的注水范围").arg(text));
    };
    if (ChipMethod == u"标准注水") {
        int min = 0, max = 0;
        range(ChipSetting, min, max);
        // The pool is the whole front range and the compound's front numbers are the bankers, so
        // each bet holds min to max of them and fills up from the rest.
        QString all;
        TAChipFunc::RangeNumStr(LotteryInfo.FrontMin, LotteryInfo.FrontMax, all);
        r = DanChips(all, FrontText, min, max);
    } else {
        int min = 0, max = 0;
        QString cold;
        const int colon = ChipSetting.indexOf(u':');
        // The setting has the form "cold numbers:range". The pool becomes the compound's numbers
        // together with the cold ones, and the range says how many cold numbers a bet holds.
        if (colon >= 0) {
            cold = ChipSetting.left(colon).trimmed();
            range(ChipSetting.mid(colon + 1), min, max);
        }
        QString numbers;
        TAChipFunc::UnionNumStr(FrontText, cold, numbers);
        r = DanChips(numbers, cold, min, max);
    }
    if (r == 0)
        LastError = QStringLiteral("对不起，投注条件设置错误！\r\n\r\n[原因分析]\r\n1、选择的注水号码被包含在原投注复式中。\r\n"
                                   "2、注水范围设置错误。");
    return r;
}

int64_t TChip::FullCombine() {
    const TBinChipF tmpl = CompoundTemplate();
    TCombination comb(int(FrontList.size()), 0, LotteryInfo.FrontCount);
    comb.SetItems(ItemsText(FrontList));
    comb.SetTemplate(tmpl);
    int64_t total = 0;
    ExpandBets(comb, 0, total);
    return total;
}

// Without position selection the stored total is returned as it is. With it, the output is
// replaced by the matching single bets, or -1 is returned on a cancel.
int64_t TChip::GetResultCount() {
    if (SelectMode != 1) return m_OutTotal;
    dv::TPosSets sets;
    dv::TLtcFuncBase::TextToPosSets(PosSelect, sets);
    // Split every record into single bets and keep those whose numbers sit in their
    // position's set; the split polls cancel and a cancel leaves everything as it was.
    dv::IProgressSink& progress = *Progress;
    // Clears a cancel left over from an earlier run, which would otherwise stop this one at its
    // first poll.
    dv::ProgressCancel = false;
    progress.SetInfo(QStringLiteral("正在进行复式分解，请稍等 ..."));
    progress.SetMax(std::max<int64_t>(int64_t(m_Out.size()), 1));
    progress.SetPosition(0);
    TArrBinChipF kept;
    TBinChipD codes;
    int64_t done = 0;
    auto consider = [&](uint64_t single) {
        const TBinChipF c = MaskChip(single);
        TAChipFunc::BinChipToCodes(c, codes);
        if (dv::TLtcFuncBase::InPosSets(codes, sets)) kept.push_back(c);
    };
    for (const TBinChipF& rec : m_Out) {
        // Polls once every 1024 records, which keeps the cost of the progress calls low.
        if ((++done & 1023) == 0) {
            progress.SetPosition(done);
            if (progress.Cancelled()) {
                LastError = QStringLiteral("投注操作被用户取消！");
                return -1;
            }
        }
        const uint64_t m = ChipMask(rec);
        const uint64_t front = m & kFrontMaskBits, back = m & kBackMaskBits;
        const int fc = std::popcount(front), bc = std::popcount(back);
        // A record with no more numbers than one bet holds is already single and is tested without
        // being split.
        if (fc <= LotteryInfo.FrontCount && bc <= LotteryInfo.BackCount) {
            consider(m);
            continue;
        }
        std::vector<uint64_t> fronts, backs;
        int fe[64], be[64];
        int nf = 0, nb = 0;
        for (uint64_t x = front; x; x &= x - 1) fe[nf++] = std::countr_zero(x);
        for (uint64_t x = back; x; x &= x - 1) be[nb++] = std::countr_zero(x);
        // Lists the k-element subsets of e as masks, in ascending order of their indexes. When n
        // is not larger than k there is one subset, the whole set; 6 numbers taken 5 at a time
        // give 6 subsets.
        auto subsets = [](const int* e, int n, int k, std::vector<uint64_t>& out) {
            if (n <= k) {
                uint64_t all = 0;
                for (int i = 0; i < n; ++i) all |= uint64_t(1) << e[i];
                out.push_back(all);
                return;
            }
            std::vector<int> idx(static_cast<size_t>(k));
            for (int i = 0; i < k; ++i) idx[size_t(i)] = i;
            while (true) {
                uint64_t s = 0;
                for (int i : idx) s |= uint64_t(1) << e[i];
                out.push_back(s);
                // Finds the rightmost index that has not reached its last place n - k + i, moves
                // it up by one and restarts those behind it directly after it. When none is left,
                // the list is complete.
                int i = k - 1;
                while (i >= 0 && idx[size_t(i)] == n - k + i) --i;
                if (i < 0) break;
                ++idx[size_t(i)];
                for (int j = i + 1; j < k; ++j) idx[size_t(j)] = idx[size_t(j - 1)] + 1;
            }
        };
        subsets(fe, nf, LotteryInfo.FrontCount, fronts);
        subsets(be, nb, LotteryInfo.BackCount, backs);
        for (uint64_t f : fronts)
            for (uint64_t b : backs) consider(f | b);
    }
    progress.SetPosition(int64_t(m_Out.size()));
    // The output is exchanged only here, after the last poll, which is why a cancel can simply
    // return. From now on one record counts as one bet.
    m_Out = std::move(kept);
    m_OutTotal = int64_t(m_Out.size());
    return m_OutTotal;
}

// Checks to make before a bet method runs; the first one that fails sets LastError and ends the
// test.
bool TChip::CheckSetting() {
    if (ChipText.contains(u'#')) {
        LastError = QStringLiteral("对不起，投注复式不完整，请重新设置！");
        return false;
    }
    static const QStringList needSetting = {QStringLiteral("分组叠加"), QStringLiteral("分组胆拖"),
                                            QStringLiteral("冷号注水"), QStringLiteral("标准注水"),
                                            QStringLiteral("设胆全排"), QStringLiteral("加胆缩水")};
    if (needSetting.contains(ChipMethod) && ChipSetting.trimmed().isEmpty()) {
        LastError = QStringLiteral("对不起，投注条件设置错误或不完整！");
        return false;
    }
    // Cold numbers must be ones the compound does not hold. They stand before the colon, so "03
    // 08:1-2" is tested as "03 08"; without a colon the whole setting is taken.
    if (ChipMethod == u"冷号注水") {
        const QString cold = ChipSetting.left(ChipSetting.indexOf(u':') < 0 ? ChipSetting.size()
                                                                            : ChipSetting.indexOf(u':'));
        if (dv::TLtcFuncBase::CommonCountOfStr(ChipText, cold) >= 1) {
            LastError = QStringLiteral("对不起，所选冷号不能包含投注复式中的投注结果！\r\n\r\n投注复式: ") + ChipText +
                        QStringLiteral("\r\n") + QStringLiteral("冷号复式: ") + cold;
            return false;
        }
    }
    return true;
}

// Reads the wheel key from the setting. "中5保4:01" means N = 5, M = 4 and banker 01; 复式缩水 puts the
// line size in between, as in "中5保4:复7式:01" with K = 7. A setting that does not parse returns 0.
int64_t TChip::Shrink() {
    try {
        const QString& s = ChipSetting;
        const int zhong = s.indexOf(u'中'), bao = s.indexOf(u'保');
        if (zhong < 0 || bao < 0 || zhong + 1 >= s.size() || bao + 1 >= s.size() || !s[zhong + 1].isDigit() ||
            !s[bao + 1].isDigit())
            return 0;
        // Just one digit is read after each mark, so N and M lie between 0 and 9.
        const int N = s[zhong + 1].digitValue(), M = s[bao + 1].digitValue();
        int K = 0;
        QString bankers;
        const int colon = s.indexOf(u':');
        if (ChipMethod == u"标准缩水") {
            K = LotteryInfo.FrontCount;
            if (colon >= 0) bankers = s.mid(colon + 1);
        } else if (ChipMethod == u"复式缩水") {
            if (colon < 0) return 0;
            // For "复7式:01" the two marks stand at 0 and 2, so the text between them is "7"; the
            // bankers follow the next colon, if there is one.
            const QString rest = s.mid(colon + 1);
            const int fu = rest.indexOf(u'复'), shi = rest.indexOf(u'式');
            if (fu < 0 || shi <= fu) return 0;
            bool ok = false;
            K = rest.mid(fu + 1, shi - fu - 1).toInt(&ok);
            if (!ok) return 0;
            const int next = rest.indexOf(u':');
            if (next >= 0) bankers = rest.mid(next + 1);
        }
        // A draw has five front numbers: a key that needs more hits (中6保5, 中7保6) can never be
        // met, and its bets would guarantee nothing.
        if (N > LotteryInfo.FrontCount) {
            LastError = kNoWheel;
            return 0;
        }
        if (!bankers.trimmed().isEmpty()) return DanMatrixShrink(K, N, M, bankers);
        return MatrixShrink(K, N, M);
    } catch (const EConvertError&) {
        return 0;
    }
}

// Makes sure the wheel file for the key exists, then reads and parses it into lines. On false,
// status is what the caller has to return: -1 after a cancel, 0 after any other failure, with
// LastError set in both cases.
bool TChip::ReadWheel(int K, int n, int N, int M, std::vector<uint64_t>& lines, int64_t& status) {
    const dv::TWheelKey key{K, n, N, M};
    QString path, error;
    dv::ProgressCancel = false;
    switch (dv::TWheelMatrix::Ensure(key, Progress, &path, &error)) {
    case dv::TWheelMatrix::TEnsure::Ok:
        break;
    case dv::TWheelMatrix::TEnsure::Infeasible:
        LastError = kNoWheel;
        status = 0;
        return false;
    case dv::TWheelMatrix::TEnsure::Cancelled:
        LastError = error;
        status = -1;
        return false;
    case dv::TWheelMatrix::TEnsure::Failed:
        LastError = kNoWheel + QStringLiteral("\r\n\r\n") + error;
        status = 0;
        return false;
    }
    bool ok = false;
    const QByteArray bytes = dv::TTextFile::ReadBytes(path, &ok);
    int badLine = 0;
    QString reason;
    if (!ok) {
        LastError = kNoWheel + QStringLiteral("\r\n\r\n文件：") + QDir::toNativeSeparators(path);
        status = 0;
        return false;
    }
    // The file is parsed against K and n, and a bad line is reported with its number and reason
    // instead of giving a partial wheel.
    if (!dv::TWheelMatrix::Parse(bytes, K, n, &lines, &badLine, &reason)) {
        LastError = QStringLiteral("对不起，缩水库文件格式错误！\r\n\r\n文件：%1\r\n第 %2 行：%3")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(badLine)
                        .arg(reason);
        status = 0;
        return false;
    }
    return true;
}

// With the front list 03 08 12, a line with bits 0 and 2 becomes the numbers 03 and 12. The fixed
// and back bits are added to every line.
int64_t TChip::WheelOutput(int K, const std::vector<uint64_t>& lines, uint64_t fixedBits) {
    // Index i of a line is the i-th number of the compound's front list.
    const int n = int(FrontList.size());
    std::vector<uint64_t> bit(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        bool ok = false;
        const int v = FrontList[i].toInt(&ok);
        // An invalid number throws before SetOutput, so the earlier output stays; Shrink turns the
        // exception into a return of 0.
        if (!ok || v < LotteryInfo.FrontMin || v > LotteryInfo.FrontMax)
            throw EConvertError(QStringLiteral("号码“%1”有误：应为 01-35 的号码").arg(FrontList[i]));
        bit[size_t(i)] = uint64_t(1) << (v - 1);
    }
    const uint64_t back = BackBits();
    TArrBinChipF records;
    records.reserve(lines.size());
    for (uint64_t line : lines) {
        uint64_t m = back | fixedBits;
        for (uint64_t x = line; x; x &= x - 1) m |= bit[size_t(std::countr_zero(x))];
        records.push_back(MaskChip(m));
    }
    // Each line is a compound of K front numbers: 10 lines with K = 7 and a back factor of 1 count
    // as 10 * C(7,5) = 210 bets.
    const int64_t total = int64_t(lines.size()) * Choose(K, LotteryInfo.FrontCount) * BackFactor();
    SetOutput(std::move(records), total);
    return total;
}

int64_t TChip::MatrixShrink(int K, int N, int M) {
    const int n = int(FrontList.size());
    std::vector<uint64_t> lines;
    int64_t status = 0;
    if (!ReadWheel(K, n, N, M, lines, status)) return status;
    return WheelOutput(K, lines, 0);
}

// Bankers stand in every bet, so the wheel is needed only for the remaining places. With one
// banker, K = 5, N = 5 and M = 4 become a wheel of 4-number lines with N = 4 and M = 3.
int64_t TChip::DanMatrixShrink(int K, int N, int M, const QString& bankerText) {
    const QString bankers = bankerText.trimmed();
    const QStringList fields = bankers.split(u' ', Qt::SkipEmptyParts);
    const int d = int(fields.size());
    if (d == 0) return MatrixShrink(K, N, M);
    if (d >= 3) {
        LastError = kBankerTooMany;
        return 0;
    }
    uint64_t bankerBits = 0;
    // Each banker must be two digits, inside the front range and not given twice; the bits
    // collected so far reveal a repeat.
    for (const QString& f : fields) {
        bool ok = f.size() == 2 && f[0].isDigit() && f[1].isDigit();
        const int v = ok ? f.toInt() : 0;
        const uint64_t b = v >= LotteryInfo.FrontMin && v <= LotteryInfo.FrontMax ? uint64_t(1) << (v - 1) : 0;
        if (!ok || !b || (bankerBits & b)) {
            LastError = kBankerBad.arg(LotteryInfo.FrontMax);
            return 0;
        }
        bankerBits |= b;
    }
    for (const QString& f : FrontList) {
        // Compares by text and by value, so a list entry "3" also clashes with the banker 03.
        if (fields.contains(f) || (f.toInt() > 0 && f.toInt() <= 35 && (bankerBits >> (f.toInt() - 1) & 1))) {
            LastError = kBankerInCompound;
            return 0;
        }
    }
    const int n = int(FrontList.size());
    std::vector<uint64_t> lines;
    int64_t status = 0;
    if (!ReadWheel(K - d, n, N - d, M - d, lines, status)) return status;
    // K is passed whole here, unlike in the ReadWheel call, because the lines hold K numbers again
    // once the bankers are added.
    return WheelOutput(K, lines, bankerBits);
}

int64_t TChip::ShrinkResult(int mode, const QString& extra) {
    Q_UNUSED(extra);
    TBusyCursor busy;
    // Modes 1 to 20 go to the greedy cover unchanged. Modes 100 to 200 go to the matrix cover as
    // their remainder, so 105 arrives as 5. Other modes return 0 and do nothing.
    if (mode >= 1 && mode <= 20)
        return TShrinkUnit::ShrinkByGreedyCover(ResultStream(), ResultFile, mode, *Progress);
    if (mode >= 100 && mode <= 200)
        return TShrinkUnit::ShrinkByMatrixCover(ResultStream(), ResultFile, mode % 100, *Progress);
    return 0;
}
