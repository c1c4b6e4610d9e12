#pragma once
// Bet output without widgets: the settings header, the text files, the hand-over to the two
// ticket-printing programs and the spreadsheet export.
#include <QString>
#include <QStringList>

class QPrinter;
class TChipStream;

namespace dv {

struct TReportLayout {
    int SingleColumns = 4;
    int CompoundColumns = 2;
    int BlankEvery = 5;
    QString Separator = QStringLiteral("-");
    bool Numbered = true;
};

class TBetOutput {
public:
    // Shared with the ticket-printing programs.
    static QString FixedToken() { return QStringLiteral("dvt_blt"); }
    // "[投注结果信息]" ... and an empty line.
    static QStringList SettingsHeader();
    // formatted: the text report; else the stream's own file format by extension. Returns
    // whether anything was written.
    static bool WriteOutput(TChipStream& s, const QString& file, bool formatted, const TReportLayout& layout);
    // The lines of a settings file with the header in front when asked; written back.
    static bool PrependHeader(const QString& file, bool withHeader);

    enum class Ticket { Terminal, Bill };
    // Arguments after the program: the file (each blank as "|"), the program's words, the token.
    static QStringList TicketArguments(Ticket kind, const QString& file);
    static QString TicketProgram(Ticket kind);
    static QString TicketMissingText(Ticket kind);
    // Writes "~投注结果.txt" and starts the program; false (message shown) when it cannot start.
    static bool StartTicketProgram(Ticket kind, TChipStream& s);

    // The largest number of bets one sheet holds below the eight header rows.
    static constexpr int64_t kMaxSheetBets = 1048576 - 8;
    // Writes the bets as an .xlsx file; compound records are split in a copy first. Empty text
    // when done, else the message to show.
    static QString ExportXlsx(TChipStream& s, const QString& xlsxFile);

    // Prints a text file (GBK) on the printer.
    static bool PrintTextFile(const QString& file, QPrinter& printer);
};

} // namespace dv
