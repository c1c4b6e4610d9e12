#pragma once
// The batch dialogs: a check list of filter projects (or of batch lists), the batch tolerance,
// list files, validation and the run. The rule and the run live in unt_BatchFltFactory.
#include "TfrmFileBase.h"
#include "unt_BatchFltFactory.h"

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TChipStream;
class TUnDoList;

namespace dv {

class TfrmBaseBatchFlt : public TfrmFileBase {
    Q_OBJECT
public:
    explicit TfrmBaseBatchFlt(QWidget* parent = nullptr);
    ~TfrmBaseBatchFlt() override;

    // What a run works on, set by the main window: the current result, its undo ring and the
    // reload of the result list. Without a result stream the run opens the result's work file.
    struct THost {
        TChipStream* Result = nullptr;
        TUnDoList* UnDo = nullptr;
        std::function<void()> ShowResultPage;
    };
    static void SetHost(const THost& host);
    static const THost& Host();

    // The texts of the kind of list (caption, entry filter, list files, last list).
    virtual void SetupFileKinds() = 0;
    // Runs the batch; the message to show comes back.
    virtual void RunBatch(QString& message) = 0;
    virtual void OpenValidation(const TArrFltProject& projects, bool on, int32_t min, int32_t max) = 0;

    void LoadList(const QString& file);
    void SaveList(const QString& file);
    bool CollectProjects(TArrFltProject& projects, QString& error);
    std::vector<TBatchListEntry> Entries() const;
    void AddEntry(const TBatchListEntry& e);
    // The batch tolerance as the run takes it (0..0 when off).
    bool ErrOn() const;
    int32_t ErrMin() const;
    int32_t ErrMax() const;

    void btnAddFileClick();
    void btnDeleteFileClick();
    void btnDeleteAllClick();
    void MoveSelected(int delta);
    void SetAllTicks(bool on);
    void btnLoadClick();
    void btnSaveClick();
    void btnFltValidateClick();
    void btnOKClick();

    QString EntryFilter;
    QString ListFilter;
    QString ListExt;
    QString LastListFile;

    QTabWidget* pageMain = nullptr;
    QLabel* lblHeading = nullptr;
    QLabel* lblNote = nullptr;
    QListWidget* lstFileList = nullptr;
    QLabel* lblFileCount = nullptr;
    QPushButton* btnAddFile = nullptr;
    QPushButton* btnDeleteFile = nullptr;
    QPushButton* btnMoveUp = nullptr;
    QPushButton* btnMoveDown = nullptr;
    QPushButton* btnDeleteAll = nullptr;
    QPushButton* btnFltValidate = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnClearAll = nullptr;
    QCheckBox* chkCanErr = nullptr;
    QSpinBox* edtCanErr1 = nullptr;
    QSpinBox* edtCanErr2 = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnHelp = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    // Kept, rejected and reload: the part both runs share.
    void RunGroup(TFilterGroup& group, const QString& prepareInfo, QString& message);
    void UpdateCount();
    QString FolderKey() const { return objectName() + QStringLiteral("Path"); }

private:
    bool m_Shown = false;
};

class TfrmBatchFlt : public TfrmBaseBatchFlt {
    Q_OBJECT
public:
    explicit TfrmBatchFlt(QWidget* parent = nullptr);
    void SetupFileKinds() override;
    void RunBatch(QString& message) override;
    void OpenValidation(const TArrFltProject& projects, bool on, int32_t min, int32_t max) override;
};

class TfrmBatBatFlt : public TfrmBaseBatchFlt {
    Q_OBJECT
public:
    explicit TfrmBatBatFlt(QWidget* parent = nullptr);
    void SetupFileKinds() override;
    void RunBatch(QString& message) override;
    void OpenValidation(const TArrFltProject& projects, bool on, int32_t min, int32_t max) override;
};

} // namespace dv
