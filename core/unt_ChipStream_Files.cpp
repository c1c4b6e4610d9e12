// Bet stream: text files, media files and the printable report (all GBK with CR LF).
#include "unt_ChipStream.h"

#include "unt_LotteryVar.h"
#include "unt_TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

QString suffixOf(const QString& path) { return QFileInfo(path).suffix().toLower(); }

// Every line ends in CR LF, the last one too. ReadLines drops the single empty piece this leaves
// after splitting, so a list reads back with the same number of lines.
void writeLines(const QString& path, const QStringList& lines) {
    // Encoded a batch of lines at a time: a large result never stands in memory as one text
    // beside its bytes.
    QByteArray bytes;
    QString batch;
    for (const QString& l : lines) {
        batch += l;
        batch += QStringLiteral("\r\n");
        // The limit is tested after a whole line, so a batch may run past 1,048,576 UTF-16 units,
        // but no line is divided between two conversions.
        if (batch.size() >= (qsizetype(1) << 20)) {
            bytes += dv::TTextFile::ToGbk(batch);
            batch.clear();
        }
    }
    bytes += dv::TTextFile::ToGbk(batch);
    QString error;
    if (!dv::TTextFile::WriteBytes(path, bytes, &error))
        throw EChipFileError(path, QStringLiteral("写入文件失败：%1\r\n%2").arg(QDir::toNativeSeparators(path), error));
}

// Both loaders call this before Commit, when the file gave no bet at all.
[[noreturn]] void noBets(const QString& path) {
    throw EChipFormatError(QStringLiteral("对不起，文件中没有可以读取的投注号码：\r\n%1").arg(QDir::toNativeSeparators(path)));
}

} // namespace

// The flag tells whether the bytes could be read. An unreadable file and an empty one both give an
// empty list, so a caller that must tell them apart has to pass it.
QStringList TChipStream::ReadLines(const QString& path, bool* exists) {
    bool ok = false;
    const QByteArray bytes = dv::TTextFile::ReadBytes(path, &ok);
    if (exists) *exists = ok;
    if (!ok) return {};
    // GBK as the program writes it, or the encoding another editor marked the file with.
    QString text = dv::TTextFile::FromUserText(bytes);
    // CR LF has to go first: replacing the lone CR before it would turn "a\r\nb" into three lines
    // instead of two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Just one trailing empty piece is dropped; further blank lines at the end stay in the list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// A missing file returns 0 and leaves the stream as it is. The suffix alone picks the reader, and
// an unknown suffix is read as a binary stream file.
int TChipStream::LoadFromFile(const QString& path) {
    if (!QFileInfo::exists(path)) return 0;
    const QString ext = suffixOf(path);
    if (ext == QLatin1String("txt") || ext == QLatin1String("ssq")) return LoadTextFile(path);
    if (ext == QLatin1String("slm")) return LoadSlmFile(path);
    LoadBinFile(path);
    return TotalBets;
}

int TChipStream::SaveToFile(const QString& path) {
    // The counters are kept in memory while the stream is open, so they are stored in its own file
    // before anything is saved elsewhere.
    WriteHeader();
    // ".ssq" is read as text, so it is written as text too.
    const QString ext = suffixOf(path);
    if (ext == QLatin1String("txt") || ext == QLatin1String("ssq")) return SaveTextFile(path);
    return SaveBinFile(path);
}

// Returns the number of lines written, which can be lower than TotalBets when a record stands for
// several bets.
int TChipStream::SaveTextFile(const QString& path) {
    QStringList lines;
    GetChipTexts(lines, false);
    writeLines(path, lines);
    return int(lines.size());
}

// Sorts trimmed lines by length: with a threshold of 7, eight characters or more go to the long
// list, six or seven to the short one. Blank lines are skipped, but a shorter line ends the
// reading and nothing after it is taken.
int TChipStream::ReadTextLines(const QString& path, QStringList& longList, int threshold, QStringList& shortList) {
    const QStringList lines = ReadLines(path);
    int taken = 0;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        if (line.size() > threshold) {
            longList.append(line);
        } else if (line.size() >= threshold - 1) {
            shortList.append(line);
        } else {
            break;
        }
        ++taken;
    }
    return taken;
}

QString TChipStream::ReportBetText(const QString& entry) {
    // Reports cut into pieces of four characters: the "-" between the pieces goes.
    QString bet = entry;
    bet.remove(u'-');
    try {
        // The conversion is only a trial; its record is dropped. "01 0-2 03-" has become "01 02
        // 03" by now, and a text that converts is returned as it stands.
        TBinChipF probe;
        TAChipFunc::StrToBinChip(bet, probe);
        return bet;
    } catch (const EConvertError&) {
    }
    // Reports with the separator between whole numbers ("01-02-03", "01,02,03", "010203").
    QString spaced = entry;
    spaced.replace(u'-', u' ').replace(u',', u' ').replace(u'+', QStringLiteral(" + "));
    QStringList fields;
    for (const QString& f : spaced.split(u' ', Qt::SkipEmptyParts)) {
        const bool digits = std::all_of(f.begin(), f.end(), [](QChar c) { return c.isDigit(); });
        // Joined digits are cut into pairs, so "010203" gives 01, 02 and 03. A run of odd length
        // has no clear pairs and stays whole.
        if (digits && f.size() > 2 && f.size() % 2 == 0)
            for (qsizetype k = 0; k < f.size(); k += 2) fields << f.mid(k, 2);
        else fields << f;
    }
    return fields.join(u' ');
}

// Tells compounds from singles by their bet count, so the length threshold is ignored. A text that
// still does not read after ReportBetText makes the count raise EConvertError.
int TChipStream::ReadReportLines(const QString& path, QStringList& longList, int, QStringList& shortList) {
    const QStringList lines = ReadLines(path);
    // Entries begin at the line numbered 1. The heading above it also holds colons, as in the time
    // of day, and those would be taken for entry numbers.
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(QLatin1String(" 1:"))) ++i;
    int taken = 0;
    for (; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // A row can hold several columns, so the text after each colon is tried as an entry of its
        // own.
        for (qsizetype c = line.indexOf(u':'); c >= 0; c = line.indexOf(u':', c + 1)) {
            const QString after = line.mid(c + 1).trimmed();
            // WriteReport pads entries with blanks, so two blanks in a row end a bet before the
            // next column's number. The last entry of a row may have no gap left after trimming
            // and is taken whole.
            const qsizetype gap = after.indexOf(QLatin1String("  "));
            QString bet = (gap > 3 ? after.left(gap) : after).trimmed();
            if (bet.size() <= 6) continue;
            bet = ReportBetText(bet);
            // Compound bets are counted by their bets when loaded, single ones as one bet.
            if (bet.contains(u'(') || TAChipFunc::GetStrChipCount(bet) > 1) {
                longList.append(bet);
            } else {
                shortList.append(bet);
            }
            ++taken;
        }
    }
    return taken;
}

int TChipStream::LoadTextFile(const QString& path) {
    bool exists = false;
    const QStringList lines = ReadLines(path, &exists);
    if (!exists) throw EChipFileError(path, QStringLiteral("无法打开文件：%1").arg(QDir::toNativeSeparators(path)));
    QStringList longList, shortList;
    // A marker word in the first line selects the report reader. Both readers read the file again,
    // as this first pass serves just the test and the error for an unreadable file.
    if (!lines.isEmpty() && lines.first().contains(QLatin1String("Vantiro"))) {
        ReadReportLines(path, longList, 0, shortList);
    } else {
        ReadTextLines(path, longList, 7, shortList);
    }
    // Everything is converted before the stream is touched.
    TChipWriter out(*this);
    // Short texts are added before long ones, so the records need not follow the order of the
    // file.
    for (const QStringList* list : {&shortList, &longList}) {
        for (const QString& line : *list) {
            TBinChipF c;
            // A text that does not convert raises EConvertError and leaves before Commit, so one
            // bad line refuses the whole file.
            TAChipFunc::StrToBinChip(line, c);
            out.Add(c);
        }
    }
    if (out.TotalBets() <= 0) noBets(path);
    out.Commit(out.TotalBets(), longList.size());
    return TotalBets;
}

int TChipStream::LoadSlmFile(const QString& path) {
    bool exists = false;
    const QStringList lines = ReadLines(path, &exists);
    if (!exists) throw EChipFileError(path, QStringLiteral("无法打开文件：%1").arg(QDir::toNativeSeparators(path)));
    TChipWriter out(*this);
    // Walks from the last line up, so the records stand in reverse order of the file.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        // Three bars mean at least four fields, and the bet is the third: "x|y|01 02 03|z" gives
        // "01 02 03". Other lines are passed over without an error.
        if (lines[i].count(u'|') < 3) continue;
        const QString bet = lines[i].section(u'|', 2, 2);
        if (bet.size() <= 5) continue;
        TBinChipF c;
        TAChipFunc::StrToBinChip(bet, c);
        out.Add(c);
    }
    if (out.TotalBets() <= 0) noBets(path);
    out.Commit();
    return TotalBets;
}

// A missing file or another suffix gives an empty list, not an error.
void TChipStream::LoadMediaChips(const QString& path, TArrMediaChip& chips) {
    chips.clear();
    if (!QFileInfo::exists(path)) return;
    const QString ext = suffixOf(path);
    if (ext == QLatin1String("mdc")) LoadMdcFile(path, chips);
    else if (ext == QLatin1String("slm")) LoadSlmMediaFile(path, chips);
}

void TChipStream::LoadMdcFile(const QString& path, TArrMediaChip& chips) {
    chips.clear();
    const QStringList lines = ReadLines(path);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const qsizetype bar = lines[i].indexOf(u'|');
        if (bar < 0) continue;
        // Splits at the first bar only; later bars stay in the second part, which is cut at 500
        // characters.
        TMediaChip m{lines[i].left(bar), lines[i].mid(bar + 1, 500)};
        if (m.ChipText.size() > 6) chips.push_back(m);
    }
}

void TChipStream::LoadSlmMediaFile(const QString& path, TArrMediaChip& chips) {
    chips.clear();
    const QStringList lines = ReadLines(path);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].count(u'|') < 3) continue;
        // Takes the second and third fields. Nothing is converted here, so a text that is no bet
        // passes if it is long enough.
        TMediaChip m{lines[i].section(u'|', 1, 1), lines[i].section(u'|', 2, 2)};
        if (m.ChipText.size() > 6) chips.push_back(m);
    }
}

void TChipStream::WriteReport(const QString& path, int singleColumns, int compoundColumns, int blankEvery,
                              int pieceWidth, const QString& separator, const QString& remark, bool numbered) {
    QStringList singles, compounds;
    SplitChipTexts(singles, compounds, 22);
    qsizetype w = 7;
    for (const QString& c : compounds) w = std::max(w, c.size());
    // At least one column, because the row count below divides by these values.
    singleColumns = std::max(singleColumns, 1);
    compoundColumns = std::max(compoundColumns, 1);

    QStringList out;
    out << QStringLiteral("以下投注结果由《%1》软件提供").arg(ProductInfo.ProductName) << QString()
        << ProductInfo.VendorName << ProductInfo.Phone << ProductInfo.Web << ProductInfo.Messenger << QString();

    // Stays 0 when the compound text is blank or does not read. The report is still written then,
    // with "--" for the ratio instead of a division by zero.
    int64_t before = 0;
    try {
        before = CurChipText.trimmed().isEmpty() ? 0 : TAChipFunc::GetStrChipCount(CurChipText);
    } catch (const EConvertError&) {
        before = 0;
    }
    // The money line is two yuan a bet, widened to 64 bits before doubling because twice a 32-bit
    // count can overflow.
    out << QStringLiteral("[投注结果信息]")
        << QStringLiteral("彩票名称：") + LotteryInfo.LotName + QStringLiteral("  第") + CurIssue + QStringLiteral("期")
        << QStringLiteral("投注复式：") + CurChipText
        << QStringLiteral("处 理 前：%1 注").arg(before)
        << QStringLiteral("处理后注数: %1 注").arg(TotalBets)
        << QStringLiteral("处理后资金: %1 元").arg(2 * int64_t(TotalBets))
        << QStringLiteral("投注时间: ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
        // Without a compound to compare with there is no ratio to give.
        << QStringLiteral("投注优化比: ") + (before > 0 ? QString::asprintf("%2.2f%%", double(TotalBets) * 100.0 / double(before))
                                                         : QStringLiteral("--"));
    out << remark << QStringLiteral("[投注处理结果]");

    // Numbers are padded to the width of the highest one, so 120 entries give three places and the
    // columns line up.
    const int digits = int(QString::number(compounds.size() + singles.size()).size());
    auto prefix = [&](qsizetype index) {
        return numbered ? QStringLiteral(" %1: ").arg(index, digits) : QString();
    };
    auto block = [&](const QStringList& entries, int columns) {
        // Rounds up: 10 entries in 4 columns make 3 rows, and the bound in the inner loop lets the
        // last row stop after 2.
        const qsizetype rows = (entries.size() + columns - 1) / columns;
        for (qsizetype r = 0; r < rows; ++r) {
            QString row;
            for (qsizetype k = r * columns; k < std::min(entries.size(), (r + 1) * columns); ++k) row += entries[k];
            out << row;
            if (blankEvery > 0 && (r + 1) % blankEvery == 0) out << QString();
        }
    };

    QStringList entries;
    // Compounds are padded to the widest one plus four blanks, more than the two that
    // ReadReportLines needs to find the end of a bet.
    for (qsizetype i = 0; i < compounds.size(); ++i)
        entries << prefix(i + 1) + (compounds[i] + QString(41, u' ')).left(w + 4);
    block(entries, compoundColumns);
    out << QString();

    entries.clear();
    // The separator stands between the numbers of a zone; pieces of a fixed width would cut
    // the numbers apart ("01 0-2 03-"), so every number stays whole.
    Q_UNUSED(pieceWidth);
    for (qsizetype i = 0; i < singles.size(); ++i) {
        QString front, back;
        TAChipFunc::SplitChipStr(singles[i], front, back);
        QString text = front.split(u' ', Qt::SkipEmptyParts).join(separator);
        const QStringList backs = back.split(u' ', Qt::SkipEmptyParts);
        // A bet without back numbers gets no plus sign.
        if (!backs.isEmpty()) text += QStringLiteral(" + ") + backs.join(separator);
        // Numbering runs on from the compounds: after 3 of them the first single is number 4.
        entries << prefix(compounds.size() + i + 1) + text + QStringLiteral("    ");
    }
    block(entries, singleColumns);
    out << QString() << QStringLiteral("<打印结束>");
    writeLines(path, out);
}
