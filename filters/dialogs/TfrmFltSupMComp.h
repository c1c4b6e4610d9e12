#pragma once
// Setting dialog of "超级媒体对比过滤": first the media with their recommended compounds
// (typed in the media bet dialog or read from ".mdc"/".slm" files), then comparison lines of
// two media each, singly or for all pairs, with range templates and the filter assistant.
#include "TfrmSupFltBase.h"
#include "unt_ChipStream.h"
#include "unt_MediaFiles.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QTreeWidget;

namespace dv {

class TfrmFltSupMComp : public TfrmSupFltBase {
    Q_OBJECT
public:
    explicit TfrmFltSupMComp(QWidget* parent = nullptr);

    // The media line, ";", then the comparison lines.
    QString GetConditionText() override;
    // The media line (when the first line is not a comparison line) goes to the media list.
    void SetConditionText(const QString& text, bool replace) override;
    QString ControlsToLine() override;
    void LineToControls(const QString& line) override;
    QString GetAideText() override;
    std::unique_ptr<TFilter> CreateFilter() override;
    void btnHisFltClick() override;

    // The media in list order.
    const TArrMediaChip& Media() const { return FMedia; }
    // Appends a medium (name cleaned) to the list and to both name lists.
    void AddMedium(const QString& name, const QString& bet);
    TCompRanges Ranges() const;

    void btnMTAddClick();
    void EditMediumClick(int row);
    void btnMTDeleteClick();
    void btnMTClearClick();
    void btnMTImportClick();
    bool ImportMedia(const QString& path);
    void btnMTExportClick();
    void btnAddAllClick();
    void btnApplyModClick();
    void btnExportModClick();

    static QString BadBetsText() {
        return QStringLiteral("对不起，请正确输入两个参与对比的媒体投注！\r\n\r\n请按数字格式输入一个复式投注结果，例如：\r\n"
                              "● 01 02 03 04 05 06 07 08 + 01");
    }
    // Above this many media "添加全部" asks first.
    static constexpr int kManyMedia = 150;

    QGroupBox* grpMedia = nullptr;
    QTreeWidget* lvwMTData = nullptr;
    QLabel* lblMTInfo = nullptr;
    QPushButton* btnMTAdd = nullptr;
    QPushButton* btnMTDelete = nullptr;
    QPushButton* btnMTClear = nullptr;
    QPushButton* btnMTImport = nullptr;
    QPushButton* btnMTExport = nullptr;
    QGroupBox* grpCond = nullptr;
    QComboBox* cbxMTName1 = nullptr;
    QComboBox* cbxMTName2 = nullptr;
    QLineEdit* edtMedia1 = nullptr;
    QLineEdit* edtMedia2 = nullptr;
    QComboBox* cbxMin = nullptr;
    QComboBox* cbxMax = nullptr;
    QComboBox* cbxErrMin = nullptr;
    QComboBox* cbxErrMax = nullptr;
    QPushButton* btnAddAll = nullptr;
    QPushButton* btnApplyMod = nullptr;
    QPushButton* btnExportMod = nullptr;

private:
    void ShowMedia();
    void UpdateMTInfo();
    void NameChosen(QComboBox* names, QLineEdit* edit);
    TArrMediaChip FMedia;
};

} // namespace dv
