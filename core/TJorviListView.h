#pragma once
// List in report view that sorts by a clicked column: as integers (kind 1), as decimal numbers
// (kind 2) or as text; equal values keep the smaller state index first.
#include <QTreeWidget>

namespace dv {

class TJorviListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TJorviListView(QWidget* parent = nullptr);

    // Data role of an item's state index (column 0); without it the check state counts.
    static constexpr int StateIndexRole = Qt::UserRole + 77;

    int UpIdx = 0;
    int DownIdx = 1;
    bool SortingOn = true;

    // The sort kind of a column (its Tag): 1 integer, 2 decimal, else text.
    void SetColumnKind(int column, int kind);
    int ColumnKind(int column) const;

    int SortColumn() const { return m_SortColumn; }
    int SortKind() const { return m_SortKind; }
    bool Ascending() const { return m_Ascending; }

    // What a click on a column header does.
    void ColumnClick(int column);
    // Sorts the items by the current column, kind and direction.
    void SortItems();
    // <0, 0, >0 as a sorts before, with or after b.
    int Compare(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const;

private:
    QHash<int, int> m_Kinds;
    int m_SortColumn = -1;
    int m_SortKind = 0;
    bool m_Ascending = true;
};

} // namespace dv
