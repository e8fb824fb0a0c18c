#include "search/SearchPool.h"

#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

constexpr int kMaxWorkers = 16;

std::mutex g_shapeMutex;
SearchPool::Shape g_windowShape;

} // namespace

int SearchPool::CoreWorkers()
{
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int allowed = CPU_COUNT(&set);
        if (allowed > 0 && (cores <= 0 || allowed < cores))
            cores = allowed;
    }
    return std::clamp(cores, 1, kMaxWorkers);
}

SearchPool::Shape SearchPool::WindowShape()
{
    std::lock_guard<std::mutex> lock(g_shapeMutex);
    return g_windowShape;
}

void SearchPool::SetWindowShape(const Shape& shape)
{
    std::lock_guard<std::mutex> lock(g_shapeMutex);
    g_windowShape = shape;
}

SearchPool::SearchPool(const SearchPlan& plan, std::vector<std::string> files, int64_t keepRows, Shape shape)
    : plan_(plan), files_(std::move(files)), keepRows_(keepRows), shape_(shape), inline_(plan)
{
    workers_ = shape_.workers > 0 ? std::min(shape_.workers, kMaxWorkers) : CoreWorkers();
    if (shape_.pieceBytes == 0)
        shape_.pieceBytes = 1;
    if (shape_.window == 0)
        shape_.window = 1;
    if (workers_ < 2 || files_.empty())
        return;
    state_.resize(files_.size());
    threads_.reserve(static_cast<size_t>(workers_));
    for (int i = 0; i < workers_; ++i)
        threads_.emplace_back([this] { Work(); });
}

SearchPool::~SearchPool()
{
    Cancel();
    for (std::thread& t : threads_)
        t.join();
}

void SearchPool::Cancel()
{
    cancel_.store(true, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(mutex_);
    workerWake_.notify_all();
    callerWake_.notify_all();
}

int64_t SearchPool::Bytes(const FileResult& r)
{
    // The rows' text and about what their offsets and line numbers take.
    return static_cast<int64_t>(r.rows.GetBytes() + r.rows.GetRowCount() * 32 + 64);
}

// The lowest piece no worker has begun: later pieces of begun files come before new files.
bool SearchPool::NextJob(Job& job) const
{
    if (!rest_.empty()) {
        job = {rest_.begin()->first, rest_.begin()->second.next};
        return true;
    }
    if (nextFile_ < files_.size()) {
        job = {nextFile_, 0};
        return true;
    }
    return false;
}

// Past the window or the budget only the piece the caller waits for is begun, so the caller always
// gets it and memory stays bounded.
bool SearchPool::Claim(Job& job)
{
    if (cancel_.load(std::memory_order_relaxed) || !NextJob(job))
        return false;
    const bool roomy = readyBytes_ < shape_.budgetBytes;
    if (!IsTarget(job) && !(roomy && (job.piece > 0 || job.file < targetFile_ + shape_.window)))
        return false;
    FileState& file = state_[job.file];
    if (job.piece == 0) {
        ++nextFile_;
        file.parts.resize(1);
    } else {
        Rest& rest = rest_.begin()->second;
        if (++rest.next == rest.pieces)
            rest_.erase(rest_.begin());
    }
    file.parts[job.piece] = std::make_unique<PieceSlot>();
    return true;
}

// Waking every idle worker for each piece taken costs more than it gains: wait until there is some
// room, unless a worker must begin the piece the caller waits for.
bool SearchPool::WorthWaking() const
{
    Job job;
    if (idle_ == 0 || cancel_.load(std::memory_order_relaxed) || !NextJob(job))
        return false;
    if (IsTarget(job))
        return true;
    if (readyBytes_ > shape_.budgetBytes / 4 * 3)
        return false;
    const size_t slack = std::max<size_t>(1, shape_.window / 16);
    return job.piece > 0 || job.file + slack <= targetFile_ + shape_.window;
}

void SearchPool::Work()
{
    FileSearcher searcher(plan_);
    FileResult local;
    const auto poll = [this](int64_t) { return !cancel_.load(std::memory_order_relaxed); };
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Job job;
        while (!Claim(job)) {
            if (cancel_.load(std::memory_order_relaxed))
                return;
            ++idle_;
            workerWake_.wait(lock);
            --idle_;
        }
        PieceSlot* slot = state_[job.file].parts[job.piece].get();
        size_t pieces = state_[job.file].pieces;
        FilePiece bounds;
        bounds.keepRows = std::max<int64_t>(0, keepRows_ - handedHits_);
        lock.unlock();

        const std::string& path = files_[job.file];
        if (job.piece == 0) {
            struct stat st {};
            pieces = 1;
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
                pieces = static_cast<size_t>((static_cast<uint64_t>(st.st_size) - 1) / shape_.pieceBytes + 1);
            if (pieces > 1) { // others may begin the later pieces now
                lock.lock();
                state_[job.file].pieces = pieces;
                state_[job.file].parts.resize(pieces);
                rest_[job.file] = Rest{1, pieces};
                if (idle_ > 0)
                    workerWake_.notify_all();
                lock.unlock();
            }
        }
        bounds.begin = job.piece * shape_.pieceBytes;
        if (job.piece + 1 < pieces)
            bounds.end = bounds.begin + shape_.pieceBytes;
        if (!searcher.Search(path, bounds, local, poll))
            local.Clear();

        lock.lock();
        if (job.piece == 0 && pieces == 1)
            state_[job.file].pieces = 1;
        std::swap(slot->result, local);
        slot->done = true;
        readyBytes_ += Bytes(slot->result);
        if (IsTarget(job))
            callerWake_.notify_one();
    }
}

FileResult& SearchPool::Take(size_t file, size_t piece, const Poll& poll, const Wait& wait, bool& last)
{
    last = true;
    if (threads_.empty()) {
        FilePiece bounds;
        bounds.keepRows = std::max<int64_t>(0, keepRows_ - handedHits_);
        inline_.Search(files_[file], bounds, taken_, poll);
        handedHits_ += taken_.hits;
        return taken_;
    }

    std::unique_lock<std::mutex> lock(mutex_);
    targetFile_ = file;
    targetPiece_ = piece;
    if (WorthWaking())
        workerWake_.notify_all();
    const auto ready = [&]() -> PieceSlot* {
        const FileState& f = state_[file];
        return piece < f.parts.size() && f.parts[piece] && f.parts[piece]->done ? f.parts[piece].get() : nullptr;
    };
    PieceSlot* slot = nullptr;
    while (!(slot = ready())) {
        if (!cancel_.load(std::memory_order_relaxed)) {
            callerWake_.wait_for(lock, std::chrono::milliseconds(waitMs));
            if ((slot = ready()))
                break;
            lock.unlock();
            const bool go = wait();
            lock.lock();
            if (go)
                continue;
        }
        // Stopped: the piece may never be begun, so it comes back empty.
        lock.unlock();
        Cancel();
        taken_.Clear();
        taken_.opened = taken_.stopped = true;
        return taken_;
    }
    std::swap(taken_, slot->result);
    readyBytes_ -= Bytes(taken_);
    handedHits_ += taken_.hits;
    FileState& f = state_[file];
    last = piece + 1 >= f.pieces || !taken_.opened;
    if (!taken_.opened) // gone since it was sized: the caller goes on with the next file
        rest_.erase(file);
    if (piece + 1 >= f.pieces) {
        std::vector<std::unique_ptr<PieceSlot>>().swap(f.parts);
        targetFile_ = file + 1;
        targetPiece_ = 0;
    } else {
        f.parts[piece].reset();
        targetFile_ = last ? file + 1 : file;
        targetPiece_ = last ? 0 : piece + 1;
    }
    if (WorthWaking())
        workerWake_.notify_all();
    lock.unlock();

    // As after the piece's last line when the caller searches.
    if (taken_.records > 0 && !poll(taken_.hits)) {
        taken_.stopped = true;
        Cancel();
    }
    return taken_;
}
