// The compound purchase of the bet side: the ball grid's compound through the confirmation.
#include "TfrmMain.h"

#include "TfraBetPage.h"
#include "unt_AChipFunc.h"
#include "unt_CurLotDef.h"
#include "unt_ShareFunc.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSet>

namespace dv {

// Works out the number of bets first and opens the confirmation only with a positive count. -1
// stands for input that could not be counted, and 0 is refused with it.
void TfrmMain::actFsDaiGouExecute() {
    if (!CheckMemberLogin(false)) return;
    const QString text = GetCompoundText();
    const qsizetype plus = text.indexOf(u'+');
    // Without a plus sign the whole text is the front part.
    const QString front = (plus < 0 ? text : text.left(plus)).trimmed();
    qint64 count = -1;
    if (!front.isEmpty()) {
        if (CheckChipFormat({text})) {
            try {
                count = TAChipFunc::GetStrChipCount(text);
            } catch (const EConvertError&) {
                count = -1;
            }
        }
    } else {
        // Back numbers only: every pair of them is a bet.
        const QStringList items = text.mid(plus + 1).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        // Rejects a repeated number, which would inflate the pair count.
        QSet<int> seen;
        bool ok = items.size() >= LotteryInfo.BackCount;
        for (const QString& item : items) {
            bool number = false;
            const int n = item.toInt(&number);
            ok = ok && number && n >= LotteryInfo.BackMin && n <= LotteryInfo.BackMax && !seen.contains(n);
            seen.insert(n);
        }
        // n numbers make n*(n-1)/2 pairs: "+03 05 08" has an empty front and 3 items, so 3*2/2 = 3
        // bets. qint64 keeps the product from overflowing.
        if (ok) count = qint64(items.size()) * (items.size() - 1) / 2;
    }
    if (count <= 0) {
        TShareFunc::ShowInfoBox(QStringLiteral("您选择的投注号码格式不正确，请您重新选择！"), this);
        return;
    }
    ShowBuyConfirm(text, count, BetPage()->cbxChipMul2->currentText().toInt());
}

} // namespace dv
