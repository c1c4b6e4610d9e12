// The two template editors and their files.
#include "TfrmIniEditor.h"
#include "dv_test_support.h"
#include "unt_IniEditor.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using dv::TfrmIniEditor;
using dv::TIniEditor;
using dv::TTemplateFile;

void setCell(QTableWidget* t, int r, int c, const QString& v) { t->item(r, c)->setText(v); }

TEST(IniEditor, MissingFileIsCreatedAndEditsAreSaved) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/data/KQMTSet.mtm";
    TIniEditor& ed = TIniEditor::MediaFilter();
    ed.SetShotBound(0, 7, 2, 5, 1, 6);
    dvtest::ScriptedModal modal;
    modal.onDialog([&](QDialog* d) {
        EXPECT_TRUE(QFileInfo::exists(path)); // created before the window opens
        auto* f = static_cast<TfrmIniEditor*>(d);
        EXPECT_EQ(f->objectName(), "frmIniEditor");
        EXPECT_TRUE(f->AddTemplate("稳健"));
        f->AddLine();
        f->AddLine();
        setCell(f->Lines(), 0, 0, "媒体甲");
        setCell(f->Lines(), 1, 0, "媒体乙");
        setCell(f->Lines(), 1, 1, "0-3");
        EXPECT_TRUE(f->AddTemplate("激进"));
        f->AddLine();
        setCell(f->Lines(), 0, 0, "媒体丙");
        setCell(f->Lines(), 0, 2, "0-7");
        dvtest::grabToPng(f, "ini_editor");
        return f->Confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    ed.ModeFileEdit(path, nullptr);
    EXPECT_EQ(dv::TTextFile::ReadBytes(path),
              dv::TTextFile::ToGbk("[稳健]\r\n媒体甲=2-5@_@1-6\r\n媒体乙=0-3@_@1-6\r\n[激进]\r\n媒体丙=2-5@_@0-7\r\n"));
    EXPECT_TRUE(modal.texts().isEmpty() || modal.texts() == QStringList{"frmIniEditor"});
}

TEST(IniEditor, BadLinesKeepTheWindowOpenAndTheFileUntouched) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/KQCompSet.mtm";
    const QByteArray before = dv::TTextFile::ToGbk("[A]\r\nx|y=-1~1@_@-2~2\r\n");
    ASSERT_TRUE(dv::TTextFile::WriteBytes(path, before));
    TIniEditor& ed = TIniEditor::MediaCompare();
    ed.SetShotBound(-7, 7, -1, 1, -2, 2);
    struct Case { const char* key; const char* hit; const char* err; bool ok; };
    const Case cases[] = {
        {"p|q", "-3~3", "-7~7", true},
        {"p|q", "3~-3", "-2~2", false},  // min above max
        {"p|q", "-8~3", "-2~2", false},  // outside the bounds
        {"p|q", "a~3", "-2~2", false},
        {"", "-1~1", "-2~2", false},     // no name
        {"x|y", "-1~1", "-2~2", false},  // same name twice
        {"p=q", "-1~1", "-2~2", false},  // would break the line
    };
    for (const Case& c : cases) {
        dvtest::ScriptedModal modal;
        TfrmIniEditor f(ed, path, false);
        f.AddLine();
        setCell(f.Lines(), 1, 0, QString::fromUtf8(c.key));
        setCell(f.Lines(), 1, 1, QString::fromUtf8(c.hit));
        setCell(f.Lines(), 1, 2, QString::fromUtf8(c.err));
        const bool ok = f.Confirm();
        EXPECT_EQ(ok, c.ok) << c.key << " " << c.hit;
        if (!ok) {
            ASSERT_EQ(modal.texts().size(), 1);
            EXPECT_TRUE(modal.texts()[0].startsWith("模板“A”第 2 行设置错误")) << modal.texts()[0].toStdString();
            EXPECT_EQ(dv::TTextFile::ReadBytes(path), before);
        }
        ASSERT_TRUE(dv::TTextFile::WriteBytes(path, before));
    }
    // The media filter editor writes its ranges with "-" and takes no signs.
    EXPECT_TRUE(TIniEditor::MediaFilter().IsValidValue("0-7@_@1-6"));
    EXPECT_FALSE(TIniEditor::MediaFilter().IsValidValue("0~7@_@1-6"));
    EXPECT_FALSE(TIniEditor::MediaFilter().IsValidValue("0-7"));
}

TEST(IniEditor, SelectModGivesTheChosenNameOrNothing) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/KQMTSet.mtm";
    // Written by another program: lower-case blanks, empty lines, a comment.
    const QByteArray text = dv::TTextFile::ToGbk("; templates\r\n[ 一号 ]\r\n a = 1-2@_@0-3 \r\n\r\n[二号]\r\nb=2-5@_@1-6\r\n");
    ASSERT_TRUE(dv::TTextFile::WriteBytes(path, text));
    TIniEditor& ed = TIniEditor::MediaFilter();
    {
        dvtest::ScriptedModal modal;
        modal.onDialog([](QDialog* d) {
            auto* f = static_cast<TfrmIniEditor*>(d);
            EXPECT_EQ(f->Templates()->count(), 2);
            EXPECT_EQ(f->Lines()->item(0, 0)->text(), "a");
            f->Templates()->setCurrentRow(1);
            return f->Confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        EXPECT_EQ(ed.SelectMod(path, nullptr), "二号");
    }
    {
        dvtest::ScriptedModal modal; // the window is cancelled
        EXPECT_EQ(ed.SelectMod(path, nullptr), QString());
    }
    // Picking without a change leaves the file as it was.
    EXPECT_EQ(dv::TTextFile::ReadBytes(path), text);

    const TTemplateFile f = TTemplateFile::Parse(dv::TTextFile::FromGbk(text));
    ASSERT_EQ(f.sections.size(), 2);
    EXPECT_EQ(f.sections[0].name, "一号");
    EXPECT_EQ(f.sections[0].entries[0].key, "a");
    EXPECT_EQ(f.sections[0].entries[0].value, "1-2@_@0-3");
    EXPECT_EQ(f.IndexOf("二号"), 1);
}

TEST(IniEditor, TemplateNamesAreChecked) {
    QTemporaryDir dir;
    dvtest::ScriptedModal modal;
    TfrmIniEditor f(TIniEditor::MediaFilter(), dir.path() + "/x.mtm", false);
    EXPECT_TRUE(f.AddTemplate("甲"));
    EXPECT_FALSE(f.AddTemplate("甲"));
    EXPECT_FALSE(f.AddTemplate("a[b]"));
    EXPECT_FALSE(f.AddTemplate("  "));
    EXPECT_TRUE(f.AddTemplate("乙"));
    EXPECT_FALSE(f.RenameTemplate("甲"));
    EXPECT_TRUE(f.RenameTemplate("丙"));
    f.DeleteTemplate();
    EXPECT_EQ(f.Templates()->count(), 1);
    EXPECT_EQ(modal.texts(), QStringList({"该模板已经存在！", "模板名称不能为空，也不能包含“[”或“]”！",
                                          "模板名称不能为空，也不能包含“[”或“]”！", "该模板已经存在！"}));
}

} // namespace

// Names are compared without letter case: a later section or key of the same name adds nothing
// new; names and values are written one line each.
TEST(IniEditor, TemplatesKeepTheFirstOfEachNameAndWriteOneLineEach) {
    TTemplateFile f = TTemplateFile::Parse("[Mod]\r\nk=1\r\nK=2\r\n[mOD]\r\nj=3\r\nk=4\r\n[Ä]\r\nx=1\r\n[ä]\r\nX=2\r\n");
    ASSERT_EQ(f.sections.size(), 2);
    ASSERT_EQ(f.sections[0].entries.size(), 2);
    EXPECT_EQ(f.sections[0].entries[0].value, "1");
    EXPECT_EQ(f.sections[0].entries[1].key, "j");
    EXPECT_EQ(f.sections[1].entries.size(), 1);
    f.sections[0].entries[1].value = "2-5\n[坏]\r\nz=1";
    EXPECT_EQ(f.Text(), "[Mod]\r\nk=1\r\nj=2-5 [坏]  z=1\r\n[Ä]\r\nx=1\r\n");
}
