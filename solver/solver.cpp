/*
 * Creation, lifetime and plain settings of the solver. createPSSolver hands out an object holding
 * one reference, and Release deletes it when the count reaches zero. The destructor puts any open
 * diagnostics file in place and then drops the network.
 */
#include "solver.h"

#include <new>

extern "C" OSTRAND_API ISolver* createPSSolver() {
    // With nothrow, running out of memory answers null rather than letting an exception cross the
    // C entry point.
    return new (std::nothrow) Solver();
}

Solver::Solver() = default;

Solver::~Solver() {
    // A diagnostics file still open is put in place: it is kept however
    // the solver ends.
    RestoreDiagnostics();
    ReleaseNetwork();
}

void Solver::Abort(int code) const {
    // The throw is caught by Guarded, which turns it into the operation's failure answer.
    throw SolverAbort{code};
}

void Solver::AddRef() {
    ++referenceCount_;
}

int Solver::Release() {
    // The count starts at 1 for the creator. The call that brings it to zero deletes the object
    // and answers 0, so nothing may touch it afterwards.
    if (--referenceCount_ > 0) return referenceCount_;
    delete this;
    return 0;
}

void Solver::SetTotalsColumns(bool generationP, bool generationQ, bool loadP, bool loadQ) {
    // The order of totals_ is generation P, generation Q, load P, load Q.
    totals_[0] = generationP;
    totals_[1] = generationQ;
    totals_[2] = loadP;
    totals_[3] = loadQ;
}

void Solver::ClearTotalsColumns() {
    SetTotalsColumns(false, false, false, false);
}

IRecordCursor* Solver::GetResultCursor() {
    return &resultCursor_;
}

int Solver::GetPointCount() {
    return pointCount_;
}

void Solver::SetMaxLoad(double load) {
    maxLoad_ = load;
}

void Solver::SetIterationLimit(int limit) {
    iterationLimit_ = limit;
}

int Solver::GetIterationLimit() {
    return iterationLimit_;
}

void Solver::SetTolerance(double tolerance) {
    tolerance_ = tolerance;
}

double Solver::GetTolerance() {
    return tolerance_;
}

void Solver::Hook(int, double*, double) {}

void Solver::ReleaseNetwork() {
    // Nothing may point into the network once it is gone.
    tableColumns_.clear();
    tableAngleColumns_.clear();
    namedContinuationBus_ = nullptr;
    transferSource_ = nullptr;
    transferSink_ = nullptr;
    acceptedState_.Forget();
    transferPending_ = false;
    recordBuses_.Clear();
    SetContinuation(Continuation::Off);
    curve_.switchCandidate = curve_.busOfInterest = nullptr;
    stateFields_.clear();
    ReleaseMatrix();
    mismatch_.clear();
    correction_.clear();
    // The network is reset last, after every pointer into it has been cleared.
    network_.reset();
}
