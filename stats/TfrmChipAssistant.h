#pragma once
// "投注助手": the league statistics pages. Team pairs of the current issue and item groups for
// head-to-head, home and away records and three leagues. The program carries no league data,
// so every item shows an empty page or an empty chart that says so.
#include "TfrmStat.h"
#include "unt_LotIssue.h"

#include <QPointer>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QToolBox;

namespace dv {

class TfrmChipAssistant : public TfrmStat {
    Q_OBJECT
public:
    explicit TfrmChipAssistant(QWidget* parent = nullptr);
    ~TfrmChipAssistant() override;

    // The one window of the program, named "frmChipAssistant": reused when it exists, else
    // created; shown modeless and brought to the front.
    static TfrmChipAssistant* ShowChipAssistant(QWidget* owner);

    struct TItem {
        QString Caption;
        int Tag = 0;
    };
    struct TGroup {
        QString Name;
        QString Caption;
        std::vector<TItem> Items;
    };
    static const std::vector<TGroup>& Groups();
    // The report actions in list order (the web export walks them).
    static const std::vector<TItem>& ActionItems();

    void BuildStatReport(int itemId) override;
    // Loads the team pairs of the current issue into the team list and the group captions.
    void LoadTeams();
    void cbxKindChange();
    // Writes every action's page below "soft/www"; the number of pages.
    int ExportAllPages(QString& folder);
    void btnCreateAllClick();

    static QString EmptyNote() { return QStringLiteral("本程序没有联赛比赛数据，该统计项目没有内容。"); }
    static QString InfoText2() { return QStringLiteral("感谢您使用Vantiro系列彩票软件产品！"); }

    const TArrTeamVs& Teams() const { return teams_; }
    // Why the team list is empty when the football tables could not be read.
    const QString& TeamError() const { return teamError_; }
    bool ExportFailed() const { return exportFailed_; }

    QLabel* lblRange = nullptr;
    QComboBox* cbxKind = nullptr;
    QComboBox* cbxSeason = nullptr;
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QPushButton* btnCreateAll = nullptr;
    QListWidget* lstTeam = nullptr;
    QToolBox* grpbLeft = nullptr;

protected:
    void FormShow() override;

private:
    void SetTeamCaptions(int row);
    TArrTeamVs teams_;
    QString teamError_;
    bool exportFailed_ = false;
};

} // namespace dv
