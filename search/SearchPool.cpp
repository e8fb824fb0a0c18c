#include "search/SearchPool.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

constexpr int kMaxWorkers = 16;

std::mutex g_shapeMutex;
SearchPool::Shape g_windowShape;

// True when the file's first line ends within its first `limit` bytes.
bool FirstLineEndsWithin(const std::string& path, uint64_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char buf[65536];
    bool found = false;
    for (uint64_t seen = 0; !found && seen < limit;) {
        const ssize_t n = ::read(fd, buf, static_cast<size_t>(std::min<uint64_t>(sizeof buf, limit - seen)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        found = std::memchr(buf, '\n', static_cast<size_t>(n)) != nullptr;
        seen += static_cast<uint64_t>(n);
    }
    ::close(fd);
    return found;
}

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
    state_ = std::vector<FileState>(files_.size());
    threads_.reserve(static_cast<size_t>(workers_));
    try {
        for (int i = 0; i < workers_; ++i)
            threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No more threads to be had: those started search, or the caller alone when there are none.
    }
}

SearchPool::~SearchPool()
{
    Cancel();
    for (std::thread& t : threads_)
        t.join();
}

void SearchPool::Cancel()
{
    cancel_.store(true);
    std::lock_guard<std::mutex> lock(mutex_);
    workerWake_.notify_all();
    callerWake_.notify_all();
}

int64_t SearchPool::Bytes(const FileResult& r)
{
    // All the result holds: rows of empty cells or a wide title line take far more than their text.
    size_t bytes = sizeof(PieceSlot) + r.rows.GetMemory() + r.lines.capacity() * sizeof(int64_t)
        + r.titles.capacity() * sizeof(std::string);
    for (const std::string& title : r.titles)
        bytes += title.capacity();
    return static_cast<int64_t>(bytes);
}

// Past the window or the budget only the piece the caller waits for is begun, so the caller always
// gets it and memory stays bounded.
bool SearchPool::ClaimFile(Job& job)
{
    size_t file = nextFile_.load();
    for (;;) {
        if (cancel_.load() || file >= files_.size())
            return false;
        const uint64_t target = target_.load();
        if (target != Pack(file, 0)
            && !(readyBytes_.load() < shape_.budgetBytes && file < (target >> 32) + shape_.window))
            return false;
        if (nextFile_.compare_exchange_weak(file, file + 1)) {
            job = {file, 0};
            return true;
        }
    }
}

// Later pieces of begun files come before new files.
bool SearchPool::Claim(Job& job)
{
    if (cancel_.load())
        return false;
    if (rest_.empty())
        return ClaimFile(job);
    auto first = rest_.begin();
    job = {first->first, first->second.next};
    if (!IsTarget(job) && readyBytes_.load() >= shape_.budgetBytes)
        return false;
    if (++first->second.next == first->second.pieces)
        rest_.erase(first);
    --restPieces_;
    state_[job.file].parts[job.piece] = std::make_unique<PieceSlot>();
    return true;
}

// Waking every idle worker for each piece taken costs more than it gains: wait until there is some
// room, unless a worker must begin the piece the caller waits for.
bool SearchPool::WorthWaking() const
{
    if (idle_.load() == 0 || cancel_.load())
        return false;
    if (!rest_.empty()) {
        const Job job{rest_.begin()->first, rest_.begin()->second.next};
        return IsTarget(job) || readyBytes_.load() <= shape_.budgetBytes / 4 * 3;
    }
    const size_t file = nextFile_.load();
    if (file >= files_.size())
        return false;
    if (IsTarget({file, 0}))
        return true;
    const size_t slack = std::max<size_t>(1, shape_.window / 16);
    return readyBytes_.load() <= shape_.budgetBytes / 4 * 3 && file + slack <= TargetFile() + shape_.window;
}

void SearchPool::Wake()
{
    if (idle_.load() == 0)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (WorthWaking())
        workerWake_.notify_all();
}

SearchPool::PieceSlot* SearchPool::Slot(size_t file, size_t piece)
{
    FileState& f = state_[file];
    if (piece == 0)
        return &f.first;
    return piece < f.parts.size() ? f.parts[piece].get() : nullptr;
}

void SearchPool::Work()
{
    FileSearcher searcher(plan_);
    FileResult local;
    const auto poll = [this](int64_t) { return !cancel_.load(std::memory_order_relaxed); };
    for (;;) {
        Job job;
        if (restPieces_.load() > 0 || !ClaimFile(job)) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Counted before the last look, so that the caller's wake-up cannot pass it by.
            ++idle_;
            while (!Claim(job)) {
                if (cancel_.load()) {
                    --idle_;
                    return;
                }
                workerWake_.wait(lock);
            }
            --idle_;
        }
        FileState& state = state_[job.file];
        PieceSlot* slot;
        size_t pieces;
        if (job.piece == 0) {
            slot = &state.first;
            pieces = 1;
        } else {
            std::lock_guard<std::mutex> lock(mutex_);
            slot = state.parts[job.piece].get();
            pieces = state.pieces.load();
        }
        FilePiece bounds;
        bounds.keepRows = std::max<int64_t>(0, keepRows_ - handedHits_.load(std::memory_order_relaxed));

        const std::string& path = files_[job.file];
        if (job.piece == 0) {
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
                pieces = static_cast<size_t>((static_cast<uint64_t>(st.st_size) - 1) / shape_.pieceBytes + 1);
            // Each piece reads the first line again for its delimiter: a file whose first line is
            // longer than a piece (or 64 KiB) is searched whole, read once.
            if (pieces > 1 && !FirstLineEndsWithin(path, std::max<uint64_t>(shape_.pieceBytes, 64 << 10)))
                pieces = 1;
            state.pieces.store(pieces);
            if (pieces > 1) { // others may begin the later pieces now
                std::lock_guard<std::mutex> lock(mutex_);
                state.parts.resize(pieces);
                rest_[job.file] = Rest{1, pieces};
                restPieces_ += static_cast<int64_t>(pieces - 1);
                if (idle_.load() > 0)
                    workerWake_.notify_all();
            }
        }
        bounds.begin = job.piece * shape_.pieceBytes;
        if (job.piece + 1 < pieces)
            bounds.end = bounds.begin + shape_.pieceBytes;
        if (!searcher.Search(path, bounds, local, poll))
            local.Clear();

        std::swap(slot->result, local);
        readyBytes_ += Bytes(slot->result);
        slot->done.store(true);
        if (IsTarget(job)) {
            std::lock_guard<std::mutex> lock(mutex_);
            callerWake_.notify_one();
        }
    }
}

FileResult& SearchPool::Take(size_t file, size_t piece, const Poll& poll, const Wait& wait, bool& last)
{
    last = true;
    if (threads_.empty()) {
        FilePiece bounds;
        bounds.keepRows = std::max<int64_t>(0, keepRows_ - handedHits_.load());
        inline_.Search(files_[file], bounds, taken_, poll);
        handedHits_ += taken_.hits;
        return taken_;
    }

    target_.store(Pack(file, piece));
    Wake();
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    const auto ready = [&]() -> PieceSlot* {
        if (piece > 0)
            lock.lock();
        PieceSlot* slot = Slot(file, piece);
        if (piece > 0)
            lock.unlock();
        return slot && slot->done.load() ? slot : nullptr;
    };
    PieceSlot* slot = nullptr;
    while (!(slot = ready())) {
        if (!cancel_.load()) {
            lock.lock();
            // The worker that finishes the piece looks at the target after marking it done, and
            // notifies under the lock: checking again here cannot miss it.
            PieceSlot* s = Slot(file, piece);
            if (!(s && s->done.load()))
                callerWake_.wait_for(lock, std::chrono::milliseconds(waitMs));
            lock.unlock();
            if ((slot = ready()))
                break;
            if (wait())
                continue;
        }
        // Stopped: the piece may never be begun, so it comes back empty.
        Cancel();
        taken_.Clear();
        taken_.opened = taken_.stopped = true;
        return taken_;
    }
    std::swap(taken_, slot->result);
    slot->result = FileResult(); // what the caller had is let go here rather than kept ahead
    readyBytes_ -= Bytes(taken_);
    handedHits_ += taken_.hits;
    const size_t pieces = state_[file].pieces.load();
    last = piece + 1 >= pieces || !taken_.opened;
    if (pieces > 1) {
        lock.lock();
        FileState& f = state_[file];
        if (!taken_.opened) { // gone since it was sized: the caller goes on with the next file
            auto rest = rest_.find(file);
            if (rest != rest_.end()) {
                restPieces_ -= static_cast<int64_t>(rest->second.pieces - rest->second.next);
                rest_.erase(rest);
            }
        }
        if (piece + 1 >= pieces)
            std::vector<std::unique_ptr<PieceSlot>>().swap(f.parts);
        else if (piece > 0)
            f.parts[piece].reset();
        lock.unlock();
    }
    target_.store(last ? Pack(file + 1, 0) : Pack(file, piece + 1));
    Wake();

    // As after the piece's last line when the caller searches.
    if (taken_.records > 0 && !poll(taken_.hits)) {
        taken_.stopped = true;
        Cancel();
    }
    return taken_;
}
