#pragma once
// What the compound dialogs (cold numbers, match count, intersection, average hit) share: the
// compounds of their lines, bet files read into compounds and written from them, and the
// statistics of the compounds against the current result.
#include <QString>
#include <QStringList>

class QWidget;

namespace dv {

class TCompoundLists {
public:
    // The trimmed text before the first ":" of every line that has one.
    static QStringList CompoundsOf(const QStringList& lines);
    // Whether a text reads as a bet holding at least one number.
    static bool IsBet(const QString& text);

    // The open dialog over the bet-file folder, then the file's bets; bets that do not read are
    // left out with a message saying how many. False when cancelled or when nothing was left (the
    // user was told).
    static bool ImportBets(QWidget* owner, QStringList& bets);
    // The save dialog (in the bet-file folder, the default name given), then one bet a line.
    // False when cancelled or failed (the user was told).
    static bool ExportBets(QWidget* owner, const QStringList& bets, const QString& defaultName);

    // The hit statistics window / the hit sort of the compounds, when the current result holds
    // bets (its own warning when it does not) and there are compounds.
    static void ShowHitStat(const QStringList& compounds);
    static void ShowHitSort(const QStringList& compounds);

    static QString BetFolder();
    static QString ImportFilter() { return QStringLiteral("投注结果文件(*.txt)|*.txt|超级媒体文件(*.slm)|*.slm"); }
    static QString ExportFilter() { return QStringLiteral("投注结果文件(*.txt)|*.txt"); }
    static QString NoValidBetText() { return QStringLiteral("对不起，要导入的文件中没有任何合法的投注！"); }
    static QString DroppedText(int kept, int dropped);
};

} // namespace dv
