// The transfer-capability study: active power moved from a source bus to a
// destination bus in steps, each solved by the solver library; a step that
// does not converge or overloads a branch is undone and halved. The transfer
// found is then solved once more as tightly as the base case.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "element_key.h"
#include "message_sink.h"
#include "branch_data.h"
#include "branch_names.h"
#include "format_text.h"
#include "power_system.h"
#include "scope_exit.h"
#include "transfer_capability_result.h"

namespace {

// The search ends once the step would be this small, MW.
constexpr double kSmallestStep = 0.1;
// Steps tried at most: a network that takes every step without a limit
// and without a maximum transfer would be searched without end.
constexpr int kMaxSteps = 1000;

// Why the latest step was taken back; none once a step is accepted.
enum class Refusal { None, Convergence, Rating };

void ReportFailure(IMessageSink* sink, const std::string& text) {
    if (sink) sink->AddMessage(IMessageSink::Failure, text.c_str());
}

// A branch's rating in its own unit and its names, as the model holds them.
TransferCapabilityResult::BranchInfo BranchInfoOf(const PowerSystem& model, int key) {
    TransferCapabilityResult::BranchInfo info;
    IElement* branch = model.FindByKey(key);
    if (!branch) return info;
    info.names = NamesOfBranch(*branch);
    const double* values = branch->GetValues();
    info.rating = values ? values[BranchData::kRating] : 0.0;
    return info;
}

// The tolerance and iteration limit of the base case's solve.
struct PlainSolve {
    double tolerance;  // p.u.
    int iterationLimit;
};

// The steps are solved to 1e-3 p.u. only. Just past the last operating
// point of the network a state can meet that tolerance and yet be no
// solution: Newton's method stalls there a little above the base case's
// tolerance, and a plain power flow of that transfer fails. So the last
// accepted transfer is solved again to the base case's tolerance, from its
// own state and controls; where that fails, or a rating is exceeded, the
// transfer moves back from that same state by `back` MW at a time until it
// holds (the base case at the latest). `transferred` becomes the transfer
// that holds and set 1 its solution. Answers why the last failed try
// failed, or None when the accepted transfer held.
Refusal SolveAcceptedToPlainTolerance(ISolver& solver, TransferCapabilityResult& result, const PlainSolve& plain,
                                      double pendingMw, double& transferred, double back) {
    IRecordCursor& solved = *solver.GetResultCursor();
    solver.SetTolerance(plain.tolerance);
    solver.SetIterationLimit(plain.iterationLimit);
    // The solver holds the accepted state and the step not yet solved, if
    // any. Taking that step back (or moving 0 MW) makes the accepted state,
    // controls included, what a failed solve goes back to.
    solver.Transfer(-pendingMw);
    Refusal refusal = Refusal::None;
    for (int backs = 0;; ++backs) {
        const double target = std::max(transferred - backs * back, 0.0);
        if (backs > 0) {
            solver.ReadBusState(&result);
            solver.Transfer(target - transferred);
        }
        const bool converged = solver.RunPowerFlow() > 0;
        if (converged && result.CheckAndStore(solved, 1)) {
            transferred = target;
            return refusal;
        }
        refusal = converged ? Refusal::Rating : Refusal::Convergence;
        if (target == 0.0) break;
    }
    result.KeepBaseCase();
    transferred = 0.0;
    return refusal;
}

// Why the solver does not know a bus of the transfer: it left the bus out
// of the network it solved (a bus with nothing connected, for one), which
// the base case's rows show.
std::string NotInSolvedNetwork(const PowerSystem& model, const TransferCapabilityResult& result,
                               const TransferCapabilityRequest& request) {
    const std::vector<TransferCapabilityResult::BusRow>& solved = result.Buses(0);
    auto isSolved = [&solved](int key) {
        return std::any_of(solved.begin(), solved.end(), [key](const auto& row) { return row.key == key; });
    };
    const bool source = !isSolved(request.sourceKey);
    const int key = source ? request.sourceKey : request.destinationKey;
    const char* role = source ? "source" : "destination";
    const std::string name = model.GetStudyName(key, "");
    if (name.empty()) return FormatText("The %s bus of the transfer is not in the solved network!", role);
    return FormatText("Bus '%s', the %s of the transfer, is not in the solved network!", name.c_str(), role);
}

}  // namespace

TransferCapabilityResult* PowerSystem::TransferCapability(const TransferCapabilityRequest& request) {
    if (request.sourceKey == request.destinationKey) {
        ReportFailure(sink_, "The source and the destination of a transfer must be two different buses!");
        return nullptr;
    }
    if (!(request.stepMw > 0.0)) {
        ReportFailure(sink_, "The transfer step must be greater than 0 MW!");
        return nullptr;
    }
    ScopeExit endStudy([this] { EndStudySolver(); });
    if (!CreateStudySolver()) return nullptr;
    solver_->SetIterationLimit(100);
    solver_->SetTolerance(1e-5);
    if (solver_->Attach(GetRecordCursor(), sink_, 0) == 0) {
        ReportSolverFailure();
        return nullptr;
    }
    if (!solver_->GetResultCursor()) return nullptr;
    // What a plain power flow solves to: the reported transfer is held to it.
    const PlainSolve plain{solver_->GetTolerance(), solver_->GetIterationLimit()};

    std::unique_ptr<TransferCapabilityResult, void (*)(TransferCapabilityResult*)> result(
        new TransferCapabilityResult(request.sourceKey, request.destinationKey),
        [](TransferCapabilityResult* r) { r->Release(); });
    IRecordCursor& solved = *solver_->GetResultCursor();
    result->CollectInitialResults(solved, lists_[kBuses].GetCount(), lists_[kLines].GetCount(),
                                  [this](int key) { return BranchInfoOf(*this, key); });
    result->SelectSet(1);

    solver_->SetIterationLimit(50);
    solver_->SetTolerance(1e-3);
    if (solver_->SelectTransferBuses(request.sourceKey, request.destinationKey) == 0) {
        ReportFailure(sink_, NotInSolvedNetwork(*this, *result, request));
        return nullptr;
    }

    const double maximum = request.maximumTransferMw;
    const bool limited = maximum > 0.0;
    double step = limited && maximum < request.stepMw ? maximum : request.stepMw;
    double transferred = 0.0;
    Refusal refusal = Refusal::None;
    // Whether the solver holds a step not yet solved when the search ends.
    bool stepPending = true;
    solver_->Transfer(step);
    for (int tried = 0; tried < kMaxSteps; ++tried) {
        const bool converged = solver_->RunPowerFlow() > 0;
        if (converged && result->CheckAndStore(solved, 1)) {
            refusal = Refusal::None;
            transferred += step;
            if (limited && step >= maximum - transferred) {
                if (maximum <= transferred) {
                    stepPending = false;
                    break;
                }
                step = maximum - transferred;
            }
        } else {
            refusal = converged ? Refusal::Rating : Refusal::Convergence;
            // The last accepted state comes back from set 1.
            solver_->ReadBusState(result.get());
            step /= 2.0;
        }
        solver_->Transfer(step);
        if (!(step > kSmallestStep)) break;
    }

    if (transferred > 0.0) {
        const double pendingMw = stepPending ? step : 0.0;
        const Refusal confirmed = SolveAcceptedToPlainTolerance(*solver_, *result, plain, pendingMw, transferred,
                                                                std::min(step, kSmallestStep));
        if (confirmed != Refusal::None) refusal = confirmed;
    }
    result->SetTransferred(transferred);
    result->FindCriticalLine(1);
    const std::pair<const char*, int> files[] = {
        {request.voltageFile, 0}, {request.angleFile, 2}, {request.qgenFile, 1}, {request.loadingFile, 3}};
    for (const auto& [file, kind] : files) {
        if (result->WriteChangeFile(file, kind)) continue;
        ReportFailure(sink_, std::string("Cannot write the transfer capability file '") + file + "'!");
        return nullptr;
    }
    // The most loaded branch is then not what limits the transfer.
    if (refusal == Refusal::Convergence && sink_)
        sink_->AddMessage(IMessageSink::Information,
                          FormatText("Transfer limited by power-flow convergence at %.3f MW", transferred).c_str());
    return result.release();
}
