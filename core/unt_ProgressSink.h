#pragma once
// Long work in core reports progress and polls cancel through this interface; the GUI maps it
// onto the progress dialog and its global cancel flag.
#include <QString>
#include <atomic>
#include <cstdint>

namespace dv {

// Set by the progress dialog's Cancel button; long loops poll it.
extern std::atomic<bool> ProgressCancel;

class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void SetMax(int64_t max) = 0;
    virtual void SetPosition(int64_t pos) = 0;
    virtual void SetInfo(const QString& text) = 0;
    // True once the user asked to stop; implementations may let window messages run here.
    virtual bool Cancelled() = 0;
};

// Reports nothing and cancels when the global flag says so.
class TNullProgress : public IProgressSink {
public:
    void SetMax(int64_t) override {}
    void SetPosition(int64_t) override {}
    void SetInfo(const QString&) override {}
    bool Cancelled() override { return ProgressCancel.load(std::memory_order_relaxed); }
};

IProgressSink& NullProgress();

// Marks a long job (a bet expansion, a filter run, a shrink, a query) for as long as it lives.
// While one runs, the window messages that its progress lets through must not start another
// job or change the result: actions and the result list ask Running() and refuse.
class TJobScope {
public:
    TJobScope();
    ~TJobScope();
    TJobScope(const TJobScope&) = delete;
    TJobScope& operator=(const TJobScope&) = delete;
    static bool Running();
};

} // namespace dv
