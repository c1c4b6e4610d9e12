/*
 * Scores back numbers against the recent draws, picks front numbers from spiral lines, tidies bet
 * text and opens help. For the scores, GetBackScores turns the history into a handful of features
 * and passes each to CountBackFeatures, which asks HasBackFeature about every number from 1 to 12;
 * PickBackByCount then turns the counters into text. The help part depends on a downloader kept
 * for the whole process, which has to be set before ShowHelp can fetch anything.
 */
#include "unt_SmartChip.h"

#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_LtcFunc_Base.h"
#include "unt_ShareFunc.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <cstdlib>

namespace {
TLotControl::THelpDownloader g_helpDownloader;

// Counts 1 as a prime, as InPrimeSet does; the two must agree, because a majority found with one
// is scored with the other.
bool IsProgramPrime(int n) { return n == 1 || n == 2 || n == 3 || n == 5 || n == 7 || n == 11; }
// The prime set the history values are counted against.
bool InPrimeSet(int v) {
    switch (v) {
    case 1: case 2: case 3: case 5: case 7: case 11: case 13: case 17: case 19: case 23: case 29: case 31:
        return true;
    default:
        return false;
    }
}
} // namespace

// The meaning of a depends on the feature: the centre for Distance, the remainder for Remainder7,
// the group number for Group. Only Distance reads d, and the remaining features ignore both.
bool TSmartChip::HasBackFeature(int n, TBackFeature feature, int a, int d) {
    switch (feature) {
    case TBackFeature::Odd: return n % 2 == 1;
    case TBackFeature::Even: return n % 2 == 0;
    case TBackFeature::Prime: return IsProgramPrime(n);
    case TBackFeature::NotPrime: return !IsProgramPrime(n);
    case TBackFeature::Big: return n >= 9;
    case TBackFeature::Small: return n < 9;
    // Matches on both sides of a: with a = 5 and d = 3 these are 2 and 8. With d = 0 only a itself
    // matches.
    case TBackFeature::Distance: return std::abs(n - a) == d;
    case TBackFeature::Remainder7: return n % 7 == a;
    case TBackFeature::Group: return GetBackGroup(n) == a;
    }
    return false;
}

void TSmartChip::CountBackFeatures(TBackCounters& counters, TBackFeature feature, int a, int d) {
    for (int n = 1; n <= 12; ++n)
        if (HasBackFeature(n, feature, a, d)) ++counters[size_t(n)];
}

void TSmartChip::GetBackScores(const QString& issue, int drawCount, TBackCounters& counters) {
    ClearScores(counters);
    const TAnyCodeValArray h = TLotIssue::GetBackHistory(issue, drawCount);
    if (h.empty()) return;   // no pattern to share
    // Integer half, compared strictly. With 4 values half is 2, so 2 odd values score Even and 2
    // big ones score Small, while exactly 2 primes score neither prime feature.
    const int half = int(h.size() / 2);
    int odd = 0, prime = 0, big = 0;
    for (uint8_t v : h) {
        odd += v % 2;
        prime += InPrimeSet(v) ? 1 : 0;
        // The same border as Big in HasBackFeature, where 9 is the first big number.
        big += v > 8 ? 1 : 0;
    }
    CountBackFeatures(counters, odd > half ? TBackFeature::Odd : TBackFeature::Even);
    if (prime > half) CountBackFeatures(counters, TBackFeature::Prime);
    else if (prime < half) CountBackFeatures(counters, TBackFeature::NotPrime);
    CountBackFeatures(counters, big > half ? TBackFeature::Big : TBackFeature::Small);
    const int h0 = h[0];
    // With a single value the distance becomes 0, so the Distance point goes to h0 alone.
    const int h1 = h.size() > 1 ? h[1] : h[0];
    // For h0 = 9 and h1 = 4 the distance is 5, which gives a point to 4 only, as 14 is out of
    // range. The remainder 2 then scores 2 and 9, and group 3 scores 9 to 12.
    CountBackFeatures(counters, TBackFeature::Distance, h0, std::abs(h0 - h1));
    CountBackFeatures(counters, TBackFeature::Remainder7, h0 % 7);
    CountBackFeatures(counters, TBackFeature::Group, GetBackGroup(h0));
}

// Selects the numbers that share few features, not many. Without history every score is 0, so all
// twelve numbers come back, each padded to two digits.
QString TSmartChip::PickBackByCount(const QString& issue, int drawCount, int limit) {
    TBackCounters scores;
    GetBackScores(issue, drawCount, scores);
    const int cap = limit < 0 ? 0 : limit;
    QStringList out;
    for (int n = 1; n <= 12; ++n)
        if (scores[size_t(n)] <= cap) out << QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
    return out.join(' ');
}

QString TSmartChip::GetSpiralHotCodes(const QString& issue, bool withBack) {
    const QString prev = TLotIssue::GetResultByOffset(issue, 1, withBack);
    QString front, back;
    // Without an earlier result that splits and has front numbers there is nothing to mark on the
    // spiral, so the answer is an empty string.
    if (!TAChipFunc::SplitChipStr(prev, front, back) || front.isEmpty()) return {};
    TBinChipD codes;
    TAChipFunc::StrToCodes(prev, codes);
    dv::TArrByteArrChip matrix;
    dv::TLtcFuncBase::MakeSpiralMatrix(1, 35, matrix);
    dv::TRowColCounts counts;
    dv::TLtcFuncBase::MatrixRowColCounts(codes, matrix, withBack, counts);
    return dv::TLtcFuncBase::GetHotLineCodes(matrix, counts);
}

// Blanks are paired before other characters are dropped, so "1 a 2" still ends up with two blanks.
// The cut to 22 comes last, so dropped characters do not use up the length.
QString TLotControl::CleanChipText(const QString& text) {
    QString s = text;
    s.replace(QLatin1String("  "), QLatin1String(" "));
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c == ' ' || c == '+' || (c >= '0' && c <= '9')) out += c;
    return out.left(22);
}

void TLotControl::CleanChipEdit(QLineEdit* edit) {
    if (!edit) return;
    const QString clean = CleanChipText(edit->text());
    // Setting the text signals a change and can call this handler again; writing only when the
    // text differs is what ends that loop.
    if (clean != edit->text()) edit->setText(clean);
    edit->setCursorPosition(int(clean.size()));
}

QString TLotControl::HelpFile() { return TShareFunc::AppFilePath(QStringLiteral("dazezo.chm")); }

void TLotControl::SetHelpDownloader(THelpDownloader downloader) { g_helpDownloader = std::move(downloader); }

void TLotControl::ShowHelp(int topic) {
    const QString helpFile = HelpFile();
    // The pages of the help book stand in for the single help file.
    const QString book =
        dv::TAppPath::Locate(QStringLiteral("help/") + QFileInfo(QDir::fromNativeSeparators(helpFile)).completeBaseName());
    if (QFileInfo(book).isDir()) {
        TShareFunc::ShowHelpTopic(helpFile, topic);
        return;
    }
    if (TShareFunc::AskBox(QStringLiteral("帮助系统尚未安装，是否从服务器下载？")) == QMessageBox::No) return;
    // An empty downloader is tested first, since calling an empty std::function throws. Without
    // one, or when the download fails, no topic is opened.
    if (g_helpDownloader
        && g_helpDownloader(QStringLiteral("Down/dazezo/") + QStringLiteral("dazezo") + QStringLiteral(".chm"), helpFile))
        TShareFunc::ShowHelpTopic(helpFile, topic);
}
