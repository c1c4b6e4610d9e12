#pragma once
// The statistics windows on the thirty-draw history: current issue 2024031 (not drawn), fresh
// statistics settings, and helpers to click group items and read the page a window shows.
#include "dv_test_support.h"
#include "html_check.h"
#include "stats_fixture.h"

#include "TfrmHisStat.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"
#include "unt_StatPage.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QToolBox>

namespace dvtest {

inline QString ReadPage(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The cells of the report table of a page.
inline std::vector<QStringList> PageRows(const QString& page) {
    const qsizetype a = page.indexOf("<tr"), b = page.lastIndexOf("</tr>");
    if (a < 0 || b < a) return {};
    return ParseRows(page.mid(a, b + 5 - a));
}

// The row of a table whose first cell is the text; empty when none.
inline QStringList RowOf(const std::vector<QStringList>& rows, const QString& first) {
    for (const QStringList& r : rows)
        if (!r.isEmpty() && r[0] == first) return r;
    return {};
}

class StatWindowFixture : public StatFixture {
protected:
    void SetUp() override {
        StatFixture::SetUp();
        savedIssue_ = ::CurIssue;
        ::CurIssue = StatIssue(31);
        TExtIniFile& ini = dv::TStatSettings::Ini();
        for (const char* s : {"LotStat", "DataStat", "SYSTEM"}) ini.EraseSection(s);
    }
    void TearDown() override {
        ::CurIssue = savedIssue_;
        StatFixture::TearDown();
    }

    static QString WorkPage() { return ReadPage(dv::TStatPage::WorkFile()); }

    // Clicks the group item with the caption as the user would (its group opened first).
    static bool ClickItem(dv::TfrmHisStat& w, const QString& caption) {
        for (QListWidget* list : w.grpbLeft->findChildren<QListWidget*>()) {
            const auto found = list->findItems(caption, Qt::MatchExactly);
            if (found.isEmpty()) continue;
            w.grpbLeft->setCurrentWidget(list);
            QApplication::processEvents();
            list->scrollToItem(found.first());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
            QApplication::processEvents();
            return true;
        }
        return false;
    }

    QString savedIssue_;
};

} // namespace dvtest
