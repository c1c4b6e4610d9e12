// The hooks of the media dialogs: ball grid, template picker, media bet dialog, filter run.
#include "unt_FltDialogHooks.h"

#include "TfraChipBase.h"
#include "unt_ShareFunc.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace dv {
namespace {
// These four slots work like those of the other dialogs: empty until set, one per process, and
// without a lock.
TFltDialogHooks::ChipFrameMaker& frameHook() { static TFltDialogHooks::ChipFrameMaker h; return h; }
TFltDialogHooks::TemplatePicker& pickerHook() { static TFltDialogHooks::TemplatePicker h; return h; }
TFltDialogHooks::MediaBetEditor& betHook() { static TFltDialogHooks::MediaBetEditor h; return h; }
TFltDialogHooks::FilterRun& runHook() { static TFltDialogHooks::FilterRun h; return h; }

// Where no ball grid is installed: the bet typed as text.
class TfraChipText : public TfraChipBase {
public:
    explicit TfraChipText(QWidget* parent) : TfraChipBase(parent) {
        setObjectName(QStringLiteral("fraChip"));
        edit_ = new QLineEdit(this);
        edit_->setObjectName(QStringLiteral("edtChip"));
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(edit_);
        // Typing and SetChipText both end up in DoChange through this signal, which Qt sends only
        // when the text really changes.
        connect(edit_, &QLineEdit::textChanged, this, [this] { DoChange(); });
    }
    // The result says only whether something other than blanks was given; the text is not checked
    // as a bet. A blank text still empties the edit before false is returned.
    bool SetChipText(const QString& text) override {
        edit_->setText(text.trimmed());
        return !text.trimmed().isEmpty();
    }
    QString GetChipText() const override { return edit_->text().trimmed(); }
    void ClearAll() override { edit_->clear(); }

private:
    QLineEdit* edit_ = nullptr;
};
} // namespace

void TFltDialogHooks::SetChipFrameMaker(ChipFrameMaker hook) { frameHook() = std::move(hook); }
void TFltDialogHooks::SetTemplatePicker(TemplatePicker hook) { pickerHook() = std::move(hook); }
void TFltDialogHooks::SetMediaBetEditor(MediaBetEditor hook) { betHook() = std::move(hook); }
void TFltDialogHooks::SetFilterRun(FilterRun hook) { runHook() = std::move(hook); }
bool TFltDialogHooks::HasChipFrameMaker() { return bool(frameHook()); }
bool TFltDialogHooks::HasTemplatePicker() { return bool(pickerHook()); }
bool TFltDialogHooks::HasMediaBetEditor() { return bool(betHook()); }
bool TFltDialogHooks::HasFilterRun() { return bool(runHook()); }

TfraChipBase* TFltDialogHooks::CreateChipFrame(QWidget* parent) {
    // An installed maker may decline by returning null; the text frame then steps in, so the
    // caller does not get a null frame.
    if (frameHook())
        if (TfraChipBase* f = frameHook()(parent)) return f;
    // The parent widget owns the new frame and deletes it.
    return new TfraChipText(parent);
}

QString TFltDialogHooks::SelectTemplate(int kind, const QString& file) {
    if (!pickerHook()) {
        TShareFunc::ShowInfoBox(TemplatePickerMissingText());
        return {};
    }
    // Trimming turns a name of blanks only into the empty answer that stands for a cancel.
    return pickerHook()(kind, file).trimmed();
}

bool TFltDialogHooks::EditMediaBet(TMediaBetEdit& edit, QWidget* parent) {
    if (!betHook()) {
        TShareFunc::ShowInfoBox(MediaBetEditorMissingText());
        // The edit is untouched here, and false reads the same as a cancelled dialog.
        return false;
    }
    return betHook()(edit, parent);
}

bool TFltDialogHooks::RunFilters(const std::function<void(TFilterFactory&)>& fill, QString& message) {
    if (!runHook()) {
        // No box is shown, unlike in the calls above: the text goes back to the caller, who shows
        // it. The fill function is not called, so nothing has been changed.
        message = FilterRunMissingText();
        return false;
    }
    return runHook()(fill, message);
}

} // namespace dv
