#include "search/SearchPool.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr int kMaxWorkers = 16;

// The workers of every pool that have not ended. Never destroyed: a worker may outlive everything else.
struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

Running& Workers()
{
    static Running* running = new Running;
    return *running;
}

} // namespace

struct SearchPool::Core {
    struct PieceSlot {
        FileResult result;
        std::atomic<bool> done{false}; // set once result is whole; the caller may then take it
        std::atomic<int64_t> hitsSoFar{0}; // while it is searched, for the caller's count as it waits
        int64_t bytes = 0;             // what result adds to heldBytes
        uint64_t end = 0;              // the piece's end, set before done
        uint64_t begin = 0;            // a line start to search the piece from again, when lineStart
        bool lineStart = false;
    };
    struct FileState {
        PieceSlot first;                                // piece 0, there from the start
        std::atomic<size_t> pieces{0};                  // set before first.done
        // Under the lock: pieces 1 on, the open file they read, and where its data begin.
        std::vector<std::shared_ptr<PieceSlot>> parts;
        std::shared_ptr<CsvFile> csv;
        uint64_t dataBegin = 0;
        bool dropped = false; // the caller takes no more of this file
        uint64_t next = 0;    // the caller's: where the line after the last one taken begins
    };
    struct Job {
        size_t file = 0, piece = 0;
    };
    struct Rest {
        size_t next = 1, pieces = 1; // the next piece to begin, and the file's pieces
    };

    Core(const SearchPlan& plan, std::vector<std::string> files, int64_t keepRows, const Shape& shape, bool lone)
        : plan(plan), files(std::move(files)), keepRows(keepRows), shape(shape), lone(lone), state(this->files.size())
    {
    }

    static void Work(std::shared_ptr<Core> core);
    void Search(const Job& job, FileSearcher& searcher, FileResult& local);
    bool ClaimFile(Job& job); // a new file, without the lock
    // These run under the lock.
    bool Claim(Job& job);
    bool WorthWaking() const;
    PieceSlot* Slot(size_t file, size_t piece);
    void DropRest(size_t file);
    void Wake();
    void WakeCallerToWait();
    void Stop();
    bool Over() const { return heldBytes.load() >= shape.budgetBytes; }

    static uint64_t Pack(size_t file, size_t piece) { return uint64_t{file} << 32 | piece; }
    bool IsTarget(const Job& job) const { return target.load() == Pack(job.file, job.piece); }
    size_t TargetFile() const { return static_cast<size_t>(target.load() >> 32); }
    static int64_t Bytes(const FileResult& r);

    const SearchPlan plan;
    const std::vector<std::string> files;
    const int64_t keepRows;
    const Shape shape;
    // One worker shares its CPU with the caller: waking the caller for every piece would switch the CPU
    // between them at every piece, so it is woken only when the worker stops, and else takes what is
    // done at the end of each of its timed waits.
    const bool lone;

    // Files and pieces are claimed and handed over through atomics; the lock guards rest, redo, the
    // parts of cut files and the sleeps.
    std::mutex mutex;
    std::condition_variable workerWake, callerWake, settled;
    std::atomic<bool> cancel{false};
    std::vector<FileState> state;
    std::map<size_t, Rest> rest;        // files whose later pieces are not all begun
    std::deque<Job> redo;               // pieces to search again from a line start
    std::atomic<int64_t> restPieces{0}; // the pieces in rest and redo
    std::atomic<size_t> nextFile{0};    // the first file no worker has begun
    std::atomic<uint64_t> target{0};    // the piece the caller takes next, packed
    std::atomic<int64_t> handedHits{0}; // hits taken by the caller so far
    std::atomic<int64_t> heldBytes{0};  // results finished or in flight, not yet taken
    std::atomic<int> idle{0};           // workers asleep or about to be
    std::multiset<uint64_t> paused;     // under the lock: the pieces held until there is room
    int started = 0, ended = 0;         // under the lock
};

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

SearchPool::SearchPool(const SearchPlan& plan, std::vector<std::string> files, int64_t keepRows, Shape shape)
    : inline_(plan)
{
    const int workers = shape.workers > 0 ? std::min(shape.workers, kMaxWorkers) : CoreWorkers();
    // A lone worker reads whole files, as one thread alone reads fastest: pieces buy it no parallel
    // work, and each costs a hand-over.
    shape.pieceBytes = workers == 1 ? std::numeric_limits<uint64_t>::max() : std::max<uint64_t>(shape.pieceBytes, 1);
    shape.window = std::max<size_t>(shape.window, 1);
    core_ = std::make_shared<Core>(plan, std::move(files), keepRows, shape, workers == 1);
    if (core_->files.empty())
        return;
    const auto count = [this](int change) {
        {
            std::lock_guard<std::mutex> lock(core_->mutex);
            core_->started += change;
        }
        std::lock_guard<std::mutex> lock(Workers().mutex);
        Workers().count += change;
    };
    for (int i = 0; i < workers; ++i) {
        count(1);
        try {
            std::thread(&Core::Work, core_).detach();
        } catch (const std::system_error&) {
            // No more threads to be had: those started search, or the caller alone when there are none.
            count(-1);
            break;
        }
    }
}

SearchPool::~SearchPool()
{
    core_->Stop();
    std::unique_lock<std::mutex> lock(core_->mutex);
    const bool pooled = core_->started > 0;
    lock.unlock();
    if (pooled) // the workers' heaps held the results the caller took: give back what they no longer hold
        malloc_trim(0);
}

void SearchPool::Cancel()
{
    core_->Stop();
}

void SearchPool::Core::Stop()
{
    cancel.store(true);
    std::lock_guard<std::mutex> lock(mutex);
    workerWake.notify_all();
    callerWake.notify_all();
}

int SearchPool::RunningWorkers()
{
    std::lock_guard<std::mutex> lock(Workers().mutex);
    return Workers().count;
}

bool SearchPool::WaitForWorkers(std::chrono::milliseconds most)
{
    std::unique_lock<std::mutex> lock(Workers().mutex);
    return Workers().ended.wait_for(lock, most, [] { return Workers().count == 0; });
}

int64_t SearchPool::HeldBytes() const
{
    return core_->heldBytes.load();
}

void SearchPool::WaitSettled()
{
    Core& c = *core_;
    std::unique_lock<std::mutex> lock(c.mutex);
    c.settled.wait(lock, [&] { return c.idle.load() + c.ended >= c.started; });
}

int64_t SearchPool::Core::Bytes(const FileResult& r)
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
bool SearchPool::Core::ClaimFile(Job& job)
{
    size_t file = nextFile.load();
    for (;;) {
        if (cancel.load() || file >= files.size())
            return false;
        const uint64_t t = target.load();
        if (t != Pack(file, 0) && !(!Over() && file < (t >> 32) + shape.window))
            return false;
        if (nextFile.compare_exchange_weak(file, file + 1)) {
            job = {file, 0};
            return true;
        }
    }
}

// A piece to search again comes first, then later pieces of begun files, then new files.
bool SearchPool::Core::Claim(Job& job)
{
    if (cancel.load())
        return false;
    if (!redo.empty()) {
        job = redo.front();
        redo.pop_front();
        --restPieces;
        return true;
    }
    if (rest.empty())
        return ClaimFile(job);
    auto first = rest.begin();
    job = {first->first, first->second.next};
    if (!IsTarget(job) && Over())
        return false;
    if (++first->second.next == first->second.pieces)
        rest.erase(first);
    --restPieces;
    state[job.file].parts[job.piece] = std::make_shared<PieceSlot>();
    return true;
}

// Waking every idle worker for each piece taken costs more than it gains: wait until there is some
// room, unless a worker must begin the piece the caller waits for.
bool SearchPool::Core::WorthWaking() const
{
    if (idle.load() == 0 || cancel.load())
        return false;
    if (!redo.empty())
        return true;
    const int64_t room = shape.budgetBytes / 4 * 3;
    if (!rest.empty()) {
        const Job job{rest.begin()->first, rest.begin()->second.next};
        return IsTarget(job) || heldBytes.load() <= room;
    }
    const size_t file = nextFile.load();
    if (file >= files.size())
        return false;
    if (IsTarget({file, 0}))
        return true;
    const size_t slack = std::max<size_t>(1, shape.window / 16);
    return heldBytes.load() <= room && file + slack <= TargetFile() + shape.window;
}

// Under the lock, before a worker sleeps: a lone worker's caller has not been woken for what is done.
void SearchPool::Core::WakeCallerToWait()
{
    if (lone)
        callerWake.notify_one();
}

void SearchPool::Core::Wake()
{
    if (idle.load() == 0)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    if (WorthWaking())
        workerWake.notify_all();
}

SearchPool::Core::PieceSlot* SearchPool::Core::Slot(size_t file, size_t piece)
{
    FileState& f = state[file];
    if (piece == 0)
        return &f.first;
    return piece < f.parts.size() ? f.parts[piece].get() : nullptr;
}

// The caller takes nothing more of the file: its later pieces are not begun, and those done or under
// way are let go.
void SearchPool::Core::DropRest(size_t file)
{
    FileState& f = state[file];
    f.dropped = true;
    if (auto r = rest.find(file); r != rest.end()) {
        restPieces -= static_cast<int64_t>(r->second.pieces - r->second.next);
        rest.erase(r);
    }
    for (const std::shared_ptr<PieceSlot>& slot : f.parts)
        if (slot && slot->done.load())
            heldBytes -= slot->bytes;
    std::vector<std::shared_ptr<PieceSlot>>().swap(f.parts);
    f.csv.reset();
}

void SearchPool::Core::Work(std::shared_ptr<Core> core)
{
    Core& c = *core;
    FileSearcher searcher(c.plan);
    FileResult local;
    for (;;) {
        Job job;
        if (c.restPieces.load() > 0 || !c.ClaimFile(job)) {
            std::unique_lock<std::mutex> lock(c.mutex);
            // Counted before the last look, so that the caller's wake-up cannot pass it by.
            ++c.idle;
            while (!c.Claim(job)) {
                if (c.cancel.load()) {
                    --c.idle;
                    ++c.ended;
                    c.settled.notify_all();
                    lock.unlock();
                    core.reset();
                    std::lock_guard<std::mutex> running(Workers().mutex);
                    --Workers().count;
                    Workers().ended.notify_all();
                    return;
                }
                c.settled.notify_all();
                c.WakeCallerToWait();
                c.workerWake.wait(lock);
            }
            --c.idle;
        }
        c.Search(job, searcher, local);
    }
}

void SearchPool::Core::Search(const Job& job, FileSearcher& searcher, FileResult& local)
{
    FileState& f = state[job.file];
    std::shared_ptr<PieceSlot> held; // a later piece's slot, kept while the caller may drop it
    PieceSlot* slot = &f.first;
    std::shared_ptr<CsvFile> csv;
    FilePiece bounds;
    if (job.piece > 0) {
        std::lock_guard<std::mutex> lock(mutex);
        if (f.dropped)
            return;
        held = f.parts[job.piece];
        slot = held.get();
        csv = f.csv;
        const size_t pieces = f.pieces.load();
        bounds.begin = slot->lineStart ? slot->begin : f.dataBegin + job.piece * shape.pieceBytes;
        bounds.lineStart = slot->lineStart;
        if (job.piece + 1 < pieces)
            bounds.end = f.dataBegin + (job.piece + 1) * shape.pieceBytes;
    }
    if (shape.beforePiece)
        shape.beforePiece(job.file, job.piece);

    int64_t counted = 0; // the bytes of local now in heldBytes
    const auto poll = [&](int64_t) {
        slot->hitsSoFar.store(local.hits, std::memory_order_relaxed);
        const int64_t now = Bytes(local);
        heldBytes += now - counted;
        counted = now;
        bounds.keepRows = std::min(bounds.keepRows, std::max<int64_t>(0, keepRows - handedHits.load()));
        bool dropped = false;
        if (Over() && !IsTarget(job) && !cancel.load()) {
            // Holds on to what it has until the caller takes enough, waits for this very piece, or
            // takes no more of the file.
            std::unique_lock<std::mutex> lock(mutex);
            ++idle;
            const auto at = paused.insert(Pack(job.file, job.piece));
            settled.notify_all();
            WakeCallerToWait();
            workerWake.wait(lock, [&] { return !Over() || IsTarget(job) || !redo.empty() || f.dropped || cancel.load(); });
            dropped = f.dropped;
            paused.erase(at);
            --idle;
        }
        return !dropped && !cancel.load(std::memory_order_relaxed);
    };
    bounds.keepRows = std::max<int64_t>(0, keepRows - handedHits.load());
    if (job.piece == 0) {
        csv = std::make_shared<CsvFile>();
        size_t pieces = 1;
        local.Clear();
        if (csv->Open(files[job.file])) {
            if (searcher.ReadTitles(*csv, local, poll)) {
                // Sized from the descriptor: the file read is the one opened, whatever its name does.
                if (csv->size > csv->dataBegin)
                    pieces = static_cast<size_t>((csv->size - csv->dataBegin - 1) / shape.pieceBytes + 1);
                if (pieces > 1) {
                    bounds.end = csv->dataBegin + shape.pieceBytes;
                    std::lock_guard<std::mutex> lock(mutex);
                    f.pieces.store(pieces);
                    f.csv = csv;
                    f.dataBegin = csv->dataBegin;
                    f.parts.resize(pieces);
                    rest[job.file] = Rest{1, pieces};
                    restPieces += static_cast<int64_t>(pieces - 1);
                    if (idle.load() > 0)
                        workerWake.notify_all();
                }
                searcher.SearchPiece(*csv, bounds, local, poll);
            } else {
                local.opened = true;
            }
        }
        f.pieces.store(pieces);
    } else {
        searcher.SearchPiece(*csv, bounds, local, poll);
    }
    csv.reset();

    slot->end = bounds.end;
    std::swap(slot->result, local);
    local = FileResult(); // the rows went to the slot; a fresh result starts small
    slot->bytes = Bytes(slot->result);
    {
        std::lock_guard<std::mutex> lock(mutex);
        heldBytes += slot->bytes - counted;
        if (job.piece > 0 && f.dropped) {
            heldBytes -= slot->bytes;
            return;
        }
        slot->done.store(true);
        if (IsTarget(job) && !lone)
            callerWake.notify_one();
    }
}

FileResult& SearchPool::Take(size_t file, size_t piece, const Poll& poll, const Wait& wait, bool& last)
{
    Core& c = *core_;
    last = true;
    std::unique_lock<std::mutex> lock(c.mutex);
    const bool alone = c.started == 0;
    lock.unlock();
    if (alone) {
        FilePiece bounds;
        bounds.keepRows = std::max<int64_t>(0, c.keepRows - c.handedHits.load());
        inline_.Search(c.files[file], bounds, taken_, poll);
        c.handedHits += taken_.hits;
        return taken_;
    }

    c.target.store(Core::Pack(file, piece));
    c.Wake();
    Core::FileState& f = c.state[file];
    for (;;) {
        lock.lock();
        Core::PieceSlot* slot = c.Slot(file, piece);
        // The worker that finishes the piece looks at the target after marking it done, and notifies
        // under the lock: looking again here cannot miss it.
        int64_t shown = 0;
        while (!(slot && slot->done.load()) && !c.cancel.load()) {
            c.callerWake.wait_for(lock, std::chrono::milliseconds(waitMs));
            slot = c.Slot(file, piece);
            if (slot && slot->done.load())
                break;
            const int64_t hits = slot ? slot->hitsSoFar.load(std::memory_order_relaxed) : 0;
            lock.unlock();
            // The count goes on while a long piece is searched.
            const bool go = hits > shown ? poll(shown = hits) : wait();
            lock.lock();
            if (!go)
                break;
            slot = c.Slot(file, piece);
        }
        if (!(slot && slot->done.load())) {
            lock.unlock();
            // Stopped: the piece may never be begun, so it comes back empty.
            c.Stop();
            taken_.Clear();
            taken_.opened = taken_.stopped = true;
            return taken_;
        }
        std::swap(taken_, slot->result);
        slot->result = FileResult(); // what the caller had is let go here rather than kept ahead
        slot->done.store(false);
        c.heldBytes -= slot->bytes;
        const size_t pieces = f.pieces.load();
        if (piece > 0 && taken_.opened && !taken_.stopped && !taken_.error) {
            // The file changed under the search when this piece's lines do not begin where the last
            // piece's ended: it is searched again from there, as one reader would read it.
            const uint64_t want = std::min(f.next, slot->end);
            if (taken_.from != want) {
                if (f.next < slot->end) {
                    slot->begin = f.next;
                    slot->lineStart = true;
                    c.redo.push_back({file, piece});
                    ++c.restPieces;
                    c.workerWake.notify_all();
                    lock.unlock();
                    continue;
                }
                taken_.records = taken_.hits = 0; // its lines were read by the last piece
                taken_.rows.Clear();
                taken_.lines.clear();
                taken_.from = taken_.to = slot->end;
            }
        }
        if (piece == 0 || taken_.from < slot->end)
            f.next = taken_.to;
        last = piece + 1 >= pieces || !taken_.opened || taken_.error != 0;
        if (pieces > 1) {
            if (last)
                c.DropRest(file);
            else if (piece > 0)
                f.parts[piece].reset();
        }
        lock.unlock();
        break;
    }
    c.handedHits += taken_.hits;
    c.target.store(last ? Core::Pack(file + 1, 0) : Core::Pack(file, piece + 1));
    {
        // A held piece goes on once it is waited for or there is room again; a file let go ends it.
        std::lock_guard<std::mutex> guard(c.mutex);
        if (!c.paused.empty()
            && (c.paused.count(c.target.load()) > 0 || c.heldBytes.load() <= c.shape.budgetBytes / 4 * 3 || last))
            c.workerWake.notify_all();
        else if (c.WorthWaking())
            c.workerWake.notify_all();
    }

    // As after the piece's last line when the caller searches.
    if (taken_.records > 0 && !poll(taken_.hits)) {
        taken_.stopped = true;
        c.Stop();
    }
    return taken_;
}
