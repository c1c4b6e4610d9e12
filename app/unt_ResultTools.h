#pragma once
// What the result tools share: the current result, the undo snapshot they take before they
// rewrite it, the reload of the main window's result list, and the hook-up of their actions.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TChipStream;

namespace dv {

class IProgressSink;
class TfrmMainBase;

class TResultTools {
public:
    // The current result of the running main window (nullptr outside its life).
    static TChipStream* Result();
    // Snapshot before a tool replaces the result; false when undo is off or there is no list.
    static bool SaveUndoStep();
    // Reloads the main window's result list: page (from 1), with the counts refreshed or not.
    static void ShowResultPage(TfrmMainBase* main, int page, bool refreshCounts);
    // Replaces the reload (the result list sets it; tests count the calls).
    static void SetShowResultPage(std::function<void(TfrmMainBase*, int, bool)> reload);
    // The rejected bets of the last filter run belong to the result they came from: a new bet
    // or a loaded result throws them away.
    static void DiscardRejected();
    // Splits the compound records of the result into single bets (undo snapshot first); false
    // when cancelled (the result stays as it was).
    static bool SplitResult(IProgressSink& progress);
    // Binds the tools to the actions of the main window.
    static void Install(TfrmMainBase* main);
    // The result list tells the record numbers (from 1) of its selection's top and bottom lines.
    static void SetSelectedRange(std::function<bool(int64_t& top, int64_t& bottom)> range);
    // The record numbers of the selection's top and bottom lines; False when nothing is selected.
    static bool SelectedRange(int64_t& top, int64_t& bottom);
    // "后区投注结果替换" and "150注校验选注" of the result list.
    static bool RunBlueReplace(TfrmMainBase* main);
    static void RunValidate26(TfrmMainBase* main);

    // Every record of the stream as a 64-bit mask.
    static std::vector<uint64_t> ReadMasks(const TChipStream& s);
    // Every single bet of the masks in order (compound records expanded in place).
    static std::vector<uint64_t> ExpandSingles(const std::vector<uint64_t>& masks);
    // Replaces the stream's content by the masks, counters from what is written.
    static void WriteMasks(TChipStream& s, const std::vector<uint64_t>& masks);
    static QString MaskText(uint64_t m);
};

} // namespace dv
