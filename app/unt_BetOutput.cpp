/*
 * Brings the bet result out of the program as text, as a spreadsheet, on a printer or through a
 * ticket-printing program. Bets come from the TChipStream passed in, while headings are taken from
 * the shared lottery, issue and product variables at the time of the call. StartTicketProgram
 * writes the bets with WriteOutput first and then passes the file's path on the command line.
 * ExportXlsx works on bit masks read from the stream, one bit per number.
 */
#include "unt_BetOutput.h"

#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_CurLotDef.h"
#include "unt_LotteryVar.h"
#include "unt_ResultTools.h"
#include "unt_ShareFunc.h"
#include "unt_SoftReg.h"
#include "unt_TextFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTextDocument>
#include <xlsxwriter.h>

namespace dv {

QStringList TBetOutput::SettingsHeader() {
    return {QStringLiteral("[投注结果信息]"), QStringLiteral("彩票名称：") + LotteryInfo.LotName,
            QStringLiteral("彩票期号：") + CurIssue + QStringLiteral("期"),
            QStringLiteral("投注复式：") + CurChipText,
            QStringLiteral("投注时间: ") + QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"), QString()};
}

bool TBetOutput::WriteOutput(TChipStream& s, const QString& file, bool formatted, const TReportLayout& l) {
    if (!formatted) return s.SaveToFile(file) > 0;
    s.WriteReport(file, l.SingleColumns, l.CompoundColumns, l.BlankEvery, 4, l.Separator, QString(), l.Numbered);
    return true;
}

bool TBetOutput::PrependHeader(const QString& file, bool withHeader) {
    // Blank lines at the end are dropped before the header goes in front, so the header's own
    // closing blank line survives even when the file held nothing else.
    QStringList lines = TChipStream::ReadLines(file);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (withHeader) lines = SettingsHeader() + lines;
    return TTextFile::WriteGbk(file, lines.isEmpty() ? QString() : lines.join("\r\n") + "\r\n");
}

QStringList TBetOutput::TicketArguments(Ticket kind, const QString& file) {
    // The order of the arguments counts, and a terminal gets one more, "0", in second place.
    // Blanks in the path travel as bars: "my bets.txt" becomes "my|bets.txt".
    QStringList a{QString(file).replace(' ', '|')};
    if (kind == Ticket::Terminal) a << "0";
    a << QStringLiteral("超级大乐透") << "1" << FixedToken();
    return a;
}

QString TBetOutput::TicketProgram(Ticket kind) {
    return kind == Ticket::Terminal ? TSoftReg::GetKqPrinterPath() : TSoftReg::GetTsPrinterPath();
}

QString TBetOutput::TicketMissingText(Ticket kind) {
    return kind == Ticket::Terminal
               ? QStringLiteral("对不起，彩票机打印程序不存在！\r\n请检查《Vantiro投注站专用高速打票系统》是否正确安装，"
                                "并确认打印系统与彩票终端机已正确连接。")
               : QStringLiteral("对不起，投注单打印程序不存在！\r\n请确认《Vantiro投注单打印系统》是否正确安装。");
}

bool TBetOutput::StartTicketProgram(Ticket kind, TChipStream& s) {
    const QString program = TicketProgram(kind).replace('\\', '/');
    const QString file = TAppPath::Resolve(QStringLiteral("~投注结果.txt"));
    WriteOutput(s, file, false, {});
    // An argument list, no shell: nothing in the paths is read as a command.
    if (program.isEmpty() || !QFileInfo(program).isFile() || !QProcess::startDetached(program, TicketArguments(kind, file))) {
        TShareFunc::ShowInfoBox(TicketMissingText(kind));
        return false;
    }
    return true;
}

QString TBetOutput::ExportXlsx(TChipStream& s, const QString& xlsxFile) {
    std::vector<uint64_t> masks = TResultTools::ReadMasks(s);
    if (s.CompoundCount > 0) masks = TResultTools::ExpandSingles(masks);
    // The limit is tested after compound records are split, since each single bet takes a row of
    // its own. The last bet allowed, i = 1048567, lands in row index 1048575, the last one of a
    // sheet.
    if (int64_t(masks.size()) > kMaxSheetBets)
        return QStringLiteral("对不起，投注结果共%1注，超过了Excel表格所能容纳的%2注，无法输出！")
            .arg(masks.size())
            .arg(kMaxSheetBets);
    const QByteArray path = QFile::encodeName(xlsxFile);
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb) return QStringLiteral("对不起，无法建立Excel文件！\r\n") + xlsxFile;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    auto fmt = [wb](uint32_t fill, bool text) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_size(f, 9);
        if (fill) format_set_bg_color(f, fill);
        if (text) format_set_num_format(f, "@");
        return f;
    };
    // Colour index 40 and 34 of the classic 56-colour palette.
    lxw_format* head = fmt(0xFFCC99, false);
    lxw_format* plain = fmt(0, true);
    lxw_format* odd = fmt(0xCCFFFF, true);
    lxw_format* title = workbook_add_format(wb);
    format_set_bg_color(title, 0xFFCC99);
    worksheet_set_column(ws, 0, 0, 6, plain);
    worksheet_set_column(ws, 1, 7, 5, plain);
    // The library expects UTF-8. The temporary byte array lives until the end of the calling
    // statement, so constData() stays valid during the call.
    auto utf = [](const QString& t) { return t.toUtf8(); };
    const QString headers[7] = {QStringLiteral("以下投注结果由《dediVantiro》软件提供"), ProductInfo.VendorName,
                                QStringLiteral("客服电话：") + QStringLiteral("未公布") + "  " + QStringLiteral("网址：")
                                    + ProductInfo.HomePage,
                                QStringLiteral("彩票期号：") + LotteryInfo.LotName + QStringLiteral(" 第") + CurIssue
                                    + QStringLiteral("期，") + QStringLiteral("投注复式：") + CurChipText,
                                QString(),
                                QStringLiteral("投注时间：")
                                    + QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                                QString()};
    // Rows 0 to 6 carry the headings, each merged over all eight columns. Row 7 holds the column
    // titles and the bets start at row 8; kMaxSheetBets counts on these eight rows.
    for (int r = 0; r < 7; ++r)
        worksheet_merge_range(ws, lxw_row_t(r), 0, lxw_row_t(r), 7, utf(headers[r]).constData(), r == 0 ? title : nullptr);
    worksheet_write_string(ws, 7, 0, utf(QStringLiteral("序号")).constData(), head);
    for (int k = 1; k <= 7; ++k)
        worksheet_write_string(ws, 7, lxw_col_t(k),
                               utf(k <= 5 ? QStringLiteral("红球%1").arg(k) : QStringLiteral("蓝球")).constData(), head);
    for (size_t i = 0; i < masks.size(); ++i) {
        const lxw_row_t row = lxw_row_t(i + 8);
        // Shading alternates: i = 1, the second bet, is the first coloured row.
        lxw_format* f = (i & 1) ? odd : plain;
        worksheet_set_row(ws, row, 12, f);
        worksheet_write_number(ws, row, 0, double(i + 1), f);
        int col = 1;
        // The third byte stays zero and ends the text after two digits.
        char num[3] = {0, 0, 0};
        // Each step takes the lowest set bit and then clears it, so the numbers come out rising.
        // Bit 2 gives "03" and bit 11 gives "12"; written as text, they keep the leading zero. The
        // column test keeps front numbers out of the back columns.
        for (uint64_t m = masks[i] & kFrontMaskBits; m && col <= 5; m &= m - 1, ++col) {
            const int v = std::countr_zero(m) + 1;
            num[0] = char('0' + v / 10);
            num[1] = char('0' + v % 10);
            worksheet_write_string(ws, row, lxw_col_t(col), num, f);
        }
        col = 6;
        for (uint64_t m = masks[i] & kBackMaskBits; m && col <= 7; m &= m - 1, ++col) {
            // Back numbers start at bit 40: 40 - 39 gives 1, written "01", and bit 51 gives "12".
            const int v = std::countr_zero(m) - 39;
            num[0] = char('0' + v / 10);
            num[1] = char('0' + v % 10);
            worksheet_write_string(ws, row, lxw_col_t(col), num, f);
        }
    }
    // The library writes the file only here and frees the workbook with its formats, so write
    // errors show up at this point and wb must not be used afterwards.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR)
        return QStringLiteral("对不起，Excel文件保存失败！\r\n") + xlsxFile + "\r\n" + QString::fromUtf8(lxw_strerror(e));
    return {};
}

bool TBetOutput::PrintTextFile(const QString& file, QPrinter& printer) {
    bool ok = false;
    const QString text = TTextFile::ReadGbk(file, &ok);
    // The flag tells an unreadable file from an empty one, which is still printed.
    if (!ok) return false;
    QTextDocument doc;
    doc.setPlainText(text);
    doc.print(&printer);
    return true;
}

} // namespace dv
