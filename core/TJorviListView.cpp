/*
 * Sorts the rows of a list view by the column whose header was clicked. A click picks the column,
 * its registered kind and the direction, then SortItems takes the items out, orders them through
 * Compare and puts them back. Column kinds must be set before the click that uses them.
 */
#include "TJorviListView.h"

#include <QHeaderView>
#include <algorithm>
#include <cmath>

namespace dv {
namespace {
// A stored index wins; otherwise the check state counts as 0 unchecked, 1 partial or 2 checked.
int stateIndex(const QTreeWidgetItem* it) {
    const QVariant v = it->data(0, TJorviListView::StateIndexRole);
    return v.isValid() ? v.toInt() : int(it->checkState(0));
}
template <typename T> int sign(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }
} // namespace

TJorviListView::TJorviListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSortingEnabled(false); // our own order, not the view's
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &TJorviListView::ColumnClick);
}

void TJorviListView::SetColumnKind(int column, int kind) { m_Kinds[column] = kind; }
int TJorviListView::ColumnKind(int column) const { return m_Kinds.value(column, 0); }

void TJorviListView::ColumnClick(int column) {
    if (!SortingOn) return;
    // A second click on the same column flips the direction; another column starts ascending.
    m_Ascending = column == m_SortColumn ? !m_Ascending : true;
    m_SortColumn = column;
    m_SortKind = ColumnKind(column);
    SortItems();
    // The header's arrow stands for the Up/Down images of the sort column.
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, m_Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int TJorviListView::Compare(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const {
    const int col = std::max(m_SortColumn, 0);
    const QString ta = a->text(col).trimmed(), tb = b->text(col).trimmed();
    int r = 0;
    if (m_SortKind == 1) {
        bool oka = false, okb = false;
        // The added zero makes empty text read as 0; it scales both sides by ten, so 7 and 12
        // compare as 70 and 120.
        const qlonglong x = (ta + u'0').toLongLong(&oka), y = (tb + u'0').toLongLong(&okb);
        r = oka && okb ? sign(x, y) : 0;
    } else if (m_SortKind == 2) {
        bool oka = false, okb = false;
        const double x = (ta + u'0').toDouble(&oka), y = (tb + u'0').toDouble(&okb);
        r = oka && okb ? sign(std::llround(x * 10000), std::llround(y * 10000)) : 0;
    } else {
        r = QString::compare(a->text(col), b->text(col), Qt::CaseInsensitive);
        r = r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    if (r == 0) r = sign(stateIndex(a), stateIndex(b));
    // The state index tie-break is reversed too when descending.
    return m_Ascending ? r : -r;
}

void TJorviListView::SortItems() {
    if (m_SortColumn < 0) return;
    QList<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0) items.append(takeTopLevelItem(0));
    // Stable sorting keeps full ties in their present order.
    std::stable_sort(items.begin(), items.end(),
                     [this](const QTreeWidgetItem* x, const QTreeWidgetItem* y) { return Compare(x, y) < 0; });
    addTopLevelItems(items);
}

} // namespace dv
