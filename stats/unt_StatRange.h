#pragma once
// The issue range of a statistics window over its issue list, which is ordered newest first:
// index 0 is the newest issue, a larger index an older one. Min is the older end of the range,
// Max the newer. The moves of the zoom and scroll keys never leave the list.
namespace dv {

struct TStatRange {
    int Count = 0;  // issues in the list
    int Min = 0;
    int Max = 0;

    // The older end for a range of defaultIssues draws that ends at maxIndex: the last item
    // when the list is shorter.
    static int DefaultMin(int count, int maxIndex, int defaultIssues);

    // "放大": five draws more at either end that can still move.
    void More();
    // "缩小": five draws fewer at the older end; the newer end never ends up older.
    void Less();
    // "后退" and "前进": the whole range one issue older or newer. False (nothing moved) at the
    // end of the list.
    bool Prior();
    bool Next();

private:
    int Clamp(int index) const;
};

} // namespace dv
