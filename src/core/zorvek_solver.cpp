// Whether the position on the board can still be won: a worker thread solves
// a copy of every new position, and its verdict is taken on the UI thread.

#include <algorithm>

#include <wx/app.h>

#include "core/zorvek.h"

namespace {

bool SameMove(const SolverMove& move, int a, int b) {
    return (move.a == a && move.b == b) || (move.a == b && move.b == a);
}

}  // namespace

void Zorvek::PositionChanged(int removedA, int removedB) {
    const bool alongLine = removedA >= 0 && !verdictPending_ && verdict_.verdict == SolverVerdict::Winnable &&
                           !verdict_.moves.empty() && SameMove(verdict_.moves.front(), removedA, removedB);
    SolverReport kept;
    if (alongLine) {
        kept = verdict_;
        kept.moves.erase(kept.moves.begin());
    } else if (board.TilesLeft == 0 && !editorMode) {
        kept.verdict = SolverVerdict::Winnable;
    }
    if (editorMode || alongLine || board.TilesLeft == 0) {
        StopSolver();
        verdict_ = kept;
        return;
    }
    if (!solver_) {
        if (!alive_) alive_ = std::make_shared<Zorvek*>(this);
        const std::uint64_t generation = ++solverGeneration_;
        std::weak_ptr<Zorvek*> alive = alive_;
        // The worker's thread only queues the report; it is read on the UI
        // thread, and dropped there when this game object has gone.
        solver_ = std::make_unique<SolverWorker>(
            [generation, alive](const SolverReport& report) {
                if (wxTheApp == nullptr) return;
                wxTheApp->CallAfter([generation, alive, report] {
                    if (const std::shared_ptr<Zorvek*> game = alive.lock()) (*game)->OnSolverReport(generation, report);
                });
            },
            kSolverBudget);
    }
    verdict_ = SolverReport();
    verdictPending_ = true;
    UpdateLostNotice();
    solverPosition_ = solver_->Submit(board, true);
}

void Zorvek::StopSolver() {
    // Cancelling does not wait for the worker: its thread ends at Shutdown.
    if (solver_) solver_->Cancel();
    solverPosition_ = 0;
    verdict_ = SolverReport();
    verdictPending_ = false;
    UpdateLostNotice();
}

void Zorvek::OnSolverReport(std::uint64_t generation, const SolverReport& report) {
    // A report for a position the board has left behind says nothing now.
    if (!verdictPending_ || generation != solverGeneration_ || report.position != solverPosition_) return;
    verdict_ = report;
    verdictPending_ = false;
    solverPosition_ = 0;
    UpdateLostNotice();
}

void Zorvek::UpdateLostNotice() {
    const bool lost = !verdictPending_ && verdict_.verdict == SolverVerdict::Lost && board.TilesLeft > 0;
    const bool show = lost && preferences.lostNotice && !editorMode;
    if (show == lostNoticeShown_) return;
    lostNoticeShown_ = show;
    if (show && showLostNotice) showLostNotice(std::max(0, verdict_.undoToWinnable));
    if (!show && hideLostNotice) hideLostNotice();
}
